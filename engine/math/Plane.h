#pragma once
// Infinite plane: the points p with Dot(normal, p) + distance == 0.
#include <string>

#include "engine/math/Maths.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Plane {
    Vector3 normal;
    float distance = 0.0f;

    Plane() = default;
    // Through `inPoint` with the given normal (normalised).
    Plane(const Vector3& inNormal, const Vector3& inPoint) { SetNormalAndPosition(inNormal, inPoint); }
    Plane(const Vector3& inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}
    // Through three points, facing the side from which a, b, c run clockwise.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c) { Set3Points(a, b, c); }

    void SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint) {
        normal = inNormal.Normalized();
        distance = -Vector3::Dot(normal, inPoint);
    }
    void Set3Points(const Vector3& a, const Vector3& b, const Vector3& c) {
        normal = Vector3::Cross(b - a, c - a).Normalized();
        distance = -Vector3::Dot(normal, a);
    }

    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(normal, p) + distance; }
    bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.0f; }
    bool SameSide(const Vector3& a, const Vector3& b) const {
        float da = GetDistanceToPoint(a);
        float db = GetDistanceToPoint(b);
        return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
    }
    Vector3 ClosestPointOnPlane(const Vector3& p) const { return p - normal * GetDistanceToPoint(p); }

    void Flip() {
        normal = -normal;
        distance = -distance;
    }
    Plane flipped() const { return Plane(-normal, -distance); }
    // Moves the plane by `translation` (every point p of it becomes p + translation).
    void Translate(const Vector3& translation) { distance -= Vector3::Dot(normal, translation); }
    static Plane Translate(Plane plane, const Vector3& translation) {
        plane.Translate(translation);
        return plane;
    }

    // Distance along the ray to the plane. False when the ray runs parallel (enter = 0) or the plane lies
    // behind the origin (enter is then the negative distance).
    bool Raycast(const Ray& ray, float& enter) const {
        float vdot = Vector3::Dot(ray.direction, normal);
        float ndot = -Vector3::Dot(ray.origin, normal) - distance;
        if (Maths::Approximately(vdot, 0.0f)) {
            enter = 0.0f;
            return false;
        }
        enter = ndot / vdot;
        return enter > 0.0f;
    }

    std::string ToString() const;
};

}  // namespace engine
