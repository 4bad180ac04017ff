/*
 * Implements a damped approach to a target and smooth 2D gradient noise. SmoothDamp carries its
 * motion from call to call only in the caller's velocity, while PerlinNoise depends on its
 * coordinates alone. The noise wraps the point into a period, blends the gradients of the four
 * surrounding lattice corners and maps the result to 0..1.
 */
#include "engine/math/Maths.h"

#include <cstdint>

namespace engine {

// Pass the same velocity variable at each step; it is both read and updated.
float Maths::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Zero, negative or NaN time steps change neither position nor velocity.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x), about 0.368 at x = 1. It stays between 0 and 1 for positive x, so a
    // long step remains stable.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    // Limits how far away the target may appear: maxSpeed 10 and smoothTime 0.5 allow 5 units. The
    // real target stays in originalTo for the overshoot test.
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = 0.0f;
    }
    return output;
}

namespace {

// Integer hash of a lattice corner, used to pick its gradient.
uint32_t Hash(int32_t ix, int32_t iy) {
    // Unsigned arithmetic makes the overflow of these products well defined.
    uint32_t h = static_cast<uint32_t>(ix) * 0x8da6b343u ^ static_cast<uint32_t>(iy) * 0xd8163841u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float Grad(int32_t ix, int32_t iy, float dx, float dy) {
    // Eight evenly spread unit gradients.
    static constexpr float kDirs[8][2] = {{1.0f, 0.0f},          {0.70710678f, 0.70710678f},
                                          {0.0f, 1.0f},          {-0.70710678f, 0.70710678f},
                                          {-1.0f, 0.0f},         {-0.70710678f, -0.70710678f},
                                          {0.0f, -1.0f},         {0.70710678f, -0.70710678f}};
    // The mask turns corner 256 into corner 0, so neighbouring periods join without a seam. The
    // low three hash bits pick one of the eight directions.
    const float* g = kDirs[Hash(ix & 255, iy & 255) & 7u];
    return g[0] * dx + g[1] * dy;
}

// Its slope and curvature are zero at 0 and 1, which hides the cell borders.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

float Maths::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    // Wrap into one 256-unit period first so the lattice coordinates always fit an int.
    double wx = std::fmod(static_cast<double>(x), 256.0);
    double wy = std::fmod(static_cast<double>(y), 256.0);
    // fmod keeps the sign, so -0.25 becomes 255.75.
    if (wx < 0.0) wx += 256.0;
    if (wy < 0.0) wy += 256.0;
    double fx0 = std::floor(wx);
    double fy0 = std::floor(wy);
    auto ix = static_cast<int32_t>(fx0);
    auto iy = static_cast<int32_t>(fy0);
    auto dx = static_cast<float>(wx - fx0);
    auto dy = static_cast<float>(wy - fy0);
    // Each corner gets the offset from itself to the point. On a lattice point that offset is
    // zero, so the noise there is exactly 0.5.
    float n00 = Grad(ix, iy, dx, dy);
    float n10 = Grad(ix + 1, iy, dx - 1.0f, dy);
    float n01 = Grad(ix, iy + 1, dx, dy - 1.0f);
    float n11 = Grad(ix + 1, iy + 1, dx - 1.0f, dy - 1.0f);
    float u = Fade(dx);
    float v = Fade(dy);
    float n = LerpUnclamped(LerpUnclamped(n00, n10, u), LerpUnclamped(n01, n11, u), v);
    // With unit gradients the 2D value lies within +-sqrt(0.5).
    return Clamp01(0.5f + n * 0.70710678f);
}

}  // namespace engine
