#pragma once
// Easing functions: map the normalised time of a tween (0..1) to its progress. Every ease gives exactly
// 0 at t <= 0 and exactly 1 at t >= 1; back and elastic eases overshoot in between.
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
    // Set by SetEase(AnimationCurve); evaluating it without a curve gives linear progress.
    Curve,
};

struct EaseParams {
    // Back eases: overshoot. Elastic eases: amplitude (below 1 counts as 1). Flash eases: the number of
    // flashes (rounded, at least 1).
    float overshootOrAmplitude = 1.70158f;
    // Elastic eases: period as a fraction of the duration (0 picks 0.3, or 0.45 for in-out).
    // Flash eases: unused.
    float period = 0.0f;
};

// Progress at normalised time t for eases other than the two below (0 < t < 1).
float EaseEvaluateInside(Ease ease, float t, const EaseParams& params);

// The default ease; exactly 0 at 0 and 1 at 1.
inline float EaseOutQuad(float t) { return -t * (t - 2.0f); }

// Progress at normalised time t. Curve falls back to linear here (the tween evaluates its curve). The
// default ease and linear are worked out here, the others by a call.
inline float EaseEvaluate(Ease ease, float t, const EaseParams& params = {}) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    if (ease == Ease::OutQuad) return EaseOutQuad(t);
    if (ease == Ease::Linear || ease == Ease::Curve) return t;
    return EaseEvaluateInside(ease, t, params);
}

// "OutQuad" and so on; "Unknown" for a value outside the enumeration.
std::string_view EaseName(Ease ease);

}  // namespace engine
