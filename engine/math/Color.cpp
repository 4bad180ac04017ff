/*
 * Converts colours between RGB and HSV and formats both colour types as text. Hue is a fraction of
 * a full turn cut into six sectors, and both conversions number these the same way. Alpha takes no
 * part: it is ignored on the way to HSV and set to 1 on the way back.
 */
#include "engine/math/Color.h"

#include <cmath>

#include "engine/math/Format.h"

namespace engine {

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    float maxC = Maths::Max({rgb.r, rgb.g, rgb.b});
    float minC = Maths::Min({rgb.r, rgb.g, rgb.b});
    float delta = maxC - minC;
    v = maxC;
    // Greys have no hue and black would divide by zero. The negated tests also catch a NaN delta.
    if (!(delta > 0.0f) || !(maxC > 0.0f)) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = delta / maxC;
    float hue;
    if (rgb.r >= maxC) {
        hue = (rgb.g - rgb.b) / delta;
    } else if (rgb.g >= maxC) {
        hue = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        hue = 4.0f + (rgb.r - rgb.g) / delta;
    }
    hue /= 6.0f;
    // Negative when red is largest and blue exceeds green: (1, 0, 0.5) gives -0.083, which wraps
    // to 0.917.
    if (hue < 0.0f) hue += 1.0f;
    h = hue;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    s = Maths::Clamp01(s);
    v = hdr ? Maths::Max(0.0f, v) : Maths::Clamp01(v);
    if (!std::isfinite(h)) h = 0.0f;
    h = Maths::Repeat(h, 1.0f);
    if (s == 0.0f) return {v, v, v, 1.0f};
    float sector = h * 6.0f;
    // The clamp keeps the index valid even if the wrapped hue is exactly 1. For h = 0.5, s = v =
    // 1, the sector is 3 and f is 0, giving (0, 1, 1).
    int i = Maths::Clamp(Maths::FloorToInt(sector), 0, 5);
    float f = sector - static_cast<float>(i);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

std::string Color::ToString() const { return detail::FormatComponents("RGBA", {r, g, b, a}, 3); }

std::string Color32::ToString() const { return detail::FormatComponents("RGBA", {r, g, b, a}); }

}  // namespace engine
