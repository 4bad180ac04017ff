#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Random.h"

namespace engine {
namespace {

TEST(RandomTest, SeedGivesTheSameSequenceAndStateRestores) {
    auto draw = [] {
        std::vector<float> v;
        for (int i = 0; i < 20; ++i) v.push_back(Random::Value());
        v.push_back(static_cast<float>(Random::Range(0, 1000)));
        return v;
    };
    Random::InitState(1234);
    auto first = draw();
    Random::InitState(1234);
    EXPECT_EQ(draw(), first);
    Random::InitState(1235);
    EXPECT_NE(draw(), first);

    Random::InitState(7);
    Random::State saved = Random::GetState();
    float a = Random::Value();
    Random::SetState(saved);
    EXPECT_EQ(Random::Value(), a);

    LogCapture capture;
    Random::SetState(Random::State{});  // refused: would be stuck at zero
    EXPECT_NE(Random::GetState(), Random::State{});
}

TEST(RandomTest, RangesHitTheirEndsAndNoMore) {
    Random::InitState(99);
    std::set<int> ints;
    for (int i = 0; i < 200000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        ints.insert(v);
        float f = Random::Range(2.0f, 5.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 5.0f);
    }
    EXPECT_EQ(ints, (std::set<int>{-2, -1, 0, 1, 2}));
    // States whose next draw has all-zero and all-one low bits reach both ends of Value.
    Random::SetState({0, 1, 0, 0});
    EXPECT_EQ(Random::Value(), 0.0f);
    Random::SetState({0, 1, 0, 0x007FFFF0u});
    EXPECT_EQ(Random::Value(), 1.0f);
    Random::SetState({0, 1, 0, 0x007FFFF0u});
    EXPECT_EQ(Random::Range(2.0f, 5.0f), 5.0f);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, -5), 5);
    // The full int span must neither overflow nor leave the range.
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(v, INT32_MAX);
    }
}

TEST(RandomTest, GeometricDraws) {
    Random::InitState(5);
    for (int i = 0; i < 10000; ++i) {
        ASSERT_LE(Random::InsideUnitSphere().Magnitude(), 1.0f + 1e-5f);
        ASSERT_LE(Random::InsideUnitCircle().Magnitude(), 1.0f + 1e-5f);
        ASSERT_NEAR(Random::OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
        Quaternion q = Random::RotationUniform();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        Color c = Random::ColorHSV(0.0f, 1.0f, 0.5f, 1.0f, 0.5f, 1.0f);
        ASSERT_GE(Maths::Min({c.r, c.g, c.b}), 0.0f);
        ASSERT_LE(Maths::Max({c.r, c.g, c.b}), 1.0f);
        ASSERT_EQ(c.a, 1.0f);
    }
}

TEST(Curve, HermiteSegmentsClampedOutside) {
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    struct Case {
        const AnimationCurve* curve;
        float t, value;
    } cases[] = {
        {&linear, -1.0f, 0.0f}, {&linear, 0.5f, 2.5f}, {&linear, 1.0f, 5.0f}, {&linear, 3.0f, 10.0f},
        {&ease, 0.5f, 0.5f},    {&ease, 0.25f, 0.15625f}, {&ease, 2.0f, 1.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.value, 1e-5f) << c.t;

    AnimationCurve bubble({{0, 1}, {0.25f, 1.1f}, {0.5f, 1}, {0.75f, 0.9f}, {1, 1}});
    EXPECT_EQ(bubble.length(), 5);
    EXPECT_NEAR(bubble.Evaluate(0.25f), 1.1f, 1e-6f);
    EXPECT_EQ(bubble.AddKey(0.5f, 3.0f), -1);  // a key already sits there
    EXPECT_EQ(bubble.AddKey(0.6f, 3.0f), 3);
    EXPECT_NEAR(bubble.Evaluate(0.6f), 3.0f, 1e-6f);
    EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
    EXPECT_EQ(AnimationCurve::Constant(0, 1, 4).Evaluate(0.3f), 4.0f);
    AnimationCurve step({{0, 1, 0, Maths::Infinity}, {1, 5}});
    EXPECT_EQ(step.Evaluate(0.9f), 1.0f);
    EXPECT_THROW((void)bubble[-1], std::out_of_range);
}

TEST(GradientTest, BlendAndFixedModes) {
    Gradient g;
    EXPECT_EQ(g.Evaluate(0.3f), Color::White());
    g.SetKeys({{Color::Blue(), 1.0f}, {Color::Red(), 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    EXPECT_EQ(g.colorKeys().front().color, Color::Red());  // sorted by time
    EXPECT_EQ(g.Evaluate(0.25f), Color(0.75f, 0, 0.25f, 0.75f));
    EXPECT_EQ(g.Evaluate(-3.0f), Color(1, 0, 0, 1));
    g.SetMode(GradientMode::Fixed);
    EXPECT_EQ(g.Evaluate(0.25f), Color(0, 0, 1, 0));
    EXPECT_EQ(g.Evaluate(0.0f), Color(1, 0, 0, 1));
    Gradient three;
    three.SetKeys({{Color::Red(), 0.0f}, {Color::Green(), 0.5f}, {Color::Blue(), 1.0f}}, {});
    EXPECT_EQ(three.Evaluate(0.75f), Color(0, 0.5f, 0.5f, 1));
}

}  // namespace
}  // namespace engine
