/*
 * Lets a UI item be dragged, either itself or through a clone. Awake attaches a handler to the
 * item; the handler receives the pointer events, picks the object to move, reparents it into the
 * controller's container and calls that object's BeginDrag, Drag and EndDrag. The world variant
 * uses these calls to move a world object instead of showing the UI item. Parent and local
 * position are saved at the start of a drag and restored at its end.
 */
#include "utilities/Components/UIDragableItem.h"

#include "engine/base/Log.h"
#include "utilities/Common/CameraHelper.h"
#include "utilities/Common/ComponentExtension.h"

using engine::Vector3;
using Utilities::Common::CameraHelper;
using Utilities::Common::ComponentExtension;

namespace Utilities::Components {

namespace {
// The pointer's world point through the camera, on the z = 0 plane.
Vector3 PointerWorld(const engine::Camera* cam) {
    if (cam == nullptr) return Vector3::Zero();
    Vector3 p = CameraHelper::MousePointToWorldPoint(cam);
    p.z = 0.0f;
    return p;
}
}  // namespace

// ---- UIDragableItem ----

void UIDragableItem::Awake() {
    if (!renderCamera) renderCamera = engine::Camera::main();
    // SetUp must run before any drag, as the handler ignores events until then.
    GetDragHandler()->SetUp(this, renderCamera.Get());
}

engine::CanvasGroup* UIDragableItem::GetCanvasGroup() {
    if (!mCanvasGroup) mCanvasGroup = gameObject()->GetOrAddComponent<engine::CanvasGroup>();
    return mCanvasGroup.Get();
}

UIDragHandler* UIDragableItem::GetDragHandler() {
    if (!mDragHandler) mDragHandler = gameObject()->GetOrAddComponent<UIDragHandler>();
    return mDragHandler.Get();
}

void UIDragableItem::BeginDrag(engine::PointerEventData&) {
    // With raycasts off, the pointer reaches what lies beneath the dragged item, such as a drop
    // target.
    GetCanvasGroup()->SetBlocksRaycasts(false);
    dragging = true;
}

void UIDragableItem::EndDrag(engine::PointerEventData&) {
    GetCanvasGroup()->SetBlocksRaycasts(true);
    dragging = false;
}

// ---- UIDragableWorldItem ----

void UIDragableWorldItem::Awake() {
    UIDragableItem::Awake();
    // The UI item stays hidden during the drag because the world object stands in for it.
    GetDragHandler()->dontShowItem = true;
}

engine::GameObject* UIDragableWorldItem::GetWorldItem() {
    // Created on first use and reused afterwards. Without a prefab the result is null, which the
    // callers check.
    if (!mWorldObj && worldObjPrefab) mWorldObj = engine::Instantiate(worldObjPrefab.Get(), nullptr);
    return mWorldObj.Get();
}

void UIDragableWorldItem::PlaceAtPointer() {
    if (engine::GameObject* w = GetWorldItem()) w->transform()->SetPosition(PointerWorld(renderCamera.Get()));
}

void UIDragableWorldItem::BeginDrag(engine::PointerEventData& e) {
    UIDragableItem::BeginDrag(e);
    if (engine::GameObject* w = GetWorldItem()) w->SetActive(true);
    PlaceAtPointer();
}

void UIDragableWorldItem::Drag(engine::PointerEventData&) { PlaceAtPointer(); }

void UIDragableWorldItem::EndDrag(engine::PointerEventData& e) {
    UIDragableItem::EndDrag(e);
    // The object is hidden, not destroyed, so the next drag can show it again.
    if (engine::GameObject* w = GetWorldItem()) w->SetActive(false);
    PlaceAtPointer();
}

// ---- UIDragHandler ----

void UIDragHandler::SetUp(UIDragableItem* pOwner, engine::Camera* pCamera) {
    owner = pOwner;
    renderCamera = pCamera;
    // The controller is looked up only here, so moving the item under another controller needs a
    // new SetUp.
    dragController = GetComponentInParent<UIDragController>(true);
    initialzied = true;
}

UIDragableItem* UIDragHandler::GetDragableItem() {
    UIDragableItem* o = owner.Get();
    if (o == nullptr) return nullptr;
    if (o->dragOriginal) return o;
    // One clone is made and kept for later drags; a new one is made only when the handle is empty.
    if (!clone) {
        UIDragController* c = dragController.Get();
        engine::RectTransform* container = c ? c->dragContainer.Get() : nullptr;
        if (container == nullptr) {
            engine::Debug::LogError("UIDragHandler on " + gameObject()->name() + ": no UIDragController with a container above it");
            return nullptr;
        }
        UIDragableItem* copy = engine::Instantiate(o, container);
        auto* src = dynamic_cast<engine::RectTransform*>(o->transform());
        auto* dst = dynamic_cast<engine::RectTransform*>(copy->transform());
        // Copies the resolved size, since the source's own size delta depends on anchors relative
        // to a different parent.
        if (src != nullptr && dst != nullptr) dst->SetSizeDelta(src->rect().size());
        copy->Cloned();
        clone = copy;
    }
    return clone.Get();
}

// Also guards the owner pointer: the handle is tested before enableDrag is read.
bool UIDragHandler::Ready() const { return initialzied && owner && owner->enableDrag; }

void UIDragHandler::OnBeginDrag(engine::PointerEventData& eventData) {
    if (!Ready()) return;
    UIDragableItem* d = GetDragableItem();
    UIDragController* c = dragController.Get();
    if (d == nullptr || c == nullptr || !c->dragContainer) {
        if (d != nullptr && c == nullptr) engine::Debug::LogError("UIDragHandler: no UIDragController above the item");
        return;
    }
    // Saved before reparenting, because the local position is relative to the old parent.
    preLocalPosition = d->transform()->localPosition();
    preParent = d->transform()->parent();
    d->transform()->SetParent(c->dragContainer.Get(), true);
    d->BeginDrag(eventData);
    // Comes after BeginDrag and also wakes a clone that the previous drag left inactive.
    ComponentExtension::SetActive(d, !dontShowItem);
}

void UIDragHandler::OnDrag(engine::PointerEventData& eventData) {
    if (!Ready()) return;
    UIDragableItem* d = GetDragableItem();
    if (d == nullptr) return;
    // Positioned before Drag is called, so an override sees the item already at the pointer.
    d->transform()->SetPosition(PointerWorld(renderCamera.Get()));
    d->Drag(eventData);
}

void UIDragHandler::OnEndDrag(engine::PointerEventData& eventData) {
    if (!Ready()) return;
    UIDragableItem* d = GetDragableItem();
    if (d == nullptr) return;
    d->EndDrag(eventData);
    d->transform()->SetParent(preParent.Get(), true);
    // Must follow the reparenting, since the saved value is relative to that parent.
    d->transform()->SetLocalPosition(preLocalPosition);
    // A clone is put away for reuse, while an original stays visible.
    if (d == clone.Get()) d->gameObject()->SetActive(false);
}

}  // namespace Utilities::Components
