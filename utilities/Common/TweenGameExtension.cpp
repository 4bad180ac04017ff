/*
 * Creates tweens that move or scale a transform along curves. Most of them go through one driver,
 * which runs a number between two limits and hands each value to a small function that computes
 * and writes the position or scale. The DoMoveCustom variants are built from the engine's own move
 * and path tweens instead. The circle move first lays out a list of points and then walks along it
 * by distance. Start, end and control points are captured when the tween is created, except where
 * a target transform is followed.
 */
#include "utilities/Common/TweenGameExtension.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TransformTweens.h"

using engine::TweenPtr;
using engine::Vector2;
using engine::Vector3;

namespace {
// Quadratic Bezier: t = 0 gives `a`, t = 1 gives `c`. The middle point only pulls the curve and is
// generally not reached: heights 0, 4, 0 give 2 at t = 0.5. A t outside 0..1 runs on past the
// ends.
Vector3 B2(const Vector3& a, const Vector3& b, const Vector3& c, float t) {
    const float u = 1.0f - t;
    return a * (u * u) + b * (2.0f * u * t) + c * (t * t);
}
// Cubic form with two control points; at t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8.
Vector3 B3(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t) {
    const float u = 1.0f - t;
    return a * (u * u * u) + b * (3.0f * u * u * t) + c * (3.0f * u * t * t) + d * (t * t * t);
}
// Very short vectors give zero instead of a division by nearly nothing, so callers get no offset
// rather than huge or NaN components.
Vector3 NormalizedOrZero(const Vector3& v) {
    const float len = v.Magnitude();
    return len > 1e-5f ? v / len : Vector3::Zero();
}
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

TweenPtr TweenGameExtension::Drive(engine::Transform* t, float from, float to, float duration,
                                   std::function<void(engine::Transform*, float)> write, Action after) {
    // Held by shared pointer because the getter and the setter are separate closures that must see
    // the same number.
    auto value = std::make_shared<float>(from);
    // The tween may outlive the transform, so it keeps a Ref and looks the object up on each
    // update instead of holding the raw pointer.
    engine::Ref<engine::Transform> target = t;
    return engine::Tweens::To([value] { return *value; },
                              [value, target, write = std::move(write), after = std::move(after)](float v) {
                                  *value = v;
                                  engine::Transform* tr = target.Get();
                                  if (tr == nullptr) return;
                                  write(tr, v);
                                  // Runs on each update after the write, so it sees the new
                                  // position; it is skipped when the transform is missing.
                                  if (after) after();
                              },
                              to, duration);
}

TweenPtr TweenGameExtension::DoBezierCurve(engine::Transform* t, Vector3 start, Vector3 end, Vector3 dir,
                                           float spaceDir, float duration) {
    // Here `dir` is a direction and `spaceDir` the distance of the control point from the start.
    // Start (0, 0, 0), direction (0, 2, 0) and distance 3 give control (0, 3, 0); with end (4, 0,
    // 0) the halfway point is (1, 1.5, 0). A zero direction puts the control point on the start.
    const Vector3 control = start + NormalizedOrZero(dir) * spaceDir;
    return Drive(t, 0.0f, 1.0f, duration,
                 [=](engine::Transform* tr, float v) { tr->SetPosition(B2(start, control, end, v)); });
}

TweenPtr TweenGameExtension::DoBezierCurve(engine::Transform* t, Vector3 start, Vector3 end, Vector3 dir,
                                           float duration) {
    // The explicit empty Action selects the callback overload, in which `dir` is a control point
    // and not a direction.
    return DoBezierCurve(t, start, end, dir, duration, Action());
}

TweenPtr TweenGameExtension::DoBezierCurve(engine::Transform* t, Vector3 start, Vector3 end, Vector3 dir,
                                           float duration, Action otherAction) {
    // `dir` is used directly as the control point, a world position. `otherAction` runs on every
    // update, not at the end.
    return Drive(
        t, 0.0f, 1.0f, duration, [=](engine::Transform* tr, float v) { tr->SetPosition(B2(start, dir, end, v)); },
        std::move(otherAction));
}

TweenPtr TweenGameExtension::DoBezierCurve(engine::Transform* t, Vector3 start, engine::Transform* target,
                                           Vector3 dir, float duration) {
    engine::Ref<engine::Transform> goal = target;
    return Drive(t, 0.0f, 1.0f, duration, [=](engine::Transform* tr, float v) {
        // Looked up on each update, so the end of the curve moves along with the target while
        // start and control point stay fixed. At v = 1 the transform is at the target's position
        // of that moment.
        engine::Transform* g = goal.Get();
        if (g == nullptr) return;  // the target is gone: nothing to follow
        tr->SetPosition(B2(start, dir, g->position(), v));
    });
}

// Bezier curve of any degree: the first and last points are its ends, the others pull it. With n
// points the degree is n - 1, and each point is weighted by its Bernstein term.
TweenPtr TweenGameExtension::DoBezierCurve(engine::Transform* t, std::vector<Vector3> points, float duration,
                                           Action otherActionUpdate) {
    return Drive(
        t, 0.0f, 1.0f, duration,
        [points = std::move(points)](engine::Transform* tr, float v) {
            const int n = static_cast<int>(points.size());
            // With an empty list the loop adds nothing and the transform is put on the world
            // origin; a single point holds it there.
            Vector3 p = Vector3::Zero();
            for (int i = 0; i < n; ++i)
                p += points[static_cast<size_t>(i)] *
                     (Binomial(n - 1, i) * std::pow(1.0f - v, static_cast<float>(n - 1 - i)) *
                      std::pow(v, static_cast<float>(i)));
            tr->SetPosition(p);
        },
        std::move(otherActionUpdate));
}

TweenPtr TweenGameExtension::DoBezierCurve3D(engine::Transform* t, Vector3 start, Vector3 end, Vector3 dir,
                                             float duration) {
    // The same curve as the version without 3D in its name, since that one already moves all three
    // components.
    return DoBezierCurve(t, start, end, dir, duration, Action());
}

TweenPtr TweenGameExtension::DoBezierCurve3D(engine::Transform* t, Vector3 start, Vector3 end, Vector3 dir,
                                             float duration, Action onUpdateCustom) {
    return DoBezierCurve(t, start, end, dir, duration, std::move(onUpdateCustom));
}

TweenPtr TweenGameExtension::DoBezierCurve3D(engine::Transform* t, Vector3 start, Vector3 end, Vector3 dir1,
                                             Vector3 dir2, float duration) {
    // `dir1` and `dir2` are control point positions, the first shaping the departure and the
    // second the arrival.
    return Drive(t, 0.0f, 1.0f, duration,
                 [=](engine::Transform* tr, float v) { tr->SetPosition(B3(start, dir1, dir2, end, v)); });
}

TweenPtr TweenGameExtension::DoParabolMove(engine::Transform* t, Vector3 start, Vector3 target, Vector3 height,
                                           float duration) {
    return Drive(t, 0.0f, 1.0f, duration, [=](engine::Transform* tr, float v) {
        // `height` is a control point and not the top of the path: with start and target at y 0
        // and `height` at y 4 the path peaks at y 2.
        const Vector3 p = B2(start, height, target, v);
        // z is forced to 0, whatever the given points hold.
        tr->SetPosition({p.x, p.y, 0.0f});
    });
}

namespace {
// y of the parabola with its vertex at `vertex` through `other`; a straight line when both share x.
struct Parabola {
    Vector3 vertex, other;
    bool vertical;
    float a;
    Parabola(const Vector3& v, const Vector3& o) : vertex(v), other(o) {
        const float dx = o.x - v.x;
        // With equal x no parabola in x exists, and the division below would be by zero.
        vertical = dx == 0.0f;
        // Solves other.y = a * dx * dx + vertex.y. Vertex (2, 0) and other (0, 4) give a = 4 / 4 =
        // 1.
        a = vertical ? 0.0f : (o.y - v.y) / (dx * dx);
    }
    // x moves from `from` toward `to` by k; y follows the parabola.
    Vector2 At(const Vector3& from, const Vector3& to, float k) const {
        // `k` is not clamped here; the callers do that.
        if (vertical) return {from.x, from.y + k * (to.y - from.y)};
        const float x = from.x + k * (to.x - from.x);
        return {x, a * (x - vertex.x) * (x - vertex.x) + vertex.y};
    }
};
}  // namespace

TweenPtr TweenGameExtension::DoParabolMove(engine::Transform* t, Vector3 start, Vector3 target, float duration) {
    // The vertex is at the target, so the path is steep at first and levels out on arrival. From
    // (0, 4) to (2, 0), halfway in x gives y = 1.
    const Parabola p(target, start);
    return Drive(t, 0.0f, 1.0f, duration, [=](engine::Transform* tr, float v) {
        // The clamp keeps an ease that overshoots from carrying the transform past either end.
        const Vector2 xy = p.At(start, target, Clamp01(v));
        tr->SetPosition({xy.x, xy.y, 0.0f});
    });
}

TweenPtr TweenGameExtension::DoParabolMove3D(engine::Transform* t, Vector3 start, Vector3 target, float duration) {
    const Parabola p(target, start);
    return Drive(t, 0.0f, 1.0f, duration, [=](engine::Transform* tr, float v) {
        const float k = Clamp01(v);
        const Vector2 xy = p.At(start, target, k);
        // z follows the same clamped share as x, so all axes arrive together.
        tr->SetPosition({xy.x, xy.y, start.z + k * (target.z - start.z)});
    });
}

TweenPtr TweenGameExtension::DoParabolMoveInvert(engine::Transform* t, Vector3 start, Vector3 target,
                                                 float duration) {
    // With the vertex at the start the path leaves level and gets steeper. From (0, 4) to (2, 0),
    // a is -1 and halfway in x gives y = 3.
    const Parabola p(start, target);
    // The value runs from 1 down to 0: x goes from the start's to the target's.
    return Drive(t, 1.0f, 0.0f, duration, [=](engine::Transform* tr, float v) {
        const Vector2 xy = p.At(target, start, Clamp01(v));
        tr->SetPosition({xy.x, xy.y, 0.0f});
    });
}

// Moves in local space from the position held at the time of this call. The two unnamed parameters
// have no effect.
TweenPtr TweenGameExtension::DoLocalJump2D(engine::Transform* t, Vector3 endValue, float jumpPower, int, float duration,
                                           bool) {
    if (t == nullptr) return nullptr;
    const Vector3 s = t->localPosition();
    // The control point is above the higher end and over the end's x. Start y 0, end y 2 and power
    // 3 put it at y 5, which gives y 3 halfway, so the power is not the height reached.
    const Vector3 c(endValue.x, std::max(s.y, endValue.y) + jumpPower, endValue.z - jumpPower);
    return Drive(t, 0.0f, 1.0f, duration,
                 [=](engine::Transform* tr, float v) { tr->SetLocalPosition(B2(s, c, endValue, v)); });
}

TweenPtr TweenGameExtension::DoJump2D(engine::Transform* t, Vector3 endPosition, float duration, float heightScale) {
    if (t == nullptr) return nullptr;
    const Vector3 s = t->localPosition();
    // `heightScale` pulls the midpoint along negative z, while y is raised by a fixed 1. From (0,
    // 0, 0) to (4, 0, 0) with scale 2 the control point is (2, 1, -2) and the halfway point (2,
    // 0.5, -1).
    const Vector3 c = (s + endPosition) / 2.0f + Vector3(0.0f, 0.0f, -1.0f) * heightScale + Vector3(0.0f, 1.0f, 0.0f);
    TweenPtr tw = Drive(t, 0.0f, 1.0f, duration,
                        [=](engine::Transform* tr, float v) { tr->SetLocalPosition(B2(s, c, endPosition, v)); });
    // Drive does not set a tween target itself.
    tw->SetTarget(t);
    return tw;
}

TweenPtr TweenGameExtension::DoMoveCurve(engine::Transform* t, Vector3 start, Vector3 end, float duration,
                                         engine::AnimationCurve curveMove, float height) {
    // An offset from the start, not a position: x is level with the end, y is above the higher end
    // by `height`, and z stays with the start.
    const Vector3 c(end.x - start.x, std::max(0.0f, end.y - start.y) + height, 0.0f);
    return Drive(t, 0.0f, 1.0f, duration, [=](engine::Transform* tr, float v) {
        const float a = curveMove.Evaluate(v);
        // Quadratic Bezier written as offsets from the start, with the curve's value in place of
        // the time. Start (0, 0, 0), end (4, 2, 0) and height 1 give offset (4, 3, 0) and, at a =
        // 0.5, the point (3, 2, 0). The curve must give 1 at time 1 for the move to finish on
        // `end`.
        tr->SetPosition(start + c * (2.0f * (1.0f - a) * a) + (end - start) * (a * a));
    });
}

// The curve's value is the scale itself on all axes, so the scale before the call is replaced and
// the curve's value at 1 is what remains.
TweenPtr TweenGameExtension::DoScale(engine::Transform* t, engine::AnimationCurve curveScale, float duration) {
    return Drive(t, 0.0f, 1.0f, duration,
                 [=](engine::Transform* tr, float v) { tr->SetLocalScale(Vector3::One() * curveScale.Evaluate(v)); });
}

engine::SequencePtr TweenGameExtension::DoMoveCustom(engine::Transform* t, Vector3 start, Vector3 target,
                                                     float duration1, float duration2, float distance,
                                                     engine::AnimationCurve curve1, engine::AnimationCurve curve2,
                                                     Action onComplete) {
    if (t == nullptr) {
        engine::Debug::LogError("TweenGameExtension.DoMoveCustom: no transform");
        return nullptr;
    }
    // Takes effect at once, not when the sequence begins to play.
    t->SetPosition(start);
    const Vector3 n = NormalizedOrZero(target - start);
    const Vector3 m(target.x - n.x * distance, target.y + n.y * distance, target.z + n.z * distance);
    engine::SequencePtr seq = engine::Tweens::Sequence();
    seq->Append(engine::TweenMove(t, m, duration1)->SetEase(curve1));
    seq->Append(engine::TweenMove(t, target, duration2)->SetEase(curve2));
    // Set on the sequence, so it is called after both legs and not after the first.
    if (onComplete) seq->OnComplete(std::move(onComplete));
    return seq;
}

TweenPtr TweenGameExtension::DoMoveCustom(engine::Transform* t, Vector3 start, Vector3 target, float duration,
                                          float distance, engine::AnimationCurve curve, Action onComplete) {
    if (t == nullptr) {
        engine::Debug::LogError("TweenGameExtension.DoMoveCustom: no transform");
        return nullptr;
    }
    // Points from the target back toward the start in x; with equal x it is 0 and the extra point
    // lies straight above the target for a positive distance.
    const float s = target.x < start.x ? 1.0f : (target.x > start.x ? -1.0f : 0.0f);
    // Start x 0, target (10, 0) and distance 2 give (8, 1), so the path comes in from above on the
    // start's side.
    const Vector3 p(target.x + s * distance, target.y + 0.5f * distance, target.z);
    TweenPtr path = engine::TweenPath(t, {start, p, target}, duration, engine::PathType::CatmullRom,
                                      engine::PathMode::Full3D, 10);
    path->SetEase(curve);
    if (onComplete) path->OnComplete(std::move(onComplete));
    return path;
}

// Appends segments + 1 points, both ends included, in the XY plane at the centre's z. Only the
// directions of `from` and `to` count; the distance is `r`. `segments` must be at least 1, as the
// step divides by it.
void TweenGameExtension::AppendArc(std::vector<PathPoint>& out, const Vector3& from, const Vector3& to,
                                   const Vector3& c, float r, int segments, bool clockwise, PathMode mode) {
    const Vector3 df = NormalizedOrZero(from - c);
    const Vector3 dt = NormalizedOrZero(to - c);
    float alpha = std::atan2(df.y, df.x);
    float beta = std::atan2(dt.y, dt.x);
    const float twoPi = 2.0f * std::numbers::pi_v<float>;
    // atan2 gives angles from -pi to pi, so one end may need a full turn to make the sweep go the
    // right way. Clockwise from -90 to 90 degrees, the end becomes -270 and the angle falls by
    // 180. Without this the arc would run the other way round.
    if (clockwise && alpha < beta) beta -= twoPi;
    if (!clockwise && alpha > beta) alpha -= twoPi;
    for (int i = 0; i <= segments; ++i) {
        const float a = alpha + static_cast<float>(i) * (beta - alpha) / static_cast<float>(segments);
        out.emplace_back(c + Vector3(std::cos(a), std::sin(a), 0.0f) * r, mode, c);
    }
}

// Builds a clockwise arc on the first circle, a straight line to the second and a clockwise arc
// there. The angles are in degrees and set where the path begins and ends.
std::vector<PathPoint> TweenGameExtension::CirclePath(const Vector3& center1, const Vector3& center2, float radius,
                                                      float angleCircle1, float angleCircle2) {
    const Vector3 n = NormalizedOrZero(center2 - center1);
    // The direction between the centres turned 90 degrees to the left. Clockwise motion at that
    // point heads along the line, so arc and line meet without a kink. Centres (0, 0) and (10, 0)
    // with radius 2 give t1 (0, 2) and t2 (10, 2).
    const Vector3 q(-n.y, n.x, 0.0f);
    const Vector3 t1 = center1 + q * radius;
    const Vector3 t2 = center2 + q * radius;
    const float deg = std::numbers::pi_v<float> / 180.0f;
    const Vector3 s = center1 + Vector3(std::cos(angleCircle1 * deg), std::sin(angleCircle1 * deg), 0.0f) * radius;
    const Vector3 e = center2 + Vector3(std::cos(angleCircle2 * deg), std::sin(angleCircle2 * deg), 0.0f) * radius;
    std::vector<PathPoint> points;
    AppendArc(points, s, t1, center1, radius, 36, true, PathMode::Circle);
    points.emplace_back(t2, PathMode::Line, Vector3::Zero());
    // Goes in front of the t2 just added, so the order is arc, t1, t2. The repeated t1 carries
    // Line mode, because a segment takes its mode from its first point.
    points.insert(points.end() - 1, PathPoint(t1, PathMode::Line, Vector3::Zero()));
    AppendArc(points, t2, e, center2, radius, 36, true, PathMode::Circle);
    return points;
}

TweenPtr TweenGameExtension::MoveCircleAround(engine::Transform* t, Vector3 center1, Vector3 center2, float radius,
                                              float angleCircle1, float angleCircle2, float duration) {
    // Shared, so copies of the update function use one list instead of copying the points.
    auto points = std::make_shared<std::vector<PathPoint>>(
        CirclePath(center1, center2, radius, angleCircle1, angleCircle2));
    float total = 0.0f;
    for (size_t i = 0; i + 1 < points->size(); ++i) total += Vector3::Distance((*points)[i].pos, (*points)[i + 1].pos);
    return Drive(t, 0.0f, 1.0f, duration, [points, total](engine::Transform* tr, float v) {
        // The progress is a share of the path's length and not of its point count, so the speed
        // stays even although the arc steps and the line differ in length.
        const float wanted = v * total;
        float covered = 0.0f;
        for (size_t i = 0; i + 1 < points->size(); ++i) {
            const PathPoint& a = (*points)[i];
            const PathPoint& b = (*points)[i + 1];
            const float len = Vector3::Distance(a.pos, b.pos);
            // With v above 1 no segment reaches the wanted length and the transform stays where it
            // was.
            if (covered + len >= wanted) {
                // A zero-length joint lands on its end point.
                const float k = len > 0.0f ? Clamp01((wanted - covered) / len) : 1.0f;
                const Vector3 pos = Vector3::Lerp(a.pos, b.pos, k);
                tr->SetPosition(pos);
                // On the arcs forward stays on the world's forward axis and up points to the
                // circle's centre. On the line the rotation is left as the arc set it.
                if (a.mode == PathMode::Circle)
                    tr->SetRotation(engine::Quaternion::LookRotation(Vector3::Forward(), a.center - pos));
                return;
            }
            covered += len;
        }
    });
}

// `peak` is a control point, so the curve reaches half its height when both ends are at 0. `t` is
// not clamped.
Vector2 TweenGameExtension::CalculateParabola(Vector2 start, Vector2 peak, Vector2 end, float t) {
    const float u = 1.0f - t;
    return start * (u * u) + peak * (2.0f * u * t) + end * (t * t);
}

float TweenGameExtension::Binomial(int count, int k) {
    float result = 1.0f;
    // Multiplies and divides step by step, so no factorials are needed. For 4 over 2 the factors
    // are 3 / 1 and 4 / 2, giving 6; k = 0 skips the loop and gives 1.
    for (int i = 1; i <= k; ++i) result *= static_cast<float>(count + i - k) / static_cast<float>(i);
    return result;
}

// Sums the straight chords between evenly spaced t values. Chords cut the bends, so the sum
// approaches the curve's length from below as `segments` grows. Fewer than one segment gives 0.
float TweenGameExtension::BezierLength(const Vector3& p1, const Vector3& p2, const Vector3& p3, int segments) {
    if (segments < 1) return 0.0f;
    float length = 0.0f;
    Vector3 prev = p1;
    for (int i = 1; i <= segments; ++i) {
        const Vector3 p = B2(p1, p2, p3, static_cast<float>(i) / static_cast<float>(segments));
        length += Vector3::Distance(prev, p);
        prev = p;
    }
    return length;
}
