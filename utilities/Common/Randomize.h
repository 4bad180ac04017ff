#pragma once
// Weighted index picks that skip empty weights, and shuffles with a clock-seeded generator.
#include <chrono>
#include <random>
#include <span>
#include <utility>
#include <vector>

namespace Utilities::Common {

class Randomize {
public:
    // The first index (weights of 0 or less skipped) whose running sum exceeds a draw; 0 when none does.
    static int GetRandomIndexOfChances(std::span<const float> chances);
    static int GetRandomIndexOfChances(const std::vector<float>& chances) {
        return GetRandomIndexOfChances(std::span<const float>(chances.data(), chances.size()));
    }
    static int GetRandomIndexOfChances(std::span<const int> chances);
    static int GetRandomIndexOfChances(const std::vector<int>& chances) {
        return GetRandomIndexOfChances(std::span<const int>(chances.data(), chances.size()));
    }
};

class RandomExtension {
public:
    template <class T>
    static void Shuffle(std::span<T> list) {
        std::mt19937 gen(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
        size_t n = list.size();
        while (n > 1) {
            size_t k = std::uniform_int_distribution<size_t>(0, n - 1)(gen);
            --n;
            std::swap(list[n], list[k]);
        }
    }
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(std::span<T>(list.data(), list.size()));
    }
};

}  // namespace Utilities::Common
