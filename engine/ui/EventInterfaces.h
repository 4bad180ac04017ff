#pragma once
// Handler interfaces a component implements to receive UI events, and the helpers that deliver them:
// Execute sends to every live handler on one object; ExecuteHierarchy to the first object from the
// target upwards that has one. A handler that throws is logged and delivery goes on.
#include <exception>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/ReusedList.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventData.h"

namespace engine {

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit(BaseEventData& eventData) = 0;
};
class ICancelHandler {
public:
    virtual ~ICancelHandler() = default;
    virtual void OnCancel(BaseEventData& eventData) = 0;
};
class IUpdateSelectedHandler {
public:
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};

namespace ExecuteEvents {

// A component takes events while it is live (on an active object and, for behaviours, enabled).
inline bool ShouldSendTo(const Component* c) { return c != nullptr && !c->IsDestroyed() && c->isLive(); }

// Storage for the copy of a target's components that an event is sent through.
inline ReusedList<std::shared_ptr<Component>>& TargetScratch() {
    static ReusedList<std::shared_ptr<Component>> scratch;
    return scratch;
}

template <class H>
bool HasHandler(const GameObject* go) {
    if (go == nullptr || go->IsDestroyed()) return false;
    for (const auto& c : go->components()) {
        if (!ShouldSendTo(c.get())) continue;
        if (dynamic_cast<H*>(c.get()) != nullptr) return true;
    }
    return false;
}

// Calls `method` on every live handler of type H on `target`; true when at least one ran.
template <class H, class D, class Arg>
bool Execute(GameObject* target, D& data, void (H::*method)(Arg&)) {
    if (target == nullptr || target->IsDestroyed()) return false;
    // A copy: handlers may add or remove components.
    auto snapshot = TargetScratch().Borrow();
    *snapshot = target->components();
    bool any = false;
    for (auto& c : *snapshot) {
        if (!ShouldSendTo(c.get())) continue;
        H* h = dynamic_cast<H*>(c.get());
        if (h == nullptr) continue;
        any = true;
        try {
            (h->*method)(data);
        } catch (const std::exception& e) {
            Debug::LogException(e, "UI event handler of " + c->TypeName());
        }
    }
    return any;
}

// The first object from `root` upwards with a live handler of type H (none when there is none).
template <class H>
GameObject* GetEventHandler(GameObject* root) {
    for (Transform* t = root ? root->transform() : nullptr; t != nullptr; t = t->parent()) {
        if (HasHandler<H>(t->gameObject())) return t->gameObject();
    }
    return nullptr;
}

// Sends to the first object from `root` upwards that handles H; returns it (none when nothing did).
template <class H, class D, class Arg>
GameObject* ExecuteHierarchy(GameObject* root, D& data, void (H::*method)(Arg&)) {
    GameObject* handler = GetEventHandler<H>(root);
    if (handler == nullptr) return nullptr;
    Ref<GameObject> keep(handler);
    Execute<H>(handler, data, method);
    return keep.Get();
}

template <class H>
bool CanHandleEvent(const GameObject* go) {
    return HasHandler<H>(go);
}

}  // namespace ExecuteEvents

}  // namespace engine
