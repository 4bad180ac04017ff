/*
 * Keeps two static tables that must change together: the callables run by Raise, listed per event
 * class, and the records that let a delegate be found again. An id shared by both ties a record to
 * its callable. The reset hook clears both, so neither keeps an entry without its partner.
 */
#include "utilities/Common/EventDispatcher.h"

#include "engine/base/FrameHooks.h"

namespace Utilities::Common {

std::unordered_map<std::type_index, std::vector<EventDispatcher::Listener>>& EventDispatcher::delegates() {
    static std::unordered_map<std::type_index, std::vector<Listener>> map;
    return map;
}

std::vector<EventDispatcher::Record>& EventDispatcher::lookup() {
    static std::vector<Record> records;
    // The channel lives for the process; an engine reset (a fresh world) starts it empty.
    static const bool hooked = [] {
        // Registered at the first lookup() call, which AddListener makes before it stores
        // anything.
        engine::AddResetHook([] {
            delegates().clear();
            lookup().clear();
        });
        return true;
    }();
    (void)hooked;
    return records;
}

std::uint64_t EventDispatcher::NextId() {
    static std::uint64_t next = 0;
    return ++next;
}

EventDispatcher* EventDispatcher::Instance() {
    static EventDispatcher instance;
    return &instance;
}

void EventDispatcher::RemoveInternal(std::type_index type, std::uint64_t id) {
    auto& map = delegates();
    auto found = map.find(type);
    if (found == map.end()) return;
    auto& list = found->second;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->id == id) {
            list.erase(it);
            break;
        }
    if (list.empty()) map.erase(found);
}

void EventDispatcher::Raise(const BaseEvent& e) {
    auto& map = delegates();
    auto found = map.find(std::type_index(typeid(e)));
    if (found == map.end()) return;
    // A running listener may add or remove listeners, which can reallocate or erase the stored
    // list, so the loop uses a copy.
    const std::vector<Listener> snapshot = found->second;
    for (const Listener& l : snapshot) l.call(e);
}

}  // namespace Utilities::Common
