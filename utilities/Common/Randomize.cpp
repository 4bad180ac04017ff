/*
 * Draws a number between 0 and the sum of the positive weights and walks the running sum until it
 * passes the draw, so an index with a larger weight covers more draws.
 */
#include "utilities/Common/Randomize.h"

#include <cstdint>
#include <limits>

#include "engine/math/Random.h"

namespace Utilities::Common {

int Randomize::GetRandomIndexOfChances(std::span<const float> chances) {
    float total = 0.0f;
    for (float c : chances)
        if (c > 0.0f) total += c;
    const float r = engine::Random::Range(0.0f, total);
    float running = 0.0f;
    for (size_t i = 0; i < chances.size(); ++i) {
        if (chances[i] <= 0.0f) continue;
        running += chances[i];
        if (running > r) return static_cast<int>(i);
    }
    return 0;
}

int Randomize::GetRandomIndexOfChances(std::span<const int> chances) {
    int64_t total = 0;
    for (int c : chances)
        if (c > 0) total += c;
    // The sum is built in 64 bits and capped, so the cast below cannot overflow.
    if (total > std::numeric_limits<int>::max()) total = std::numeric_limits<int>::max();
    const int r = engine::Random::Range(0, static_cast<int>(total));
    // With weights 0, 3 and 7, a draw of 2 gives index 1 and a draw of 3 gives index 2.
    int64_t running = 0;
    for (size_t i = 0; i < chances.size(); ++i) {
        if (chances[i] <= 0) continue;
        running += chances[i];
        if (running > r) return static_cast<int>(i);
    }
    return 0;
}

}  // namespace Utilities::Common
