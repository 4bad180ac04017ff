/*
 * Solves drag-free projectile motion for launch angle, launch speed, flight time and sample
 * points, and works out where to aim at a moving target. The short overloads only fill in gravity
 * and call the full form, so each formula stands in one place. Height offsets do not share one
 * sign: CalcLaunchAngle takes the target's height above the start, while CalcLaunchSpeed and
 * CalcTimeOfFlight take the start's height above the landing point.
 */
#include "utilities/Common/ProjectileHelper.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/physics/Physics.h"

namespace Utilities::Common {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRad2Deg = 180.0f / std::numbers::pi_v<float>;
}  // namespace

float ProjectileHelper::EngineGravity() { return engine::Physics::gravity().Magnitude(); }

// Solves the trajectory equation for the tangent of the angle, a quadratic with two roots: adding
// the root gives the steep shot, subtracting it the flat one. With v 10, x 10, y 0 and g 10, k
// equals v2 * v2, the root is 0 and both angles are 45 degrees.
bool ProjectileHelper::CalcLaunchAngle(float v, float x, float y, float g, float& angle, float& lowAngle) {
    const float gx = g * x;
    if (gx == 0.0f) {
        engine::Debug::LogError("ProjectileHelper.CalcLaunchAngle needs a distance and a gravity");
        angle = lowAngle = std::numeric_limits<float>::quiet_NaN();
        return false;
    }
    const float v2 = v * v;
    const float k = g * (g * x * x + 2.0f * y * v2);
    const float root = std::sqrt(v2 * v2 - k);
    angle = std::atan((v2 + root) / gx);
    lowAngle = std::atan((v2 - root) / gx);
    return k <= v2 * v2;
}

bool ProjectileHelper::CalcLaunchAngle(float speed, float distance, float yOffset, float& angle, float& lowAngle) {
    return CalcLaunchAngle(speed, distance, yOffset, EngineGravity(), angle, lowAngle);
}

// The trajectory equation solved for speed: x 10, y 0, g 10 and 45 degrees give 10.
float ProjectileHelper::CalcLaunchSpeed(float x, float y, float g, float pAngleInDeg) {
    const float a = pAngleInDeg * kDeg2Rad;
    const float c = std::cos(a);
    const float d = 2.0f * x * std::sin(a) + 2.0f * y * c;
    if (c == 0.0f || d == 0.0f) {
        engine::Debug::LogError("ProjectileHelper.CalcLaunchSpeed: no speed reaches that point at that angle");
        return 0.0f;
    }
    return x * std::sqrt(g) * std::sqrt(1.0f / c) / std::sqrt(d);
}

float ProjectileHelper::CalcLaunchSpeed(float distance, float yOffset, float pAngleInDeg) {
    return CalcLaunchSpeed(distance, yOffset, EngineGravity(), pAngleInDeg);
}

// Takes the later root of the height equation, when the projectile comes down to the landing
// height. With a vertical speed of 5, y 10 and g 10 that is (5 + 15) / 10 = 2 seconds.
float ProjectileHelper::CalcTimeOfFlight(float v, float angleInDeg, float y, float g) {
    if (g == 0.0f) {
        engine::Debug::LogError("ProjectileHelper.CalcTimeOfFlight needs a gravity");
        return 0.0f;
    }
    const float vy = v * std::sin(angleInDeg * kDeg2Rad);
    return (vy + std::sqrt(vy * vy + 2.0f * g * y)) / g;
}

float ProjectileHelper::CalcTimeOfFlight(float speed, float angleInDeg, float yOffset) {
    return CalcTimeOfFlight(speed, angleInDeg, yOffset, EngineGravity());
}

std::vector<Vector2> ProjectileHelper::CalcProjectileArcPoints(const Vector3& start, float distance, int direction,
                                                               int iterations, float v, float g, float angleInDeg) {
    const float a = angleInDeg * kDeg2Rad;
    const float vx = v * std::cos(a);
    const float vy = v * std::sin(a);
    // vx and iterations are both divisors in the loop below, so they are tested first.
    if (iterations < 1 || vx == 0.0f) {
        engine::Debug::LogError("ProjectileHelper.CalcProjectileArcPoints needs iterations and a horizontal speed");
        return {Vector2(start.x, start.y)};
    }
    std::vector<Vector2> out;
    out.reserve(static_cast<size_t>(iterations) + 1);
    for (int i = 0; i <= iterations; ++i) {
        // Points are evenly spaced in x, not in time: distance 10 with 4 iterations gives 0, 2.5,
        // 5, 7.5 and 10.
        const float xi = distance * static_cast<float>(i) / static_cast<float>(iterations);
        const float t = xi / vx;
        out.emplace_back(start.x + static_cast<float>(direction) * xi, start.y + vy * t - g * t * t / 2.0f);
    }
    return out;
}

std::vector<Vector2> ProjectileHelper::CalcProjectileArcPoints(const Vector3& startPoint, float distance,
                                                               int direction, int iterations, float speed,
                                                               float angleInDeg) {
    return CalcProjectileArcPoints(startPoint, distance, direction, iterations, speed, EngineGravity(), angleInDeg);
}

std::vector<Vector2> ProjectileHelper::CalcProjectileArcPoints(const Vector3& startPoint, const Vector3& endPoint,
                                                               int iterations, float speed, float angleInDeg) {
    const float distance = Vector3::Distance(startPoint, endPoint);
    const int direction = endPoint.x < startPoint.x ? -1 : 1;
    return CalcProjectileArcPoints(startPoint, distance, direction, iterations, speed, EngineGravity(), angleInDeg);
}

// Samples the same parabola as CalcProjectileArcPoints, but by time, so nothing is divided by the
// horizontal speed and a vertical shot works too.
Vector2 ProjectileHelper::GetPoint(const Vector3& start, int direction, float time, float v, float angleInDeg,
                                   float g) {
    const float a = angleInDeg * kDeg2Rad;
    return {start.x + static_cast<float>(direction) * v * std::cos(a) * time,
            start.y + v * std::sin(a) * time - g * time * time / 2.0f};
}

Vector2 ProjectileHelper::GetPoint(const Vector3& startPoint, int direction, float time, float speed,
                                   float angleInDeg) {
    return GetPoint(startPoint, direction, time, speed, angleInDeg, EngineGravity());
}

Vector3 ProjectileHelper::CalcProjectileVelocity(const Vector3& pStartPos, const Vector3& pTargetPos,
                                                 float pAngleInDeg) {
    Vector3 dir = pTargetPos - pStartPos;
    const float h = dir.y;
    dir.y = 0.0f;
    float dist = dir.Magnitude();
    const float a = pAngleInDeg * kDeg2Rad;
    const float tanA = std::tan(a);
    const float sin2A = std::sin(2.0f * a);
    if (tanA == 0.0f || sin2A == 0.0f) {
        engine::Debug::LogError("ProjectileHelper.CalcProjectileVelocity needs an angle between 0 and 90 degrees");
        return Vector3::Zero();
    }
    // Tilts the flat direction up to the launch angle. This has to use dist before the next line
    // changes it, or the slope would no longer match pAngleInDeg.
    dir.y = dist * tanA;
    dist += h / tanA;
    // The level range formula solved for the squared speed: dist 10, gravity 10 and 45 degrees
    // give 100, a speed of 10.
    const float speed2 = dist * EngineGravity() / sin2A;
    // The negated comparison also catches NaN. A target straight above or below leaves dir at
    // zero, with no direction to normalise.
    if (!(speed2 >= 0.0f) || dir.Magnitude() == 0.0f) {
        engine::Debug::LogError("ProjectileHelper.CalcProjectileVelocity: the target cannot be reached at that angle");
        return Vector3::Zero();
    }
    return dir.Normalized() * std::sqrt(speed2);
}

// Solves |p + v * t| = s * t, a quadratic in t. A result of 0 means aiming at the present
// position, as for a target that barely moves or cannot be caught.
float TrajectoryHelper::CalcInterceptTime(float s, const Vector3& p, const Vector3& v) {
    const float vv = Vector3::Dot(v, v);
    if (vv < 0.001f) return 0.0f;
    const float a = vv - s * s;
    // Target and shot are about equally fast, so the squared term vanishes and dividing by a would
    // blow up; the linear rest is solved instead. With p (10, 0, 0), v (-5, 0, 0) and s 5, t is
    // -100 / -100 = 1.
    if (std::fabs(a) < 0.001f) {
        const float vp = Vector3::Dot(v, p);
        if (vp == 0.0f) return 0.0f;
        const float t = -Vector3::Dot(p, p) / (2.0f * vp);
        return std::fmax(t, 0.0f);
    }
    const float b = 2.0f * Vector3::Dot(v, p);
    const float c = Vector3::Dot(p, p);
    const float d = b * b - 4.0f * a * c;
    if (d > 0.0f) {
        const float t1 = (-b + std::sqrt(d)) / (2.0f * a);
        const float t2 = (-b - std::sqrt(d)) / (2.0f * a);
        // Takes the earlier of two positive hits; a negative time lies in the past.
        if (t1 > 0.0f) return t2 > 0.0f ? std::fmin(t1, t2) : t1;
        return std::fmax(t2, 0.0f);
    }
    if (d < 0.0f) return 0.0f;
    return std::fmax(-b / (2.0f * a), 0.0f);
}

Vector3 TrajectoryHelper::CalcInterceptPos(const Vector3& shooterPosition, const Vector3& shooterVelocity,
                                           float shotSpeed, const Vector3& targetPosition,
                                           const Vector3& targetVelocity) {
    const Vector3 relVel = targetVelocity - shooterVelocity;
    const float t = CalcInterceptTime(shotSpeed, targetPosition - shooterPosition, relVel);
    // Moves the target by the relative velocity, so the aim point allows for the shooter's own
    // motion.
    return targetPosition + relVel * t;
}

Vector3 TrajectoryHelper::CalcInterceptPos(const Vector3& shooterPosition, const Vector3& targetPosition,
                                           const Vector3& targetVelocity) {
    return CalcInterceptPos(shooterPosition, Vector3::Zero(), 0.0f, targetPosition, targetVelocity);
}

std::optional<float> TrajectoryHelper::CalcAngleOfElevation(float d, float v) {
    if (v == 0.0f) return std::nullopt;
    // Gives the flatter of the two angles: distance 10, speed 10 and gravity 10 make 45 degrees.
    // Beyond the range asin gets a value above 1 and returns NaN, which becomes an empty result.
    const float angle = 0.5f * std::asin(ProjectileHelper::EngineGravity() * d / (v * v)) * kRad2Deg;
    if (std::isnan(angle)) return std::nullopt;
    return angle;
}

std::optional<float> TrajectoryHelper::CalcAngleOfElevation(const Vector3& from, const Vector3& to, float v, float g,
                                                            bool posAngle) {
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    const float x = std::sqrt(dx * dx + dz * dz);
    const float y = to.y - from.y;
    const float v2 = v * v;
    const float k = v2 * v2 - g * (g * x * x + 2.0f * y * v2);
    if (k < 0.0f || g * x == 0.0f) return std::nullopt;
    const float root = std::sqrt(k);
    // The sign is flipped, so aiming upwards gives negative degrees, unlike the distance-only
    // form. posAngle picks the steeper of the two solutions.
    return -std::atan((v2 + (posAngle ? root : -root)) / (g * x)) * kRad2Deg;
}

std::optional<float> TrajectoryHelper::CalcAngleOfElevation(const Vector3& from, const Vector3& to, float v) {
    return CalcAngleOfElevation(from, to, v, ProjectileHelper::EngineGravity(), false);
}

}  // namespace Utilities::Common
