// The tween pass's ordering guarantees.
#include <string>
#include <vector>

#include "TweenTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

class OrderingTest : public TweenTest {};

// A float tween writing into a shared cell (cells live in the test body, tweens never outlive it).
TweenPtr FloatTween(float& cell, float end, float duration) {
    // Leaves the ease at its default, so tests that check a value midway set a linear ease
    // themselves.
    return Tweens::To([&cell] { return cell; }, [&cell](float v) { cell = v; }, end, duration);
}

TEST_F(OrderingTest, EqualTweensStartedTogetherCompleteInTheSamePassInStartOrder) {
    std::vector<std::string> log;
    // The callbacks read this by reference, and the loop below counts with it, so each log entry
    // names the pass in which the tween ended.
    int pass = 0;
    float a = 0, b = 0, c = 0;
    // The three tweens differ in ease and end value but share a duration: when a tween ends must
    // depend on time alone.
    FloatTween(a, 1, 1.0f)->SetEase(Ease::Linear)->OnComplete([&] { log.push_back("a@" + std::to_string(pass)); });
    FloatTween(b, 2, 1.0f)->OnComplete([&] { log.push_back("b@" + std::to_string(pass)); });
    FloatTween(c, 3, 1.0f)->SetEase(Ease::OutBack)->OnComplete([&] { log.push_back("c@" + std::to_string(pass)); });
    // 0.02f is slightly below 0.02, so 50 frames add up to just under 1 s; the tolerance still ends all
    // three in the 50th pass.
    for (pass = 1; pass <= 60; ++pass) Engine::Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a@50", "b@50", "c@50"}));
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(c, 3.0f);
}

TEST_F(OrderingTest, ThePassBeforeTheEndIsStillRunning) {
    float v = 0;
    bool done = false;
    FloatTween(v, 1, 1.0f)->SetEase(Ease::Linear)->OnComplete([&] { done = true; });
    // 49 frames of 0.02 s make 0.98 s. The tolerance at the end must be smaller than a frame, or
    // the tween would finish one pass early.
    Steps(49);
    EXPECT_FALSE(done);
    EXPECT_NEAR(v, 0.98f, 1e-5f);
    Steps(1);
    EXPECT_TRUE(done);
}

TEST_F(OrderingTest, FirstUpdateAddsTheWholeFrameAndLastAppliesTheExactEnd) {
    float v = 0;
    std::vector<float> seen;
    FloatTween(v, 0.3f, 0.7f)->SetEase(Ease::Linear)->OnUpdate([&] { seen.push_back(v); })->OnComplete([&] {
        seen.push_back(-1.0f);  // marks the completion, after the last value
    });
    Engine::Step(0.25f);
    ASSERT_EQ(seen.size(), 1u);
    // The first update counts its full frame, so the value is already 0.25 / 0.7 of the way
    // instead of still at the start.
    EXPECT_NEAR(seen[0], 0.3f * 0.25f / 0.7f, 1e-6f);
    Steps(3, 0.25f);  // 1.0 s: past the end
    // Three updates and the marker: the third frame reaches 0.75 s, past the 0.7 s duration, and
    // completes the tween. The fourth frame finds nothing to run.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2], 0.3f);  // exactly the end value, even though the frame overshot
    EXPECT_EQ(seen[3], -1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(OrderingTest, UpdatesRunInCreationOrderOncePerFrame) {
    std::vector<int> order;
    float cells[4] = {};
    // The index is copied because the callback runs after the loop has ended.
    for (int i = 0; i < 4; ++i) FloatTween(cells[i], 1, 1.0f)->OnUpdate([&order, i] { order.push_back(i); });
    Steps(2);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));
}

TEST_F(OrderingTest, ATweenMadeDuringThePassStartsNextFrame) {
    float first = 0, second = 0;
    int secondUpdates = 0;
    // A duration of zero completes in the first pass, which makes the second tween while that pass
    // is still under way. Were it picked up at once, it would gain time from a frame in which it
    // did not yet exist.
    FloatTween(first, 1, 0.0f)->OnComplete([&] {
        FloatTween(second, 1, 1.0f)->SetEase(Ease::Linear)->OnUpdate([&] { ++secondUpdates; });
    });
    Engine::Step(0.1f);
    EXPECT_EQ(first, 1.0f);
    EXPECT_EQ(secondUpdates, 0);
    EXPECT_EQ(second, 0.0f);
    Engine::Step(0.1f);
    EXPECT_EQ(secondUpdates, 1);
    EXPECT_NEAR(second, 0.1f, 1e-6f);  // its first update adds that frame's whole time
}

// Starts a tween from its per-frame callback, as game components do.
class Starter : public ScriptBehaviour {
public:
    float value = 0;
    bool started = false;
    // The flag limits this to one tween, however many frames run. Both callbacks use this
    // component's memory, so the component is also the target: the tween must stop when it is
    // destroyed.
    void Update() override {
        if (started) return;
        started = true;
        Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f)
            ->SetEase(Ease::Linear)
            ->SetTarget(this);
    }
};

TEST_F(OrderingTest, ATweenMadeInUpdateMovesInTheSameFrame) {
    auto* s = GameObject::Create("starter")->AddComponent<Starter>();
    // Script updates come before the tween pass in a frame, so the new tween receives the full
    // 0.25 s. This differs from a tween made inside the pass, which waits a frame.
    Engine::Step(0.25f);
    EXPECT_NEAR(s->value, 0.25f, 1e-6f);
}

TEST_F(OrderingTest, ScaledByDefaultUnscaledOnRequest) {
    float scaled = 0, unscaled = 0;
    FloatTween(scaled, 1, 1.0f)->SetEase(Ease::Linear);
    FloatTween(unscaled, 1, 1.0f)->SetEase(Ease::Linear)->SetUpdate(true);
    // At half speed a frame of 0.2 s gives the scaled tween 0.1 s and the unscaled one 0.2 s. At
    // zero the scaled tween stands still while the other goes on to 0.4.
    Time::SetTimeScale(0.5f);
    Engine::Step(0.2f);
    EXPECT_NEAR(scaled, 0.1f, 1e-6f);
    EXPECT_NEAR(unscaled, 0.2f, 1e-6f);
    Time::SetTimeScale(0.0f);
    Engine::Step(0.2f);
    EXPECT_NEAR(scaled, 0.1f, 1e-6f);
    EXPECT_NEAR(unscaled, 0.4f, 1e-6f);
    // The scale is global state, so it is put back to normal before the test ends.
    Time::SetTimeScale(1.0f);
}

TEST_F(OrderingTest, DelayCarriesTheRestOfItsFrameIntoTheTween) {
    float v = 0;
    bool started = false;
    FloatTween(v, 1, 1.0f)->SetEase(Ease::Linear)->SetDelay(0.3f)->OnStart([&] { started = true; });
    Engine::Step(0.2f);
    EXPECT_FALSE(started);
    EXPECT_EQ(v, 0.0f);
    Engine::Step(0.2f);  // 0.1 s past the delay
    EXPECT_TRUE(started);
    // 0.4 s have passed and the delay took 0.3 s. Dropping the rest would start the tween late by
    // up to a frame.
    EXPECT_NEAR(v, 0.1f, 1e-6f);
}

TEST_F(OrderingTest, EqualDelayedTweensAlsoEndTogether) {
    std::vector<int> order;
    float a = 0, b = 0;
    int pass = 0, endA = 0, endB = 0;
    FloatTween(a, 1, 0.5f)->SetDelay(0.5f)->OnComplete([&] { endA = pass; order.push_back(1); });
    FloatTween(b, 1, 0.5f)->SetDelay(0.5f)->OnComplete([&] { endB = pass; order.push_back(2); });
    // Delay and duration add up to 1 s, so both tweens end in pass 50, just like undelayed tweens
    // of 1 s. Within the pass they keep the order in which they were made.
    for (pass = 1; pass <= 60; ++pass) Engine::Step(0.02f);
    EXPECT_EQ(endA, 50);
    EXPECT_EQ(endB, 50);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(OrderingTest, DestroyedTargetKillsTheTweenWithoutCompletingOrWriting) {
    GameObject* go = GameObject::Create("mover");
    Transform* t = go->transform();
    bool completed = false, killed = false;
    int writes = 0;
    // No target is set here, yet destroying the object must stop this tween, so the shortcut has
    // to tie it to the transform itself.
    TweenPtr move = TweenMove(t, Vector3(10, 0, 0), 1.0f)->OnComplete([&] { completed = true; });
    move->OnKill([&] { killed = true; });
    // A float tween tied to the object by hand: its setter would touch freed memory if it ran.
    Transform* raw = t;
    Tweens::To([raw] { return raw->position().y; },
               [raw, &writes](float v) {
                   ++writes;
                   raw->SetPosition(Vector3(raw->position().x, v, 0));
               },
               5.0f, 1.0f)
        ->SetTarget(go);
    Steps(5);
    // Remembers the count just before the object goes. A single later write would mean that the
    // setter ran on a destroyed transform.
    const int writesBefore = writes;
    EXPECT_GT(writesBefore, 0);
    Object::DestroyImmediate(go);
    // 100 frames of 0.02 s are 2 s, twice the duration, so a surviving tween would have completed.
    // Being killed still calls OnKill, but not OnComplete.
    Steps(100);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(move->IsActive());
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(OrderingTest, TargetDestroyedAtTheEndOfTheFrameStopsBeforeTheNextPass) {
    GameObject* go = GameObject::Create("mover");
    bool completed = false;
    // 0.05 s needs three frames of 0.02 s. The object is destroyed at the end of the second, at
    // 0.04 s, just before the frame that would finish the move.
    TweenMoveX(go->transform(), 1.0f, 0.05f)->OnComplete([&] { completed = true; });
    Engine::Step(0.02f);
    Object::Destroy(go);  // takes effect at the end of the next frame, after its tween pass
    Engine::Step(0.02f);
    Engine::Step(0.02f);  // would have completed here
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(OrderingTest, UntargetedTweensOutliveASceneChangeTargetedOnesDoNot) {
    SceneManager::Register("A", [](Scene&) { GameObject::Create("level object"); });
    SceneManager::Register("B", [](Scene&) {});
    SceneManager::LoadSceneNow("A");
    GameObject* levelObject = GameObject::Find("level object");
    ASSERT_NE(levelObject, nullptr);
    bool timerDone = false, moveDone = false;
    // This timer has no target, so nothing ties it to the scene. The move below targets an object
    // of scene A and dies with it.
    Tweens::Delay(0.5f)->OnComplete([&] { timerDone = true; });
    TweenMoveY(levelObject->transform(), 3.0f, 0.5f)->OnComplete([&] { moveDone = true; });
    Engine::Step(0.1f);
    SceneManager::LoadScene("B");
    // 1.0 s is well past the 0.4 s that both tweens have left, so the move had time to complete if
    // it was still alive.
    Steps(10, 0.1f);
    EXPECT_TRUE(timerDone);
    EXPECT_FALSE(moveDone);
}

TEST_F(OrderingTest, ACallbackThatThrowsIsLoggedAndThePassGoesOn) {
    LogCapture log;
    float a = 0, b = 0;
    bool bDone = false;
    // Throws on every update. The tween must still reach its end value, and the one made after it
    // must still run in the same pass.
    FloatTween(a, 1, 0.1f)->OnUpdate([] { throw std::runtime_error("boom"); });
    FloatTween(b, 1, 0.1f)->OnComplete([&] { bDone = true; });
    Steps(10);
    EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
    EXPECT_EQ(a, 1.0f);
    EXPECT_TRUE(bDone);
}

TEST_F(OrderingTest, EngineResetDropsEveryTweenWithoutCallbacks) {
    float v = 0;
    bool any = false;
    FloatTween(v, 1, 1.0f)->OnComplete([&] { any = true; })->OnKill([&] { any = true; });
    // Unlike a kill, a reset drops the tweens silently: OnKill is not called either. The 60 frames
    // that follow make 1.2 s, longer than the tween would have lasted.
    Engine::Reset();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Steps(60);
    EXPECT_FALSE(any);
}

}  // namespace
