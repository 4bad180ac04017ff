/*
 * Plain value arithmetic on four floats, most of it usable in constant expressions. Values pass
 * implicitly to and from Vector2 and Vector3, filling absent components with zero on the way in
 * and dropping the extra ones on the way out. Lengths, distances and dot products count w like any
 * other component, so callers working with points must mind what w holds. Normalized, Distance and
 * MoveTowards build on SqrMagnitude, and so does the tolerant equality at the end.
 */
#pragma once
// 4D vector with float components; also the homogeneous form of points (w = 1) and directions (w = 0).
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/math/Maths.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    // w = 0 (and z = 0 from a 2D vector).
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
    // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3).
    constexpr operator Vector3() const { return {x, y, z}; }
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    float& operator[](int i) {
        switch (i) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            case 3: return w;
            default: throw std::out_of_range("Invalid Vector4 index");
        }
    }
    // Reuses the switch of the writable overload, with the same exception for a bad index. The
    // cast does no harm because the component is only read and returned by value.
    float operator[](int i) const { return const_cast<Vector4&>(*this)[i]; }

    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Unit vector, or zero when the magnitude is 1e-5 or less.
    Vector4 Normalized() const {
        // A NaN magnitude fails the comparison below, so it also ends as zero.
        float m = Magnitude();
        return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : Zero();
    }
    void Normalize() { *this = Normalized(); }
    void Set(float nx, float ny, float nz, float nw) {
        x = nx;
        y = ny;
        z = nz;
        w = nw;
    }
    // "(1.00, 2.00, 3.00, 4.00)".
    std::string ToString() const;

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(const Vector4& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(const Vector4& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    // The factor is taken by value, so `v *= v.x` scales all four components by the old x.
    constexpr Vector4& operator*=(float f) {
        x *= f;
        y *= f;
        z *= f;
        w *= f;
        return *this;
    }
    // Zero is not checked for: dividing by it gives infinities or NaN by the float rules.
    constexpr Vector4& operator/=(float f) {
        x /= f;
        y /= f;
        z /= f;
        w /= f;
        return *this;
    }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) {
        return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).Magnitude();
    }
    // t outside 0..1 extrapolates: from 0 to 10 with t = 1.5 a component becomes 15. Lerp clamps t
    // first and would give 10.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Maths::Clamp01(t));
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
        Vector4 to(target.x - current.x, target.y - current.y, target.z - current.z, target.w - current.w);
        float sqDist = to.SqrMagnitude();
        // Comparing squares saves the root when the target is in reach. The zero test prevents a
        // division by zero below, and the sign test is needed because squaring would hide a
        // negative step.
        if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        // Share of the way to go. From the origin to (3, 4, 0, 0) with a step of 2, k = 2 / 5 =
        // 0.4 and the result is (1.2, 1.6, 0, 0).
        float k = maxDistanceDelta / std::sqrt(sqDist);
        return {current.x + to.x * k, current.y + to.y * k, current.z + to.z * k, current.w + to.w * k};
    }
    // Zero for a zero normal.
    static Vector4 Project(const Vector4& a, const Vector4& b) {
        // Dividing by the squared length means b need not be a unit vector: a = (2, 3, 0, 0) on b
        // = (4, 0, 0, 0) gives k = 8 / 16 and the result (2, 0, 0, 0).
        float sqr = Dot(b, b);
        if (sqr < 1e-30f) return Zero();
        float k = Dot(a, b) / sqr;
        return {b.x * k, b.y * k, b.z * k, b.w * k};
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // Works per component, so the result may equal neither input: x and y of (1, 5) and (3, 2)
    // give (1, 2).
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Maths::Min(a.x, b.x), Maths::Min(a.y, b.y), Maths::Min(a.z, b.z), Maths::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Maths::Max(a.x, b.x), Maths::Max(a.y, b.y), Maths::Max(a.z, b.z), Maths::Max(a.w, b.w)};
    }
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator*(const Vector4& a, float f) { return {a.x * f, a.y * f, a.z * f, a.w * f}; }
constexpr Vector4 operator*(float f, const Vector4& a) { return a * f; }
constexpr Vector4 operator/(const Vector4& a, float f) { return {a.x / f, a.y / f, a.z / f, a.w / f}; }
// Approximate: squared distance below 1e-10.
constexpr bool operator==(const Vector4& a, const Vector4& b) { return (a - b).SqrMagnitude() < 1e-10f; }
// Exact opposite of the tolerant ==, so vectors closer than about 1e-5 are not different, while a
// NaN component makes a vector differ even from itself.
constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

}  // namespace engine
