/*
 * Turns a tween's normalised time into eased progress, with a closed formula for each curve.
 * EaseEvaluateInside picks the formula; its bounce, elastic and flash cases share the helpers in
 * the unnamed namespace. The formulas expect a time strictly between 0 and 1, because EaseEvaluate
 * settles both ends before it calls in here. Nothing is stored between calls, so a result depends
 * on the arguments alone.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;

// Four parabolas that meet at 1. Since n equals d * d, n * t * t is the square of t * d: the first
// arc reaches 1 at t = 1 / 2.75, and the later ones dip to 0.75, 0.9375 and 0.984375. At t = 1 the
// last arc gives 0.125 squared plus 0.984375, exactly 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic shape parameters: amplitude below 1 cannot reach the end value, so it counts as 1.
void ElasticShape(const EaseParams& p, float defaultPeriod, float& amplitude, float& period, float& shift) {
    period = p.period > 0.0f ? p.period : defaultPeriod;
    amplitude = p.overshootOrAmplitude;
    // Negated so that a NaN amplitude also counts as 1. A quarter period is what the formula below
    // would give for amplitude 1.
    if (!(amplitude >= 1.0f)) {
        amplitude = 1.0f;
        shift = period / 4.0f;
    } else {
        // Chosen so that amplitude * sin(-shift * 2 * pi / period) is -1, which makes the wave
        // start or end exactly on its value. Amplitude 2 with period 0.3 gives asin(0.5) = pi / 6
        // and a shift of 0.025.
        shift = period / (2.0f * kPi) * std::asin(1.0f / amplitude);
    }
}

// A triangle wave that rises 0 -> 1, falls back, ... over an odd number of legs so it ends at 1.
float FlashWave(float t, const EaseParams& p) {
    float flashes = std::round(p.overshootOrAmplitude);
    // NaN fails the comparison and becomes 1; the cap of 1000 also catches infinity and keeps the
    // cast to int below in range.
    if (!(flashes >= 1.0f)) flashes = 1.0f;
    if (flashes > 1000.0f) flashes = 1000.0f;
    // The default 1.70158 rounds to 2 flashes and so 3 legs: up, down, up. At t = 0.5, s is 1.5,
    // which is halfway down leg 1 and gives 0.5.
    const float legs = 2.0f * flashes - 1.0f;
    const float s = t * legs;
    const float leg = std::floor(s);
    const float frac = s - leg;
    const bool rising = static_cast<int>(leg) % 2 == 0;
    return rising ? frac : 1.0f - frac;
}

float InQuadRaw(float t) { return t * t; }
// The two halves join at t = 0.5, where both give 0.5.
float InOutQuadRaw(float t) { return t < 0.5f ? 2.0f * t * t : -2.0f * t * t + 4.0f * t - 1.0f; }
}  // namespace

// Needs 0 < t < 1: InExpo would give about 0.001 rather than 0 at t = 0, and the circular eases
// take the root of a negative number once t passes 1. Linear, Curve and OutQuad are answered
// earlier by EaseEvaluate, so those cases serve direct calls.
float EaseEvaluateInside(Ease ease, float t, const EaseParams& params) {
    switch (ease) {
        case Ease::Linear:
        case Ease::Curve: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad: return InQuadRaw(t);
        case Ease::OutQuad: return EaseOutQuad(t);
        case Ease::InOutQuad: return InOutQuadRaw(t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            // u runs from -1 to 0. Odd powers keep its sign and are added to 1; even powers, as in
            // OutQuart, are subtracted.
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1.0f;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            // u is not doubled here, so the factor 8 does that work: at t = 0.5, u is -0.5 and 8 /
            // 16 leaves 0.5.
            const float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u * u * u + 1.0f;
        }
        case Ease::InExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
            return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InBack: {
            const float s = params.overshootOrAmplitude;
            // Negative until t = s / (s + 1). The default 1.70158 dips to about -0.1 near t =
            // 0.42.
            return t * t * ((s + 1.0f) * t - s);
        }
        case Ease::OutBack: {
            const float s = params.overshootOrAmplitude;
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so the overshoot is enlarged to make up for it:
            // the default still dips by about 0.1.
            const float s = params.overshootOrAmplitude * 1.525f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * u * u * ((s + 1.0f) * u - s);
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InElastic: {
            float a, p, s;
            ElasticShape(params, 0.3f, a, p, s);
            // u rises to 0 while the power grows to 1, so the swings widen towards the end.
            const float u = t - 1.0f;
            return -(a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * kPi) / p));
        }
        case Ease::OutElastic: {
            float a, p, s;
            ElasticShape(params, 0.3f, a, p, s);
            return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p) + 1.0f;
        }
        case Ease::InOutElastic: {
            float a, p, s;
            ElasticShape(params, 0.45f, a, p, s);
            const float u = 2.0f * t - 1.0f;
            // At u = 0 both branches give 0.5, because the shift makes the scaled sine -1 there.
            if (u < 0.0f) return -0.5f * (a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * kPi) / p));
            return a * std::pow(2.0f, -10.0f * u) * std::sin((u - s) * (2.0f * kPi) / p) * 0.5f + 1.0f;
        }
        // The falling bounce, mirrored in both time and value.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
            return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        // The flash eases run the flash wave over a warped time: evenly, slowing in, slowing out.
        case Ease::Flash: return FlashWave(t, params);
        // Time 0.5 becomes 0.25 here, so a wave of 3 legs is still on its first rise, at 0.75.
        case Ease::InFlash: return FlashWave(InQuadRaw(t), params);
        case Ease::OutFlash: return FlashWave(EaseOutQuad(t), params);
        case Ease::InOutFlash: return FlashWave(InOutQuadRaw(t), params);
    }
    // Reached only by a value outside the enumeration, which then moves linearly.
    return t;
}

// The views point at string literals and stay valid for the whole run. A new enumerator needs a
// case here and in EaseEvaluateInside, or it is called "Unknown" and moves linearly.
std::string_view EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear: return "Linear";
        case Ease::InSine: return "InSine";
        case Ease::OutSine: return "OutSine";
        case Ease::InOutSine: return "InOutSine";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InOutQuad: return "InOutQuad";
        case Ease::InCubic: return "InCubic";
        case Ease::OutCubic: return "OutCubic";
        case Ease::InOutCubic: return "InOutCubic";
        case Ease::InQuart: return "InQuart";
        case Ease::OutQuart: return "OutQuart";
        case Ease::InOutQuart: return "InOutQuart";
        case Ease::InQuint: return "InQuint";
        case Ease::OutQuint: return "OutQuint";
        case Ease::InOutQuint: return "InOutQuint";
        case Ease::InExpo: return "InExpo";
        case Ease::OutExpo: return "OutExpo";
        case Ease::InOutExpo: return "InOutExpo";
        case Ease::InCirc: return "InCirc";
        case Ease::OutCirc: return "OutCirc";
        case Ease::InOutCirc: return "InOutCirc";
        case Ease::InBack: return "InBack";
        case Ease::OutBack: return "OutBack";
        case Ease::InOutBack: return "InOutBack";
        case Ease::InElastic: return "InElastic";
        case Ease::OutElastic: return "OutElastic";
        case Ease::InOutElastic: return "InOutElastic";
        case Ease::InBounce: return "InBounce";
        case Ease::OutBounce: return "OutBounce";
        case Ease::InOutBounce: return "InOutBounce";
        case Ease::Flash: return "Flash";
        case Ease::InFlash: return "InFlash";
        case Ease::OutFlash: return "OutFlash";
        case Ease::InOutFlash: return "InOutFlash";
        case Ease::Curve: return "Curve";
    }
    return "Unknown";
}

}  // namespace engine
