/*
 * Holds colours as floats for arithmetic and as bytes for compact storage, with implicit
 * conversion both ways. Float arithmetic does not clamp, so results may leave 0..1; conversion to
 * bytes clamps and rounds, which loses anything outside that range. Equality differs too: floats
 * compare with a tolerance, bytes exactly.
 */
#pragma once
// RGBA colours: float channels (nominally 0..1) and 8-bit channels.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/math/Maths.h"

namespace engine {

// Declared early because a constructor of Color takes one before the full type is known.
struct Color32;

// The operators below treat alpha like the other channels, so scaling or adding colours changes
// opacity as well.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // All channels 0, alpha included.
    constexpr Color() = default;
    // Alpha defaults to opaque here, while the default constructor leaves it 0.
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // Channels divided by 255; defined in this header below Color32.
    constexpr Color(const Color32& c);

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // Not pure (1, 1, 0): the green and blue channels equal 235/255 and 4/255.
    static constexpr Color Yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color Grey() { return Gray(); }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Perceived brightness.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Leaves alpha out; the result can exceed 1 for colours brighter than the nominal range.
    constexpr float maxColorComponent() const { return Maths::Max({r, g, b}); }

    // Indices 0 to 3 are r, g, b, a. The returned reference lets callers write the channel.
    float& operator[](int i) {
        switch (i) {
            case 0: return r;
            case 1: return g;
            case 2: return b;
            case 3: return a;
            default: throw std::out_of_range("Invalid Color index");
        }
    }
    // Reuses the switch above, including its exception. The cast is harmless to a const object
    // because the channel is only read and returned by value.
    float operator[](int i) const { return const_cast<Color&>(*this)[i]; }

    // A t outside 0..1 extrapolates: from 0 to 1 at t = 1.5 a channel becomes 1.5.
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) { return LerpUnclamped(x, y, Maths::Clamp01(t)); }
    // Hue, saturation and value, each in [0, 1].
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    // Hue wraps around; saturation and value are clamped to [0, 1] unless hdr allows values above 1.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);

    // "RGBA(1.000, 1.000, 1.000, 1.000)".
    std::string ToString() const;
};

constexpr Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
// Channel by channel, as for a tint: multiplying by white leaves a colour unchanged, and two
// alphas of 0.5 give 0.25.
constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(const Color& x, float f) { return {x.r * f, x.g * f, x.b * f, x.a * f}; }
constexpr Color operator*(float f, const Color& x) { return x * f; }
constexpr Color operator/(const Color& x, float f) { return {x.r / f, x.g / f, x.b / f, x.a / f}; }
// Approximate: squared distance of the four channels below 1e-10.
constexpr bool operator==(const Color& x, const Color& y) {
    // A single channel may differ by just under 0.00001, far less than one byte step of about
    // 0.0039. A NaN channel makes the colours unequal, even to themselves. Since near-equality
    // does not chain, do not rely on it for ordering or hashing.
    Color d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}
constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }

// Has no arithmetic of its own; an expression such as a product with a float converts to Color
// first and yields a Color.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to [0, 1], scaled to 255 and rounded; NaN gives 0.
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    // Channel-wise, t clamped to [0, 1], rounded.
    static Color32 Lerp(const Color32& x, const Color32& y, float t) { return LerpUnclamped(x, y, Maths::Clamp01(t)); }
    // Results beyond 0..255 are clamped.
    static Color32 LerpUnclamped(const Color32& x, const Color32& y, float t) {
        // Works in float because the difference can be negative: 200 to 100 at t = 0.25 gives 175.
        // At t = 3 the result is -100, and clamping before the cast makes it 0 instead of letting
        // it wrap.
        auto ch = [t](uint8_t p, uint8_t q) {
            float v = static_cast<float>(p) + (static_cast<float>(q) - static_cast<float>(p)) * t;
            return static_cast<uint8_t>(Maths::Clamp(Maths::RoundToInt(v), 0, 255));
        };
        return {ch(x.r, y.r), ch(x.g, y.g), ch(x.b, y.b), ch(x.a, y.a)};
    }
    // "RGBA(255, 255, 255, 255)".
    std::string ToString() const;

    static uint8_t ToByte(float f) {
        // Clamping before scaling keeps huge inputs out of the integer conversion. For example,
        // 0.25 scales to 63.75 and becomes 64.
        return static_cast<uint8_t>(Maths::Clamp(Maths::RoundToInt(Maths::Clamp01(f) * 255.0f), 0, 255));
    }
};

// Exact, unlike the comparison of Color.
constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }

// Placed here because it reads the members of Color32. The float divisor avoids integer division:
// 51 becomes 0.2 and 255 exactly 1.
constexpr Color::Color(const Color32& c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

}  // namespace engine
