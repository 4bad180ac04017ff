#pragma once
// The engine layer's one source of pseudo-random numbers (xorshift128). It starts from a fixed seed, so
// a run is repeatable; tests seed it with InitState. Calls are serialised by a lock, but the order of draws
// across threads is not deterministic, so draw from the main thread where repeatability matters.
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Random {
public:
    struct State {
        uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        friend bool operator==(const State&, const State&) = default;
    };

    static void InitState(int seed);
    static State GetState();
    // An all-zero state would only ever give zeros; it is refused with an error and the seed 0 is used.
    static void SetState(const State& state);

    // Uniform in [0, 1], both ends included.
    static float Value();
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [min, max), max excluded; min when max <= min.
    static int Range(int min, int max);

    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    static Vector3 OnUnitSphere();
    static Quaternion RotationUniform();
    static Quaternion Rotation() { return RotationUniform(); }

    // Random colour with hue, saturation, value and alpha each drawn uniformly from its range.
    static Color ColorHSV() { return ColorHSV(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f); }
    static Color ColorHSV(float hueMin, float hueMax) { return ColorHSV(hueMin, hueMax, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f); }
    static Color ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax) {
        return ColorHSV(hueMin, hueMax, saturationMin, saturationMax, 0.0f, 1.0f, 1.0f, 1.0f);
    }
    static Color ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                          float valueMax) {
        return ColorHSV(hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax, 1.0f, 1.0f);
    }
    static Color ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                          float valueMax, float alphaMin, float alphaMax);

    // Next raw 32 bits of the sequence.
    static uint32_t NextUInt();
};

}  // namespace engine
