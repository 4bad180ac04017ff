/*
 * Samples colour and alpha from two independent key lists and joins the results. The setters clamp
 * and sort their keys, which the binary search in Sample depends on. The alpha inside a colour key
 * never reaches the evaluated colour, because the alpha list overwrites it, but it still counts
 * when gradients are compared.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

template <typename Key>
void SortKeys(std::vector<Key>& keys) {
    // NaN is replaced as well as clamped, since it would break the ordering that the sort
    // requires.
    for (auto& k : keys) k.time = std::isnan(k.time) ? 0.0f : Maths::Clamp01(k.time);
    // Stable, so keys at the same time keep the order they were given in.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Index of the first key at or after t and the blend factor from the key before it.
template <typename Key, typename Value, typename Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    // These two returns leave t strictly between the first and last key, so the search below finds
    // a key that has one before it.
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    auto it = std::lower_bound(keys.begin(), keys.end(), t, [](const Key& k, float v) { return k.time < v; });
    const Key& k1 = *it;
    const Key& k0 = *(it - 1);
    // With keys at 0.25 and 0.75, t = 0.5 takes the later key unblended.
    if (mode == GradientMode::Fixed) return get(k1);
    float span = k1.time - k0.time;
    // Between the same keys, t = 0.4 gives f = 0.3.
    float f = span > 0.0f ? (t - k0.time) / span : 1.0f;
    return get(k0) + (get(k1) - get(k0)) * f;
}

}  // namespace

Gradient::Gradient()
    : mColorKeys{{Color::White(), 0.0f}, {Color::White(), 1.0f}}, mAlphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetColorKeys(std::move(colorKeys));
    SetAlphaKeys(std::move(alphaKeys));
}

void Gradient::SetColorKeys(std::vector<GradientColorKey> keys) {
    SortKeys(keys);
    mColorKeys = std::move(keys);
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> keys) {
    SortKeys(keys);
    mAlphaKeys = std::move(keys);
}

Color Gradient::Evaluate(float time) const {
    // NaN would pass both end checks in Sample and make it read before the first key.
    float t = std::isnan(time) ? 0.0f : Maths::Clamp01(time);
    Color c = Sample(mColorKeys, t, mMode, Color::White(), [](const GradientColorKey& k) { return k.color; });
    // The same time and mode apply to both lists, though their keys may sit at different times.
    c.a = Sample(mAlphaKeys, t, mMode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

bool operator==(const Gradient& a, const Gradient& b) {
    if (a.mode() != b.mode() || a.colorKeys().size() != b.colorKeys().size() ||
        a.alphaKeys().size() != b.alphaKeys().size()) {
        return false;
    }
    // The sizes already match, so one index serves both lists. Colours compare with the tolerance
    // of Color, times exactly.
    for (size_t i = 0; i < a.colorKeys().size(); ++i) {
        if (a.colorKeys()[i].color != b.colorKeys()[i].color || a.colorKeys()[i].time != b.colorKeys()[i].time) {
            return false;
        }
    }
    for (size_t i = 0; i < a.alphaKeys().size(); ++i) {
        if (a.alphaKeys()[i].alpha != b.alphaKeys()[i].alpha || a.alphaKeys()[i].time != b.alphaKeys()[i].time) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
