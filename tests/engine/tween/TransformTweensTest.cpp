// Shortcuts on transforms: moves, rotations, scales, punches, shakes, jumps and paths.
#include <cmath>

#include "TweenTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {

class TransformTweensTest : public TweenTest {
protected:
    Transform* Make(const Vector3& at = Vector3::Zero()) {
        Transform* t = GameObject::Create("obj")->transform();
        t->SetPosition(at);
        return t;
    }
};

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    // The tolerance bounds the distance between the points, not each axis on its own. Returning an
    // AssertionResult lets a failure print both vectors.
    if (Vector3::Distance(a, b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToString() << " vs " << b.ToString();
}

// The tween may write x only and has to take y and z as they are in each frame. If it wrote back a
// whole position remembered from its start, the 3 and 7 set half way would be lost.
TEST_F(TransformTweensTest, OneAxisMoveLeavesTheOtherAxesToOthers) {
    Transform* t = Make(Vector3(4, 1, 0));
    TweenMoveX(t, 0.0f, 0.5f)->SetEase(Ease::Linear);
    Engine::Step(0.25f);
    t->SetPosition(Vector3(t->position().x, 3, 7));  // something else moves y and z meanwhile
    Engine::Step(0.25f);
    EXPECT_TRUE(Near(t->position(), Vector3(0, 3, 7)));
    EXPECT_EQ(t->position().x, 0.0f);
}

TEST_F(TransformTweensTest, MovesScalesAndTargets) {
    Transform* t = Make(Vector3(1, 1, 1));
    Transform* child = GameObject::Create("child", t)->transform();
    TweenPtr m = TweenMove(t, Vector3(3, 1, 1), 1.0f)->SetEase(Ease::Linear);
    // The child moves in its parent's space, so its local y goes from 0 to 2 undisturbed while the
    // parent is itself moving and stretching.
    TweenLocalMoveY(child, 2.0f, 1.0f)->SetEase(Ease::Linear);
    TweenScaleY(t, 3.0f, 1.0f)->SetEase(Ease::Linear);
    EXPECT_EQ(m->target(), t);
    Engine::Step(0.5f);
    EXPECT_TRUE(Near(t->position(), Vector3(2, 1, 1)));
    EXPECT_NEAR(child->localPosition().y, 1.0f, 1e-5f);
    EXPECT_TRUE(Near(t->localScale(), Vector3(1, 2, 1)));
    Engine::Step(0.5f);
    // Exact equality is meant: the last frame writes the end value itself, not a sum of small
    // steps that comes close.
    EXPECT_EQ(t->position(), Vector3(3, 1, 1));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TransformTweensTest, SnappingWritesWholeNumbers) {
    Transform* t = Make();
    TweenMove(t, Vector3(10, 0, 0), 1.0f, true)->SetEase(Ease::Linear);
    Engine::Step(0.33f);
    // Linear progress gives 3.3, which is written as 3.
    EXPECT_EQ(t->position().x, 3.0f);
}

TEST_F(TransformTweensTest, RotateTakesTheShortWayByDefault) {
    Transform* t = Make();
    t->SetEulerAngles(Vector3(0, 0, 350));
    TweenRotate(t, Vector3(0, 0, 10), 1.0f)->SetEase(Ease::Linear);  // 20 degrees through 0, not 340 back
    Engine::Step(0.5f);
    EXPECT_NEAR(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, 0, 0)), 0.0f, 0.05f);
    Engine::Step(0.5f);
    EXPECT_NEAR(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, 0, 10)), 0.0f, 0.05f);

    // Twisting by +10 three times from 355 ends at 25 (385).
    Transform* crystal = Make();
    crystal->SetEulerAngles(Vector3(0, 0, 355));
    for (int i = 0; i < 3; ++i) {
        // The angles are read afresh for every twist, so each target is 10 degrees on from where
        // the last one ended. The eleven frames last 0.22 s, longer than the 0.2 s turn, so no two
        // twists overlap.
        const Vector3 e = crystal->eulerAngles();
        TweenRotate(crystal, Vector3(e.x, e.y, e.z + 10), 0.2f);
        Steps(11);
    }
    EXPECT_NEAR(Quaternion::Angle(crystal->rotation(), Quaternion::Euler(0, 0, 25)), 0.0f, 0.05f);
}

// A turn of 720 degrees ends in the same orientation it began with, so taking the short way would
// not move at all. This mode interpolates the angles: an eighth of 720 is 90.
TEST_F(TransformTweensTest, RotateBeyond360AndAddedTurns) {
    Transform* spin = Make();
    TweenRotate(spin, Vector3(0, 720, 0), 1.0f, RotateMode::FastBeyond360)->SetEase(Ease::Linear);
    Engine::Step(0.125f);  // 90 degrees: the long way is really interpolated
    EXPECT_NEAR(Quaternion::Angle(spin->rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.05f);

    Transform* add = Make();
    add->SetEulerAngles(Vector3(0, 90, 0));
    TweenRotate(add, Vector3(0, 0, 90), 1.0f, RotateMode::LocalAxisAdd)->SetEase(Ease::Linear);
    Engine::Step(1.0f);
    // A turn about the object's own axis multiplies on the right of the starting rotation.
    // Swapping the factors would turn it about the parent's z instead, which is another
    // orientation here.
    const Quaternion expected = Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 90);
    EXPECT_NEAR(Quaternion::Angle(add->rotation(), expected), 0.0f, 0.05f);
}

TEST_F(TransformTweensTest, LookAtTurnsAboutTheVerticalForALevelTarget) {
    // Object and target are both at height 1, so the whole turn from +z to +x lies in the
    // horizontal plane and forward keeps y at 0.
    Transform* skeleton = Make(Vector3(0, 1, 0));
    TweenLookAt(skeleton, Vector3(5, 1, 0), 0.5f);
    Engine::Step(0.25f);
    const Vector3 mid = skeleton->forward();
    EXPECT_NEAR(mid.y, 0.0f, 1e-5f);  // never tips
    Engine::Step(0.25f);
    EXPECT_TRUE(Near(skeleton->forward(), Vector3(1, 0, 0)));
}

// Ending at the start is not enough, since a tween that never moved would pass too. The update
// callbacks therefore record the largest offset seen in a frame, which must be clearly above zero
// yet within the strength asked for: 1 for the punch and 0.5 on each axis for the shake.
TEST_F(TransformTweensTest, PunchAndShakeReturnToTheStart) {
    Transform* punch = Make(Vector3(1, 2, 3));
    Transform* shake = Make(Vector3(-1, 0, 0));
    float maxShake = 0.0f, maxPunch = 0.0f;
    TweenPunchPosition(punch, Vector3(0, 1, 0), 0.5f, 5, 0.5f)->OnUpdate([&] {
        maxPunch = std::max(maxPunch, punch->localPosition().y - 2.0f);
    });
    TweenShakePosition(shake, 0.5f, Vector3(0.5f, 0.5f, 0), 20)->OnUpdate([&] {
        const Vector3 off = shake->localPosition() - Vector3(-1, 0, 0);
        maxShake = std::max(maxShake, std::max(std::fabs(off.x), std::fabs(off.y)));
        EXPECT_EQ(off.z, 0.0f);  // no strength on z
    });
    Transform* spin = Make();
    TweenShakeRotation(spin, 0.5f, 30.0f);
    Transform* grow = Make();
    TweenPunchScale(grow, Vector3(0.2f, 0.2f, 0.2f), 0.5f);
    // Thirty frames make 0.6 s, past the 0.5 s of all four tweens.
    Steps(30);
    EXPECT_EQ(punch->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(shake->localPosition(), Vector3(-1, 0, 0));
    EXPECT_TRUE(spin->localRotation() == Quaternion::Identity());
    EXPECT_EQ(grow->localScale(), Vector3::One());
    EXPECT_GT(maxPunch, 0.3f);
    EXPECT_LE(maxPunch, 1.0f);
    EXPECT_GT(maxShake, 0.05f);
    EXPECT_LE(maxShake, 0.5f + 1e-5f);
}

TEST_F(TransformTweensTest, JumpHopsAndLandsExactly) {
    Transform* t = Make();
    // Two hops share 4 units and 1 s, so each covers 2 units in 0.5 s. At 0.25 s the object is 1
    // along and 2 up; at 0.5 s it is 2 along and back at height 0. The last frame runs to 1.25 s
    // and must still land on the end point.
    TweenJump(t, Vector3(4, 0, 0), 2.0f, 2, 1.0f)->SetEase(Ease::Linear);
    Engine::Step(0.25f);  // top of the first hop
    EXPECT_TRUE(Near(t->position(), Vector3(1, 2, 0)));
    Engine::Step(0.25f);  // between hops, on the ground
    EXPECT_TRUE(Near(t->position(), Vector3(2, 0, 0)));
    Engine::Step(0.75f);
    EXPECT_EQ(t->position(), Vector3(4, 0, 0));
}

// Time is shared out by length, not by waypoint. If both legs took half the time each, the object
// would be at x = 1.5 after a quarter of it, not at 1.
TEST_F(TransformTweensTest, LinearPathWalksAtConstantSpeed) {
    Transform* t = Make();
    // Legs of 3 and 1: a quarter of the time is 1 unit along the first leg, 7/8 is half way up the second.
    TweenPath(t, {Vector3(3, 0, 0), Vector3(3, 1, 0)}, 1.0f)->SetEase(Ease::Linear);
    Engine::Step(0.25f);
    EXPECT_TRUE(Near(t->position(), Vector3(1, 0, 0)));
    Engine::Step(0.625f);
    EXPECT_TRUE(Near(t->position(), Vector3(3, 0.5f, 0)));
    Engine::Step(0.5f);
    EXPECT_EQ(t->position(), Vector3(3, 1, 0));
}

TEST_F(TransformTweensTest, CatmullRomPathPassesThroughEveryWaypoint) {
    const std::vector<Vector3> points = {Vector3(0, 0, 0), Vector3(2, 1, 0), Vector3(4, 0, 0), Vector3(6, 2, 0)};
    PathShape shape(points, PathType::CatmullRom, 20);
    for (const Vector3& p : points) {
        float best = 1e9f;
        // The curve is sampled at 1001 points and the nearest one is kept, because the fraction at
        // which it passes a waypoint is not known beforehand.
        for (int i = 0; i <= 1000; ++i) best = std::min(best, Vector3::Distance(shape.PointAt(i / 1000.0f), p));
        EXPECT_LT(best, 0.02f) << p.ToString();
    }
    EXPECT_GT(shape.length(), 6.0f);  // longer than the straight line between the ends
    EXPECT_EQ(shape.PointAt(1.0f), Vector3(6, 2, 0));

    // As a tween from the present position, with a duplicate first point and orientation along the path.
    Transform* t = Make();
    auto path = TweenPath(t, points, 1.0f, PathType::CatmullRom)->SetOrientToPath();
    path->SetEase(Ease::Linear);
    // The object already stands on the first waypoint, so the path opens with a leg of no length,
    // which has no direction of its own. Early on, the object must still face along the curve,
    // mainly towards +x, having started out facing +z.
    Engine::Step(0.05f);
    EXPECT_GT(t->forward().x, 0.5f);
    Engine::Step(1.0f);
    EXPECT_EQ(t->position(), Vector3(6, 2, 0));
}

// With no points or no length there is nothing to divide a distance by, so any fraction has to
// give a plain point: zero for an empty path, the shared point when all of them coincide.
TEST_F(TransformTweensTest, DegeneratePathsStayPut) {
    PathShape empty({}, PathType::Linear);
    EXPECT_EQ(empty.PointAt(0.5f), Vector3::Zero());
    PathShape same({Vector3(1, 1, 1), Vector3(1, 1, 1)}, PathType::CatmullRom);
    EXPECT_EQ(same.PointAt(0.5f), Vector3(1, 1, 1));
    EXPECT_EQ(same.length(), 0.0f);
}

TEST_F(TransformTweensTest, MissingTransformIsLoggedAndHarmless) {
    LogCapture log;
    bool done = false;
    // A missing transform still yields a tween, so the chained call works. It also completes, so
    // game code waiting for its callback does not hang.
    TweenMove(nullptr, Vector3::One(), 0.1f)->OnComplete([&] { done = true; });
    TweenPath(nullptr, {Vector3::One()}, 0.1f);
    Steps(10);
    EXPECT_TRUE(log.Contains(LogType::Error, "TweenMove: the transform is missing"));
    EXPECT_TRUE(done);
}

TEST_F(TransformTweensTest, StartingTweensAllocatesNothingOnceWarm) {
    // The tweens a level starts in mid-play: moves, turns, a look, a scale pulse, callbacks and a wait.
    Transform* t = Make(Vector3(1, 0, 0));
    Ref<Transform> ref(t);
    int completed = 0;
    auto play = [&] {
        TweenMoveX(t, 0.0f, 0.1f)->SetEase(Ease::Linear);
        TweenMoveZ(t, 2.0f, 0.1f);
        TweenRotate(t, Vector3(0, 0, 10), 0.1f);
        TweenLocalRotate(t, Vector3(0, 0, 10), 0.1f, RotateMode::WorldAxisAdd);
        TweenLookAt(t, Vector3(5, 0, 5), 0.1f);
        // This capture is deliberately more than one pointer: two references to the transform, a
        // float and the counter. Storing a callback of this size must not reach the heap either.
        TweenScaleY(t, 1.2f, 0.1f)->OnComplete([ref, self = ref, rest = 1.0f, &completed] {
            if (ref && self && rest > 0.0f) ++completed;
        });
        Tweens::Delay(0.1f)->OnComplete([&completed] { ++completed; });
        // Eight frames last 0.16 s, so every 0.1 s tween has finished before the next round starts
        // and what it used can serve again.
        Steps(8);
    };
    play();  // the first time the pool and the tween list grow
    alloccount::Scope heap;
    play();
    // The count is taken first, ahead of the checks below. Each round completes two callbacks, the
    // scale's and the delay's, which makes 4 over both rounds.
    EXPECT_EQ(heap.Stop(), 0u);
    EXPECT_EQ(completed, 4);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
