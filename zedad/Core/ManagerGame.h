#pragma once
// What the framework's per-frame pump works on: queued actions, deferred events, registered timer sets
// and animation components, and the framework's time scale. All of it lives for the whole process.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Ref.h"
#include "zedad/Core/ManagerEvent.h"

namespace Zedad {

class ManagerTimer;
class ManagerSpine;

namespace detail {
// Makes the engine's reset (used between tests) clear the framework's process-wide state.
void EnsureFrameworkResetHook();
// Guards ListAction, which RunOnMainThread may fill from any thread.
std::recursive_mutex& ActionLock();
}  // namespace detail

class ManagerGame {
public:
    // The framework's time scale (Ez.TimeMod and animation components use it).
    static float TIME_SCALE;
    static bool IsInitialized;

    // Each list is made on first use and only ever emptied, never replaced.
    static std::vector<std::function<void()>>& ListAction();
    static std::vector<RaiseEventObject>& ListEvent();
    // Timer sets are held weakly: a set that its owner dropped is skipped and pruned.
    static std::vector<std::weak_ptr<ManagerTimer>>& ListTimer();
    static std::vector<engine::Ref<ManagerSpine>>& ListSpine();

    static void AddTimer(const std::shared_ptr<ManagerTimer>& timer);
    static void RemoveTimer(const ManagerTimer* timer);
    static void AddSpine(ManagerSpine* anim);
    static void RemoveSpine(ManagerSpine* anim);

    // Resets the time scale, drops every bus listener and empties the four lists.
    static void Clear();

    static void InitSDK() {}
    static void InitAdsIAP() { IsInitialized = true; }
    static void LogInServices() {}
};

}  // namespace Zedad
