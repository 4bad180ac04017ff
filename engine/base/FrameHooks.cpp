#include "engine/base/FrameHooks.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace engine {
namespace {
struct HookEntry {
    int id;
    FrameHookPoint point;
    int order;
    FrameHook hook;
};
std::vector<HookEntry>& Hooks() {
    static auto* hooks = new std::vector<HookEntry>;
    return *hooks;
}
int gNextHookId = 1;
std::atomic<bool> gFrameRunning{false};  // read by stores from any thread
}  // namespace

bool FrameRunning() { return gFrameRunning; }
void SetFrameRunning(bool running) { gFrameRunning = running; }

int AddFrameHook(FrameHookPoint point, FrameHook hook, int order) {
    auto& hooks = Hooks();
    HookEntry entry{gNextHookId++, point, order, std::move(hook)};
    auto pos = std::upper_bound(hooks.begin(), hooks.end(), entry, [](const HookEntry& a, const HookEntry& b) {
        return a.order < b.order;
    });
    hooks.insert(pos, std::move(entry));
    return gNextHookId - 1;
}

void RemoveFrameHook(int id) {
    auto& hooks = Hooks();
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](const HookEntry& e) { return e.id == id; }),
                hooks.end());
}

void RunFrameHooks(FrameHookPoint point, float dt) {
    auto& hooks = Hooks();
    // Index walk: a hook may register another hook while running.
    for (size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i].point != point) continue;
        FrameHook hook = hooks[i].hook;
        hook(dt);
    }
}

namespace {
// Reset hooks may be registered from any thread (a module's first use can be on a worker).
std::mutex& ResetHookLock() {
    static auto* lock = new std::mutex;
    return *lock;
}
std::vector<std::function<void()>>& ResetHooks() {
    static auto* hooks = new std::vector<std::function<void()>>;
    return *hooks;
}
}  // namespace

void AddResetHook(std::function<void()> hook) {
    std::lock_guard guard(ResetHookLock());
    ResetHooks().push_back(std::move(hook));
}

void RunResetHooks() {
    // Index walk, unlocked while a hook runs: a hook may register another one.
    for (size_t i = 0;; ++i) {
        std::function<void()> hook;
        {
            std::lock_guard guard(ResetHookLock());
            if (i >= ResetHooks().size()) return;
            hook = ResetHooks()[i];
        }
        hook();
    }
}

}  // namespace engine
