#pragma once
// World-space shapes the physics step and the queries work on, and the tests between them. Spheres are
// capsules whose segment has zero length; mesh colliders are boxes of their bounds.
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::physics_detail {

struct WorldShape {
    enum class Kind { Capsule, Box };
    Kind kind = Kind::Capsule;
    // Capsule: segment ends and radius. Box: centre, unit axes and half sizes along them.
    Vector3 a, b;
    float radius = 0.0f;
    Vector3 center;
    Vector3 axis[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    Vector3 half;

    static WorldShape Sphere(const Vector3& c, float r);
    static WorldShape Capsule(const Vector3& a, const Vector3& b, float r);
    static WorldShape Box(const Vector3& c, const Quaternion& rotation, const Vector3& halfSize);

    Bounds Aabb() const;
    WorldShape Translated(const Vector3& offset) const;
    // Nearest point of the shape to p (p itself when inside).
    Vector3 ClosestPoint(const Vector3& p) const;
    bool Contains(const Vector3& p) const;
};

// Overlap of two shapes. `normal` points from B towards A: moving A by normal x depth separates them.
struct Penetration {
    bool hit = false;
    Vector3 normal = Vector3::Up();
    float depth = 0.0f;
    Vector3 point;
};
Penetration Overlap(const WorldShape& a, const WorldShape& b);

// Ray against a shape. `dir` is unit length. A ray starting inside the shape does not hit it.
bool RayShape(const WorldShape& s, const Vector3& origin, const Vector3& dir, float maxDistance, float& distance,
              Vector3& normal);
// A sphere of `radius` swept from origin along dir. A sphere that already overlaps the shape does not hit
// it. `point` is where the moving sphere touches the shape.
bool SphereCastShape(const WorldShape& s, const Vector3& origin, float radius, const Vector3& dir, float maxDistance,
                     float& distance, Vector3& normal, Vector3& point);

Vector3 ClosestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& p);
// Closest points between segments p1q1 and p2q2; returns the squared distance.
float ClosestPointsSegments(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2, Vector3& c1,
                            Vector3& c2);

}  // namespace engine::physics_detail
