#pragma once
// Shared by the tween files: the list of tweens in the pass, and the arithmetic of a tween's time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/BlockPool.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace tween_detail {

// Accumulated frame times fall short of a round duration by float rounding (50 x 0.02f is just below
// 1.0); ends closer than this count as reached.
inline double TimeTolerance(double duration) { return 1e-6 * std::max(1.0, duration); }

// std::floor for a value that is not negative, by truncation where it is exact (below 2^63, a double
// turned into an integer and back is unchanged or loses only its fraction).
inline double FloorOfPositive(double v) {
    if (v >= 0.0 && v < 9.0e18) return static_cast<double>(static_cast<int64_t>(v));
    return std::floor(v);
}

// Whole loops of length `d` (not zero) in `elapsed` seconds, counting one that ends within the tolerance.
inline double LoopsReached(double elapsed, double d) { return FloorOfPositive((elapsed + TimeTolerance(d)) / d); }

// A tween record (or anything a tween shares) and its control block in one block of the engine's pool.
template <class T, class... Args>
std::shared_ptr<T> MakePooled(Args&&... args) {
    return std::allocate_shared<T>(PoolAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace tween_detail

struct TweenManager {
    std::vector<TweenPtr> active;
    bool updating = false;
    // Killed or nested tweens wait in the list until the next pass takes them out.
    bool sweep = false;
    // Tweens dropped by a Clear from inside the pass, kept alive until the pass ends.
    std::vector<TweenPtr> dropped;
    // Moves on whenever `active` gains tweens or is cleared, so the pass knows when to look at it again.
    uint64_t changes = 0;

    // Room for the tweens of a level from the start, so that the first ones do not grow the list.
    TweenManager() { active.reserve(256); }

    static TweenManager& Get() {
        static TweenManager manager;
        return manager;
    }

    template <class Pred>
    std::vector<TweenPtr> Matching(Pred pred) const {
        std::vector<TweenPtr> out;
        for (const TweenPtr& t : active) {
            if (t && !t->Has(Tween::kKilled | Tween::kNested) && pred(*t)) out.push_back(t);
        }
        return out;
    }
};

}  // namespace engine
