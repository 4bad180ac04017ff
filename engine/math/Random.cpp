/*
 * Produces every random value in the engine from one shared 128-bit state guarded by a mutex.
 * Numbers, points, rotations and colours all come down to NextUInt, which takes the lock, steps
 * the state once and returns 32 bits. The lock covers one draw at a time, so a function needing
 * several draws can interleave with other threads.
 */
#include "engine/math/Random.h"

#include <cmath>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {

namespace {

struct Source {
    std::mutex lock;
    Random::State state;
};

// Wrapping unsigned arithmetic. An all-zero result is impossible: seed 0 gives s0 = 0 but then s1
// = 1.
Random::State StateFromSeed(int seed) {
    Random::State s;
    s.s0 = static_cast<uint32_t>(seed);
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
    return s;
}

// Built on first call, so the generator works even during static initialisation elsewhere.
Source& TheSource() {
    static Source source{{}, StateFromSeed(0)};
    return source;
}

// The caller must hold the lock, as all four words shift along.
uint32_t Next(Random::State& s) {
    uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

// [0, 1] from the low 23 bits, so both ends are reachable.
float UnitFloat(uint32_t bits) { return static_cast<float>(bits & 0x7FFFFFu) / 8388607.0f; }

}  // namespace

void Random::InitState(int seed) {
    Source& src = TheSource();
    std::lock_guard<std::mutex> guard(src.lock);
    src.state = StateFromSeed(seed);
}

Random::State Random::GetState() {
    Source& src = TheSource();
    std::lock_guard<std::mutex> guard(src.lock);
    return src.state;
}

void Random::SetState(const State& state) {
    Source& src = TheSource();
    std::lock_guard<std::mutex> guard(src.lock);
    if (state == State{}) {
        Debug::LogError("Random.SetState: an all-zero state is invalid; using seed 0");
        src.state = StateFromSeed(0);
        return;
    }
    src.state = state;
}

// The mutex is not recursive, so code already holding it must not call this.
uint32_t Random::NextUInt() {
    Source& src = TheSource();
    std::lock_guard<std::mutex> guard(src.lock);
    return Next(src.state);
}

float Random::Value() { return UnitFloat(NextUInt()); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    // Returns before drawing, so an empty range leaves the sequence where it was.
    if (max <= min) return min;
    // Widened first because max - min can exceed int. With span 10, raw bits 0x80000000 give
    // offset 5.
    auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Multiply-shift maps 32 random bits onto [0, span) without a modulo.
    uint64_t offset = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(offset));
}

Vector3 Random::OnUnitSphere() {
    // A uniform height plus a uniform angle covers the sphere evenly by area.
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 2.0f * Maths::PI);
    float r = std::sqrt(Maths::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 Random::InsideUnitSphere() {
    Vector3 dir = OnUnitSphere();
    // Volume grows with the cube of the radius, so 0.125 must map to 0.5; otherwise points crowd
    // the centre.
    return dir * std::cbrt(Value());
}

Vector2 Random::InsideUnitCircle() {
    float a = Range(0.0f, 2.0f * Maths::PI);
    // Area grows with the square of the radius, so 0.25 maps to 0.5.
    float r = std::sqrt(Value());
    return {r * std::cos(a), r * std::sin(a)};
}

Quaternion Random::RotationUniform() {
    float u1 = Value(), u2 = Value(), u3 = Value();
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    float t2 = 2.0f * Maths::PI * u2, t3 = 2.0f * Maths::PI * u3;
    return Quaternion::Normalize(Quaternion(a * std::sin(t2), a * std::cos(t2), b * std::sin(t3), b * std::cos(t3)));
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax, float alphaMin, float alphaMax) {
    // Four draws happen even for fixed ranges, in the order hue, saturation, value, alpha.
    float h = Maths::Lerp(hueMin, hueMax, Value());
    float s = Maths::Lerp(saturationMin, saturationMax, Value());
    float v = Maths::Lerp(valueMin, valueMax, Value());
    Color c = Color::HSVToRGB(h, s, v, true);
    c.a = Maths::Lerp(alphaMin, alphaMax, Value());
    return c;
}

}  // namespace engine
