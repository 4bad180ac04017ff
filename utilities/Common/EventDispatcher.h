#pragma once
// A publish/subscribe channel keyed by the event's class: listeners of one event class receive every
// raised event of exactly that class (not of classes derived from it).
#include <any>
#include <cstdint>
#include <functional>
#include <typeindex>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Delegate.h"

namespace Utilities::Common {

class BaseEvent {
public:
    virtual ~BaseEvent() = default;
};

template <class T>
using EventDelegate = engine::Delegate<void(const T&)>;

class EventDispatcher {
public:
    static EventDispatcher* Instance();

    // A listener already registered is not added again.
    template <class T>
    void AddListener(const EventDelegate<T>& del);
    template <class T>
    void RemoveListener(const EventDelegate<T>& del);
    // Listener callbacks registered over all event classes.
    int DelegateLookupCount() const { return static_cast<int>(lookup().size()); }
    // Calls the listeners of the event's run-time class in the order they were added; a listener
    // added or removed during the raise takes effect from the next raise.
    void Raise(const BaseEvent& e);

private:
    using Internal = std::function<void(const BaseEvent&)>;
    struct Listener {
        std::uint64_t id;
        Internal call;
    };
    struct Record {
        std::type_index type;
        std::any del;
        std::uint64_t id;
    };
    static std::unordered_map<std::type_index, std::vector<Listener>>& delegates();
    static std::vector<Record>& lookup();
    static std::uint64_t NextId();
    template <class T>
    static std::vector<Record>::iterator FindRecord(const EventDelegate<T>& del);
    static void RemoveInternal(std::type_index type, std::uint64_t id);
};

template <class T>
std::vector<EventDispatcher::Record>::iterator EventDispatcher::FindRecord(const EventDelegate<T>& del) {
    auto& recs = lookup();
    for (auto it = recs.begin(); it != recs.end(); ++it)
        if (it->type == std::type_index(typeid(T)) && *std::any_cast<EventDelegate<T>>(&it->del) == del) return it;
    return recs.end();
}

template <class T>
void EventDispatcher::AddListener(const EventDelegate<T>& del) {
    static_assert(std::is_base_of_v<BaseEvent, T>, "events derive from BaseEvent");
    if (!del || FindRecord<T>(del) != lookup().end()) return;
    const std::uint64_t id = NextId();
    lookup().push_back(Record{std::type_index(typeid(T)), std::any(del), id});
    delegates()[std::type_index(typeid(T))].push_back(
        Listener{id, [del](const BaseEvent& e) { del(static_cast<const T&>(e)); }});
}

template <class T>
void EventDispatcher::RemoveListener(const EventDelegate<T>& del) {
    auto it = FindRecord<T>(del);
    if (it == lookup().end()) return;
    const std::uint64_t id = it->id;
    lookup().erase(it);
    RemoveInternal(std::type_index(typeid(T)), id);
}

}  // namespace Utilities::Common
