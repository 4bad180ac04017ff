// Sequences: append, join, insert, intervals and callbacks on one timeline.
#include <string>
#include <vector>

#include "TweenTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

class SequenceTest : public TweenTest {};

// The tween holds cell by reference, so the float has to outlive every frame that can still play
// it. With linear easing and a cell starting at 0, the value is end times the share of the
// duration gone by: 0.5 s into a 1 s tween to 1 gives 0.5.
TweenPtr FloatTween(float& cell, float end, float duration) {
    return Tweens::To([&cell] { return cell; }, [&cell](float v) { cell = v; }, end, duration)->SetEase(Ease::Linear);
}

// The length comes from the appended parts alone: 1 + 0.5 + 1 = 2.5. The joined tween starts
// together with the one appended before it, and both inserts fall inside the timeline, so none of
// these move its end.
TEST_F(SequenceTest, TimelineOfAppendJoinInsertIntervalAndCallbacks) {
    float a = 0, b = 0, c = 0, d = 0;
    std::vector<std::string> log;
    SequencePtr s = Tweens::Sequence();
    s->AppendCallback([&] { log.push_back("begin"); })
        ->Append(FloatTween(a, 1, 1.0f))   // 0..1
        ->Join(FloatTween(b, 1, 0.5f))     // 0..0.5
        ->AppendInterval(0.5f)             // 1..1.5
        ->Append(FloatTween(c, 1, 1.0f))   // 1.5..2.5
        ->Insert(0.25f, FloatTween(d, 1, 0.5f))  // 0.25..0.75
        ->InsertCallback(1.25f, [&] { log.push_back("gap"); })
        ->AppendCallback([&] { log.push_back("end"); });
    s->OnComplete([&] { log.push_back("complete"); });
    EXPECT_FLOAT_EQ(s->Duration(), 2.5f);

    Engine::Step(0.5f);
    // At 0.5, a is half way and b has just ended. d began at 0.25, so it is 0.25 into its 0.5 and
    // also half way.
    EXPECT_NEAR(a, 0.5f, 1e-6f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_NEAR(d, 0.5f, 1e-6f);
    EXPECT_EQ(c, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    Engine::Step(0.75f);  // 1.25
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(d, 1.0f);
    EXPECT_EQ(c, 0.0f);
    // The frame lands exactly on 1.25, and a callback due at the very time reached fires in that
    // frame.
    EXPECT_EQ(log.back(), "gap");
    Engine::Step(0.75f);  // 2.0
    EXPECT_NEAR(c, 0.5f, 1e-6f);
    Engine::Step(0.75f);  // past the end
    EXPECT_EQ(c, 1.0f);
    // The last frame goes from 2.0 to 2.75. It still runs the callback at 2.5, and does so before
    // the sequence reports that it is complete.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "gap", "end", "complete"}));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// A member takes its start value when its turn comes, not when it is appended. At 0.75 the second
// move is half way from (2, 0, 0) to (2, 4, 0), which is (2, 2, 0). Had it kept the position from
// building time, the origin, it would be at (1, 2, 0).
TEST_F(SequenceTest, ChainedMovesStartFromWhereTheLastEnded) {
    GameObject* go = GameObject::Create("mover");
    Transform* t = go->transform();
    bool done = false;
    SequencePtr s = Tweens::Sequence();
    s->Append(TweenMove(t, Vector3(2, 0, 0), 0.5f)->SetEase(Ease::Linear));
    s->Append(TweenMove(t, Vector3(2, 4, 0), 0.5f)->SetEase(Ease::Linear));
    s->OnComplete([&] { done = true; });
    Engine::Step(0.75f);
    EXPECT_TRUE(t->position() == Vector3(2, 2, 0)) << t->position().ToString();
    Engine::Step(0.25f);
    EXPECT_TRUE(t->position() == Vector3(2, 4, 0));
    EXPECT_TRUE(done);
}

TEST_F(SequenceTest, RestartLoopsRewindMembersAndYoyoPlaysBack) {
    float v = 0;
    int begins = 0;
    SequencePtr restart = Tweens::Sequence();
    restart->AppendCallback([&] { ++begins; })->Append(FloatTween(v, 1, 1.0f));
    restart->SetLoops(2, LoopType::Restart);
    Engine::Step(1.25f);
    EXPECT_NEAR(v, 0.25f, 1e-6f);  // second loop, from the start again
    // A callback at time 0 belongs to the loop, so it fires once at the start of each of the two.
    EXPECT_EQ(begins, 2);
    Engine::Step(1.0f);
    EXPECT_EQ(v, 1.0f);

    float w = 0;
    SequencePtr yoyo = Tweens::Sequence();
    yoyo->Append(FloatTween(w, 1, 1.0f))->SetLoops(2, LoopType::Yoyo);
    Engine::Step(1.25f);
    // The way back is 0.25 s old here, so w has come down from 1 to 0.75. An even number of yoyo
    // loops ends at the start value.
    EXPECT_NEAR(w, 0.75f, 1e-6f);
    Engine::Step(1.0f);
    EXPECT_EQ(w, 0.0f);
}

TEST_F(SequenceTest, MembersLeaveThePassAndBuildingAfterTheStartIsRefused) {
    LogCapture log;
    float a = 0, b = 0;
    SequencePtr s = Tweens::Sequence();
    s->Append(FloatTween(a, 1, 0.5f));
    // The appended tween is now driven by the sequence, so only the sequence itself counts as
    // active.
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    Engine::Step(0.1f);
    s->Append(FloatTween(b, 1, 0.5f));
    EXPECT_TRUE(log.Contains(LogType::Error, "after the sequence started"));
    EXPECT_EQ(s->memberCount(), 1);
    s->Append(nullptr);
    s->Append(s);
    EXPECT_EQ(s->memberCount(), 1);
}

// The target dies before the first frame. Its member must neither fail nor take the sequence down
// with it: the 1.5 s stepped cover both halves, and the float behind it still reaches 1.
TEST_F(SequenceTest, SequenceWithDeadMemberTargetSkipsThatMember) {
    GameObject* go = GameObject::Create("gone");
    float v = 0;
    SequencePtr s = Tweens::Sequence();
    s->Append(TweenMoveX(go->transform(), 5.0f, 0.5f))->Append(FloatTween(v, 1, 0.5f));
    Object::DestroyImmediate(go);
    Steps(3, 0.5f);
    EXPECT_EQ(v, 1.0f);
    EXPECT_TRUE(s->IsComplete());
}

TEST_F(SequenceTest, KillingTheSequenceByTargetStopsItsMembers) {
    GameObject* go = GameObject::Create("owner");
    float v = 0;
    SequencePtr s = Tweens::Sequence();
    s->Append(FloatTween(v, 1, 1.0f))->SetTarget(go);
    Engine::Step(0.25f);
    // The result counts the sequence alone, not its member. v then stays at the 0.25 it had
    // reached, although another frame passes.
    EXPECT_EQ(Tweens::Kill(go), 1);
    Engine::Step(0.25f);
    EXPECT_NEAR(v, 0.25f, 1e-6f);
}

TEST_F(SequenceTest, DelayTweenWaits) {
    bool done = false;
    Tweens::Delay(0.3f)->OnComplete([&] { done = true; });
    // Fourteen frames of 0.02 s make 0.28 s, just short of the delay; the fifteenth brings it to
    // 0.3.
    Steps(14);
    EXPECT_FALSE(done);
    Steps(1);
    EXPECT_TRUE(done);
}

}  // namespace
