/*
 * Keeps counts of wins, losses and attempts, and lets them bend each new draw towards the wanted
 * chance. Calculate both reads and updates the counts, while Win and Lose record an outcome
 * decided elsewhere, so that later draws allow for it.
 */
#include "zedad/Kit/BalanceRatio.h"

#include <utility>

#include "engine/math/Random.h"

namespace Zedad {

BalanceRatio::BalanceRatio(float pChance)
    : chance(pChance), sureWin(pChance == 0.0f ? -1.0f : 1.0f / pChance) {}

bool BalanceRatio::Calculate() {
    // Without this exit the forced success below would fire at once, since any loss count is at
    // least -1.
    if (sureWin == -1.0f) return false;
    // For a chance of 0.25, one win in 3 attempts (0.33) forces a failure; at one in 4 the draw is
    // open again.
    if (total > 0 && chance < static_cast<float>(win) / static_cast<float>(total)) {
        ++lose;
        ++total;
        return false;
    }
    if (static_cast<float>(lose) >= sureWin) {
        ++win;
        total += 2;
        lose = 0;
        return true;
    }
    const float r = engine::Random::Value();
    ++total;
    if (r < chance) {
        ++win;
        lose = 0;
        return true;
    }
    ++lose;
    return false;
}

void BalanceRatio::Win() {
    lose = 0;
    ++total;
    ++win;
}

void BalanceRatio::Lose() {
    ++lose;
    ++total;
}

void BalanceListRatio::Init(std::span<const float> arr, bool bigFirst) {
    ListRatio.clear();
    for (float c : arr) ListRatio.emplace_back(c);
    for (size_t i = 0; i < ListRatio.size(); ++i)
        for (size_t j = i + 1; j < ListRatio.size(); ++j) {
            const bool swap = bigFirst ? ListRatio[j].chance > ListRatio[i].chance
                                       : ListRatio[j].chance < ListRatio[i].chance;
            if (swap) std::swap(ListRatio[i], ListRatio[j]);
        }
}

int BalanceListRatio::Calculate() {
    if (ListRatio.empty()) return -1;
    const int last = static_cast<int>(ListRatio.size()) - 1;
    // Later entries are tried only after the earlier ones fail, so their chances apply to what
    // remains.
    for (int i = 0; i < last; ++i)
        if (ListRatio[static_cast<size_t>(i)].Calculate()) return i;
    return last;
}

}  // namespace Zedad
