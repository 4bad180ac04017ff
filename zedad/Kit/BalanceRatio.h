#pragma once
// Fair-feeling random outcomes: a chance that fails while the success rate runs above it and is forced
// to succeed after about 1 / chance failures in a row, and a choice among several such chances.
#include <span>
#include <vector>

namespace Zedad {

class BalanceRatio {
public:
    float chance = 0.0f;
    int win = 0;
    int lose = 0;
    int total = 0;
    float sureWin = -1.0f;  // failures after which a success is forced; -1: never succeed

    BalanceRatio() = default;
    explicit BalanceRatio(float pChance);

    bool Calculate();
    void Win();
    void Lose();
};

class BalanceListRatio {
public:
    std::vector<BalanceRatio> ListRatio;

    // Rebuilds the list from the chances, sorted greatest first with `bigFirst`, else smallest first.
    void Init(std::span<const float> arr, bool bigFirst);
    void Init(const std::vector<float>& list, bool bigFirst) { Init(std::span<const float>(list), bigFirst); }
    // Tries every entry but the last in order; the first success wins, the last entry is the fallback.
    // -1 for an empty list.
    int Calculate();
};

}  // namespace Zedad
