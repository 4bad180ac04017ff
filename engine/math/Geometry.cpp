/*
 * Tests a ray against a box by clipping it to one pair of faces per axis, and formats planes and
 * rectangles with two decimals.
 */
#include <cmath>
#include <utility>

#include "engine/math/Bounds.h"
#include "engine/math/Format.h"
#include "engine/math/Plane.h"
#include "engine/math/Rect.h"

namespace engine {

// Keeps the range of distances that lies inside the slabs tested so far. For faces at -0.5 and
// 0.5, a ray from x = -2 along +x enters at 1.5 and leaves at 2.5, so distance is 1.5.
bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    Vector3 mn = min(), mx = max();
    float tNear = -Maths::Infinity;
    float tFar = Maths::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin[axis];
        float d = ray.direction[axis];
        if (std::fabs(d) < 1e-12f) {
            // Parallel to this slab: inside it or never.
            if (o < mn[axis] || o > mx[axis]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        float t1 = (mn[axis] - o) / d;
        float t2 = (mx[axis] - o) / d;
        // A negative direction reaches the max face first.
        if (t1 > t2) std::swap(t1, t2);
        tNear = Maths::Max(tNear, t1);
        tFar = Maths::Min(tFar, t2);
        // The range is empty when one axis is left before another is entered. A negative tFar puts
        // the whole box behind the origin, whereas a negative tNear alone means the origin is
        // inside.
        if (tNear > tFar || tFar < 0.0f) {
            distance = 0.0f;
            return false;
        }
    }
    // A zero direction with the origin inside leaves no entry point; report it at the origin.
    distance = std::isfinite(tNear) ? tNear : 0.0f;
    return true;
}

std::string Plane::ToString() const {
    return "(normal:" + normal.ToString() + ", distance:" + detail::FormatFixed(distance, 2) + ")";
}

}  // namespace engine

namespace engine {

std::string Rect::ToString() const {
    return "(x:" + detail::FormatFixed(x, 2) + ", y:" + detail::FormatFixed(y, 2) + ", width:" +
           detail::FormatFixed(width, 2) + ", height:" + detail::FormatFixed(height, 2) + ")";
}

}  // namespace engine
