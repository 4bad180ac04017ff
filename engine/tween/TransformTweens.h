#pragma once
// Tween shortcuts on transforms. Each one is tied to its transform (SetTarget): it stops, without
// completing, once the transform's object is destroyed, and it is found by Tweens::Kill(transform).
// Start values are read when the tween starts (after its delay). A null transform gives a tween that
// does nothing (an error is logged).
#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

namespace engine {

// How a rotation tween turns.
enum class RotateMode {
    Fast,           // from the present angles the shortest way to the end angles (never beyond 360)
    FastBeyond360,  // the angles themselves are interpolated, so 0 to 720 turns twice
    WorldAxisAdd,   // the end value is a turn added about the world axes
    LocalAxisAdd,   // the end value is a turn added about the object's own axes
};

// Restricts a look-at tween to turning about one axis.
enum class AxisConstraint { None, X, Y, Z };

// World position; whole numbers with `snapping`.
TweenPtr TweenMove(Transform* transform, const Vector3& endValue, float duration, bool snapping = false);
// One world axis; the other two are left to whatever else moves them.
TweenPtr TweenMoveX(Transform* transform, float endValue, float duration, bool snapping = false);
TweenPtr TweenMoveY(Transform* transform, float endValue, float duration, bool snapping = false);
TweenPtr TweenMoveZ(Transform* transform, float endValue, float duration, bool snapping = false);
TweenPtr TweenLocalMove(Transform* transform, const Vector3& endValue, float duration, bool snapping = false);
TweenPtr TweenLocalMoveX(Transform* transform, float endValue, float duration, bool snapping = false);
TweenPtr TweenLocalMoveY(Transform* transform, float endValue, float duration, bool snapping = false);
TweenPtr TweenLocalMoveZ(Transform* transform, float endValue, float duration, bool snapping = false);

// World rotation to Euler angles (degrees).
TweenPtr TweenRotate(Transform* transform, const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
TweenPtr TweenLocalRotate(Transform* transform, const Vector3& endEuler, float duration,
                          RotateMode mode = RotateMode::Fast);
// Spherical interpolation to a rotation.
TweenPtr TweenRotateQuaternion(Transform* transform, const Quaternion& endValue, float duration);
TweenPtr TweenLocalRotateQuaternion(Transform* transform, const Quaternion& endValue, float duration);
// Turns to face a world point (direction taken when the tween starts).
TweenPtr TweenLookAt(Transform* transform, const Vector3& towards, float duration,
                     AxisConstraint constraint = AxisConstraint::None, const Vector3& up = Vector3::Up());

// Local scale.
TweenPtr TweenScale(Transform* transform, const Vector3& endValue, float duration);
TweenPtr TweenScale(Transform* transform, float endValue, float duration);
TweenPtr TweenScaleX(Transform* transform, float endValue, float duration);
TweenPtr TweenScaleY(Transform* transform, float endValue, float duration);
TweenPtr TweenScaleZ(Transform* transform, float endValue, float duration);

// Punches: the local value swings out towards `punch` and back, `vibrato` swings over the duration,
// fading to nothing; `elasticity` (0 to 1) scales the swings past the start. Ends exactly where it began.
// Linear by default.
TweenPtr TweenPunchPosition(Transform* transform, const Vector3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f, bool snapping = false);
TweenPtr TweenPunchScale(Transform* transform, const Vector3& punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f);
TweenPtr TweenPunchRotation(Transform* transform, const Vector3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);

// Shakes: the local value moves between random offsets (`vibrato` per second, up to `strength` on each
// axis, each turned at most `randomness` degrees away from the reverse of the previous one), shrinking
// to nothing with `fadeOut`. Ends exactly where it began. Draws from the engine's random source when the
// tween starts. Linear by default.
TweenPtr TweenShakePosition(Transform* transform, float duration, const Vector3& strength, int vibrato = 10,
                            float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
TweenPtr TweenShakePosition(Transform* transform, float duration, float strength = 1.0f, int vibrato = 10,
                            float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
TweenPtr TweenShakeRotation(Transform* transform, float duration, const Vector3& strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
TweenPtr TweenShakeRotation(Transform* transform, float duration, float strength = 90.0f, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
TweenPtr TweenShakeScale(Transform* transform, float duration, const Vector3& strength, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
TweenPtr TweenShakeScale(Transform* transform, float duration, float strength = 1.0f, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);

// Jumps to `endValue` in `numJumps` hops of height `jumpPower` (each hop takes the same time; the ease
// shapes the ground track). Relative mode makes `endValue` an offset.
TweenPtr TweenJump(Transform* transform, const Vector3& endValue, float jumpPower, int numJumps, float duration,
                   bool snapping = false);
TweenPtr TweenLocalJump(Transform* transform, const Vector3& endValue, float jumpPower, int numJumps, float duration,
                        bool snapping = false);

// Moves along a path from the present position through `waypoints` at constant speed. Relative mode
// makes the waypoints offsets from the start.
class PathTween final : public Tween {
public:
    PathTween(Transform* transform, std::vector<Vector3> waypoints, float duration, PathType type, PathMode mode,
              int resolution, bool local);
    // Turns the object along the path, looking `lookAhead` (fraction of the path) ahead, as the path
    // mode says. Returns this tween.
    std::shared_ptr<PathTween> SetOrientToPath(bool orient = true, float lookAhead = 0.01f);
    const PathShape& shape() const { return mShape; }
    PathMode pathMode() const { return mMode; }

protected:
    void Startup() override;
    void Render(double position, int64_t loopIndex) override;

private:
    Ref<Transform> mTransform;
    std::vector<Vector3> mWaypoints;
    PathShape mShape;
    PathType mType;
    PathMode mMode;
    int mResolution;
    bool mLocal;
    bool mOrient = false;
    float mLookAhead = 0.01f;
};
std::shared_ptr<PathTween> TweenPath(Transform* transform, std::vector<Vector3> waypoints, float duration,
                                     PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                                     int resolution = 10);
std::shared_ptr<PathTween> TweenLocalPath(Transform* transform, std::vector<Vector3> waypoints, float duration,
                                          PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                                          int resolution = 10);

}  // namespace engine
