#pragma once
// Frustum planes of a camera or a view-projection matrix, and the planes-against-box test.
#include <array>
#include <span>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"

namespace engine {

class Camera;

class GeometryUtility {
public:
    // Six planes with normals pointing into the view volume, in the order left, right, bottom, top,
    // near, far. A null camera logs an error and gives six default planes.
    static std::array<Plane, 6> CalculateFrustumPlanes(const Camera* camera);
    // From a world-to-clip matrix (projection x world-to-camera).
    static std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& worldToProjection);
    // True when the box is inside every plane or crosses some of them (false only when it lies wholly
    // on the outer side of at least one plane).
    static bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds);
    // The box holding every point of `points` transformed by `matrix`.
    static Bounds CalculateBounds(std::span<const Vector3> points, const Matrix4x4& matrix);
};

}  // namespace engine
