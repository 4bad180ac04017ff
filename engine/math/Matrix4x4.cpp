/*
 * Builds, combines, inverts and takes apart 4x4 float matrices held in one flat array, where the
 * element at (row, col) sits at col * 4 + row. The factories start from a zero or identity matrix
 * and fill in what differs, so untouched elements keep those values. Column vectors sit on the
 * right of a product, which makes the right-hand matrix act first. Rotation goes in through TRS
 * and comes back out through Quaternion::LookRotation. Bad indices throw, while degenerate
 * projections and singular inverses return a fixed matrix instead.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/math/Format.h"

namespace engine {

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    // The 1 - (yy + zz) form below is a pure rotation only for a unit quaternion; any other length
    // would leak into the scale.
    Quaternion q = rot.Normalized();
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 r;
    // Each column is a turned axis times its own scale, so scaling happens before rotation. For 90
    // degrees about y, yy and wy are both 1, giving a first column of (0, 0, -1) * scale.x and a
    // third of (1, 0, 0) * scale.z.
    r.m[0] = (1.0f - (yy + zz)) * scale.x;
    r.m[1] = (xy + wz) * scale.x;
    r.m[2] = (xz - wy) * scale.x;
    r.m[4] = (xy - wz) * scale.y;
    r.m[5] = (1.0f - (xx + zz)) * scale.y;
    r.m[6] = (yz + wx) * scale.y;
    r.m[8] = (xz + wy) * scale.z;
    r.m[9] = (yz - wx) * scale.z;
    r.m[10] = (1.0f - (xx + yy)) * scale.z;
    r.m[12] = pos.x;
    r.m[13] = pos.y;
    r.m[14] = pos.z;
    r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    float tanHalf = std::tan(fov * Maths::Deg2Rad * 0.5f);
    // The negated comparisons also reject NaN, which would pass a plain "<= 1e-12" test. Equal
    // clip planes would make depth zero and divide by it below.
    if (!(std::fabs(tanHalf) > 1e-12f) || !(std::fabs(aspect) > 1e-12f) || zNear == zFar || !std::isfinite(tanHalf)) {
        Debug::LogError("Matrix4x4.Perspective: degenerate field of view, aspect or clip planes");
        return Identity();
    }
    float f = 1.0f / tanHalf;
    float depth = zNear - zFar;
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With zNear 1 and zFar 3 this is -2 and the next term -3. A point at z = -1 gets depth 2 - 3
    // = -1 and one at z = -3 gets 3 / 3 = 1 after the divide.
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = 2.0f * zFar * zNear / depth;
    // Puts -z into w, so the divide in MultiplyPoint shrinks distant points; element (3, 3) must
    // stay zero for that.
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Only equal bounds are refused, since they would divide by zero; swapped bounds are accepted
    // and mirror that axis.
    if (left == right || bottom == top || zNear == zFar) {
        Debug::LogError("Matrix4x4.Ortho: empty view volume");
        return Identity();
    }
    Matrix4x4 r = Identity();
    // Scale and offset work as a pair: left 0 and right 10 give 0.2 and -1, so x = 0 lands on -1
    // and x = 10 on 1. The z scale is negative because the view looks down -z.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

// Turns +z towards the target, whereas Perspective looks down -z, so the result is not a view
// matrix as it stands.
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
}

// The const overload casts constness away and calls this one, so nothing here may modify the
// matrix. The same holds for operator[].
float& Matrix4x4::operator()(int row, int col) {
    if (row < 0 || row > 3 || col < 0 || col > 3) throw std::out_of_range("Invalid matrix index");
    return m[col * 4 + row];
}

float& Matrix4x4::operator[](int index) {
    if (index < 0 || index > 15) throw std::out_of_range("Invalid matrix index");
    return m[index];
}

// Divides the adjugate by the determinant. The work is done in double because the minors subtract
// products of similar size, where float would lose most of its digits.
Matrix4x4 Matrix4x4::inverse() const {
    auto a = [this](int r, int c) { return static_cast<double>(m[c * 4 + r]); };
    // 2x2 minors of the top two and bottom two rows.
    double s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    double s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    double s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    double s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    double s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    double s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    // Numbered so that each s pairs with the c of the two remaining columns: s0 uses columns 0 and
    // 1, c5 uses 2 and 3. The determinant and the table below depend on this pairing.
    double c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    double c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    double c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    double c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    double c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    double c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // The limit is absolute, so very small scales count as singular: a uniform scale of 1e-11 has
    // a determinant near 1e-33 and yields the zero matrix.
    if (!std::isfinite(det) || std::fabs(det) < 1e-30) return Zero();
    double k = 1.0 / det;
    // Already the transposed cofactors, indexed [row][col], so the copy below must not swap the
    // indices again.
    double inv[4][4] = {
        {a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3, -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3,
         a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3, -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3},
        {-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1, a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1,
         -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1, a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1},
        {a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0, -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0,
         a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0, -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0},
        {-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0, a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0,
         -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0, a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0},
    };
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) r.m[col * 4 + row] = static_cast<float>(inv[row][col] * k);
    }
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) r.m[row * 4 + col] = m[col * 4 + row];
    }
    return r;
}

// Uses the same expansion as inverse(), so a change to one belongs in both. There is no cut-off
// here: a tiny nonzero result can come from a matrix that inverse() treats as singular.
float Matrix4x4::determinant() const {
    auto a = [this](int r, int c) { return static_cast<double>(m[c * 4 + r]); };
    double s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    double s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    double s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    double s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    double s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    double s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    double c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    double c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    double c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    double c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    double c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    double c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    return static_cast<float>(s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0);
}

// Compares without tolerance, so a matrix times its inverse may fail this through rounding
// although operator== accepts it.
bool Matrix4x4::isIdentity() const {
    const Matrix4x4 id = Identity();
    for (int i = 0; i < 16; ++i) {
        if (m[i] != id.m[i]) return false;
    }
    return true;
}

Vector4 Matrix4x4::GetColumn(int index) const {
    if (index < 0 || index > 3) throw std::out_of_range("Invalid column index");
    const float* c = m + index * 4;
    return {c[0], c[1], c[2], c[3]};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
    if (index < 0 || index > 3) throw std::out_of_range("Invalid column index");
    float* c = m + index * 4;
    c[0] = column.x;
    c[1] = column.y;
    c[2] = column.z;
    c[3] = column.w;
}

Vector4 Matrix4x4::GetRow(int index) const {
    if (index < 0 || index > 3) throw std::out_of_range("Invalid row index");
    // A row is spread over the array with a stride of 4, unlike a column, which is contiguous.
    return {m[index], m[4 + index], m[8 + index], m[12 + index]};
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
    if (index < 0 || index > 3) throw std::out_of_range("Invalid row index");
    m[index] = row.x;
    m[4 + index] = row.y;
    m[8 + index] = row.z;
    m[12 + index] = row.w;
}

// Reads only the second and third columns; LookRotation rebuilds the first from their cross
// product. Mirroring along x is therefore lost.
Quaternion Matrix4x4::rotation() const {
    Vector3 forward(m[8], m[9], m[10]);
    Vector3 up(m[4], m[5], m[6]);
    return Quaternion::LookRotation(forward, up);
}

// Lengths carry no sign, so a matrix built with scale (-2, 1, 1) reports (2, 1, 1).
Vector3 Matrix4x4::lossyScale() const {
    return {Vector3(m[0], m[1], m[2]).Magnitude(), Vector3(m[4], m[5], m[6]).Magnitude(),
            Vector3(m[8], m[9], m[10]).Magnitude()};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector3 r = MultiplyPoint3x4(p);
    // Affine matrices have the bottom row (0, 0, 0, 1), so w is 1 and the divide changes nothing.
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (w == 0.0f) return r;
    return r / w;
}

std::string Matrix4x4::ToString() const {
    std::string s;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            s += detail::FormatFixed(m[col * 4 + row], 5);
            s += col < 3 ? "\t" : "\n";
        }
    }
    return s;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // Results gather in a separate matrix, so an operand can safely be the target of the
    // assignment, as in m = m * n.
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

// Leaves w undivided, unlike MultiplyPoint. A v.w of 1 picks up the translation column and 0 drops
// it.
Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    const float* m = a.m;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 4; ++i) {
        if (a.GetColumn(i) != b.GetColumn(i)) return false;
    }
    return true;
}

}  // namespace engine
