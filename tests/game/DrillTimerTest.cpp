// The gameplay timer: ticks, completion order of equal timers, guarded actions, and the screen-edge
// helpers.
#include <stdexcept>

#include "DrillTestUtil.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "game/Base/LogicGame.h"

using drilltest::DrillTest;
using Vedeva::LogicGame;

namespace {

// Checks LogicGame::SetTime by stepping the engine by hand, so that the frame in which each tick
// and done action runs can be counted. Every test starts from the empty world of DrillTest; the
// timer tests start timers whose actions write to locals captured by reference, then step past the
// end so that surplus calls would show. The final test leaves timers aside and points a camera at
// the ground to check where the screen edges land.
class DrillTimerTest : public DrillTest {};

// The two arguments of one tick call. For a timer of nonzero length, fraction is elapsed divided
// by the whole time.
struct Tick {
    float fraction;
    float elapsed;
};

TEST_F(DrillTimerTest, IntervalTicksComeAtTheFirstUpdateAndThenAtEachIntervalReached) {
    std::vector<Tick> ticks;
    std::vector<int> order;  // frame of each call, done marked by -frame
    int frame = 0;
    // The frame counter is captured by reference, so each action stores the frame it runs in. The
    // minus sign tells the done call from the ticks.
    LogicGame::SetTime(1, [&] { order.push_back(-frame); },
                       [&](float f, float e) {
                           ticks.push_back({f, e});
                           order.push_back(frame);
                       },
                       0.25f);
    const float dt = 1.0f / 60.0f;
    // 70 frames are about 1.17 s, past the 1 s end. The five ticks are the first update and those
    // at 0.25, 0.5, 0.75 and 1 s.
    for (frame = 1; frame <= 70; ++frame) engine::Engine::Step(dt);
    ASSERT_EQ(ticks.size(), 5u);
    EXPECT_NEAR(ticks[0].elapsed, dt, 1e-6f);
    EXPECT_GE(ticks[1].elapsed, 0.25f);
    EXPECT_LT(ticks[1].elapsed, 0.25f + dt);
    EXPECT_GE(ticks[2].elapsed, 0.5f);
    EXPECT_GE(ticks[3].elapsed, 0.75f);
    EXPECT_FLOAT_EQ(ticks[4].elapsed, 1.0f);
    EXPECT_FLOAT_EQ(ticks[4].fraction, 1.0f);
    // The last tick is in the final update, then the done action in the same frame.
    ASSERT_EQ(order.size(), 6u);
    // Comparing the two entries avoids naming the final frame, which depends on how sixty
    // additions of 1/60 round.
    EXPECT_EQ(order[5], -order[4]);
}

TEST_F(DrillTimerTest, NoIntervalTicksEveryUpdateWithElapsedOverTime) {
    std::vector<Tick> ticks;
    LogicGame::SetTime(0.5f, nullptr, [&](float f, float e) { ticks.push_back({f, e}); }, -1);
    // Ten updates of 0.05 s fill the 0.5 s; the other twenty would expose ticks after the end.
    Steps(30, 0.05f);
    ASSERT_EQ(ticks.size(), 10u);
    for (const Tick& t : ticks) EXPECT_NEAR(t.fraction, t.elapsed / 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(ticks.back().fraction, 1.0f);
}

TEST_F(DrillTimerTest, BigFrameDeliversOneTickAndDropsTheRestAtTheEnd) {
    int ticks = 0;
    // The interval fits twenty times into the second, but the three updates reach 0.5, 0.75 and
    // 1.0 and give one tick each.
    LogicGame::SetTime(1, nullptr, [&](float, float) { ++ticks; }, 0.05f);
    Steps(1, 0.5f);  // tick at 0.5 (the first), owed ticks fall behind
    Steps(1, 0.25f);
    Steps(1, 0.25f);  // end
    EXPECT_EQ(ticks, 3);
    Steps(3);
    EXPECT_EQ(ticks, 3);
}

TEST_F(DrillTimerTest, EqualTimersStartedInOneFrameEndInOneFrameInStartOrder) {
    std::vector<int> done;
    int frame = 0;
    std::vector<int> frames;
    // The index is captured by value, since each action needs its own number, while the lists and
    // the frame are shared by reference.
    for (int i = 0; i < 3; ++i)
        LogicGame::SetTime(1, [&, i] {
            done.push_back(i);
            frames.push_back(frame);
        });
    // 50 steps of 0.02 s make the 1 s.
    for (frame = 1; frame <= 60; ++frame) engine::Engine::Step(0.02f);
    EXPECT_EQ(done, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(frames, (std::vector<int>{50, 50, 50}));
}

TEST_F(DrillTimerTest, ThrowingActionsAreLoggedWithTheirTextsAndOtherTimersGoOn) {
    engine::LogCapture log;
    bool otherDone = false;
    LogicGame::SetTime(1, [] { throw std::runtime_error("boom"); });
    // Same length as the throwing timer and started after it, so it completes only if the pass
    // goes on after the exception.
    LogicGame::SetTime(1, [&] { otherDone = true; });
    int ticks = 0;
    LogicGame::SetTime(0.5f, nullptr,
                       [&](float, float) {
                           ++ticks;
                           throw std::runtime_error("tick failed");
                       },
                       0.25f);
    Steps(60);
    EXPECT_TRUE(otherDone);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "[SetTime Done Bug] time=1, eachTime=-1. Error: boom"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "[SetTime EachTime Bug] time=0.5, elapsed=0.02, eachTime=0.25. Error: tick failed"));
    // A failing tick does not advance the bookkeeping: it is tried again on every update.
    EXPECT_EQ(ticks, 25);
}

TEST_F(DrillTimerTest, ZeroLengthTimerEndsInTheNextPassWithAFullTick) {
    std::vector<Tick> ticks;
    bool done = false;
    LogicGame::SetTime(0, [&] { done = true; }, [&](float f, float e) { ticks.push_back({f, e}); }, 0.1f);
    // Even a zero length does not run the action inside SetTime; it waits for the next step.
    EXPECT_FALSE(done);
    Steps(1);
    EXPECT_TRUE(done);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].fraction, 1.0f);
    EXPECT_EQ(ticks[0].elapsed, 0.0f);
}

TEST_F(DrillTimerTest, TimerOutlivesTheSceneAndItsActionFindsObjectsGone) {
    engine::GameObject* go = engine::GameObject::Create("Gone soon");
    engine::Ref<engine::GameObject> handle(go);
    bool ran = false;
    // The action holds a handle that it tests before use, because the object is destroyed before
    // the first step.
    LogicGame::SetTime(0.1f, [handle, &ran] {
        ran = true;
        if (handle) handle->SetActive(false);
    });
    engine::Object::DestroyImmediate(go);
    Steps(10);
    EXPECT_TRUE(ran);
}

TEST_F(DrillTimerTest, ScreenEdgesMeetTheGroundOrGiveZero) {
    EXPECT_EQ(LogicGame::GetTopScreenZAdvanced(), engine::Vector3::Zero());  // no camera
    engine::Camera* cam = nullptr;
    {
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<engine::Camera>();
    }
    // Looking straight down from 10 units: the top edge lies ahead, the sides left and right.
    cam->transform()->SetPosition({0, 10, 0});
    cam->transform()->SetEulerAngles({90, 0, 0});
    engine::Vector3 top = LogicGame::GetTopScreenZAdvanced();
    engine::Vector3 right = LogicGame::GetRightScreenZAdvanced();
    engine::Vector3 left = LogicGame::GetLeftScreenZAdvanced();
    EXPECT_GT(top.z, 0.0f);
    EXPECT_EQ(top.x, 0.0f);
    EXPECT_GT(right.x, 0.0f);
    // The camera stands at x = 0, so the two side points mirror each other; the tolerance absorbs
    // rounding.
    EXPECT_NEAR(left.x, -right.x, 1e-3f);
    // Looking up: every hit is behind the camera.
    cam->transform()->SetEulerAngles({-90, 0, 0});
    EXPECT_EQ(LogicGame::GetTopScreenZAdvanced(), engine::Vector3::Zero());
    EXPECT_EQ(LogicGame::GetRightScreenZAdvanced(), engine::Vector3::Zero());
}

}  // namespace
