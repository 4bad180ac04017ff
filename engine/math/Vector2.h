/*
 * Provides 2D vector arithmetic in float and integer forms for the rest of the maths layer. The
 * float type compares approximately and offers length, angle and interpolation helpers; the
 * integer type compares exactly and sends its arithmetic through the wrapping helpers in detail,
 * so overflow stays defined. Integers convert to floats implicitly, while the way back goes
 * through an explicit choice of floor, ceiling or rounding. Conversion from Vector3 is declared
 * here but completed in Vector3.h.
 */
#pragma once
// 2D vector with float components, and its integer counterpart.
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/math/Maths.h"

namespace engine {

// Declared rather than included, because Vector3.h includes this header and the two would
// otherwise form a cycle.
struct Vector3;
struct Vector2Int;

// Plain value type that starts at zero. Vector3 and Vector2Int both convert to it implicitly, so
// overloads taking a Vector2 can accept them too.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z; defined in Vector3.h.
    constexpr Vector2(const Vector3& v);

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }
    static constexpr Vector2 PositiveInfinity() { return {Maths::Infinity, Maths::Infinity}; }
    static constexpr Vector2 NegativeInfinity() { return {Maths::NegativeInfinity, Maths::NegativeInfinity}; }

    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        // Reached for negative indices as well as for 2 and above.
        throw std::out_of_range("Invalid Vector2 index");
    }
    // Borrows the non-const overload to share its range check. The cast is harmless because the
    // component is only read and returned by value.
    float operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, which is enough for comparing lengths as long as the limit is squared
    // too, as in ClampMagnitude.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // Unit vector, or zero when the magnitude is 1e-5 or less.
    Vector2 Normalized() const {
        // The threshold below avoids dividing by zero or by a tiny length. For example (3, 4) has
        // length 5 and becomes (0.6, 0.8).
        float m = Magnitude();
        return m > 1e-5f ? Vector2(x / m, y / m) : Zero();
    }
    // A very short vector turns into zero, so callers that need a direction must allow for that
    // result.
    void Normalize() { *this = Normalized(); }
    void Set(float nx, float ny) {
        x = nx;
        y = ny;
    }
    std::string ToString() const;

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float f) {
        x *= f;
        y *= f;
        return *this;
    }
    // There is no zero check: dividing by 0 gives infinities, or NaN for a component that is 0.
    constexpr Vector2& operator/=(float f) {
        x /= f;
        y /= f;
        return *this;
    }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    // Subtracts by component because the free operator- is declared only after this class.
    static float Distance(const Vector2& a, const Vector2& b) { return Vector2(a.x - b.x, a.y - b.y).Magnitude(); }
    // t outside [0, 1] extrapolates: from 0 to 10 with t = 1.5 gives 15.
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Maths::Clamp01(t));
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(const Vector2& from, const Vector2& to);
    // Angle in degrees, positive when `to` lies counter-clockwise of `from`.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    // Turned 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // Takes away the part along the normal twice, which flips it. Direction (1, -1) with normal
    // (0, 1) gives f = 2 and the result (1, 1). The normal must have unit length, or the flipped
    // part is scaled by its squared length.
    static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
        float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y};
    }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Chosen per component, so the result may equal neither input: (1, 5) and (2, 3) give (1, 3).
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Maths::Min(a.x, b.x), Maths::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Maths::Max(a.x, b.x), Maths::Max(a.y, b.y)};
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        float sqr = v.SqrMagnitude();
        // Comparing squares spares short vectors the square root. Once inside, sqr is above zero,
        // so the division is by a positive length. With (3, 4) and maxLength 2, 25 > 4 and the
        // result is (1.2, 1.6).
        if (sqr > maxLength * maxLength) {
            float m = std::sqrt(sqr);
            return {v.x / m * maxLength, v.y / m * maxLength};
        }
        return v;
    }
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
// Component-wise product.
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
// Component-wise; a zero in b gives infinity or NaN on that axis.
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
constexpr Vector2 operator*(const Vector2& a, float f) { return {a.x * f, a.y * f}; }
constexpr Vector2 operator*(float f, const Vector2& a) { return {a.x * f, a.y * f}; }
constexpr Vector2 operator/(const Vector2& a, float f) { return {a.x / f, a.y / f}; }
// Approximate: squared distance below 1e-10.
constexpr bool operator==(const Vector2& a, const Vector2& b) { return (a - b).SqrMagnitude() < 1e-10f; }
// Inherits the tolerance of ==, which is not transitive: a can equal b and b equal c while a and c
// differ. A vector holding NaN is unequal even to itself.
constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

namespace detail {
// Integer arithmetic that wraps on overflow instead of being undefined.
constexpr int WrapAdd(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
// WrapSub(0, INT_MIN) gives INT_MIN again, since its positive counterpart does not fit in an int.
constexpr int WrapSub(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
// Keeps the low 32 bits of the product: 65536 times 65536 gives 0.
constexpr int WrapMul(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
}  // namespace detail

// Integer vector with exact comparison and wrapping operators.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}

    static constexpr Vector2Int Zero() { return {0, 0}; }
    static constexpr Vector2Int One() { return {1, 1}; }
    static constexpr Vector2Int Up() { return {0, 1}; }
    static constexpr Vector2Int Down() { return {0, -1}; }
    static constexpr Vector2Int Left() { return {-1, 0}; }
    static constexpr Vector2Int Right() { return {1, 0}; }

    // Implicit, so an integer vector fits wherever a Vector2 is expected. Values beyond 2^24 may
    // lose their lowest digits in a float.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    int& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        throw std::out_of_range("Invalid Vector2Int index");
    }
    int operator[](int i) const { return const_cast<Vector2Int&>(*this)[i]; }

    float Magnitude() const { return std::sqrt(static_cast<float>(SqrMagnitude())); }
    // Computed in 64 bits; values beyond the int range saturate.
    constexpr int SqrMagnitude() const {
        // One factor is widened before each multiplication. For (50000, 0) the sum is 2500000000,
        // above INT32_MAX, so the result saturates.
        int64_t s = static_cast<int64_t>(x) * x + static_cast<int64_t>(y) * y;
        return s > INT32_MAX ? INT32_MAX : static_cast<int>(s);
    }
    std::string ToString() const;

    static Vector2Int FloorToInt(const Vector2& v) { return {Maths::FloorToInt(v.x), Maths::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(const Vector2& v) { return {Maths::CeilToInt(v.x), Maths::CeilToInt(v.y)}; }
    static Vector2Int RoundToInt(const Vector2& v) { return {Maths::RoundToInt(v.x), Maths::RoundToInt(v.y)}; }
    static float Distance(const Vector2Int& a, const Vector2Int& b) {
        // Converted before subtracting, so points far apart cannot overflow an int.
        float dx = static_cast<float>(a.x) - static_cast<float>(b.x);
        float dy = static_cast<float>(a.y) - static_cast<float>(b.y);
        return std::sqrt(dx * dx + dy * dy);
    }
    static constexpr Vector2Int Min(const Vector2Int& a, const Vector2Int& b) {
        return {Maths::Min(a.x, b.x), Maths::Min(a.y, b.y)};
    }
    static constexpr Vector2Int Max(const Vector2Int& a, const Vector2Int& b) {
        return {Maths::Max(a.x, b.x), Maths::Max(a.y, b.y)};
    }
    static constexpr Vector2Int Scale(const Vector2Int& a, const Vector2Int& b) {
        return {detail::WrapMul(a.x, b.x), detail::WrapMul(a.y, b.y)};
    }
    // Changes this vector in place, limiting each axis independently.
    void Clamp(const Vector2Int& min, const Vector2Int& max) {
        x = Maths::Clamp(x, min.x, max.x);
        y = Maths::Clamp(y, min.y, max.y);
    }
};

constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) {
    return {detail::WrapAdd(a.x, b.x), detail::WrapAdd(a.y, b.y)};
}
constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) {
    return {detail::WrapSub(a.x, b.x), detail::WrapSub(a.y, b.y)};
}
// Subtracts from zero through WrapSub because plain negation of INT_MIN would be undefined.
constexpr Vector2Int operator-(const Vector2Int& a) { return {detail::WrapSub(0, a.x), detail::WrapSub(0, a.y)}; }
constexpr Vector2Int operator*(const Vector2Int& a, int f) { return {detail::WrapMul(a.x, f), detail::WrapMul(a.y, f)}; }
constexpr Vector2Int operator*(int f, const Vector2Int& a) { return a * f; }
// Component-wise through Scale, not a dot product.
constexpr Vector2Int operator*(const Vector2Int& a, const Vector2Int& b) { return Vector2Int::Scale(a, b); }
// Exact, unlike the tolerant comparison of Vector2.
constexpr bool operator==(const Vector2Int& a, const Vector2Int& b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(const Vector2Int& a, const Vector2Int& b) { return !(a == b); }

}  // namespace engine
