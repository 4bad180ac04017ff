#include "zedad/Core/ManagerEvent.h"

#include <cstddef>
#include <limits>

#include "zedad/Core/ManagerGame.h"

namespace Zedad {

namespace {
std::vector<EventObject>& List() {
    // Never freed: components may still remove their entries while the process exits.
    static auto* list = new std::vector<EventObject>();
    return *list;
}

// Positions of the raises in progress (nested raises stack up). Removals shift them so that the entry
// after a removed one is still called in the raise that is running.
std::vector<std::ptrdiff_t*>& Walks() {
    static std::vector<std::ptrdiff_t*> walks;
    return walks;
}

void OnRemoved(std::ptrdiff_t index) {
    for (std::ptrdiff_t* c : Walks())
        if (index <= *c) --*c;
}

// Callbacks taken off the list while a raise runs: one of them may be the callback being called, so they
// are let go only when the outermost raise ends.
std::vector<EventCallback>& Dropped() {
    static std::vector<EventCallback> dropped;
    return dropped;
}

void Drop(EventCallback& cb) {
    if (Walks().empty()) {
        cb = nullptr;
        return;
    }
    Dropped().push_back(std::move(cb));
}

struct WalkGuard {
    explicit WalkGuard(std::ptrdiff_t* c) { Walks().push_back(c); }
    ~WalkGuard() {
        Walks().pop_back();
        if (Walks().empty() && !Dropped().empty()) {
            // Swapped out first: letting a callback go may run a destructor that uses the bus.
            std::vector<EventCallback> gone;
            gone.swap(Dropped());
        }
    }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;
};
}  // namespace

const std::vector<EventObject>& ManagerEvent::listEvent() {
    detail::EnsureFrameworkResetHook();
    return List();
}

void ManagerEvent::RegEvent(EventCMD cmd, EventCallback cal) {
    if (!cal) return;
    detail::EnsureFrameworkResetHook();
    auto& list = List();
    for (const EventObject& e : list)
        if (e.cmd == cmd && e.callBack == cal) return;
    list.emplace_back(cmd, std::move(cal));
}

void ManagerEvent::RaiseEvent(EventCMD cmd, std::any obj) {
    auto& list = List();
    std::ptrdiff_t i = 0;
    WalkGuard walk(&i);
    for (; i < static_cast<std::ptrdiff_t>(list.size()); ++i) {
        const EventObject& e = list[static_cast<size_t>(i)];
        if (e.cmd != cmd) continue;
        // Called in place: a callback that leaves the list meanwhile is kept until the raise ends.
        e.callBack.function()(obj);
    }
}

void ManagerEvent::RaiseEventNextFrame(EventCMD cmd, std::any obj) {
    ManagerGame::ListEvent().emplace_back(cmd, std::move(obj));
}

void ManagerEvent::RemoveEvent(EventCMD cmd, const EventCallback& cal) {
    auto& list = List();
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(list.size()) - 1; i >= 0; --i) {
        const EventObject& e = list[static_cast<size_t>(i)];
        if (e.cmd != cmd) continue;
        if (cal && !(e.callBack == cal)) continue;
        Drop(list[static_cast<size_t>(i)].callBack);
        list.erase(list.begin() + i);
        OnRemoved(i);
    }
}

void ManagerEvent::ClearEvent() {
    for (EventObject& e : List()) Drop(e.callBack);
    List().clear();
    // Every raise in progress ends.
    for (std::ptrdiff_t* c : Walks()) *c = std::numeric_limits<std::ptrdiff_t>::max() - 1;
}

}  // namespace Zedad
