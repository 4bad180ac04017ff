#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol) << a.ToString() << " vs " << b.ToString();
    EXPECT_NEAR(a.y, b.y, tol) << a.ToString() << " vs " << b.ToString();
    EXPECT_NEAR(a.z, b.z, tol) << a.ToString() << " vs " << b.ToString();
}

// Same rotation, allowing for the q / -q ambiguity.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float tol = 1e-4f) {
    EXPECT_NEAR(std::fabs(Quaternion::Dot(a, b)), 1.0f, tol) << a.ToString() << " vs " << b.ToString();
}

TEST(Rotation, EulerTurnsAxesAsTheConventionSays) {
    struct Case {
        Vector3 euler, input, expected;
    } cases[] = {
        {{0, 90, 0}, Vector3::Forward(), {1, 0, 0}},
        {{0, 0, 90}, Vector3::Up(), {-1, 0, 0}},
        {{90, 0, 0}, Vector3::Forward(), {0, -1, 0}},
        // z first, then x, then y: roll 90 takes up to left, pitch leaves it, yaw 90 takes left to forward.
        {{90, 90, 90}, Vector3::Up(), {0, 0, 1}},
    };
    for (const auto& c : cases) ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
    // Composition order: Euler(x, y, z) == Qy * Qx * Qz.
    Quaternion composed = Quaternion::AngleAxis(30, Vector3::Up()) * Quaternion::AngleAxis(20, Vector3::Right()) *
                          Quaternion::AngleAxis(10, Vector3::Forward());
    ExpectSameRotation(Quaternion::Euler(20, 30, 10), composed);
}

TEST(Rotation, EulerAnglesReadBackInto0To360) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{-90, 0, 0}, {270, 0, 0}}, {{0, -45, 0}, {0, 315, 0}}, {{0, 0, -10}, {0, 0, 350}},
        {{360, 720, -360}, {0, 0, 0}}, {{90, 0, 0}, {90, 0, 0}}, {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).EulerAngles();
        ExpectNear(e, c.out, 2e-3f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
    }
}

TEST(Rotation, EulerRoundTripAwayFromGimbalLock) {
    const Vector3 angles[] = {{10, 20, 30},  {45, 135, 225}, {300, 10, 350}, {80, 270, 5},
                              {275, 90, 180}, {1, 359, 0.5f}, {60, 0, 90},    {330, 200, 100}};
    for (const auto& a : angles) {
        Quaternion q = Quaternion::Euler(a);
        ExpectNear(q.EulerAngles(), a, 1e-2f);
        ExpectSameRotation(Quaternion::Euler(q.EulerAngles()), q);
    }
    // At the lock the angles differ but the rotation must survive.
    Quaternion locked = Quaternion::Euler(90, 40, 25);
    ExpectSameRotation(Quaternion::Euler(locked.EulerAngles()), locked);
}

TEST(Rotation, LookRotationPointsForwardAlongTheDirection) {
    const Vector3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {-4, 0.5f, -1}, {0, 1, 0}, {0, -1, 0.001f}};
    for (const auto& d : dirs) {
        Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::Forward(), d.Normalized());
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
    }
    // Up stays in the plane of forward and the given up, on its side.
    Quaternion q = Quaternion::LookRotation({1, 0, 1}, Vector3::Up());
    ExpectNear(q * Vector3::Up(), Vector3::Up());
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
}

TEST(Rotation, FromToInverseAndAngle) {
    const std::pair<Vector3, Vector3> pairs[] = {
        {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-1, 0, 0}}, {{1, 2, 3}, {-3, 1, 0.5f}}};
    for (const auto& [from, to] : pairs) {
        Quaternion q = Quaternion::FromToRotation(from, to);
        ExpectNear(q * from.Normalized(), to.Normalized());
        ExpectNear(Quaternion::Inverse(q) * (q * from), from);
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(from, to), 1e-2f);
    }
    Quaternion q = Quaternion::Euler(12, 34, 56);
    ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::Identity());
}

TEST(Rotation, InterpolationMidpointsAndClamping) {
    Quaternion a = Quaternion::Identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);
    ExpectSameRotation(Quaternion::Slerp(a, b, -1.0f), a);
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0));
    // The shorter arc is taken even when the second quaternion has the opposite sign.
    Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    ExpectSameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0));
    // Rotate-towards stops at the limit and does not overshoot.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30.0f)), 30.0f, 1e-2f);
    EXPECT_EQ(Quaternion::RotateTowards(a, b, 1000.0f), b);
}

TEST(Rotation, AngleAxisRoundTrip) {
    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(70.0f, {0, 2, 0}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    ExpectNear(axis, Vector3::Up());
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::Zero()), Quaternion::Identity());
}

}  // namespace
}  // namespace engine
