#pragma once
// Half-line from an origin along a unit direction.
#include <string>

#include "engine/math/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    Ray() = default;
    // The direction is normalised (zero stays zero).
    Ray(const Vector3& origin_, const Vector3& direction_) : origin(origin_), direction(direction_.Normalized()) {}

    void SetDirection(const Vector3& d) { direction = d.Normalized(); }
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    // "Origin: (0.00, 0.00, 0.00), Dir: (0.00, 0.00, 1.00)".
    std::string ToString() const { return "Origin: " + origin.ToString() + ", Dir: " + direction.ToString(); }
};

struct Ray2D {
    Vector2 origin;
    Vector2 direction = Vector2::Right();

    Ray2D() = default;
    Ray2D(const Vector2& origin_, const Vector2& direction_) : origin(origin_), direction(direction_.Normalized()) {}
    Vector2 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
