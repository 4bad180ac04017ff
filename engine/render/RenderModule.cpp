/*
 * Drives per-frame work from one frame hook and clean-up from one reset hook. AddTicker and
 * AddReset fill the lists those hooks walk, and EnsureModule must run once for the hooks to exist.
 */
#include "engine/render/RenderModule.h"

#include <algorithm>
#include <vector>

#include "engine/base/FrameHooks.h"
#include "engine/core/Time.h"

namespace engine::render_detail {

namespace {
struct Entry {
    int order;
    Ticker ticker;
};

std::vector<Entry>& Tickers() {
    static std::vector<Entry> list;
    return list;
}

std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> list;
    return list;
}

// Runs after the tween pass (order 0) within the same phase.
constexpr int kHookOrder = 100;
}  // namespace

void EnsureModule() {
    static const bool registered = [] {
        AddFrameHook(
            FrameHookPoint::Tweens,
            [](float scaledDt) {
                float unscaled = Time::unscaledDeltaTime();
                // The list is walked in place, so a ticker must not call AddTicker, as the
                // insertion could invalidate this loop.
                for (const Entry& e : Tickers()) e.ticker(scaledDt, unscaled);
            },
            kHookOrder);
        AddResetHook([] {
            for (const auto& r : Resets()) r();
        });
        return true;
    }();
    (void)registered;
}

void AddTicker(int order, Ticker ticker) {
    auto& list = Tickers();
    // Finds the first larger order, so tickers with equal orders run in the order they were added.
    auto it = std::upper_bound(list.begin(), list.end(), order,
                               [](int o, const Entry& e) { return o < e.order; });
    list.insert(it, Entry{order, std::move(ticker)});
}

void AddReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

}  // namespace engine::render_detail
