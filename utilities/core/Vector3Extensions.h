/*
 * Builds new vectors from given ones without changing the inputs, and reorders a vector of any
 * element type in place. The class holds no state. The two shuffles walk the same way and differ
 * only in where their random numbers come from.
 */
#pragma once
// Small vector edits and an in-place shuffle.
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

namespace core {

class Vector3Extensions {
public:
    static engine::Vector3 With(const engine::Vector3& v, std::optional<float> x = std::nullopt,
                                std::optional<float> y = std::nullopt, std::optional<float> z = std::nullopt) {
        return {x.value_or(v.x), y.value_or(v.y), z.value_or(v.z)};
    }
    static engine::Vector3 Flat(const engine::Vector3& v) { return {v.x, 0.0f, v.z}; }
    // Unnormalised: the length of the result is the distance between the points.
    static engine::Vector3 DirectionTo(const engine::Vector3& source, const engine::Vector3& destination) {
        return destination - source;
    }
    // The zero vector when the points are 1e-5 or less apart.
    static engine::Vector3 DirectionToNormalized(const engine::Vector3& source, const engine::Vector3& destination) {
        engine::Vector3 d = destination - source;
        float len = d.Magnitude();
        // Keeps the division below away from a zero or tiny length.
        if (len <= 1e-5f) return engine::Vector3::Zero();
        return d / len;
    }
    // Fisher-Yates from the end; draws nothing for 0 or 1 element.
    template <class T>
    static void shuffle(std::vector<T>& array) {
        int n = static_cast<int>(array.size());
        while (n > 1) {
            // Drawn before n shrinks, so the last open slot can also pick itself and stay put;
            // without that, some orders could never occur.
            int k = engine::Random::Range(0, n);
            --n;
            std::swap(array[static_cast<size_t>(n)], array[static_cast<size_t>(k)]);
        }
    }
    template <class T>
    static void shuffle(std::vector<T>& array, std::mt19937& rand) {
        int n = static_cast<int>(array.size());
        while (n > 1) {
            // This distribution includes both ends, hence n - 1.
            int k = std::uniform_int_distribution<int>(0, n - 1)(rand);
            --n;
            std::swap(array[static_cast<size_t>(n)], array[static_cast<size_t>(k)]);
        }
    }
};

}  // namespace core
