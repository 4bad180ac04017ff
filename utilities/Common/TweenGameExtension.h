#pragma once
// Moves a transform along computed paths (Bezier curves, parabolas, jumps, curve-driven arcs, two-leg
// moves, two circles joined by a tangent) with float tweens from 0 to 1 whose updates write the position.
// A transform destroyed while its tween runs is no longer written.
#include <functional>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

enum class PathMode { Circle = 0, Line = 1 };

struct PathPoint {
    engine::Vector3 pos;
    PathMode mode = PathMode::Line;
    // The arc centre of a Circle point; zero for Line points.
    engine::Vector3 center;

    PathPoint() = default;
    PathPoint(const engine::Vector3& p, PathMode m, const engine::Vector3& c) : pos(p), mode(m), center(c) {}
};

class TweenGameExtension {
public:
    using Action = std::function<void()>;

    // Quadratic through start + normalize(dir) x spaceDir.
    static engine::TweenPtr DoBezierCurve(engine::Transform* t, engine::Vector3 start, engine::Vector3 end,
                                          engine::Vector3 dir, float spaceDir, float duration);
    // `dir` is the control point.
    static engine::TweenPtr DoBezierCurve(engine::Transform* t, engine::Vector3 start, engine::Vector3 end,
                                          engine::Vector3 dir, float duration);
    static engine::TweenPtr DoBezierCurve(engine::Transform* t, engine::Vector3 start, engine::Vector3 end,
                                          engine::Vector3 dir, float duration, Action otherAction);
    // Ends on the target's position at each update.
    static engine::TweenPtr DoBezierCurve(engine::Transform* t, engine::Vector3 start, engine::Transform* target,
                                          engine::Vector3 dir, float duration);
    // The curve of all the points (the zero vector for none).
    static engine::TweenPtr DoBezierCurve(engine::Transform* t, std::vector<engine::Vector3> points, float duration,
                                          Action otherActionUpdate);
    static engine::TweenPtr DoBezierCurve3D(engine::Transform* t, engine::Vector3 start, engine::Vector3 end,
                                            engine::Vector3 dir, float duration);
    static engine::TweenPtr DoBezierCurve3D(engine::Transform* t, engine::Vector3 start, engine::Vector3 end,
                                            engine::Vector3 dir, float duration, Action onUpdateCustom);
    // Cubic.
    static engine::TweenPtr DoBezierCurve3D(engine::Transform* t, engine::Vector3 start, engine::Vector3 end,
                                            engine::Vector3 dir1, engine::Vector3 dir2, float duration);

    // x and y of the quadratic through `height`; z 0.
    static engine::TweenPtr DoParabolMove(engine::Transform* t, engine::Vector3 start, engine::Vector3 target,
                                          engine::Vector3 height, float duration);
    // A parabola with its vertex at the target through the start (a straight line when both share x).
    static engine::TweenPtr DoParabolMove(engine::Transform* t, engine::Vector3 start, engine::Vector3 target,
                                          float duration);
    static engine::TweenPtr DoParabolMove3D(engine::Transform* t, engine::Vector3 start, engine::Vector3 target,
                                            float duration);
    // From start to target along a parabola with its vertex at the start.
    static engine::TweenPtr DoParabolMoveInvert(engine::Transform* t, engine::Vector3 start, engine::Vector3 target,
                                                float duration);

    // `numJumps` and `snapping` are kept for callers and not used.
    static engine::TweenPtr DoLocalJump2D(engine::Transform* t, engine::Vector3 endValue, float jumpPower, int numJumps,
                                          float duration, bool snapping);
    static engine::TweenPtr DoJump2D(engine::Transform* t, engine::Vector3 endPosition, float duration,
                                     float heightScale);
    static engine::TweenPtr DoMoveCurve(engine::Transform* t, engine::Vector3 start, engine::Vector3 end, float duration,
                                        engine::AnimationCurve curveMove, float height);
    static engine::TweenPtr DoScale(engine::Transform* t, engine::AnimationCurve curveScale, float duration);

    // Two eased moves: past the target by `distance` (x reversed) and back onto it.
    static engine::SequencePtr DoMoveCustom(engine::Transform* t, engine::Vector3 start, engine::Vector3 target,
                                            float duration1, float duration2, float distance,
                                            engine::AnimationCurve curve1, engine::AnimationCurve curve2,
                                            Action onComplete);
    // A spline through start, a point beside and above the target, and the target.
    static engine::TweenPtr DoMoveCustom(engine::Transform* t, engine::Vector3 start, engine::Vector3 target,
                                         float duration, float distance, engine::AnimationCurve curve,
                                         Action onComplete);

    // Clockwise round the first circle from `angleCircle1` to the common tangent, along it, then
    // clockwise round the second circle to `angleCircle2` (angles in degrees).
    static engine::TweenPtr MoveCircleAround(engine::Transform* t, engine::Vector3 center1, engine::Vector3 center2,
                                             float radius, float angleCircle1, float angleCircle2, float duration);
    // The points MoveCircleAround walks.
    static std::vector<PathPoint> CirclePath(const engine::Vector3& center1, const engine::Vector3& center2,
                                             float radius, float angleCircle1, float angleCircle2);

    static engine::Vector2 CalculateParabola(engine::Vector2 start, engine::Vector2 peak, engine::Vector2 end, float t);

private:
    static engine::TweenPtr Drive(engine::Transform* t, float from, float to, float duration,
                                  std::function<void(engine::Transform*, float)> write, Action after = nullptr);
    static void AppendArc(std::vector<PathPoint>& out, const engine::Vector3& from, const engine::Vector3& to,
                          const engine::Vector3& c, float r, int segments, bool clockwise, PathMode mode);
    // C(count, k) in floating point.
    static float Binomial(int count, int k);
    // Chord-length estimate of a quadratic curve.
    static float BezierLength(const engine::Vector3& p1, const engine::Vector3& p2, const engine::Vector3& p3,
                              int segments);
};
