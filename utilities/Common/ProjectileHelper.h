#pragma once
// Projectile ballistics in a vertical plane (x the horizontal distance, y the height) and aiming at
// moving targets. Angles in degrees are turned into radians with pi / 180; forms without a gravity use
// the length of the physics gravity. Degenerate input (no distance, no gravity, no iterations) logs an
// error and gives a neutral result instead of dividing by zero.
#include <optional>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Utilities::Common {

class ProjectileHelper {
public:
    // Both launch angles (radians) that hit (distance, yOffset); false when none exists (the angles are
    // then not numbers).
    static bool CalcLaunchAngle(float speed, float distance, float yOffset, float gravity, float& angle,
                                float& lowAngle);
    static bool CalcLaunchAngle(float speed, float distance, float yOffset, float& angle, float& lowAngle);
    static float CalcLaunchSpeed(float distance, float yOffset, float gravity, float pAngleInDeg);
    static float CalcLaunchSpeed(float distance, float yOffset, float pAngleInDeg);
    static float CalcTimeOfFlight(float speed, float angleInDeg, float yOffset, float gravity);
    static float CalcTimeOfFlight(float speed, float angleInDeg, float yOffset);
    // `iterations` + 1 points from the start over `distance`, x stepping by `direction` (-1 or 1).
    static std::vector<engine::Vector2> CalcProjectileArcPoints(const engine::Vector3& startPoint, float distance,
                                                                int direction, int iterations, float speed,
                                                                float gravity, float angleInDeg);
    static std::vector<engine::Vector2> CalcProjectileArcPoints(const engine::Vector3& startPoint, float distance,
                                                                int direction, int iterations, float speed,
                                                                float angleInDeg);
    static std::vector<engine::Vector2> CalcProjectileArcPoints(const engine::Vector3& startPoint,
                                                                const engine::Vector3& endPoint, int iterations,
                                                                float speed, float angleInDeg);
    static engine::Vector2 GetPoint(const engine::Vector3& startPoint, int direction, float time, float speed,
                                    float angleInDeg, float gravity);
    static engine::Vector2 GetPoint(const engine::Vector3& startPoint, int direction, float time, float speed,
                                    float angleInDeg);
    // The launch velocity reaching the target at that elevation; zero (logged) when it cannot.
    static engine::Vector3 CalcProjectileVelocity(const engine::Vector3& pStartPos, const engine::Vector3& pTargetPos,
                                                  float pAngleInDeg);

    static float EngineGravity();
};

class TrajectoryHelper {
public:
    // First-order intercept time of a shot at `shotSpeed` (position and velocity relative to the
    // shooter); never negative.
    static float CalcInterceptTime(float shotSpeed, const engine::Vector3& targetRelativePosition,
                                   const engine::Vector3& targetRelativeVelocity);
    static engine::Vector3 CalcInterceptPos(const engine::Vector3& shooterPosition,
                                            const engine::Vector3& shooterVelocity, float shotSpeed,
                                            const engine::Vector3& targetPosition,
                                            const engine::Vector3& targetVelocity);
    static engine::Vector3 CalcInterceptPos(const engine::Vector3& shooterPosition,
                                            const engine::Vector3& targetPosition,
                                            const engine::Vector3& targetVelocity);
    // Degrees; none when the target is out of reach.
    static std::optional<float> CalcAngleOfElevation(float pTargetDistance, float pProjectileVelocity);
    static std::optional<float> CalcAngleOfElevation(const engine::Vector3& from, const engine::Vector3& to,
                                                     float pProjectileVelocity, float pGravity, bool posAngle);
    static std::optional<float> CalcAngleOfElevation(const engine::Vector3& from, const engine::Vector3& to,
                                                     float pProjectileVelocity);
};

}  // namespace Utilities::Common
