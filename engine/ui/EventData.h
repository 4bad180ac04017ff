/*
 * Holds the state that travels with a UI event from the event system to the handlers. EventSystem
 * keeps one PointerEventData per pointer, updates it on each input and passes it by reference, so
 * a handler sees the live state and can change it, for example by turning off the drag threshold.
 * Objects are held through Ref and read back as plain pointers, so readers must expect null. A
 * RaycastResult is copied in twice, once for the current hit and once for the hit at press time.
 */
#pragma once
// Data carried by UI events: the base (used flag, selected object), raycast hits and pointer state.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Graphic.h"

namespace engine {

class EventSystem;

// The selection is not stored here: selectedObject and SetSelectedObject forward to the event
// system, so a handler reads the selection as it is at that moment.
class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system = nullptr);
    virtual ~BaseEventData() = default;
    BaseEventData(const BaseEventData&) = default;
    BaseEventData& operator=(const BaseEventData&) = default;

    bool used() const { return mUsed; }
    void Use() { mUsed = true; }
    void Reset() { mUsed = false; }
    EventSystem* eventSystem() const;
    GameObject* selectedObject() const;
    // Const because it changes the event system and not this object.
    void SetSelectedObject(GameObject* go) const;

private:
    // Typed as Object because EventSystem is only forward-declared here; eventSystem() casts it
    // back.
    Ref<Object> mEventSystem;
    bool mUsed = false;
};

// A default-constructed result stands for "nothing hit", which is what UpdateHover stores when the
// hit list is empty.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Object> camera;
    float distance = 0.0f;
    // Position in the sorted hit list (0 = top-most).
    int index = 0;
    // Depth of the graphic in its canvas hierarchy.
    int depth = 0;
    int sortingOrder = 0;
    Vector2 screenPosition;
    Vector3 worldPosition;
    Vector3 worldNormal;
    // Tested on each call, so a stored hit can turn invalid later when its object goes away.
    bool isValid() const { return gameObject.Get() != nullptr; }
    void Clear() { *this = RaycastResult(); }
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData : public BaseEventData {
public:
    explicit PointerEventData(EventSystem* system = nullptr) : BaseEventData(system) {}
    PointerEventData(const PointerEventData&) = default;
    PointerEventData& operator=(const PointerEventData&) = default;

    int pointerId() const { return mPointerId; }
    void SetPointerId(int id) { mPointerId = id; }
    Vector2 position() const { return mPosition; }
    void SetPosition(const Vector2& p) { mPosition = p; }
    // Movement since the previous pointer event of this pointer.
    Vector2 delta() const { return mDelta; }
    void SetDelta(const Vector2& d) { mDelta = d; }
    Vector2 pressPosition() const { return mPressPosition; }
    void SetPressPosition(const Vector2& p) { mPressPosition = p; }
    Vector2 scrollDelta() const { return mScrollDelta; }
    void SetScrollDelta(const Vector2& d) { mScrollDelta = d; }
    InputButton button() const { return mButton; }
    void SetButton(InputButton b) { mButton = b; }

    GameObject* pointerEnter() const { return mPointerEnter.Get(); }
    void SetPointerEnter(GameObject* go) { mPointerEnter = go; }
    // The object that took the press; a change remembers the old one as `lastPress`.
    GameObject* pointerPress() const { return mPointerPress.Get(); }
    void SetPointerPress(GameObject* go);
    // Filled when the press is cleared on release, which lets the next PointerDown recognise a
    // repeated press on the same object.
    GameObject* lastPress() const { return mLastPress.Get(); }
    // The object the press hit, whether or not it handles anything; pointerPress is the handler
    // found from there upwards.
    GameObject* rawPointerPress() const { return mRawPointerPress.Get(); }
    void SetRawPointerPress(GameObject* go) { mRawPointerPress = go; }
    GameObject* pointerDrag() const { return mPointerDrag.Get(); }
    void SetPointerDrag(GameObject* go) { mPointerDrag = go; }
    GameObject* pointerClick() const { return mPointerClick.Get(); }
    void SetPointerClick(GameObject* go) { mPointerClick = go; }
    const RaycastResult& pointerCurrentRaycast() const { return mCurrentRaycast; }
    void SetPointerCurrentRaycast(const RaycastResult& r) { mCurrentRaycast = r; }
    const RaycastResult& pointerPressRaycast() const { return mPressRaycast; }
    void SetPointerPressRaycast(const RaycastResult& r) { mPressRaycast = r; }
    // The objects the pointer is over, from the hit object upwards.
    std::vector<GameObject*> hovered() const;
    // The list itself, for HandlePointerExitAndEnter to edit. Entries may have gone empty;
    // hovered() leaves those out.
    std::vector<Ref<GameObject>>& hoveredRefs() { return mHovered; }

    // Set on press. Cleared on release, or earlier when a drag runs on an object other than the
    // pressed one.
    bool eligibleForClick() const { return mEligibleForClick; }
    void SetEligibleForClick(bool v) { mEligibleForClick = v; }
    bool dragging() const { return mDragging; }
    void SetDragging(bool v) { mDragging = v; }
    // Set back to true on each press, before OnInitializePotentialDrag is sent, so a handler can
    // turn it off there to make the drag start on the next move.
    bool useDragThreshold() const { return mUseDragThreshold; }
    void SetUseDragThreshold(bool v) { mUseDragThreshold = v; }
    int clickCount() const { return mClickCount; }
    void SetClickCount(int n) { mClickCount = n; }
    // Time of the latest press, not of its release.
    float clickTime() const { return mClickTime; }
    void SetClickTime(float t) { mClickTime = t; }
    // A button of this pointer is held.
    bool pressed() const { return mPressed; }
    void SetPressed(bool v) { mPressed = v; }

    // Cameras of the canvases hit at press / now (none for overlay canvases).
    Object* pressEventCamera() const { return mPressRaycast.camera.Get(); }
    Object* enterEventCamera() const { return mCurrentRaycast.camera.Get(); }

    // False inside OnPointerDown, because PointerDown zeroes the delta before sending it.
    bool IsPointerMoving() const { return mDelta.x != 0.0f || mDelta.y != 0.0f; }
    bool IsScrolling() const { return mScrollDelta.x != 0.0f || mScrollDelta.y != 0.0f; }

private:
    // The sign matters to EventSystem: data for ids of 0 and above is dropped on release, while
    // negative ids keep theirs.
    int mPointerId = -1;
    Vector2 mPosition;
    Vector2 mDelta;
    Vector2 mPressPosition;
    Vector2 mScrollDelta;
    InputButton mButton = InputButton::Left;
    Ref<GameObject> mPointerEnter;
    Ref<GameObject> mPointerPress;
    Ref<GameObject> mLastPress;
    Ref<GameObject> mRawPointerPress;
    Ref<GameObject> mPointerDrag;
    Ref<GameObject> mPointerClick;
    RaycastResult mCurrentRaycast;
    RaycastResult mPressRaycast;
    std::vector<Ref<GameObject>> mHovered;
    bool mEligibleForClick = false;
    bool mDragging = false;
    bool mUseDragThreshold = true;
    bool mPressed = false;
    int mClickCount = 0;
    float mClickTime = 0.0f;
};

}  // namespace engine
