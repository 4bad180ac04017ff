#include "zedad/Core/CoreGame.h"

#include <cstddef>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "zedad/Core/ManagerEvent.h"
#include "zedad/Core/ManagerGame.h"
#include "zedad/Core/ManagerSpine.h"
#include "zedad/Core/ManagerTimer.h"

namespace Zedad {

namespace detail {
std::ptrdiff_t*& TimerWalk();
}

namespace {
using detail::ActionLock;

// Runs the entries of a list from the first, reading its length again before each step, then empties
// it. The last length check and the emptying are one locked step, so an entry queued from another
// thread is either run in this walk or left for the next. When one throws, the entries that already
// ran (the failing one included) are dropped before the error goes on, so the next pass does not run
// them a second time.
template <class List, class Lock, class Call>
void Drain(List& list, Lock& lock, Call&& call) {
    size_t i = 0;
    try {
        for (;;) {
            typename List::value_type entry;
            {
                std::lock_guard guard(lock);
                if (i >= list.size()) {
                    list.clear();
                    return;
                }
                entry = list[i];
            }
            call(entry);
            ++i;
        }
    } catch (...) {
        std::lock_guard guard(lock);
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(i + 1, list.size())));
        throw;
    }
}

struct NoLock {
    void lock() {}
    void unlock() {}
};
}  // namespace

void CoreGame::Awake() {
    if (CoreGame* existing = sInstance.Get(); existing != nullptr && existing != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    sInstance = this;
    engine::KeepAcrossLoads(gameObject());
    engine::Time::SetTargetFrameRate(60);
    DEV = dev;
    detail::EnsureFrameworkResetHook();
    if (initSDK)
        ManagerGame::InitSDK();
    else
        ManagerGame::InitAdsIAP();
}

void CoreGame::Update() {
    // A duplicate waiting for its destruction at the end of the frame must not pump a second time.
    if (sInstance.Get() != this) return;
    Pump();
}

void CoreGame::RunOnMainThread(std::function<void()> act) {
    auto& list = ManagerGame::ListAction();
    std::lock_guard guard(ActionLock());
    list.push_back(std::move(act));
}

void CoreGame::Pump() {
    // 1. Queued actions.
    {
        auto& actions = ManagerGame::ListAction();
        bool any;
        {
            std::lock_guard guard(ActionLock());
            any = !actions.empty();
        }
        if (any)
            Drain(actions, ActionLock(), [](const std::function<void()>& act) {
                if (act) act();
            });
    }
    // 2. Deferred events.
    {
        auto& events = ManagerGame::ListEvent();
        NoLock none;
        if (!events.empty())
            Drain(events, none, [](const RaiseEventObject& e) { ManagerEvent::RaiseEvent(e.cmd, e.obj); });
    }
    // 3. Timer sets, first to last.
    {
        auto& timers = ManagerGame::ListTimer();
        std::ptrdiff_t i = 0;
        std::ptrdiff_t*& walk = detail::TimerWalk();
        std::ptrdiff_t* outer = walk;
        walk = &i;
        try {
            for (; i < static_cast<std::ptrdiff_t>(timers.size()); ++i) {
                auto timer = timers[static_cast<size_t>(i)].lock();
                if (!timer) continue;
                timer->Update();
            }
        } catch (...) {
            walk = outer;
            throw;
        }
        walk = outer;
    }
    // 4. Animation time scales.
    for (auto& ref : ManagerGame::ListSpine())
        if (ManagerSpine* spine = ref.Get()) spine->currentTimeScale = spine->StandAlone ? 1.0f : ManagerGame::TIME_SCALE;
}

}  // namespace Zedad
