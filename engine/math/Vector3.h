/*
 * Provides 3D vector arithmetic in float and integer forms, on which the quaternion, ray and
 * random code builds. It sits on top of Vector2.h, reuses its wrapping integer helpers and
 * completes the Vector3 to Vector2 conversion declared there. Float and 2D vectors convert into
 * each other implicitly, which is convenient but makes some mixed expressions ambiguous, so
 * certain operators are deleted outright. The float type compares with a tolerance, the integer
 * type exactly.
 */
#pragma once
// 3D vector with float components (left-handed: x right, y up, z forward), and its integer counterpart.
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/math/Maths.h"
#include "engine/math/Vector2.h"

namespace engine {

// Plain value type that starts at zero. It converts implicitly from Vector2 and to Vector2, so
// watch which overload a call picks when both versions exist.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // Leaving out z gives a vector in the z = 0 plane.
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // z = 0.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 PositiveInfinity() { return {Maths::Infinity, Maths::Infinity, Maths::Infinity}; }
    static constexpr Vector3 NegativeInfinity() {
        return {Maths::NegativeInfinity, Maths::NegativeInfinity, Maths::NegativeInfinity};
    }

    float& operator[](int i) {
        switch (i) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            // Negative indices land here too.
            default: throw std::out_of_range("Invalid Vector3 index");
        }
    }
    // Shares the range check of the non-const overload; the cast only serves a read, and the value
    // is returned by copy.
    float operator[](int i) const { return const_cast<Vector3&>(*this)[i]; }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Cheaper than Magnitude when only comparing lengths; square the limit as well.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    // Unit vector, or zero when the magnitude is 1e-5 or less.
    Vector3 Normalized() const {
        // Measured once and used for all three divisions. For example (0, 3, 4) has length 5 and
        // becomes (0, 0.6, 0.8).
        float m = Magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Zero();
    }
    // Leaves zero behind when the vector was too short to have a usable direction.
    void Normalize() { *this = Normalized(); }
    void Set(float nx, float ny, float nz) {
        x = nx;
        y = ny;
        z = nz;
    }
    // "(1.00, 2.00, 3.00)".
    std::string ToString() const;

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float f) {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    // No zero check: a divisor of 0 gives infinities, or NaN where the component is also 0.
    constexpr Vector3& operator/=(float f) {
        x /= f;
        y /= f;
        z /= f;
        return *this;
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, with a length that falls to zero as they become parallel.
    // Order matters: Cross(Right(), Up()) is Forward(), and swapping the arguments gives Back().
    // Quaternion rotation relies on this sign.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Builds the difference by hand because the free operator- comes after the class.
    static float Distance(const Vector3& a, const Vector3& b) {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).Magnitude();
    }
    // t is used as given, so values below 0 or above 1 extrapolate past a or b.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Maths::Clamp01(t));
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Critically damped spring towards target; `velocity` carries state between calls. A deltaTime of zero
    // or less leaves both value and velocity unchanged.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    // Component of v along onNormal; zero for a zero normal.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // Subtracts the part of v along the normal, leaving the part that lies in the plane: (1, 2, 3)
    // with normal (0, 1, 0) gives (1, 0, 3). For a zero normal the projection is zero, so v comes
    // back unchanged.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        Vector3 p = Project(v, planeNormal);
        return {v.x - p.x, v.y - p.y, v.z - p.z};
    }
    // Flips the part of direction along the normal: (1, -1, 0) with normal (0, 1, 0) gives f = 2
    // and the result (1, 1, 0). The normal has to be unit length for the length of direction to be
    // kept.
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y, f * normal.z + direction.z};
    }
    // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle in degrees, signed by the turn about `axis`.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Works per axis, so Min and Max of two points give opposite corners of the box that encloses
    // them.
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Maths::Min(a.x, b.x), Maths::Min(a.y, b.y), Maths::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Maths::Max(a.x, b.x), Maths::Max(a.y, b.y), Maths::Max(a.z, b.z)};
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        float sqr = v.SqrMagnitude();
        // Lengths are compared squared, so the root is taken only when shortening is needed. With
        // (0, 3, 4) and maxLength 2.5, 25 > 6.25, m is 5 and the result is (0, 1.5, 2).
        if (sqr > maxLength * maxLength) {
            float m = std::sqrt(sqr);
            return {v.x / m * maxLength, v.y / m * maxLength, v.z / m * maxLength};
        }
        // A vector exactly at the limit is also returned untouched.
        return v;
    }
    // Turns the direction from a towards b and interpolates the length; t clamped to [0, 1].
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, Maths::Clamp01(t)); }
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Makes the vectors unit length and mutually perpendicular (Gram-Schmidt).
    static void OrthoNormalize(Vector3& normal, Vector3& tangent);
};

// Adding a Vector2 to a Vector3 does not compile, because either operand could be converted and
// the call is ambiguous. Convert one side explicitly to choose between 2D and 3D.
constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator*(const Vector3& a, float f) { return {a.x * f, a.y * f, a.z * f}; }
constexpr Vector3 operator*(float f, const Vector3& a) { return {a.x * f, a.y * f, a.z * f}; }
// Dividing by 0 gives infinities or NaN rather than an error.
constexpr Vector3 operator/(const Vector3& a, float f) { return {a.x / f, a.y / f, a.z / f}; }
// Without these a product of two 3D vectors would silently convert both to 2D; use Scale or Dot.
Vector3 operator*(const Vector3&, const Vector3&) = delete;
// Deleted overloads still take part in overload resolution, so they win as the exact match and
// stop the build instead of letting the 2D version run.
Vector3 operator/(const Vector3&, const Vector3&) = delete;
// Approximate: squared distance below 1e-10.
constexpr bool operator==(const Vector3& a, const Vector3& b) { return (a - b).SqrMagnitude() < 1e-10f; }
// The tolerance makes equality non-transitive, so these vectors are unsuitable as exact lookup
// keys.
constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

// Placed here because it needs the complete Vector3. Code that converts a Vector3 to a Vector2
// must therefore include this header, not just Vector2.h.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

// Integer vector whose operators wrap on overflow and whose comparison is exact.
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit because nothing is lost; z becomes 0.
    constexpr Vector3Int(const Vector2Int& v) : x(v.x), y(v.y), z(0) {}

    static constexpr Vector3Int Zero() { return {0, 0, 0}; }
    static constexpr Vector3Int One() { return {1, 1, 1}; }
    static constexpr Vector3Int Up() { return {0, 1, 0}; }
    static constexpr Vector3Int Down() { return {0, -1, 0}; }
    static constexpr Vector3Int Left() { return {-1, 0, 0}; }
    static constexpr Vector3Int Right() { return {1, 0, 0}; }
    static constexpr Vector3Int Forward() { return {0, 0, 1}; }
    static constexpr Vector3Int Back() { return {0, 0, -1}; }

    // Implicit, though a float holds integers exactly only up to 2^24: 16777217 becomes 16777216.
    constexpr operator Vector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    // Explicit because z is dropped, unlike the implicit conversion from Vector3 to Vector2.
    explicit constexpr operator Vector2Int() const { return {x, y}; }

    int& operator[](int i) {
        switch (i) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            default: throw std::out_of_range("Invalid Vector3Int index");
        }
    }
    int operator[](int i) const { return const_cast<Vector3Int&>(*this)[i]; }

    // Measures the float conversion rather than using SqrMagnitude, whose saturation would cap the
    // length.
    float Magnitude() const { return static_cast<Vector3>(*this).Magnitude(); }
    // Computed in 64 bits; values beyond the int range saturate.
    constexpr int SqrMagnitude() const {
        // Widening comes before each multiplication, as 50000 * 50000 alone already exceeds an
        // int. That vector, (50000, 0, 0), yields INT32_MAX.
        int64_t s = static_cast<int64_t>(x) * x + static_cast<int64_t>(y) * y + static_cast<int64_t>(z) * z;
        return s > INT32_MAX ? INT32_MAX : static_cast<int>(s);
    }
    std::string ToString() const;

    static Vector3Int FloorToInt(const Vector3& v) {
        return {Maths::FloorToInt(v.x), Maths::FloorToInt(v.y), Maths::FloorToInt(v.z)};
    }
    static Vector3Int CeilToInt(const Vector3& v) {
        return {Maths::CeilToInt(v.x), Maths::CeilToInt(v.y), Maths::CeilToInt(v.z)};
    }
    static Vector3Int RoundToInt(const Vector3& v) {
        return {Maths::RoundToInt(v.x), Maths::RoundToInt(v.y), Maths::RoundToInt(v.z)};
    }
    // Converts to float before subtracting, whereas a - b on integers could wrap for distant
    // points.
    static float Distance(const Vector3Int& a, const Vector3Int& b) {
        return Vector3::Distance(static_cast<Vector3>(a), static_cast<Vector3>(b));
    }
    static constexpr Vector3Int Min(const Vector3Int& a, const Vector3Int& b) {
        return {Maths::Min(a.x, b.x), Maths::Min(a.y, b.y), Maths::Min(a.z, b.z)};
    }
    static constexpr Vector3Int Max(const Vector3Int& a, const Vector3Int& b) {
        return {Maths::Max(a.x, b.x), Maths::Max(a.y, b.y), Maths::Max(a.z, b.z)};
    }
    // Each product wraps independently, so overflow on one axis leaves the others intact.
    static constexpr Vector3Int Scale(const Vector3Int& a, const Vector3Int& b) {
        return {detail::WrapMul(a.x, b.x), detail::WrapMul(a.y, b.y), detail::WrapMul(a.z, b.z)};
    }
    // Modifies this vector rather than returning a new one; each axis has its own bounds.
    void Clamp(const Vector3Int& min, const Vector3Int& max) {
        x = Maths::Clamp(x, min.x, max.x);
        y = Maths::Clamp(y, min.y, max.y);
        z = Maths::Clamp(z, min.z, max.z);
    }
};

// Wraps per axis: INT_MAX plus 1 gives INT_MIN.
constexpr Vector3Int operator+(const Vector3Int& a, const Vector3Int& b) {
    return {detail::WrapAdd(a.x, b.x), detail::WrapAdd(a.y, b.y), detail::WrapAdd(a.z, b.z)};
}
constexpr Vector3Int operator-(const Vector3Int& a, const Vector3Int& b) {
    return {detail::WrapSub(a.x, b.x), detail::WrapSub(a.y, b.y), detail::WrapSub(a.z, b.z)};
}
// Goes through WrapSub so that negating INT_MIN is defined; it yields INT_MIN again.
constexpr Vector3Int operator-(const Vector3Int& a) {
    return {detail::WrapSub(0, a.x), detail::WrapSub(0, a.y), detail::WrapSub(0, a.z)};
}
constexpr Vector3Int operator*(const Vector3Int& a, int f) {
    return {detail::WrapMul(a.x, f), detail::WrapMul(a.y, f), detail::WrapMul(a.z, f)};
}
constexpr Vector3Int operator*(int f, const Vector3Int& a) { return a * f; }
// Exact comparison, so it is transitive, unlike that of Vector3.
constexpr bool operator==(const Vector3Int& a, const Vector3Int& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator!=(const Vector3Int& a, const Vector3Int& b) { return !(a == b); }

}  // namespace engine
