#pragma once
// 4x4 float matrix acting on column vectors (v' = M * v), stored column by column.
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    // m[column * 4 + row].
    float m[16] = {};

    constexpr Matrix4x4() = default;
    // Four columns.
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static constexpr Matrix4x4 Identity() {
        return {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    }
    static constexpr Matrix4x4 Zero() { return {}; }
    // Scale, then rotate, then translate.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& v) { return TRS(v, Quaternion::Identity(), Vector3::One()); }
    static Matrix4x4 Rotate(const Quaternion& q) { return TRS(Vector3::Zero(), q, Vector3::One()); }
    static Matrix4x4 Scale(const Vector3& v) { return TRS(Vector3::Zero(), Quaternion::Identity(), v); }
    // Projection with a vertical field of view in degrees, clip depth -1..1, camera looking down -z in
    // view space. Degenerate arguments log an error and give the identity.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Object-to-world matrix of something at `from` facing `to` with `up` as its up hint.
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

    // Element at (row, col); throws std::out_of_range outside 0..3.
    float& operator()(int row, int col);
    float operator()(int row, int col) const { return const_cast<Matrix4x4&>(*this)(row, col); }
    // Element by column-major index 0..15; throws std::out_of_range outside it.
    float& operator[](int index);
    float operator[](int index) const { return const_cast<Matrix4x4&>(*this)[index]; }

    // Zero matrix when singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    // Exactly the identity.
    bool isIdentity() const;

    Vector4 GetColumn(int index) const;
    void SetColumn(int index, const Vector4& column);
    Vector4 GetRow(int index) const;
    void SetRow(int index, const Vector4& row);
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // Rotation of the upper 3x3 block after removing scale.
    Quaternion rotation() const;
    // Lengths of the first three columns.
    Vector3 lossyScale() const;

    // Full transform with the perspective divide; a w of 0 leaves the point undivided.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform, ignoring the bottom row.
    Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Direction: rotation and scale only.
    Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    // Four rows, tab-separated, 5 decimals.
    std::string ToString() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
// Approximate, column by column as for Vector4.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace engine
