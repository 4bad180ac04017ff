#pragma once
// The framework's process-wide publish/subscribe bus: callbacks registered per command are called at
// once, in registration order, with one untyped payload. Callbacks are comparable delegates, so the same
// receiver and method registered twice for one command stand once, and removal works by identity.
// A delegate bound with Delegate::Bind(component, &T::Method) keeps the receiver's memory alive, so an
// entry left on the bus after its component is gone never touches freed memory.
#include <any>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"

namespace Zedad {

enum class EventCMD : int32_t {
    EVENT_POPUP_SHOW = 0,
    EVENT_POPUP_CLOSE = 1,
    EVENT_SPAWN_ANIMAL = 2,
    EVENT_POPUP_WIN = 3,
    EVENT_POPUP_LOSE = 4,
    EVENT_UPDATE_TEXT_SPEED = 5,
    EVENT_UPDATE_TEXT_POWER = 6,
    EVENT_END_DRAG = 7,
    EVENT_UPDATE_TEXT_FUEL = 8,
    EVENT_UPDATE_TEXT_DISTANCE = 9,
    EVENT_UPDATE_TEXT_COIN = 10,
    EVENT_UPDATE_UI_HP = 11,
    EVENT_PLAYER_HIT = 12,
    EVENT_FLICK_SCREEN = 13,
    EVENT_UPDATE_UI_POS_CURRENT = 14,
};

// A bus callback: takes the payload, returns nothing.
using EventCallback = engine::Delegate<void(std::any)>;

// One listener entry.
struct EventObject {
    EventCMD cmd;
    EventCallback callBack;
    EventObject(EventCMD pCmd, EventCallback pCallBack) : cmd(pCmd), callBack(std::move(pCallBack)) {}
};

// One deferred raise.
struct RaiseEventObject {
    EventCMD cmd = EventCMD::EVENT_POPUP_SHOW;
    std::any obj;
    RaiseEventObject() = default;
    RaiseEventObject(EventCMD pCmd, std::any pObj) : cmd(pCmd), obj(std::move(pObj)) {}
};

class ManagerEvent {
public:
    // Ignores a null callback and one already registered for that command.
    static void RegEvent(EventCMD cmd, EventCallback cal);
    // Calls every callback of `cmd` now. A callback that throws ends the raise; the raiser gets the error.
    static void RaiseEvent(EventCMD cmd, std::any obj = {});
    // Queued for the pump's next pass (CoreGame).
    static void RaiseEventNextFrame(EventCMD cmd, std::any obj = {});
    // Removes `cal` from `cmd`; a null `cal` removes every callback of `cmd`.
    static void RemoveEvent(EventCMD cmd, const EventCallback& cal = nullptr);
    static void ClearEvent();

    static const std::vector<EventObject>& listEvent();
};

// Reads a payload of the expected type; a missing or differently typed payload logs an error and gives
// `fallback` (a raiser sending the wrong type must not crash the listener).
template <class T>
T PayloadAs(const std::any& obj, T fallback = T{}) {
    if (const T* v = std::any_cast<T>(&obj)) return *v;
    engine::Debug::LogError("Event payload: expected " + engine::DemangleTypeName(typeid(T)) + ", got " +
                            (obj.has_value() ? engine::DemangleTypeName(obj.type()) : std::string("nothing")));
    return fallback;
}

}  // namespace Zedad
