/*
 * Turns vectors into text and does their heavier geometry: stepping, spring smoothing, angles,
 * projection and spherical interpolation. The two SmoothDamp forms copy their components into
 * arrays, run one shared spring step and write the velocity back, so callers must carry that
 * velocity from frame to frame. The signed angles take their size from Angle and their sign from a
 * cross product. Degenerate input such as zero-length or opposite vectors is caught before a
 * division or a normalisation could spoil the result.
 */
#include <cmath>

#include "engine/math/Format.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

namespace {

// Critically damped spring step shared by the vector forms; `N` components in arrays.
template <int N>
void SmoothDampN(const float* current, float* target, float* velocity, float smoothTime, float maxSpeed,
                 float deltaTime, float* output) {
    // Written as a negation so that NaN is caught along with zero and negative times. The position
    // and velocity then stay as they were.
    if (!(deltaTime > 0.0f)) {
        for (int i = 0; i < N; ++i) output[i] = current[i];
        return;
    }
    // The floor keeps the division for omega finite when the smooth time is zero or negative.
    smoothTime = Maths::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change[N];
    float originalTo[N];
    float sqDist = 0.0f;
    for (int i = 0; i < N; ++i) {
        change[i] = current[i] - target[i];
        // The real target is kept because target[] is overwritten below, and the overshoot test
        // needs the real one.
        originalTo[i] = target[i];
        sqDist += change[i] * change[i];
    }
    // Limits the offset the spring sees, and so its speed: a maxSpeed of 10 with a smoothTime of
    // 0.5 caps it at 5. The whole vector is scaled, which keeps its direction.
    float maxChange = maxSpeed * smoothTime;
    if (sqDist > maxChange * maxChange) {
        float scale = maxChange / std::sqrt(sqDist);
        for (int i = 0; i < N; ++i) change[i] *= scale;
    }
    float overshoot = 0.0f;
    for (int i = 0; i < N; ++i) {
        target[i] = current[i] - change[i];
        // Example for one component: from 0 to 10 at rest, smoothTime 1, deltaTime 0.5. Omega is
        // 2, change is -10 and temp is -10, so velocity becomes 20 * 0.368 = 7.37 and output 10 -
        // 20 * 0.368 = 2.63.
        float temp = (velocity[i] + omega * change[i]) * deltaTime;
        velocity[i] = (velocity[i] - omega * temp) * decay;
        output[i] = target[i] + (change[i] + temp) * decay;
        // Sums a dot product of the way to the target and the way from the target to the output.
        // It is positive once the output lies beyond the target.
        overshoot += (originalTo[i] - current[i]) * (output[i] - originalTo[i]);
    }
    // Never pass the target.
    if (overshoot > 0.0f) {
        for (int i = 0; i < N; ++i) {
            output[i] = originalTo[i];
            velocity[i] = 0.0f;
        }
    }
}

}  // namespace

// ---- Vector2

std::string Vector2::ToString() const { return detail::FormatComponents("", {x, y}, 2); }

std::string Vector2Int::ToString() const { return detail::FormatComponents("", {x, y}); }

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    Vector2 to = target - current;
    float sqDist = to.SqrMagnitude();
    // A negative step moves away from the target: from (0, 0) towards (0, 10) with -3 gives (0,
    // -3).
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = std::sqrt(sqDist);
    return current + to / dist * maxDistanceDelta;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    float c[2] = {current.x, current.y};
    // A local copy, since the spring step rewrites its target array.
    float t[2] = {target.x, target.y};
    float v[2] = {velocity.x, velocity.y};
    float out[2];
    SmoothDampN<2>(c, t, v, smoothTime, maxSpeed, deltaTime, out);
    velocity = {v[0], v[1]};
    return {out[0], out[1]};
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos returns NaN.
    float d = Maths::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(d) * Maths::Rad2Deg;
}

// Positive when the turn goes from +x towards +y: (1, 0) to (0, 1) gives 90, the reverse -90.
float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    return Angle(from, to) * Maths::Sign(from.x * to.y - from.y * to.x);
}

// ---- Vector3

std::string Vector3::ToString() const { return detail::FormatComponents("", {x, y, z}, 2); }

std::string Vector3Int::ToString() const { return detail::FormatComponents("", {x, y, z}); }

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 to = target - current;
    float sqDist = to.SqrMagnitude();
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = std::sqrt(sqDist);
    return current + to / dist * maxDistanceDelta;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    float c[3] = {current.x, current.y, current.z};
    float t[3] = {target.x, target.y, target.z};
    float v[3] = {velocity.x, velocity.y, velocity.z};
    float out[3];
    SmoothDampN<3>(c, t, v, smoothTime, maxSpeed, deltaTime, out);
    velocity = {v[0], v[1], v[2]};
    return {out[0], out[1], out[2]};
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sqr = Dot(onNormal, onNormal);
    if (sqr < 1e-30f) return Zero();
    return onNormal * (Dot(v, onNormal) / sqr);
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    float d = Maths::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(d) * Maths::Rad2Deg;
}

// The axis only decides the sign: turning from +x to +y is 90 about +z and -90 about -z.
float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Maths::Sign(Dot(axis, Cross(from, to)));
}

namespace {

// Some unit vector perpendicular to the unit vector v.
Vector3 AnyPerpendicular(const Vector3& v) {
    Vector3 p = Vector3::Cross(v, Vector3::Right());
    // When v runs almost along Right, the first cross product nearly vanishes. Such a v cannot
    // also be parallel to Up, so the second one is usable.
    if (p.SqrMagnitude() < 1e-6f) p = Vector3::Cross(v, Vector3::Up());
    return p.Normalized();
}

}  // namespace

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float magA = a.Magnitude();
    float magB = b.Magnitude();
    // A vector of almost no length has no direction to turn, so the blend is linear.
    if (magA < 1e-6f || magB < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 dirA = a / magA;
    Vector3 dirB = b / magB;
    float d = Maths::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    float angle = std::acos(d);
    if (angle < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 axis = Cross(dirA, dirB);
    // Opposite vectors have a cross product near zero although the angle is 180 degrees, so some
    // perpendicular axis is chosen for the half turn.
    axis = axis.SqrMagnitude() < 1e-12f ? AnyPerpendicular(dirA) : axis.Normalized();
    float turn = angle * t;
    // dirA is perpendicular to axis, so the Rodrigues formula loses its last term.
    Vector3 dir = dirA * std::cos(turn) + Cross(axis, dirA) * std::sin(turn);
    // Length is blended apart from direction: (2, 0, 0) to (0, 4, 0) at t = 0.5 turns 45 degrees
    // with length 3, giving about (2.12, 2.12, 0).
    return dir * (magA + (magB - magA) * t);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal.Normalize();
    // The normal must be settled first, because both the projection and the fallback tangent
    // depend on it.
    if (normal.SqrMagnitude() == 0.0f) normal = Forward();
    tangent = tangent - Project(tangent, normal);
    tangent.Normalize();
    // Nothing is left of a tangent that was zero or parallel to the normal, so a perpendicular is
    // made up.
    if (tangent.SqrMagnitude() == 0.0f) tangent = AnyPerpendicular(normal);
}

}  // namespace engine

namespace engine {

std::string Vector4::ToString() const { return detail::FormatComponents("", {x, y, z, w}, 2); }

}  // namespace engine
