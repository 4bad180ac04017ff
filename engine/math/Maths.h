#pragma once
// Scalar helpers shared by the whole engine layer. Angles are in degrees unless a name says otherwise.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <type_traits>

namespace engine {

struct Maths {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Smallest positive float (a denormal).
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static constexpr float Clamp(float value, float min, float max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static constexpr int Clamp(int value, int min, int max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    // Mixed int and float arguments, as in Clamp(x, 0, 1), clamp as floats instead of being ambiguous.
    template <typename T, typename U, typename V>
        requires(std::is_arithmetic_v<T> && std::is_arithmetic_v<U> && std::is_arithmetic_v<V>)
    static constexpr float Clamp(T value, U min, V max) {
        return Clamp(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max));
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    // t wrapped into [0, length]; 0 for a length that is not positive.
    static float Repeat(float t, float length) {
        if (!(length > 0.0f)) return 0.0f;
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // t bounced back and forth between 0 and length.
    static float PingPong(float t, float length) {
        if (!(length > 0.0f)) return 0.0f;
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    // Shortest signed difference from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }
    // Critically damped spring towards target; `velocity` carries state between calls. A deltaTime of
    // zero or less leaves both value and velocity unchanged.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }

    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    // 1 for zero and positives, -1 for negatives.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
    static constexpr int Abs(int v) {
        // The most negative int has no positive counterpart; saturate instead of overflowing.
        return v == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : (v < 0 ? -v : v);
    }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    template <typename T, typename U>
        requires(std::is_arithmetic_v<T> && std::is_arithmetic_v<U>)
    static constexpr float Min(T a, U b) {
        return Min(static_cast<float>(a), static_cast<float>(b));
    }
    template <typename T, typename U>
        requires(std::is_arithmetic_v<T> && std::is_arithmetic_v<U>)
    static constexpr float Max(T a, U b) {
        return Max(static_cast<float>(a), static_cast<float>(b));
    }
    // Empty lists give 0.
    static constexpr float Min(std::initializer_list<float> values) {
        if (values.size() == 0) return 0.0f;
        float m = *values.begin();
        for (float v : values) m = v < m ? v : m;
        return m;
    }
    static constexpr float Max(std::initializer_list<float> values) {
        if (values.size() == 0) return 0.0f;
        float m = *values.begin();
        for (float v : values) m = v > m ? v : m;
        return m;
    }
    static constexpr int Min(std::initializer_list<int> values) {
        if (values.size() == 0) return 0;
        int m = *values.begin();
        for (int v : values) m = v < m ? v : m;
        return m;
    }
    static constexpr int Max(std::initializer_list<int> values) {
        if (values.size() == 0) return 0;
        int m = *values.begin();
        for (int v : values) m = v > m ? v : m;
        return m;
    }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float p) { return std::exp(p); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Nearest integer value, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, -0.5 -> -0).
    static float Round(float f) {
        float r = std::round(f);  // halves away from zero
        if (std::fabs(f - std::trunc(f)) == 0.5f) r = 2.0f * std::round(f * 0.5f);
        return r;
    }
    // Float to int without undefined behaviour: NaN gives 0, values beyond the int range saturate.
    static int SaturateToInt(float f) {
        if (std::isnan(f)) return 0;
        if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
        if (f < -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(f);
    }
    static int RoundToInt(float f) { return SaturateToInt(Round(f)); }
    static int FloorToInt(float f) { return SaturateToInt(std::floor(f)); }
    static int CeilToInt(float f) { return SaturateToInt(std::ceil(f)); }

    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    // Smallest power of two >= value; 0 for values <= 0, 2^30 for values above it (largest int power).
    static constexpr int NextPowerOfTwo(int value) {
        if (value <= 0) return 0;
        if (value > (1 << 30)) return 1 << 30;
        int p = 1;
        while (p < value) p <<= 1;
        return p;
    }
    // Nearest power of two (the larger on a tie); 0 for values <= 0, at most 2^30.
    static constexpr int ClosestPowerOfTwo(int value) {
        if (value <= 0) return 0;
        int next = NextPowerOfTwo(value);
        if (next == value) return value;
        int prev = next >> 1;
        if (value > (1 << 30)) return 1 << 30;
        return (next - value) <= (value - prev) ? next : prev;
    }

    // Smooth deterministic 2D noise in [0, 1]; repeats every 256 units. Non-finite input gives 0.5.
    static float PerlinNoise(float x, float y);
};

}  // namespace engine
