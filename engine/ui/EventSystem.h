#pragma once
// The event system turns pointer input into UI events. It hit-tests the live graphics (raycast
// targets on canvases) top-most first and sends enter/exit, down/up/click, drag and scroll events to
// the handlers found from the hit object upwards. Programs and tests drive it with explicit pointer
// calls; a per-frame pump can read an installed pointer source instead.
#include <functional>
#include <map>
#include <vector>

#include "engine/base/NotCopied.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventData.h"

namespace engine {

// One pointer's state for a frame, as a pointer source reports it.
struct PointerSample {
    int pointerId = -1;
    Vector2 position;
    bool pressed = false;
    InputButton button = InputButton::Left;
    Vector2 scrollDelta;
};

class EventSystem : public Behaviour {
public:
    EventSystem() = default;
    EventSystem(const EventSystem&) = default;

    // The most recently enabled live event system (none when there is none).
    static EventSystem* current();

    int pixelDragThreshold() const { return mDragThreshold; }
    void SetPixelDragThreshold(int px) { mDragThreshold = px < 0 ? 0 : px; }
    bool sendNavigationEvents() const { return mSendNavigationEvents; }
    void SetSendNavigationEvents(bool v) { mSendNavigationEvents = v; }
    GameObject* firstSelectedGameObject() const { return mFirstSelected.Get(); }
    void SetFirstSelectedGameObject(GameObject* go) { mFirstSelected = go; }
    GameObject* currentSelectedGameObject() const { return mCurrentSelected.Get(); }
    bool alreadySelecting() const { return mSelecting; }
    // Sends deselect to the old selection and select to the new one.
    void SetSelectedGameObject(GameObject* go);
    void SetSelectedGameObject(GameObject* go, BaseEventData& data);

    // Every hit at the event's position, top-most first: canvases by sort order, then later in the
    // hierarchy over earlier. Canvas groups that do not block rays, disabled raycasters and masks
    // that do not contain the point are respected.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPosition) const;
    // Whether the pointer (by id) is over a UI object.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // Pointer input. Ids below 0 are mouse pointers (hover stays after release); ids from 0 are touches
    // (the pointer leaves when lifted).
    void PointerDown(const Vector2& position, int pointerId = -1, InputButton button = InputButton::Left);
    void PointerMove(const Vector2& position, int pointerId = -1);
    void PointerUp(const Vector2& position, int pointerId = -1);
    void Scroll(const Vector2& position, const Vector2& scrollDelta, int pointerId = -1);
    // Down and up at one point.
    void Click(const Vector2& position, int pointerId = -1);
    // Drags from `from` to `to` in `steps` moves, then releases.
    void Drag(const Vector2& from, const Vector2& to, int steps = 4, int pointerId = -1);
    // Sends submit / cancel to the selected object.
    void Submit();
    void Cancel();
    // The state of a pointer (none before its first event).
    const PointerEventData* GetPointerData(int pointerId) const;

    // A function reporting the pointers of this frame (appending them to the empty list it is given);
    // the per-frame pump turns changes into events.
    static void SetPointerSource(std::function<void(std::vector<PointerSample>& samples)> source);
    static void SetPointerSource(std::function<std::vector<PointerSample>()> source);
    // Runs the pump once (the frame loop does this at the start of every frame).
    void ProcessPointerSource();

protected:
    void InternalEnable() override;
    void InternalDisable(bool ownerDeactivated) override;

private:
    PointerEventData& Data(int pointerId);
    void UpdateHover(PointerEventData& d);
    void HandlePointerExitAndEnter(PointerEventData& d, GameObject* newEnter);
    void ProcessDrag(PointerEventData& d);
    void MoveTo(PointerEventData& d, const Vector2& position);
    void DeselectIfSelectionChanged(GameObject* over, BaseEventData& data);

    // Working lists kept between frames so steady pointer input allocates nothing.
    struct Hit {
        RaycastResult result;
        size_t pathStart = 0;
        size_t pathEnd = 0;
    };
    struct Scratch {
        std::vector<Hit> hits;
        std::vector<int> paths;
        std::vector<RaycastResult> results;
    };
    struct PumpBuffers {
        std::vector<PointerSample> samples;
        std::vector<int> seen;
        std::vector<std::pair<int, Vector2>> lost;
    };

    int mDragThreshold = 10;
    bool mSendNavigationEvents = true;
    bool mSelecting = false;
    Ref<GameObject> mFirstSelected;
    Ref<GameObject> mCurrentSelected;
    std::map<int, PointerEventData> mPointers;
    mutable NotCopied<Scratch> mScratch;
    NotCopied<PumpBuffers> mPump;
};

}  // namespace engine
