#include "zedad/Core/ManagerGame.h"

#include <algorithm>
#include <cstddef>
#include <mutex>

#include "engine/base/FrameHooks.h"
#include "zedad/Core/CoreGame.h"
#include "zedad/Core/ManagerSpine.h"
#include "zedad/Core/ManagerTimer.h"

namespace Zedad {

namespace detail {
void EnsureFrameworkResetHook() {
    static const bool registered = [] {
        engine::AddResetHook([] {
            ManagerGame::Clear();
            ManagerGame::IsInitialized = false;
            CoreGame::DEV = true;
        });
        return true;
    }();
    (void)registered;
}

namespace {
// Registered when the program starts, so that every reset restores the time scale, whether or not a
// list has been used yet.
[[maybe_unused]] const bool kResetHookAdded = (EnsureFrameworkResetHook(), true);
}  // namespace

// Position of the pump's walk over the timer sets (removals during the walk shift it).
std::ptrdiff_t*& TimerWalk() {
    static std::ptrdiff_t* walk = nullptr;
    return walk;
}

std::recursive_mutex& ActionLock() {
    static auto* lock = new std::recursive_mutex();
    return *lock;
}
}  // namespace detail

float ManagerGame::TIME_SCALE = 1.0f;
bool ManagerGame::IsInitialized = false;

// The lists are never freed: timer sets owned by static objects may still remove themselves at exit.
std::vector<std::function<void()>>& ManagerGame::ListAction() {
    detail::EnsureFrameworkResetHook();
    static auto* list = new std::vector<std::function<void()>>();
    return *list;
}

std::vector<RaiseEventObject>& ManagerGame::ListEvent() {
    detail::EnsureFrameworkResetHook();
    static auto* list = new std::vector<RaiseEventObject>();
    return *list;
}

std::vector<std::weak_ptr<ManagerTimer>>& ManagerGame::ListTimer() {
    detail::EnsureFrameworkResetHook();
    static auto* list = new std::vector<std::weak_ptr<ManagerTimer>>();
    return *list;
}

std::vector<engine::Ref<ManagerSpine>>& ManagerGame::ListSpine() {
    detail::EnsureFrameworkResetHook();
    static auto* list = new std::vector<engine::Ref<ManagerSpine>>();
    return *list;
}

void ManagerGame::AddTimer(const std::shared_ptr<ManagerTimer>& timer) {
    if (!timer) return;
    auto& list = ListTimer();
    for (const auto& w : list)
        if (w.lock() == timer) return;
    list.push_back(timer);
}

void ManagerGame::RemoveTimer(const ManagerTimer* timer) {
    // Also drops entries whose set is already gone (a set removes itself from its destructor).
    auto& list = ListTimer();
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(list.size()) - 1; i >= 0; --i) {
        auto locked = list[static_cast<size_t>(i)].lock();
        if (locked && locked.get() != timer) continue;
        list.erase(list.begin() + i);
        if (std::ptrdiff_t* walk = detail::TimerWalk(); walk && i <= *walk) --*walk;
    }
}

void ManagerGame::AddSpine(ManagerSpine* anim) {
    if (anim == nullptr) return;
    auto& list = ListSpine();
    if (std::find(list.begin(), list.end(), engine::Ref<ManagerSpine>(anim)) == list.end()) list.emplace_back(anim);
}

void ManagerGame::RemoveSpine(ManagerSpine* anim) {
    auto& list = ListSpine();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->Get() == anim) {
            list.erase(it);
            return;
        }
    }
}

void ManagerGame::Clear() {
    TIME_SCALE = 1.0f;
    ManagerEvent::ClearEvent();
    {
        std::lock_guard guard(detail::ActionLock());
        ListAction().clear();
    }
    ListEvent().clear();
    ListTimer().clear();
    ListSpine().clear();
}

}  // namespace Zedad
