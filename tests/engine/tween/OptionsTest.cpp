// Loops, relative mode, ids and targets, auto-kill, callbacks and control.
#include <string>
#include <vector>

#include "TweenTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

class OptionsTest : public TweenTest {};

// The tween holds references to the cell, so the cell must outlive it or the tween must be stopped
// first. The ease is linear, so that values midway can be read straight off the elapsed time.
TweenPtr FloatTween(float& cell, float end, float duration) {
    return Tweens::To([&cell] { return cell; }, [&cell](float v) { cell = v; }, end, duration)->SetEase(Ease::Linear);
}

TEST_F(OptionsTest, DefaultEaseIsOutQuad) {
    float v = 0;
    // Made without the helper above, which would set another ease. At half time OutQuad gives 1 -
    // 0.5 squared = 0.75.
    TweenPtr t = Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f);
    EXPECT_EQ(t->ease(), Ease::OutQuad);
    Engine::Step(0.5f);
    EXPECT_NEAR(v, 0.75f, 1e-6f);
}

TEST_F(OptionsTest, LoopTypes) {
    struct Case {
        LoopType type;
        float after1_25;  // value 0.25 s into the second loop
        float atEnd;      // after both loops
    };
    const Case cases[] = {
        {LoopType::Restart, 0.25f, 1.0f},
        {LoopType::Yoyo, 0.75f, 0.0f},
        {LoopType::Incremental, 1.25f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Drops the tweens of the previous case, so that each loop type starts from an empty
        // engine.
        Engine::Reset();
        float v = 0;
        int steps = 0;
        bool done = false;
        FloatTween(v, 1, 1.0f)->SetLoops(2, c.type)->OnStepComplete([&] { ++steps; })->OnComplete([&] { done = true; });
        // 1.25 s is a quarter into the second loop. Restart begins again at 0 and gives 0.25, yoyo
        // runs back from 1 to 0.75, and incremental goes on from 1 to 1.25.
        Steps(5, 0.25f);
        EXPECT_NEAR(v, c.after1_25, 1e-6f);
        EXPECT_EQ(steps, 1);
        EXPECT_FALSE(done);
        Steps(3, 0.25f);
        // At 2.0 s both loops are over. Yoyo ends where it began, because its second loop runs
        // backwards.
        EXPECT_EQ(v, c.atEnd);
        EXPECT_EQ(steps, 2);
        EXPECT_TRUE(done);
    }
}

TEST_F(OptionsTest, InfiniteLoopsNeverComplete) {
    float v = 0;
    int steps = 0;
    bool done = false;
    TweenPtr t = FloatTween(v, 1, 0.1f)->SetLoops(-1, LoopType::Yoyo)->OnStepComplete([&] { ++steps; })->OnComplete(
        [&] { done = true; });
    Steps(100, 0.05f);
    // 100 steps of 0.05 s make 5 s, which is 50 loops of 0.1 s.
    EXPECT_EQ(steps, 50);
    EXPECT_FALSE(done);
    EXPECT_TRUE(t->IsPlaying());
    t->Complete();  // no end to jump to
    EXPECT_TRUE(t->IsPlaying());
    EXPECT_TRUE(std::isinf(t->Duration()));
}

TEST_F(OptionsTest, RelativeEndIsAnOffsetFromTheStartTakenAfterTheDelay) {
    float v = 5;
    FloatTween(v, 2, 0.5f)->SetRelative()->SetDelay(0.2f);
    Engine::Step(0.1f);
    v = 10;  // changed before the tween starts: the start is read when it starts
    Steps(10, 0.1f);
    // The start of 10 plus the offset of 2. A start read when the tween was made would give 7.
    EXPECT_EQ(v, 12.0f);
}

TEST_F(OptionsTest, KillByTargetAndIdReachOnlyTheirTweens) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    float x = 0, y = 0, z = 0, w = 0;
    bool xDone = false;
    FloatTween(x, 1, 1.0f)->SetTarget(a)->OnComplete([&] { xDone = true; });
    FloatTween(y, 1, 1.0f)->SetTarget(b);
    FloatTween(z, 1, 1.0f)->SetId(7);
    FloatTween(w, 1, 1.0f)->SetId("pulse");
    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(7));
    EXPECT_TRUE(Tweens::IsTweening(std::string("pulse")));
    EXPECT_FALSE(Tweens::IsTweening(8));

    // Kill returns how many tweens it stopped. The second argument makes them finish first, so the
    // completion callback runs as well.
    EXPECT_EQ(Tweens::Kill(a, true), 1);  // completing: x jumps to its end
    EXPECT_EQ(x, 1.0f);
    EXPECT_TRUE(xDone);
    // Without completing, the value stays where it is. No frame has run yet, so z and w are still
    // 0 further down.
    EXPECT_EQ(Tweens::Kill(7), 1);
    EXPECT_EQ(Tweens::Kill(std::string("pulse")), 1);
    EXPECT_EQ(Tweens::Kill(std::string("pulse")), 0);
    Engine::Step(0.5f);
    EXPECT_EQ(z, 0.0f);
    EXPECT_EQ(w, 0.0f);
    EXPECT_NEAR(y, 0.5f, 1e-6f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    EXPECT_EQ(Tweens::TweensOfTarget(b).size(), 1u);
}

TEST_F(OptionsTest, CallbacksRunInOrder) {
    std::vector<std::string> log;
    float v = 0;
    FloatTween(v, 1, 0.2f)
        ->SetLoops(2)
        ->OnStart([&] { log.push_back("start"); })
        ->OnUpdate([&] { log.push_back("update"); })
        ->OnStepComplete([&] { log.push_back("step"); })
        ->OnComplete([&] { log.push_back("complete"); })
        ->OnKill([&] { log.push_back("kill"); });
    // Two loops of 0.2 s in four passes. Each pass updates once; the second and fourth also end a
    // loop, and the last one then completes and kills the tween, in that order.
    Steps(4, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "step", "update", "update", "step",
                                             "complete", "kill"}));
}

TEST_F(OptionsTest, PausePlayAndQueries) {
    float v = 0;
    TweenPtr t = FloatTween(v, 1, 1.0f);
    Engine::Step(0.25f);
    t->Pause();
    EXPECT_FALSE(t->IsPlaying());
    EXPECT_TRUE(t->IsActive());
    // A whole second goes by while paused. The elapsed time must not count it, so playing on
    // continues from 0.25 rather than jumping to the end.
    Steps(4, 0.25f);
    EXPECT_NEAR(v, 0.25f, 1e-6f);
    EXPECT_NEAR(t->Elapsed(), 0.25f, 1e-6f);
    EXPECT_NEAR(t->ElapsedPercentage(), 0.25f, 1e-6f);
    t->Play();
    Engine::Step(0.25f);
    EXPECT_NEAR(v, 0.5f, 1e-6f);
    EXPECT_EQ(Tweens::PlayingCount(), 1);
    Tweens::Pause(nullptr);  // no target: nothing
    EXPECT_EQ(Tweens::PlayingCount(), 1);
}

TEST_F(OptionsTest, WithoutAutoKillACompletedTweenCanRestart) {
    float v = 0;
    int completions = 0;
    TweenPtr t = FloatTween(v, 1, 0.5f)->SetAutoKill(false)->SetDelay(0.1f)->OnComplete([&] { ++completions; });
    // 1.0 s covers the delay of 0.1 s and the duration of 0.5 s. With auto-kill off the tween
    // stays active but stops playing.
    Steps(10, 0.1f);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_TRUE(t->IsActive());
    EXPECT_FALSE(t->IsPlaying());
    // Passing false skips the delay. With it, the next 0.25 s would leave 0.15 s of movement and
    // give 0.3 instead of 0.5.
    t->Restart(false);
    EXPECT_EQ(v, 0.0f);  // back at the start at once
    Engine::Step(0.25f);
    EXPECT_NEAR(v, 0.5f, 1e-6f);  // no delay this time
    // Finishes the remaining 0.25 s, which calls the completion callback a second time: restarting
    // keeps the callbacks.
    Steps(5, 0.1f);
    EXPECT_EQ(completions, 2);
    t->Kill();
    EXPECT_FALSE(t->IsActive());
    t->Restart();  // killed: nothing
    EXPECT_FALSE(t->IsPlaying());
}

TEST_F(OptionsTest, CompleteJumpsToTheEndOnce) {
    float v = 0;
    int completions = 0;
    TweenPtr t = FloatTween(v, 3, 1.0f)->SetLoops(3, LoopType::Incremental)->OnComplete([&] { ++completions; });
    t->Complete();  // before it ever ran: start values are taken, then the end applied
    // Three incremental loops add 3 each. The jump lands on the end of the last loop, not of the
    // first, and still reports completion once.
    EXPECT_EQ(v, 9.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t->IsActive());  // auto-killed
    t->Complete();
    EXPECT_EQ(completions, 1);
}

TEST_F(OptionsTest, BadInputIsLoggedAndMadeSafe) {
    LogCapture log;
    float v = 0;
    bool done = false;
    // Both bad values are replaced rather than refused: the tween is still made and its callbacks
    // still run.
    TweenPtr t = FloatTween(v, 1, -2.0f)->SetDelay(std::numeric_limits<float>::quiet_NaN())->OnComplete(
        [&] { done = true; });
    EXPECT_TRUE(log.Contains(LogType::Error, "invalid duration"));
    EXPECT_TRUE(log.Contains(LogType::Error, "invalid delay"));
    EXPECT_EQ(t->Duration(), 0.0f);
    // With no duration left, the first pass finishes the tween whatever the length of the frame.
    Engine::Step(0.02f);
    EXPECT_TRUE(done);
    EXPECT_EQ(v, 1.0f);
    // Zero loops count as one.
    EXPECT_EQ(FloatTween(v, 1, 1.0f)->SetLoops(0)->Loops(), 1);
}

TEST_F(OptionsTest, CurveEaseFollowsTheCurveOverItsKeySpan) {
    float v = 0;
    // Keys spread over 0..2: normalised time is mapped onto that span.
    AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 2.0f);
    // The later call replaces the linear ease set by the helper, which would give 2.5 at this
    // point.
    FloatTween(v, 10, 1.0f)->SetEase(curve);
    Engine::Step(0.25f);
    EXPECT_NEAR(v, 5.0f, 1e-4f);  // a quarter of the time is curve(0.5) = 0.5: half way
}

TEST_F(OptionsTest, NestedTweensIgnoreDirectControl) {
    LogCapture log;
    float v = 0;
    TweenPtr inner = FloatTween(v, 1, 1.0f);
    SequencePtr s = Tweens::Sequence();
    // From here on the sequence drives the inner tween. A direct Kill gives a warning and does
    // nothing, and the active count leaves nested tweens out.
    s->Append(inner);
    inner->Kill();
    EXPECT_TRUE(inner->IsActive());
    EXPECT_TRUE(log.Contains(LogType::Warning, "inside a sequence"));
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // only the sequence
}

}  // namespace
