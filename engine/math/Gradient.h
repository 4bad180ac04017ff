#pragma once
// Colour over a normalised time 0..1, from separate colour and alpha keys.
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct GradientColorKey {
    Color color;
    float time = 0.0f;

    constexpr GradientColorKey() = default;
    constexpr GradientColorKey(const Color& c, float t) : color(c), time(t) {}
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;

    constexpr GradientAlphaKey() = default;
    constexpr GradientAlphaKey(float a, float t) : alpha(a), time(t) {}
};

enum class GradientMode { Blend, Fixed };

class Gradient {
public:
    // White and opaque from 0 to 1.
    Gradient();

    // Keys are sorted by time; times are clamped to [0, 1].
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return mColorKeys; }
    void SetColorKeys(std::vector<GradientColorKey> keys);
    const std::vector<GradientAlphaKey>& alphaKeys() const { return mAlphaKeys; }
    void SetAlphaKeys(std::vector<GradientAlphaKey> keys);
    GradientMode mode() const { return mMode; }
    void SetMode(GradientMode m) { mMode = m; }

    // Blend interpolates between the neighbouring keys; Fixed takes the next key at or after t. Outside
    // the keys the nearest key holds. No colour keys give white, no alpha keys give alpha 1.
    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> mColorKeys;
    std::vector<GradientAlphaKey> mAlphaKeys;
    GradientMode mMode = GradientMode::Blend;
};

bool operator==(const Gradient& a, const Gradient& b);
inline bool operator!=(const Gradient& a, const Gradient& b) { return !(a == b); }

}  // namespace engine
