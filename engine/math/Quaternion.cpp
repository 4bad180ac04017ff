/*
 * Creates, blends and converts rotations stored as x, y, z, w, with angles in degrees at the
 * interface and radians inside. Direction-based construction runs through LookRotation, which
 * hands three perpendicular axes to a matrix conversion or falls back to FromToRotation when no
 * roll is defined. Blending treats q and -q as the same rotation and takes the shorter way round.
 * Results that may drift from unit length pass through Normalize, which turns unusable input into
 * the identity.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/Format.h"

namespace engine {

namespace {

// Quaternion of the rotation matrix whose columns are the turned x, y and z axes.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
    // Named by row, then column. The axes must be perpendicular, of unit length and right-handed,
    // or the formulas below do not describe a rotation.
    double m00 = right.x, m10 = right.y, m20 = right.z;
    double m01 = up.x, m11 = up.y, m21 = up.z;
    double m02 = forward.x, m12 = forward.y, m22 = forward.z;
    double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    // For a rotation the trace is 4w² - 1, so a positive one means |w| > 0.5 and dividing by s =
    // 4w is stable. The other branches divide by the largest of x, y and z instead, since w may be
    // near zero there.
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s;
        qx = (m21 - m12) / s;
        qy = (m02 - m20) / s;
        qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        // A half turn about y has diagonal (-1, 1, -1) and lands here: s = 4, so qy = 1 and qw =
        // 0.
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    return Quaternion::Normalize(Quaternion(static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
                                            static_cast<float>(qw)));
}

// Angle in degrees wrapped into [0, 360).
float WrapDegrees(double deg) {
    double r = std::fmod(deg, 360.0);
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
    if (r < 0.0) r += 360.0;
    auto f = static_cast<float>(r);
    // A tiny negative angle such as -1e-9 becomes just under 360 in double and rounds to 360 as a
    // float, so it is folded to 0.
    return f >= 360.0f ? 0.0f : f;
}

}  // namespace

// Turns about z first, then x, then y. EulerAngles assumes the same order, so the two must change
// together.
Quaternion Quaternion::Euler(float x, float y, float z) {
    // PI / 360 converts to radians and halves in one step, as quaternions hold the half angle.
    double hx = x * (Maths::PI / 360.0), hy = y * (Maths::PI / 360.0), hz = z * (Maths::PI / 360.0);
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    // Qy * Qx * Qz expanded.
    double qx = cy * sx * cz + sy * cx * sz;
    double qy = sy * cx * cz - cy * sx * sz;
    double qz = cy * cx * sz - sy * sx * cz;
    double qw = cy * cx * cz + sy * sx * sz;
    return {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) return Identity();
    double half = degrees * (Maths::PI / 360.0);
    auto s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    // `up` is not normalised, so a zero or extremely short one also falls under the limit below,
    // like a parallel one.
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f) {
        // Up parallel to forward: no roll is defined, take the shortest turn of +z onto forward.
        return FromToRotation(Vector3::Forward(), f);
    }
    r.Normalize();
    // Recomputes up at right angles to forward, so the caller's `up` only settles the roll. It
    // needs no normalising because f and r are perpendicular unit vectors.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return Identity();
    // For opposite directions the cross product and 1 + d both vanish, so a half turn about some
    // perpendicular axis is used. Right gives that axis unless it is nearly parallel to a, in
    // which case Up does.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin and w is 1 + cos, which stand in the ratio of the half
    // angle's sine and cosine. At 90 degrees both are 1 and normalise to 0.7071.
    return Normalize(Quaternion(c.x, c.y, c.z, 1.0f + d));
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    if (n < 1e-30f) return Identity();
    // Dividing by the squared length makes this a true inverse for non-unit input too: w = 2 alone
    // gives 0.5.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b0, float t) {
    Quaternion b = b0;
    double cosom = Dot(a, b);
    // Negating b keeps its rotation but puts it on the near side, so the blend takes the shorter
    // arc.
    if (cosom < 0.0) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    double k0, k1;
    // Besides saving work, this keeps acos within its domain and sinom away from zero. The limit
    // is a turn of about 3.6 degrees.
    if (cosom > 0.9995) {
        // Nearly the same rotation: the arc is straight enough for a linear blend.
        k0 = 1.0 - t;
        k1 = t;
    } else {
        double omega = std::acos(cosom);
        double sinom = std::sin(omega);
        k0 = std::sin((1.0 - t) * omega) / sinom;
        k1 = std::sin(t * omega) / sinom;
    }
    return Normalize(Quaternion(static_cast<float>(k0 * a.x + k1 * b.x), static_cast<float>(k0 * a.y + k1 * b.y),
                                static_cast<float>(k0 * a.z + k1 * b.z), static_cast<float>(k0 * a.w + k1 * b.w)));
}

// Blends in a straight line and renormalises, so turning speed varies with t, unlike
// SlerpUnclamped.
Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float k0 = 1.0f - t;
    float k1 = t * sign;
    return Normalize(Quaternion(k0 * a.x + k1 * b.x, k0 * a.y + k1 * b.y, k0 * a.z + k1 * b.z, k0 * a.w + k1 * b.w));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Also guards the division below. Capping t at 1 prevents overshoot: 90 degrees apart with a
    // step of 30 gives t = 1/3, while a negative step turns away from the target.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Maths::Min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = Maths::Min(std::fabs(Dot(a, b)), 1.0f);
    // Expects unit input. Turns under roughly 0.16 degrees read as 0, so RotateTowards snaps to
    // its target from there.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Maths::Rad2Deg;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float m = std::sqrt(Dot(q, q));
    if (m < 1e-15f || !std::isfinite(m)) return Identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Vector3 Quaternion::EulerAngles() const {
    double qx = x, qy = y, qz = z, qw = w;
    double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (!(n > 1e-15) || !std::isfinite(n)) return Vector3::Zero();
    qx /= n;
    qy /= n;
    qz /= n;
    qw /= n;
    // Matrix entries of R = Ry * Rx * Rz: m12 = -sin(pitch).
    double sinPitch = 2.0 * (qw * qx - qy * qz);
    double pitch, yaw, roll;
    // Near a pitch of ±90 degrees the entries used for yaw and roll in the other branch shrink to
    // zero and their atan2 turns to noise. The limit also keeps asin within its domain.
    if (std::fabs(sinPitch) > 0.9999995) {
        // Gimbal lock: yaw and roll share one axis; put it all in yaw.
        pitch = std::copysign(Maths::PI / 2.0, sinPitch);
        double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        double m20 = 2.0 * (qx * qz - qw * qy);
        // Only a combined angle survives here: Euler(90, 30, 10) comes back as (90, 20, 0).
        yaw = std::atan2(-m20, m00);
        roll = 0.0;
    } else {
        // asin yields only -90 to 90, so other pitches return as an equivalent triple: Euler(120,
        // 0, 0) reads back as (60, 180, 180).
        pitch = std::asin(sinPitch);
        double m02 = 2.0 * (qx * qz + qw * qy);
        double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
        double m10 = 2.0 * (qx * qy + qw * qz);
        double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    }
    constexpr double kToDeg = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(pitch * kToDeg), WrapDegrees(yaw * kToDeg), WrapDegrees(roll * kToDeg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    double cw = Maths::Clamp(q.w, -1.0f, 1.0f);
    // Ranges from 0 to 360, as the sign of w is kept: w = -0.5 gives 240.
    angle = static_cast<float>(2.0 * std::acos(cw) * (180.0 / 3.14159265358979323846));
    double s = std::sqrt(1.0 - cw * cw);
    // With almost no sine the axis is undefined and the division would blow up, so a fixed unit
    // axis is reported.
    if (s < 1e-6) {
        axis = Vector3::Right();
    } else {
        axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
    }
}

float& Quaternion::operator[](int i) {
    switch (i) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Invalid Quaternion index");
    }
}

std::string Quaternion::ToString() const { return detail::FormatComponents("", {x, y, z, w}, 5); }

}  // namespace engine
