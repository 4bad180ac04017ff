#pragma once
// Drag-and-drop of UI items: the handler receives the pointer's drag events for its item and moves
// either the item itself or a copy of it under the nearest drag controller's container; a world item
// also shows a scene object at the pointer's world position while dragged.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace Utilities::Components {

class UIDragHandler;

// Marks the container under which dragged items travel.
class UIDragController : public engine::ScriptBehaviour {
public:
    UIDragController() = default;
    UIDragController(const UIDragController&) = default;

    engine::Ref<engine::RectTransform> dragContainer;
};

class UIDragableItem : public engine::ScriptBehaviour {
public:
    UIDragableItem() = default;
    UIDragableItem(const UIDragableItem&) = default;

    // The main camera when unset.
    engine::Ref<engine::Camera> renderCamera;
    // Drag the item itself rather than a copy.
    bool dragOriginal = false;
    bool enableDrag = true;
    bool dragging = false;

    void Awake() override;
    // Cached, else the one on the object, else a new one.
    engine::CanvasGroup* GetCanvasGroup();
    UIDragHandler* GetDragHandler();

    // Called on a fresh copy.
    virtual void Cloned() {}
    virtual void BeginDrag(engine::PointerEventData& e);
    virtual void EndDrag(engine::PointerEventData& e);
    virtual void Drag(engine::PointerEventData&) {}

private:
    engine::Ref<engine::CanvasGroup> mCanvasGroup;
    engine::Ref<UIDragHandler> mDragHandler;
};

class UIDragableWorldItem : public UIDragableItem {
public:
    UIDragableWorldItem() = default;
    UIDragableWorldItem(const UIDragableWorldItem&) = default;

    engine::Ref<engine::GameObject> worldObjPrefab;

    void Awake() override;
    // A copy of the template, made once.
    engine::GameObject* GetWorldItem();
    void BeginDrag(engine::PointerEventData& e) override;
    void EndDrag(engine::PointerEventData& e) override;
    void Drag(engine::PointerEventData& e) override;

private:
    void PlaceAtPointer();
    engine::Ref<engine::GameObject> mWorldObj;
};

class UIDragHandler : public engine::ScriptBehaviour,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
public:
    UIDragHandler() = default;
    UIDragHandler(const UIDragHandler&) = default;

    bool dontShowItem = false;

    void SetUp(UIDragableItem* pOwner, engine::Camera* pCamera);
    // The owner when it drags itself, else its copy under the drag container (made on first use).
    UIDragableItem* GetDragableItem();
    bool initialized() const { return initialzied; }

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

private:
    bool Ready() const;

    engine::Vector3 preLocalPosition;
    engine::Ref<UIDragableItem> owner;
    engine::Ref<UIDragableItem> clone;
    engine::Ref<engine::Camera> renderCamera;
    bool initialzied = false;
    engine::Ref<engine::Transform> preParent;
    engine::Ref<UIDragController> dragController;
};

}  // namespace Utilities::Components
