/*
 * Checks a touch pad, a keyboard mover and a progress value that walks to its target over several
 * frames. The pad is fed pointer events by hand, and its callbacks write to shared lists so that
 * both their order and their arguments can be compared. The mover and the progress value need
 * frames: the tests set keys or a target, call Steps and read the result. For the progress value,
 * Init must come first, since it supplies the start value and both callbacks.
 */
#include <vector>

#include "ZedadTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "zedad/Kit/EasyTouch.h"
#include "zedad/Kit/ProgressShow.h"

using namespace Zedad;
using engine::Vector3;

namespace {
engine::PointerEventData At(float x, float y) {
    engine::PointerEventData e;
    e.SetPosition({x, y});
    return e;
}
}  // namespace

TEST_F(ZedadTest, TouchPadReportsStartStepsAndReleaseAndIgnoresStrayDrags) {
    auto* pad = engine::GameObject::Create("Pad")->AddComponent<EasyTouch>();
    std::vector<std::string> calls;
    std::vector<Vector3> vs, ds;
    pad->OnEventTouch = [&](Vector3 p) { calls.push_back("touch"), vs.push_back(p); };
    // Touch, offset and release points share one list, so its last entry is whichever of them was
    // reported last.
    pad->OnEventDragV = [&](Vector3 v) { calls.push_back("V"), vs.push_back(v); };
    pad->OnEventDragD = [&](Vector3 d) { calls.push_back("D"), ds.push_back(d); };
    pad->OnEventDrag = [&] { calls.push_back("drag"); };
    pad->OnEventRelease = [&](Vector3 p) { calls.push_back("release"), vs.push_back(p); };

    auto stray = At(50, 50);
    pad->OnDrag(stray);  // no touch began here
    EXPECT_TRUE(calls.empty());

    auto down = At(10, 20);
    pad->OnPointerDown(down);
    EXPECT_TRUE(pad->IsTouch);
    auto first = At(15, 30);
    pad->OnDrag(first);
    EXPECT_EQ(pad->D, pad->V);  // the first step equals the offset
    // V is measured from the touch point, (15 - 10, 30 - 20), and D from the previous event. The
    // second drag therefore gives D = (20 - 15, 30 - 30) but V = (20 - 10, 30 - 20).
    EXPECT_EQ(pad->V, Vector3(5, 10, 0));
    pad->OnPointerExit(first);  // leaving the element does not end the drag
    auto second = At(20, 30);
    pad->OnDrag(second);
    EXPECT_EQ(pad->D, Vector3(5, 0, 0));
    EXPECT_EQ(pad->V, Vector3(10, 10, 0));
    auto up = At(21, 31);
    pad->OnPointerUp(up);
    EXPECT_FALSE(pad->IsTouch);
    EXPECT_EQ(calls, (std::vector<std::string>{"touch", "V", "D", "drag", "V", "D", "drag", "release"}));
    // Release passes the pointer's own position, not an offset, and the move from (20, 30) to it
    // is not reported as a drag.
    EXPECT_EQ(vs.back(), Vector3(21, 31, 0));

    pad->OnEventDragV = nullptr;  // unset callbacks are skipped
    pad->OnPointerDown(down);
    pad->OnDrag(first);
}

TEST_F(ZedadTest, KeyboardMoverMovesDiagonallyAndOppositeKeysCancel) {
    auto* mover = engine::GameObject::Create("Mover")->AddComponent<EasyKeyboardController>();
    mover->value = 2.0f;
    engine::Input::Inject(engine::InputEvent::KeyDown(engine::KeyCode::W));
    engine::Input::Inject(engine::InputEvent::KeyDown(engine::KeyCode::A));
    Steps(10);  // 1 s
    Vector3 p = mover->transform()->position();
    // The speed of 2 applies to both axes in full for one second. The direction is not normalised,
    // so the diagonal path is about 2.83 long.
    EXPECT_NEAR(p.x, -2.0f, 1e-4f);
    EXPECT_NEAR(p.z, 2.0f, 1e-4f);
    // Injected keys stay down until they are released; without these two lines W and A would go on
    // moving the object.
    engine::Input::Inject(engine::InputEvent::KeyUp(engine::KeyCode::W));
    engine::Input::Inject(engine::InputEvent::KeyUp(engine::KeyCode::A));
    engine::Input::Inject(engine::InputEvent::KeyDown(engine::KeyCode::Q));
    engine::Input::Inject(engine::InputEvent::KeyDown(engine::KeyCode::E));
    Steps(5);
    EXPECT_EQ(mover->transform()->position(), p);
}

namespace {
class ProgressShowTest : public ZedadTest {
protected:
    ProgressShow* progress = nullptr;
    std::vector<float> reports;
    int done = 0;
    void SetUp() override {
        ZedadTest::SetUp();
        progress = engine::GameObject::Create("Bar")->AddComponent<ProgressShow>();
        progress->Init(
            0.0f, [this](float v) { reports.push_back(v); }, [this] { ++done; });
    }
};
}  // namespace

TEST_F(ProgressShowTest, WalksToTheTargetInAboutSixtyFramesAndReportsArrivalOnce) {
    // Init reports the start value straight away, but being at the target already does not count
    // as an arrival.
    EXPECT_EQ(reports, std::vector<float>{0.0f});
    EXPECT_EQ(done, 0);
    Steps(3);
    EXPECT_EQ(reports.size(), 1u);  // idle while at the target

    progress->SetTargetValue(1.0f);
    Steps(1);
    EXPECT_NEAR(reports.back(), 1.0f / 60.0f, 1e-6f);
    int frames = 1;
    // The cap of 100 keeps a walk that never arrives from hanging the test.
    while (done == 0 && frames < 100) {
        Steps(1);
        ++frames;
    }
    // Sixty additions of 1/60 may land just short of 1, which costs one more frame. The last
    // report is still exactly 1, because arrival sets the target itself.
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 61);
    EXPECT_EQ(reports.back(), 1.0f);
    EXPECT_EQ(progress->CurrentValue, 1.0f);
    progress->SetTargetValue(1.0f);  // the same target: no new walk, no new done
    Steps(5);
    EXPECT_EQ(done, 1);
}

TEST_F(ProgressShowTest, NewTargetMidWayRestartsFromThePresentValueAndZeroStepsArriveNextFrame) {
    progress->SetTargetValue(6.0f);
    Steps(30);
    // The walk to 6 moves 6 / 60 = 0.1 a frame, so thirty frames reach 3. The new target then
    // gives (0 - 3) / 60 = -0.05, worked out at once and not on the next frame.
    EXPECT_NEAR(progress->CurrentValue, 3.0f, 1e-4f);
    progress->SetTargetValue(0.0f);
    EXPECT_NEAR(progress->d, -0.05f, 1e-6f);
    Steps(1);
    EXPECT_NEAR(progress->CurrentValue, 2.95f, 1e-4f);

    // With no steps to divide the distance by, the value goes straight to the target on the next
    // frame.
    progress->step = 0.0f;
    progress->SetTargetValue(10.0f);
    Steps(1);
    EXPECT_EQ(progress->CurrentValue, 10.0f);
    // The walks to 6 and to 0 were replaced before they arrived, so neither of them was reported
    // as done.
    EXPECT_EQ(done, 1);
}
