#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Color.h"
#include "engine/math/Maths.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
namespace {

TEST(Maths, Approximately) {
    struct Case {
        float a, b;
        bool equal;
    } cases[] = {
        {1.0f, 1.0f + 5e-7f, true},   {1.0f, 1.00001f, false},   {0.0f, 0.0f, true},
        {0.0f, Maths::Epsilon, true}, {0.0f, 1e-40f, false},     {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2.0f, false},   {-3.0f, -3.0f, true},      {0.1f + 0.2f, 0.3f, true},
    };
    for (const auto& c : cases) EXPECT_EQ(Maths::Approximately(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(Maths, RoundHalfToEven) {
    struct Case {
        float in, out;
    } cases[] = {{0.5f, 0.0f},  {1.5f, 2.0f},  {2.5f, 2.0f},   {3.5f, 4.0f}, {-0.5f, -0.0f},
                 {-1.5f, -2.0f}, {-2.5f, -2.0f}, {2.4f, 2.0f}, {2.6f, 3.0f}, {1e20f, 1e20f}};
    for (const auto& c : cases) {
        EXPECT_EQ(Maths::Round(c.in), c.out) << c.in;
        EXPECT_EQ(std::signbit(Maths::Round(c.in)), std::signbit(c.out)) << c.in;
    }
    EXPECT_EQ(Maths::RoundToInt(2.5f), 2);
    EXPECT_EQ(Maths::RoundToInt(-3.5f), -4);
}

TEST(Maths, FloatToIntSaturatesWithoutUndefinedBehaviour) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int kMax = std::numeric_limits<int>::max();
    const int kMin = std::numeric_limits<int>::min();
    struct Case {
        float in;
        int round, floor, ceil;
    } cases[] = {
        {nan, 0, 0, 0},
        {Maths::Infinity, kMax, kMax, kMax},
        {Maths::NegativeInfinity, kMin, kMin, kMin},
        {3e9f, kMax, kMax, kMax},
        {-3e9f, kMin, kMin, kMin},
        {-2147483648.0f, kMin, kMin, kMin},
        {-1.5f, -2, -2, -1},
        {7.2f, 7, 7, 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Maths::RoundToInt(c.in), c.round) << c.in;
        EXPECT_EQ(Maths::FloorToInt(c.in), c.floor) << c.in;
        EXPECT_EQ(Maths::CeilToInt(c.in), c.ceil) << c.in;
    }
}

TEST(Maths, WrappingAndAngles) {
    EXPECT_FLOAT_EQ(Maths::Repeat(370.0f, 360.0f), 10.0f);
    EXPECT_FLOAT_EQ(Maths::Repeat(-10.0f, 360.0f), 350.0f);
    EXPECT_EQ(Maths::Repeat(5.0f, 0.0f), 0.0f);  // no division by zero
    EXPECT_FLOAT_EQ(Maths::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Maths::PingPong(5.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Maths::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Maths::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Maths::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Maths::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    EXPECT_FLOAT_EQ(Maths::MoveTowards(1.0f, 2.0f, 5.0f), 2.0f);
    EXPECT_FLOAT_EQ(Maths::InverseLerp(2.0f, 2.0f, 7.0f), 0.0f);
    EXPECT_FLOAT_EQ(Maths::InverseLerp(0.0f, 10.0f, 15.0f), 1.0f);
    EXPECT_FLOAT_EQ(Maths::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(Maths::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    EXPECT_EQ(Maths::Sign(0.0f), 1.0f);
    EXPECT_EQ(Maths::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Maths::Sign(-2.0f), -1.0f);
    EXPECT_EQ(Maths::Max({3.0f, 9.0f, -1.0f}), 9.0f);
    // Mixed int and float arguments work as floats; all-int arguments stay int.
    EXPECT_EQ(Maths::Clamp(1.5f, 0, 1), 1.0f);
    EXPECT_EQ(Maths::Max(0.25f, 0), 0.25f);
    static_assert(std::is_same_v<decltype(Maths::Clamp(5, 0, 3)), int>);
    static_assert(std::is_same_v<decltype(Maths::Min(2, 3)), int>);
    EXPECT_EQ(Maths::Min({3, 9, -1}), -1);
}

TEST(Maths, PowersOfTwo) {
    struct Case {
        int in, next, closest;
        bool isPow;
    } cases[] = {{0, 0, 0, false},         {1, 1, 1, true},           {3, 4, 4, false},
                 {5, 8, 4, false},         {6, 8, 8, false},          {64, 64, 64, true},
                 {-8, 0, 0, false},        {(1 << 30) + 1, 1 << 30, 1 << 30, false},
                 {std::numeric_limits<int>::max(), 1 << 30, 1 << 30, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Maths::NextPowerOfTwo(c.in), c.next) << c.in;
        EXPECT_EQ(Maths::ClosestPowerOfTwo(c.in), c.closest) << c.in;
        EXPECT_EQ(Maths::IsPowerOfTwo(c.in), c.isPow) << c.in;
    }
}

TEST(Maths, SmoothDampConvergesWithoutOvershoot) {
    for (float smoothTime : {0.0f, 0.05f, 0.3f, 2.0f}) {
        float value = 0.0f, velocity = 0.0f;
        Vector3 v3, vel3;
        for (int i = 0; i < 2000; ++i) {
            value = Maths::SmoothDamp(value, 10.0f, velocity, smoothTime, Maths::Infinity, 0.02f);
            v3 = Vector3::SmoothDamp(v3, {10, -5, 2}, vel3, smoothTime, Maths::Infinity, 0.02f);
            ASSERT_LE(value, 10.0f) << smoothTime;
            ASSERT_GE(v3.y, -5.0f) << smoothTime;
        }
        // Float steps stall a few ulps short of the target on long smooth times.
        EXPECT_NEAR(value, 10.0f, 1e-4f) << smoothTime;
        EXPECT_LT(Vector3::Distance(v3, {10, -5, 2}), 1e-4f) << smoothTime;
    }
    // Max speed limits the step.
    float velocity = 0.0f;
    float v = Maths::SmoothDamp(0.0f, 100.0f, velocity, 0.1f, 1.0f, 0.1f);
    EXPECT_LE(v, 0.1f + 1e-5f);
    // No time passing leaves everything as it was (and divides by nothing).
    velocity = 3.0f;
    EXPECT_EQ(Maths::SmoothDamp(1.0f, 10.0f, velocity, 0.3f, Maths::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
}

TEST(Maths, PerlinNoiseIsSmoothBoundedAndDeterministic) {
    float prev = Maths::PerlinNoise(0.0f, 3.3f);
    for (int i = 1; i < 5000; ++i) {
        float x = i * 0.01f - 20.0f;
        float n = Maths::PerlinNoise(x, 3.3f);
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        if (i > 1) {
            ASSERT_LT(std::fabs(n - prev), 0.05f) << x;
        }
        prev = n;
    }
    EXPECT_EQ(Maths::PerlinNoise(1.7f, 2.9f), Maths::PerlinNoise(1.7f, 2.9f));
    EXPECT_NE(Maths::PerlinNoise(1.7f, 2.9f), Maths::PerlinNoise(5.2f, 0.4f));
    EXPECT_EQ(Maths::PerlinNoise(std::numeric_limits<float>::quiet_NaN(), 1e38f), 0.5f);
}

TEST(Vector, BasicsAndText) {
    Vector3 v(3, 4, 0);
    EXPECT_FLOAT_EQ(v.Magnitude(), 5.0f);
    EXPECT_EQ(v.Normalized(), Vector3(0.6f, 0.8f, 0));
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());
    EXPECT_THROW((void)v[3], std::out_of_range);
    EXPECT_THROW((void)Vector2()[-1], std::out_of_range);
    EXPECT_EQ(Vector3(1, 2, 3).ToString(), "(1.00, 2.00, 3.00)");
    EXPECT_EQ(Vector3(-0.001f, 2.555f, -1.5f).ToString(), "(0.00, 2.56, -1.50)");
    EXPECT_EQ(Vector2(1.5f, -2).ToString(), "(1.50, -2.00)");
    EXPECT_EQ(Vector4(1, 2, 3, -0.004f).ToString(), "(1.00, 2.00, 3.00, 0.00)");
    EXPECT_EQ(Vector2Int(1, -2).ToString(), "(1, -2)");
    EXPECT_EQ(Vector3Int(0, 7, -3).ToString(), "(0, 7, -3)");
    EXPECT_EQ(Quaternion::Identity().ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
    Vector2 flat = Vector3(1, 2, 3);
    Vector3 lifted = Vector2(4, 5);
    EXPECT_EQ(flat, Vector2(1, 2));
    EXPECT_EQ(lifted, Vector3(4, 5, 0));
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(2.0f * Vector3(1, 2, 3) / 2.0f, Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 3.0f), Vector3(10, 0, 0));
}

TEST(Vector, GeometryHelpers) {
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), {0, 1, 0}), 0.0f);
    EXPECT_NEAR(Vector3::SignedAngle({1, 0, 0}, {0, 0, 1}, Vector3::Up()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90.0f, 1e-4f);
    EXPECT_EQ(Vector3::Project({2, 3, 4}, {0, 5, 0}), Vector3(0, 3, 0));
    EXPECT_EQ(Vector3::Project({2, 3, 4}, Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector3::ProjectOnPlane({2, 3, 4}, Vector3::Up()), Vector3(2, 0, 4));
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::Up()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3.0f), Vector3(3, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3.0f), Vector3(1, 0, 0));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 10, 0}, 2.0f), Vector3(0, 2, 0));
    EXPECT_EQ(Vector2::Perpendicular({1, 0}), Vector2(0, 1));
    // Slerp keeps turning the direction and blends the length.
    Vector3 mid = Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f);
    EXPECT_NEAR(mid.Magnitude(), 3.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(mid, {1, 0, 0}), 45.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f).Magnitude(), 1.0f, 1e-4f);
}

TEST(Vector, IntegerVectorsWrapInsteadOfOverflowing) {
    Vector2Int a(std::numeric_limits<int>::max(), 1);
    Vector2Int sum = a + Vector2Int(1, 1);
    EXPECT_EQ(sum.x, std::numeric_limits<int>::min());
    EXPECT_EQ(a.SqrMagnitude(), std::numeric_limits<int>::max());
    EXPECT_EQ(Vector3Int::RoundToInt({1.5f, 2.5f, std::numeric_limits<float>::quiet_NaN()}), Vector3Int(2, 2, 0));
    Vector3 f = Vector3Int(1, 2, 3);
    EXPECT_EQ(f, Vector3(1, 2, 3));
}

TEST(ColorTest, ConversionsAndHsv) {
    EXPECT_EQ(Color32(Color(1.0f, 0.5f, -3.0f, 7.0f)), Color32(255, 128, 0, 255));
    EXPECT_EQ(Color32(Color(std::numeric_limits<float>::quiet_NaN(), 0, 0, 1)), Color32(0, 0, 0, 255));
    EXPECT_EQ(Color(Color32(255, 0, 51, 255)), Color(1.0f, 0.0f, 0.2f, 1.0f));
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 255, 255, 255}, 0.5f), Color32(128, 128, 128, 128));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 5.0f), Color::White());
    EXPECT_FLOAT_EQ(Color::White().grayscale(), 1.0f);
    const Color samples[] = {Color::Red(), Color::Green(), Color::Blue(), {0.2f, 0.7f, 0.4f}, {0.9f, 0.1f, 0.6f}};
    for (const auto& c : samples) {
        float h, s, v;
        Color::RGBToHSV(c, h, s, v);
        EXPECT_EQ(Color::HSVToRGB(h, s, v), Color(c.r, c.g, c.b, 1.0f)) << c.ToString();
    }
    float h, s, v;
    Color::RGBToHSV(Color::Blue(), h, s, v);
    EXPECT_NEAR(h, 2.0f / 3.0f, 1e-6f);
    EXPECT_EQ(Color::HSVToRGB(0.0f, 0.0f, 0.5f), Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color().a, 0.0f);
    EXPECT_EQ(Color(1, 1, 1).a, 1.0f);
    EXPECT_EQ(Color(1, 0.5f, 0.25f, 1).ToString(), "RGBA(1.000, 0.500, 0.250, 1.000)");
    EXPECT_EQ(Color32(255, 0, 128, 1).ToString(), "RGBA(255, 0, 128, 1)");
}

}  // namespace
}  // namespace engine
