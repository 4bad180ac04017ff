/*
 * Derives frustum planes from a world-to-clip matrix, tests boxes against planes and fits a box
 * around transformed points. The camera overload multiplies projection by view and passes the
 * product to the matrix overload, which combines rows and normalises them through PlaneFrom.
 */
#include "engine/render/GeometryUtility.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
Plane PlaneFrom(const Vector4& v) {
    Vector3 n(v.x, v.y, v.z);
    float len = n.Magnitude();
    Plane p;
    // A row without direction, or with NaN, cannot be normalised; it keeps a zero normal and its
    // raw distance.
    if (!(len > 1e-20f)) {
        p.normal = Vector3::Zero();
        p.distance = v.w;
        return p;
    }
    p.normal = n / len;
    p.distance = v.w / len;
    return p;
}

Vector4 Add(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vector4 Sub(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
}  // namespace

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m) {
    Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    // A point is inside when -w <= x <= w, and likewise for y and z. So x + w >= 0 makes row 3
    // plus row 0 the left plane, and w - x >= 0 makes the difference the right one.
    return {PlaneFrom(Add(r3, r0)), PlaneFrom(Sub(r3, r0)), PlaneFrom(Add(r3, r1)),
            PlaneFrom(Sub(r3, r1)), PlaneFrom(Add(r3, r2)), PlaneFrom(Sub(r3, r2))};
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera* camera) {
    if (camera == nullptr || camera->IsDestroyed()) {
        Debug::LogError("GeometryUtility.CalculateFrustumPlanes: the camera is missing");
        return {};
    }
    return CalculateFrustumPlanes(camera->projectionMatrix() * camera->worldToCameraMatrix());
}

bool GeometryUtility::TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds) {
    for (const Plane& p : planes) {
        const Vector3& n = p.normal;
        // The box's half size measured along the normal. Normal (0.6, 0.8, 0) with extents (1, 2,
        // 3) reaches 2.2, so a centre at distance -2 passes and one at -3 fails.
        float reach = std::fabs(n.x) * bounds.extents.x + std::fabs(n.y) * bounds.extents.y +
                      std::fabs(n.z) * bounds.extents.z;
        if (p.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
    }
    return true;
}

Bounds GeometryUtility::CalculateBounds(std::span<const Vector3> points, const Matrix4x4& matrix) {
    if (points.empty()) return Bounds();
    Vector3 first = matrix.MultiplyPoint3x4(points[0]);
    // Starts at the first point, since starting from a default box could pull in the origin.
    Bounds b(first, Vector3::Zero());
    for (size_t i = 1; i < points.size(); ++i) b.Encapsulate(matrix.MultiplyPoint3x4(points[i]));
    return b;
}

}  // namespace engine
