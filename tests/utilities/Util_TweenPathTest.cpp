// Transform moves along computed paths.
#include <cmath>
#include <numbers>
#include <vector>

#include "UtilitiesTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "utilities/Common/TweenGameExtension.h"

using engine::GameObject;
using engine::Transform;
using engine::TweenPtr;
using engine::Vector3;

namespace {
// Moves transforms along Bezier curves, parabolas, jumps, two-leg moves and circular arcs, and
// compares their positions with values worked out by hand. Each tween is created on a fresh
// transform and then advanced by stepping frames. Checks partway along mostly rely on linear
// easing, so that elapsed time maps directly to a place on the path, while other tests look only
// at the ends.
class UtilTweenPathTest : public UtilitiesTest {
protected:
    Transform* Make() { return GameObject::Create("Mover")->transform(); }
};

void ExpectNear(const Vector3& v, const Vector3& w, float tol = 1e-3f) {
    EXPECT_NEAR(v.x, w.x, tol);
    EXPECT_NEAR(v.y, w.y, tol);
    EXPECT_NEAR(v.z, w.z, tol);
}

// Replaces the tween's easing so that half the duration means parameter 0.5 on the path; under
// another ease the hand-computed midpoints would not hold. The same tween is returned, so the call
// can wrap a creation.
TweenPtr Linear(TweenPtr t) {
    t->SetEase(engine::Ease::Linear);
    return t;
}
}  // namespace

TEST_F(UtilTweenPathTest, BezierMembersRunFromStartToEnd) {
    using TGE = TweenGameExtension;
    const Vector3 s(0, 0, 0), e(4, 0, 2), d(2, 4, 0), d2(3, -2, 1);
    Transform* target = Make();
    // One overload takes a transform as its end point, so this one is placed at e for all cases to
    // share the same expected end.
    target->SetPosition(e);
    struct Case {
        // Lambdas without captures convert to this one pointer type, which lets overloads with
        // different parameters sit in one table; each takes what it needs and ignores the rest.
        TweenPtr (*make)(Transform*, const Vector3&, const Vector3&, const Vector3&, const Vector3&, Transform*);
    };
    const std::vector<Case> cases = {
        {[](Transform* t, const Vector3& s, const Vector3& e, const Vector3& d, const Vector3&, Transform*) {
            return TGE::DoBezierCurve(t, s, e, d, 3.0f, 1.0f);
        }},
        {[](Transform* t, const Vector3& s, const Vector3& e, const Vector3& d, const Vector3&, Transform*) {
            return TGE::DoBezierCurve(t, s, e, d, 1.0f);
        }},
        {[](Transform* t, const Vector3& s, const Vector3&, const Vector3& d, const Vector3&, Transform* g) {
            return TGE::DoBezierCurve(t, s, g, d, 1.0f);
        }},
        {[](Transform* t, const Vector3& s, const Vector3& e, const Vector3& d, const Vector3&, Transform*) {
            return TGE::DoBezierCurve(t, std::vector<Vector3>{s, d, e}, 1.0f, nullptr);
        }},
        {[](Transform* t, const Vector3& s, const Vector3& e, const Vector3& d, const Vector3& d2, Transform*) {
            return TGE::DoBezierCurve3D(t, s, e, d, d2, 1.0f);
        }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        Transform* t = Make();
        TweenPtr tw = cases[i].make(t, s, e, d, d2, target);
        // The tween is first moved off its start, so that the check after Restart shows the start
        // value being written again and not just an untouched transform.
        Steps(1, 0.25f);
        tw->Restart();  // writes the value at 0
        ExpectNear(t->position(), s);
        // Five steps of 0.25 s go past the 1 s duration, so the end value must be held, not
        // overshot.
        Steps(5, 0.25f);
        ExpectNear(t->position(), e);
    }
}

TEST_F(UtilTweenPathTest, PointCurvesMatchTheFixedOrderOnes) {
    using TGE = TweenGameExtension;
    const Vector3 s(0, 0, 0), d(2, 4, 0), e(4, 0, 2);
    Transform* two = Make();
    Transform* three = Make();
    Transform* quad = Make();
    int updates = 0;
    Linear(TGE::DoBezierCurve(two, std::vector<Vector3>{s, e}, 1.0f, [&] { ++updates; }));
    Linear(TGE::DoBezierCurve(three, std::vector<Vector3>{s, d, e}, 1.0f, nullptr));
    Linear(TGE::DoBezierCurve3D(quad, s, e, d, 1.0f));
    Steps(1, 0.3f);
    ExpectNear(two->position(), e * 0.3f);  // two points: a straight line
    // Three points make a quadratic curve, so the general version must agree with the fixed one at
    // the same parameter.
    ExpectNear(three->position(), quad->position());
    EXPECT_EQ(updates, 1);

    Transform* none = Make();
    // Starts away from the origin so that the effect of an empty point list can be seen: the move
    // writes zero and does not leave the transform where it was.
    none->SetPosition({5, 5, 5});
    TGE::DoBezierCurve(none, std::vector<Vector3>{}, 1.0f, nullptr);
    Steps(1, 0.3f);
    ExpectNear(none->position(), Vector3::Zero());
}

TEST_F(UtilTweenPathTest, Parabolas) {
    using TGE = TweenGameExtension;
    Transform* a = Make();
    Transform* b = Make();
    Transform* c = Make();
    Transform* flat = Make();
    Linear(TGE::DoParabolMove(a, {0, 4, 0}, {2, 0, 0}, 1.0f));
    // Height follows x as in the flat version, 4 x (1 - 1/2)^2 = 1 with the vertex at the end,
    // while z runs evenly to 4 x 1/2 = 2.
    Linear(TGE::DoParabolMove3D(b, {0, 4, 0}, {2, 0, 4}, 1.0f));
    Linear(TGE::DoParabolMoveInvert(c, {0, 0, 0}, {2, 4, 0}, 1.0f));
    // With no distance in x, height cannot be expressed as a function of x, so this case needs its
    // own path: 4 x 1/2 = 2 at half time.
    Linear(TGE::DoParabolMove(flat, {1, 4, 0}, {1, 0, 0}, 1.0f));  // same x: a straight drop
    Steps(1, 0.5f);
    ExpectNear(a->position(), {1, 1, 0});
    ExpectNear(b->position(), {1, 1, 2});
    ExpectNear(c->position(), {1, 1, 0});  // vertex at the start: 4 x (1/2)^2
    ExpectNear(flat->position(), {1, 2, 0});
    Steps(1, 0.5f);
    ExpectNear(a->position(), {2, 0, 0});
    ExpectNear(c->position(), {2, 4, 0});
}

TEST_F(UtilTweenPathTest, JumpsCurvesAndScale) {
    using TGE = TweenGameExtension;
    Transform* jump = Make();
    jump->SetLocalPosition({0, 0, 0});
    Linear(TGE::DoLocalJump2D(jump, {2, 0, 0}, 1.0f, 3, 1.0f, false));
    Transform* curve = Make();
    Linear(TGE::DoMoveCurve(curve, {0, 0, 0}, {4, 0, 0}, 1.0f, engine::AnimationCurve::Linear(0, 0, 1, 1), 2.0f));
    Transform* scale = Make();
    TGE::DoScale(scale, engine::AnimationCurve::Linear(0, 1, 1, 3), 1.0f);
    Steps(1, 0.5f);
    // Control (2, 1, -1): (0,0,0)/4 + (2,1,-1)/2 + (2,0,0)/4.
    ExpectNear(jump->localPosition(), {1.5f, 0.5f, -0.5f});
    // start + 2(1-a)a c + a^2 (end - start), c = (4, 2, 0).
    ExpectNear(curve->position(), {3, 1, 0});
    Steps(1, 0.5f);
    ExpectNear(jump->localPosition(), {2, 0, 0});
    ExpectNear(curve->position(), {4, 0, 0});
    // The curve's value is used for all three axes; at its end it is 3.
    ExpectNear(scale->localScale(), {3, 3, 3});

    // The two-dimensional jump is tied to its transform.
    engine::Ref<Transform> j2 = Make();
    TweenPtr tw = TGE::DoJump2D(j2.Get(), {1, 1, 0}, 1.0f, 1.0f);
    EXPECT_EQ(tw->target(), j2.Get());
    engine::Object::Destroy(j2->gameObject());
    // Only 0.2 s pass, too little for the one-second jump to end by itself, so the tween stops
    // because its target was destroyed.
    Steps(2, 0.1f);
    EXPECT_FALSE(tw->IsActive());
}

TEST_F(UtilTweenPathTest, TwoLegAndSplineMovesEndOnTheTarget) {
    using TGE = TweenGameExtension;
    Transform* a = Make();
    int doneA = 0;
    auto seq = TGE::DoMoveCustom(a, {0, 0, 0}, {4, 0, 0}, 0.5f, 0.5f, 1.0f, engine::AnimationCurve::Linear(0, 0, 1, 1),
                                 engine::AnimationCurve::Linear(0, 0, 1, 1), [&] { ++doneA; });
    ASSERT_TRUE(seq);
    // The first leg takes 0.5 s and ends a distance of 1 from the target; the second leg then
    // closes that gap.
    Steps(1, 0.5f);  // past the target: (4 - 1, 0, 0)
    ExpectNear(a->position(), {3, 0, 0});
    Steps(2, 0.5f);
    ExpectNear(a->position(), {4, 0, 0});
    EXPECT_EQ(doneA, 1);

    Transform* b = Make();
    int doneB = 0;
    TGE::DoMoveCustom(b, {0, 0, 0}, {4, 2, 0}, 1.0f, 1.0f, engine::AnimationCurve::Linear(0, 0, 1, 1), [&] { ++doneB; });
    Steps(12, 0.1f);
    ExpectNear(b->position(), {4, 2, 0});
    EXPECT_EQ(doneB, 1);
}

TEST_F(UtilTweenPathTest, CircleAroundFollowsArcsAndTheTangent) {
    using TGE = TweenGameExtension;
    const Vector3 c1(0, 0, 0), c2(10, 0, 0);
    auto pts = TGE::CirclePath(c1, c2, 1.0f, 180.0f, 0.0f);
    // Each quarter circle is 37 points, that is 36 chords of 2.5 degrees, with the two ends of the
    // straight part between them. Points 36 and 37 coincide where arc and line meet, which adds no
    // length.
    ASSERT_EQ(pts.size(), 37u + 2u + 37u);
    ExpectNear(pts.front().pos, {-1, 0, 0});
    ExpectNear(pts[36].pos, {0, 1, 0});
    EXPECT_EQ(pts[37].mode, PathMode::Line);
    ExpectNear(pts[37].pos, {0, 1, 0});
    ExpectNear(pts[38].pos, {10, 1, 0});
    ExpectNear(pts.back().pos, {11, 0, 0});
    float total = 0.0f, arc = 0.0f;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        // Lengths are summed along the chords, since the path is made of these points; the exact
        // arc length would be slightly longer and shift the later positions.
        total += Vector3::Distance(pts[i].pos, pts[i + 1].pos);
        if (i < 36) arc += Vector3::Distance(pts[i].pos, pts[i + 1].pos);
    }

    Transform* t = Make();
    // Duration = path length, linear: the elapsed time is the distance walked.
    Linear(TGE::MoveCircleAround(t, c1, c2, 1.0f, 180.0f, 0.0f, total));
    // Sine and cosine of 45 degrees, the middle of a quarter arc.
    const float h = std::sqrt(0.5f);
    Steps(1, arc / 2.0f);  // half way round the first quarter
    ExpectNear(t->position(), {-h, h, 0}, 2e-3f);
    ExpectNear(t->up(), {h, -h, 0}, 2e-2f);  // towards the centre
    ExpectNear(t->forward(), {0, 0, 1}, 1e-3f);
    const Vector3 upOnArc = t->up();
    // This must be a single step. It jumps over the second half of the first arc, so the last
    // rotation written is the one at 45 degrees that was just saved; smaller steps would turn the
    // transform further before the line begins.
    Steps(1, arc / 2.0f + 5.0f);  // the middle of the straight part
    ExpectNear(t->position(), {5, 1, 0}, 2e-3f);
    ExpectNear(t->up(), upOnArc, 1e-5f);  // the straight part leaves the rotation alone
    // The first 5 finish the straight part of length 10, and the rest leads to the middle of the
    // second arc.
    Steps(1, 5.0f + arc / 2.0f);
    ExpectNear(t->position(), {10 + h, h, 0}, 2e-3f);
    ExpectNear(t->up(), {-h, -h, 0}, 2e-2f);
    // Only half an arc is left, so this step runs past the end and the transform must stop on the
    // last point.
    Steps(1, arc);
    ExpectNear(t->position(), {11, 0, 0}, 2e-3f);
}

TEST_F(UtilTweenPathTest, ParabolaPoint) {
    // The middle point is a control point, not one the curve passes through: 0.25 x (0, 0) + 0.5 x
    // (1, 2) + 0.25 x (2, 0) = (1, 1).
    auto p = TweenGameExtension::CalculateParabola({0, 0}, {1, 2}, {2, 0}, 0.5f);
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 1.0f);
}
