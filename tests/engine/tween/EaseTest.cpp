/*
 * Compares the easing functions with a table of known values at a quarter and half of the time,
 * and checks the rules they share. Time is held to the range 0 to 1, and both ends must be hit
 * exactly. Further tests tie the out eases to the in eases by symmetry and show how the parameters
 * change the back, elastic and flash shapes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::EaseEvaluate;

namespace {

struct EaseCase {
    Ease ease;
    float atQuarter;  // NaN: not checked
    float atHalf;
};

// NaN compares unequal to everything, itself included, so the test below must look for it with
// isnan.
constexpr float kNoCheck = std::numeric_limits<float>::quiet_NaN();

// The power rows can be worked out by hand. At a quarter, InQuad is 0.25 squared = 0.0625, OutQuad
// is 1 - 0.75 squared = 0.4375, and InOutQuad is 2 x 0.0625 = 0.125. Values below 0 or above 1 are
// right for the back and elastic eases, which overshoot.
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.5f},
    {Ease::InSine, 0.07612047f, 0.29289322f},
    {Ease::OutSine, 0.38268343f, 0.70710678f},
    {Ease::InOutSine, 0.14644661f, 0.5f},
    {Ease::InQuad, 0.0625f, 0.25f},
    {Ease::OutQuad, 0.4375f, 0.75f},
    {Ease::InOutQuad, 0.125f, 0.5f},
    {Ease::InCubic, 0.015625f, 0.125f},
    {Ease::OutCubic, 0.578125f, 0.875f},
    {Ease::InOutCubic, 0.0625f, 0.5f},
    {Ease::InQuart, 0.00390625f, 0.0625f},
    {Ease::OutQuart, 0.68359375f, 0.9375f},
    {Ease::InOutQuart, 0.03125f, 0.5f},
    {Ease::InQuint, 0.0009765625f, 0.03125f},
    {Ease::OutQuint, 0.76269531f, 0.96875f},
    {Ease::InOutQuint, 0.015625f, 0.5f},
    {Ease::InExpo, 0.0055242717f, 0.03125f},
    {Ease::OutExpo, 0.82322330f, 0.96875f},
    {Ease::InOutExpo, 0.015625f, 0.5f},
    {Ease::InCirc, 0.031754265f, 0.13397460f},
    {Ease::OutCirc, 0.66143783f, 0.86602540f},
    {Ease::InOutCirc, 0.066987298f, 0.5f},
    {Ease::InBack, -0.064136375f, -0.0876975f},
    {Ease::OutBack, kNoCheck, 1.0876975f},
    {Ease::InOutBack, kNoCheck, 0.5f},
    {Ease::InElastic, kNoCheck, -0.05288374f},
    {Ease::OutElastic, kNoCheck, 0.97836626f},
    {Ease::InOutElastic, 0.025796670f, 0.5f},
    {Ease::InBounce, 0.02734375f, 0.234375f},
    {Ease::OutBounce, 0.47265625f, 0.765625f},
    {Ease::InOutBounce, 0.1171875f, 0.5f},
    // Two flashes (the default 1.70158 rounds to 2): the wave rises, falls and rises again.
    {Ease::Flash, 0.75f, 0.5f},
    {Ease::InFlash, 0.1875f, 0.75f},
    {Ease::OutFlash, 0.6875f, 0.25f},
    {Ease::InOutFlash, 0.375f, 0.5f},
};

TEST(EaseTable, EndPointsAreExactAndMidpointsMatch) {
    for (const EaseCase& c : kCases) {
        // Adds the ease's name to a failure, as the row itself would not show in the message.
        SCOPED_TRACE(std::string(engine::EaseName(c.ease)));
        // Both ends are compared exactly. A bare formula may only come close: InExpo is 2^-5 =
        // 0.03125 at half, and the same power curve would give 2^-10, about 0.001, at zero instead
        // of 0.
        EXPECT_EQ(EaseEvaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseEvaluate(c.ease, 1.0f), 1.0f);
        // Outside the unit range (and for NaN) the ends hold.
        EXPECT_EQ(EaseEvaluate(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseEvaluate(c.ease, 2.0f), 1.0f);
        EXPECT_EQ(EaseEvaluate(c.ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
        EXPECT_NEAR(EaseEvaluate(c.ease, 0.5f), c.atHalf, 2e-6f);
        if (!std::isnan(c.atQuarter)) {
            EXPECT_NEAR(EaseEvaluate(c.ease, 0.25f), c.atQuarter, 2e-6f);
        }
    }
}

// Works because the value of Curve equals the number of eases before it, counting from 0. An ease
// added after Curve would not be noticed here.
TEST(EaseTable, EveryEaseIsInTheTable) {
    // A new ease must get a row above.
    EXPECT_EQ(std::size(kCases), static_cast<size_t>(Ease::Curve));
}

TEST(EaseTable, OutEasesMirrorInEases) {
    const std::pair<Ease, Ease> pairs[] = {{Ease::InSine, Ease::OutSine},   {Ease::InQuad, Ease::OutQuad},
                                           {Ease::InCubic, Ease::OutCubic}, {Ease::InQuart, Ease::OutQuart},
                                           {Ease::InQuint, Ease::OutQuint}, {Ease::InExpo, Ease::OutExpo},
                                           {Ease::InCirc, Ease::OutCirc},   {Ease::InBack, Ease::OutBack},
                                           {Ease::InBounce, Ease::OutBounce}};
    for (auto [in, out] : pairs) {
        for (float t : {0.1f, 0.3f, 0.7f, 0.9f}) {
            // An out ease is the in ease turned round in both time and value. For quad at 0.3, the
            // in ease at 0.7 gives 0.49, so the out ease must give 0.51.
            EXPECT_NEAR(EaseEvaluate(out, t), 1.0f - EaseEvaluate(in, 1.0f - t), 2e-6f) << engine::EaseName(out) << " " << t;
        }
    }
}

TEST(EaseTable, ParametersShapeBackAndElastic) {
    engine::EaseParams noOvershoot;
    // One field serves several families: it is the overshoot for back eases, the amplitude for
    // elastic ones and the number of flashes for flash ones. At 0 the back ease leaves just 0.5
    // cubed = 0.125.
    noOvershoot.overshootOrAmplitude = 0.0f;
    // Without overshoot the back ease is a plain cubic.
    EXPECT_NEAR(EaseEvaluate(Ease::InBack, 0.5f, noOvershoot), 0.125f, 1e-6f);
    // An amplitude below 1 cannot reach the end, so it counts as 1; a longer period swings fewer times.
    engine::EaseParams weak;
    weak.overshootOrAmplitude = 0.5f;
    engine::EaseParams one;
    one.overshootOrAmplitude = 1.0f;
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::OutElastic, 0.3f, weak), EaseEvaluate(Ease::OutElastic, 0.3f, one));
    engine::EaseParams slow;
    slow.period = 2.0f;
    // Leaving the parameters out uses the defaults, so this shows that the period has an effect
    // without fixing the value.
    EXPECT_NE(EaseEvaluate(Ease::OutElastic, 0.3f, slow), EaseEvaluate(Ease::OutElastic, 0.3f));
    // One flash rises straight to the end.
    engine::EaseParams single;
    single.overshootOrAmplitude = 1.0f;
    EXPECT_NEAR(EaseEvaluate(Ease::Flash, 0.5f, single), 0.5f, 1e-6f);
}

}  // namespace
