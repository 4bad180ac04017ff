/*
 * Turns pointer input into UI events. PointerDown, PointerMove, PointerUp and Scroll update the
 * pointer's stored data, raycast against the registered graphics, send exit and enter events, and
 * then send the press, drag, click, drop or scroll events that follow. The state in mPointers
 * carries over between calls, so a drag or click depends on the press before it.
 * ProcessPointerSource makes these calls by comparing polled samples with that state, while Click
 * and Drag play a whole gesture at once. The selected object is tracked apart from the pointers
 * and receives submit and cancel.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"

namespace engine {

// ---- event data ----

BaseEventData::BaseEventData(EventSystem* system) : mEventSystem(system) {}

// Null when the data was made without a system or the system is gone; the two methods below then
// return null or do nothing.
EventSystem* BaseEventData::eventSystem() const { return dynamic_cast<EventSystem*>(mEventSystem.Get()); }

GameObject* BaseEventData::selectedObject() const {
    EventSystem* es = eventSystem();
    return es ? es->currentSelectedGameObject() : nullptr;
}

void BaseEventData::SetSelectedObject(GameObject* go) const {
    if (EventSystem* es = eventSystem()) es->SetSelectedGameObject(go);
}

void PointerEventData::SetPointerPress(GameObject* go) {
    // Setting the same object again must not touch lastPress. Press A, then clear: lastPress is A.
    // Press B after that: lastPress takes the cleared value and is null until B is released.
    if (mPointerPress.Get() == go) return;
    mLastPress = mPointerPress;
    mPointerPress = go;
}

std::vector<GameObject*> PointerEventData::hovered() const {
    std::vector<GameObject*> out;
    for (const auto& r : mHovered)
        if (GameObject* g = r.Get()) out.push_back(g);
    return out;
}

// ---- system ----

namespace {
// One source shared by all event systems, created on first use.
std::function<void(std::vector<PointerSample>&)>& PointerSource() {
    static std::function<void(std::vector<PointerSample>&)> source;
    return source;
}

// Appends the sibling indices from the scene root down to `t`: later paths draw over earlier ones,
// children over their parents.
void AppendDrawPath(const Transform* t, std::vector<int>& out) {
    // Other paths may already be in `out`, so only the part added here is reversed. An object at
    // index 2, under a parent at 0, under a root at 3, is pushed as 2, 0, 3 and ends as 3, 0, 2.
    const size_t start = out.size();
    for (; t != nullptr; t = t->parent()) out.push_back(t->GetSiblingIndex());
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
}

// The nearest raycaster on the canvas chain decides; no raycaster at all means hits are taken.
bool RaycasterAllows(const Canvas* canvas) {
    for (Transform* t = canvas->transform(); t != nullptr; t = t->parent()) {
        GameObject* go = t->gameObject();
        // Objects without a canvas are skipped, so a raycaster placed on one has no say.
        if (go->GetComponent<Canvas>() == nullptr) continue;
        if (auto* r = go->GetComponent<GraphicRaycaster>()) return r->enabled();
    }
    return true;
}

bool MasksContain(const GameObject* go, const Vector2& point, Object* camera) {
    // Starts at the object itself, so a mask clips its own graphic as well as those below it.
    // Masks that are switched off are passed over, and one active mask that misses the point is
    // enough to reject it.
    for (Transform* t = go->transform(); t != nullptr; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (!g->ForEachComponent<RectMask2D>([&](RectMask2D* m) { return !m->isLive() || m->Contains(point, camera); }))
            return false;
        if (!g->ForEachComponent<Mask>([&](Mask* m) { return !m->MaskEnabled() || m->Contains(point, camera); }))
            return false;
    }
    return true;
}

bool ContainsWithPadding(const RectTransform* rt, const Vector2& point, Object* camera, const Vector4& pad) {
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, point, camera, local)) return false;
    Rect r = rt->rect();
    // Padding is left, bottom, right, top, and positive values shrink the area. A rectangle from 0
    // to 100 in x with pad.x 10 and pad.z 20 takes hits from 10 to 80; negative values widen it.
    Rect inner = Rect::MinMaxRect(r.xMin() + pad.x, r.yMin() + pad.y, r.xMax() - pad.z, r.yMax() - pad.w);
    return inner.Contains(local);
}
}  // namespace

EventSystem* EventSystem::current() {
    auto& list = uidetail::EventSystems();
    // Searched from the back, so the system enabled last wins, and an earlier one takes over when
    // that one is not live.
    for (size_t i = list.size(); i-- > 0;) {
        EventSystem* es = list[i].Get();
        if (es != nullptr && es->isLive()) return es;
    }
    return nullptr;
}

void EventSystem::InternalEnable() {
    uidetail::EnsureHooks();
    auto& list = uidetail::EventSystems();
    // Removed before it is added again, so a system is listed once and moves to the end, where
    // current() looks first.
    uidetail::RemoveItem(list, this);
    list.emplace_back(this);
}

void EventSystem::InternalDisable(bool) {
    // Pointers still held are released without clicks, so no handler stays pressed.
    for (auto& [id, d] : mPointers) {
        if (d.pressed()) {
            // The press may already have been cleared by a running drag; Execute ignores a null
            // target.
            ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress(), d, &IPointerUpHandler::OnPointerUp);
            if (d.dragging())
                ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag(), d, &IEndDragHandler::OnEndDrag);
        }
        // With no new target, everything this pointer still hovers gets its exit event.
        HandlePointerExitAndEnter(d, nullptr);
    }
    mPointers.clear();
    auto& list = uidetail::EventSystems();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].Get() == this) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    BaseEventData data(this);
    SetSelectedGameObject(go, data);
}

void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData& data) {
    // Select and deselect handlers run inside this call, so a handler that selects something else
    // is refused here instead of nesting a second change in the first.
    if (mSelecting) {
        Debug::LogError("Attempting to select " + (go ? go->name() : std::string("nothing")) +
                        " while already selecting an object.");
        return;
    }
    if (go == mCurrentSelected.Get()) return;
    mSelecting = true;
    // The order is visible to handlers: during OnDeselect the old object is still the current
    // selection, and during OnSelect the new one already is.
    ExecuteEvents::Execute<IDeselectHandler>(mCurrentSelected.Get(), data, &IDeselectHandler::OnDeselect);
    mCurrentSelected = go;
    ExecuteEvents::Execute<ISelectHandler>(go, data, &ISelectHandler::OnSelect);
    // Reached even when a handler throws a std::exception, because Execute catches and logs it.
    mSelecting = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    // Kept between raycasts so a pointer that moves every frame allocates nothing.
    std::vector<Hit>& hits = mScratch.value.hits;
    std::vector<int>& paths = mScratch.value.paths;
    hits.clear();
    paths.clear();
    Vector2 point = eventData.position();
    const auto& graphics = uidetail::Graphics();
    for (size_t i = 0; i < graphics.size(); ++i) {
        Graphic* g = graphics[i].Get();
        if (g == nullptr || !g->isLive() || !g->raycastTarget()) continue;
        GameObject* go = g->gameObjectOrNull();
        if (go == nullptr || go->IsTemplate()) continue;
        RectTransform* rt = g->rectTransform();
        Canvas* canvas = g->canvas();
        if (rt == nullptr || canvas == nullptr || !canvas->isLive()) continue;
        // The rectangle test first: most graphics are not under the pointer.
        Object* camera = canvas->eventCamera();
        if (!ContainsWithPadding(rt, point, camera, g->raycastPadding())) continue;
        if (auto* cr = go->GetComponent<CanvasRenderer>(); cr && cr->cull()) continue;
        if (!RaycasterAllows(canvas)) continue;
        if (!CanvasGroup::AllowsRaycasts(go)) continue;
        if (!MasksContain(go, point, camera)) continue;
        if (!g->Raycast(point, camera)) continue;
        hits.emplace_back();
        Hit& h = hits.back();
        h.result.gameObject = go;
        h.result.graphic = g;
        h.result.camera = camera;
        h.result.sortingOrder = canvas->effectiveSortingOrder();
        h.result.screenPosition = point;
        Vector3 world;
        // When the point cannot be projected onto the rectangle's plane, worldPosition keeps its
        // default value.
        if (RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, point, camera, world)) h.result.worldPosition = world;
        h.result.worldNormal = rt->rotation() * Vector3::Back();
        // Stored as indices because the vector can reallocate when later hits add their paths,
        // which would invalidate iterators.
        h.pathStart = paths.size();
        AppendDrawPath(rt, paths);
        h.pathEnd = paths.size();
        int depth = 0;
        // Counts the objects between the graphic and its canvas: a direct child of the canvas has
        // depth 0, a grandchild 1.
        for (Transform* t = rt->parent(); t != nullptr && t->gameObject()->GetComponent<Canvas>() != canvas; t = t->parent()) ++depth;
        h.result.depth = depth;
    }
    // Higher sorting orders first, then later draw paths; equal ones keep their order. An insertion
    // sort: it is stable and needs no buffer, and hits are few.
    auto above = [&paths](const Hit& a, const Hit& b) {
        if (a.result.sortingOrder != b.result.sortingOrder) return a.result.sortingOrder > b.result.sortingOrder;
        // The arguments are swapped so that the larger path comes first. {0, 2} is above {0, 1,
        // 5}, and {0, 1, 2} is above its parent {0, 1}, because a prefix compares as smaller.
        return std::lexicographical_compare(paths.begin() + static_cast<std::ptrdiff_t>(b.pathStart),
                                            paths.begin() + static_cast<std::ptrdiff_t>(b.pathEnd),
                                            paths.begin() + static_cast<std::ptrdiff_t>(a.pathStart),
                                            paths.begin() + static_cast<std::ptrdiff_t>(a.pathEnd));
    };
    for (size_t i = 1; i < hits.size(); ++i)
        for (size_t j = i; j > 0 && above(hits[j], hits[j - 1]); --j) std::swap(hits[j], hits[j - 1]);
    for (size_t i = 0; i < hits.size(); ++i) {
        // The index can be given only after sorting, since hits are collected in registration
        // order.
        hits[i].result.index = static_cast<int>(i);
        results.push_back(hits[i].result);
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPosition) const {
    // Temporary data that is not put in mPointers, so this query changes no hover state and sends
    // no events.
    PointerEventData d(const_cast<EventSystem*>(this));
    d.SetPosition(screenPosition);
    std::vector<RaycastResult> out;
    RaycastAll(d, out);
    return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = mPointers.find(pointerId);
    return it != mPointers.end() && it->second.pointerEnter() != nullptr;
}

// The pointer stays usable only while the entry exists: PointerUp erases ids of 0 and above, and
// disabling the system clears them all.
const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = mPointers.find(pointerId);
    return it == mPointers.end() ? nullptr : &it->second;
}

PointerEventData& EventSystem::Data(int pointerId) {
    auto it = mPointers.find(pointerId);
    if (it == mPointers.end()) {
        // New data starts with id -1, so the real id is written straight away.
        it = mPointers.emplace(pointerId, PointerEventData(this)).first;
        it->second.SetPointerId(pointerId);
    }
    // Clears only the used flag, so each new input starts unused while press, hover and drag state
    // carry over.
    it->second.Reset();
    return it->second;
}

void EventSystem::MoveTo(PointerEventData& d, const Vector2& position) {
    // Must come before SetPosition, which overwrites the position the delta is measured from.
    d.SetDelta(position - d.position());
    d.SetPosition(position);
    d.SetScrollDelta(Vector2::Zero());
}

void EventSystem::UpdateHover(PointerEventData& d) {
    std::vector<RaycastResult>& hits = mScratch.value.results;
    RaycastAll(d, hits);
    d.SetPointerCurrentRaycast(hits.empty() ? RaycastResult() : hits.front());
    // The front hit has been copied, so the shared list is emptied before handlers run and may
    // raycast again.
    hits.clear();
    HandlePointerExitAndEnter(d, d.pointerCurrentRaycast().gameObject.Get());
}

// Moves the hover from the old target to the new one, sending events innermost first. With A and B
// both under Panel, going from A to B exits A and enters B, while Panel hears nothing. Going from
// Panel to A only enters A. A null target exits everything.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& d, GameObject* newEnter) {
    auto& hovered = d.hoveredRefs();
    if (newEnter == nullptr || d.pointerEnter() == nullptr) {
        // Works on a copy with the live list already emptied, so a handler that causes another
        // hover change does not send the same exits twice. This also runs when the old target is
        // gone but objects above it are still listed.
        auto old = hovered;
        hovered.clear();
        for (auto& r : old) ExecuteEvents::Execute<IPointerExitHandler>(r.Get(), d, &IPointerExitHandler::OnPointerExit);
        if (newEnter == nullptr) {
            d.SetPointerEnter(nullptr);
            return;
        }
    }
    if (d.pointerEnter() == newEnter && !hovered.empty()) return;

    // Objects above both the old and the new target keep the pointer and get no events.
    GameObject* common = nullptr;
    if (GameObject* oldEnter = d.pointerEnter()) {
        for (Transform* a = oldEnter->transform(); a != nullptr && common == nullptr; a = a->parent()) {
            for (Transform* b = newEnter->transform(); b != nullptr; b = b->parent()) {
                if (a == b) {
                    common = a->gameObject();
                    break;
                }
            }
        }
        // Held through a Ref because an exit handler may destroy the common object while the loop
        // is still climbing towards it.
        Ref<GameObject> stop(common);
        for (Transform* t = oldEnter->transform(); t != nullptr; t = t->parent()) {
            GameObject* g = t->gameObject();
            if (stop && g == stop.Get()) break;
            Ref<GameObject> keep(g);
            ExecuteEvents::Execute<IPointerExitHandler>(g, d, &IPointerExitHandler::OnPointerExit);
            for (size_t i = 0; i < hovered.size(); ++i) {
                if (hovered[i].Get() == g || !hovered[i]) {
                    hovered.erase(hovered.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
            }
            // The handler destroyed this object, so its transform can no longer be used to reach
            // the parent.
            if (!keep) break;
        }
    }
    d.SetPointerEnter(newEnter);
    std::vector<GameObject*> chain;
    for (Transform* t = newEnter->transform(); t != nullptr; t = t->parent()) {
        if (t->gameObject() == common) break;
        chain.push_back(t->gameObject());
    }
    // The chain is fixed before the first enter handler runs. Objects destroyed by an earlier
    // handler read as null and are skipped.
    std::vector<Ref<GameObject>> refs(chain.begin(), chain.end());
    for (auto& r : refs) {
        GameObject* g = r.Get();
        if (g == nullptr) continue;
        // Listed before the event is sent, so the object already counts as hovered inside its own
        // OnPointerEnter.
        hovered.emplace_back(g);
        ExecuteEvents::Execute<IPointerEnterHandler>(g, d, &IPointerEnterHandler::OnPointerEnter);
    }
}

void EventSystem::DeselectIfSelectionChanged(GameObject* over, BaseEventData& data) {
    // Looks upwards from the hit, so pressing a child of the selected object keeps the selection.
    // Pressing anything else, or empty space, clears it; nothing new is selected here.
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    if (selectable != mCurrentSelected.Get()) SetSelectedGameObject(nullptr, data);
}

void EventSystem::ProcessDrag(PointerEventData& d) {
    GameObject* drag = d.pointerDrag();
    if (drag == nullptr) return;
    if (!d.dragging()) {
        // Measured from the press position and not from the last move, so many small moves add up
        // until the threshold is reached.
        float dist = (d.pressPosition() - d.position()).Magnitude();
        if (!d.useDragThreshold() || dist >= static_cast<float>(mDragThreshold)) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag);
            // Set after OnBeginDrag, so dragging() is still false inside that handler. The first
            // OnDrag follows in the same call.
            d.SetDragging(true);
        }
    }
    if (!d.dragging()) return;
    // Once a drag runs, the pressed object gets its release and will not be clicked.
    if (d.pointerPress() != d.pointerDrag()) {
        // Runs when the drag belongs to an object other than the pressed one, such as a list
        // dragged by one of its buttons. An object that takes both press and drag keeps its press
        // and can still be clicked on release. On later moves the press is already null and this
        // sends nothing.
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress(), d, &IPointerUpHandler::OnPointerUp);
        d.SetEligibleForClick(false);
        d.SetPointerPress(nullptr);
        d.SetRawPointerPress(nullptr);
    }
    ExecuteEvents::Execute<IDragHandler>(d.pointerDrag(), d, &IDragHandler::OnDrag);
}

void EventSystem::PointerDown(const Vector2& position, int pointerId, InputButton button) {
    if (!isLive()) return;
    PointerEventData& d = Data(pointerId);
    // A second press without a release first ends the earlier one at its last position.
    if (d.pressed()) PointerUp(d.position(), pointerId);
    // Looked up again because PointerUp may have erased the entry that `d` refers to.
    PointerEventData& p = Data(pointerId);
    MoveTo(p, position);
    p.SetButton(button);
    UpdateHover(p);
    GameObject* over = p.pointerCurrentRaycast().gameObject.Get();
    p.SetEligibleForClick(true);
    // Zeroed after the hover update, so enter and exit handlers still see the movement that led
    // here.
    p.SetDelta(Vector2::Zero());
    p.SetDragging(false);
    p.SetUseDragThreshold(true);
    p.SetPressPosition(position);
    p.SetPointerPressRaycast(p.pointerCurrentRaycast());
    p.SetPressed(true);
    DeselectIfSelectionChanged(over, p);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, p, &IPointerDownHandler::OnPointerDown);
    // Nobody took the press, so the object that would be clicked becomes the pressed one;
    // PointerUp needs it for its comparison.
    if (pressed == nullptr) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    float now = Time::unscaledTime();
    // Each press is measured from the one before it. Presses on one object at 1.0, 1.2 and 1.4
    // count 1, 2, 3; a next one at 1.8 is 0.4 later and starts again at 1.
    if (pressed != nullptr && pressed == p.lastPress() && now - p.clickTime() < 0.3f)
        p.SetClickCount(p.clickCount() + 1);
    else
        p.SetClickCount(1);
    p.SetClickTime(now);
    // Must follow the lastPress comparison above, since this call overwrites lastPress.
    p.SetPointerPress(pressed);
    p.SetRawPointerPress(over);
    p.SetPointerDrag(ExecuteEvents::GetEventHandler<IDragHandler>(over));
    if (GameObject* drag = p.pointerDrag())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, p,
                                                               &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::PointerMove(const Vector2& position, int pointerId) {
    if (!isLive()) return;
    PointerEventData& d = Data(pointerId);
    MoveTo(d, position);
    UpdateHover(d);
    if (d.pressed()) ProcessDrag(d);
}

void EventSystem::PointerUp(const Vector2& position, int pointerId) {
    if (!isLive()) return;
    PointerEventData& d = Data(pointerId);
    // A release at a new position first plays the missing move, so drag handlers get the final
    // position before the release.
    if (position.x != d.position().x || position.y != d.position().y) {
        MoveTo(d, position);
        UpdateHover(d);
        if (d.pressed()) ProcessDrag(d);
    } else {
        d.SetDelta(Vector2::Zero());
        // The pointer stayed put but the UI may have changed under it, so the target is found
        // again.
        UpdateHover(d);
    }
    if (!d.pressed()) return;
    ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress(), d, &IPointerUpHandler::OnPointerUp);
    GameObject* over = d.pointerCurrentRaycast().gameObject.Get();
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // The click goes out only if the object found at the release point is the one that took the
    // press. Pressing one child of a button and releasing on another still clicks the button, as
    // both lead up to it.
    if (d.pointerPress() != nullptr && d.pointerPress() == clickHandler && d.eligibleForClick()) {
        d.SetPointerClick(clickHandler);
        ExecuteEvents::Execute<IPointerClickHandler>(clickHandler, d, &IPointerClickHandler::OnPointerClick);
    } else if (d.pointerDrag() != nullptr && d.dragging()) {
        // The drop goes to what lies under the pointer, and is sent before the dragged object gets
        // OnEndDrag.
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, d, &IDropHandler::OnDrop);
    }
    d.SetEligibleForClick(false);
    d.SetPointerPress(nullptr);
    d.SetRawPointerPress(nullptr);
    d.SetPressed(false);
    // The press is already cleared here, but dragging and pointerDrag stay set until OnEndDrag has
    // run.
    if (d.pointerDrag() != nullptr && d.dragging())
        ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag(), d, &IEndDragHandler::OnEndDrag);
    d.SetDragging(false);
    d.SetPointerDrag(nullptr);
    if (pointerId >= 0) {
        // A non-negative id ends with its release, so its hover is closed before the entry is
        // erased; `d` must not be used after that. Negative ids go on hovering.
        HandlePointerExitAndEnter(d, nullptr);
        mPointers.erase(pointerId);
    }
}

void EventSystem::Scroll(const Vector2& position, const Vector2& scrollDelta, int pointerId) {
    if (!isLive()) return;
    PointerEventData& d = Data(pointerId);
    MoveTo(d, position);
    UpdateHover(d);
    // Set after MoveTo, which zeroes it, so the hover events above see no scrolling.
    d.SetScrollDelta(scrollDelta);
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(d.pointerCurrentRaycast().gameObject.Get(), d,
                                                    &IScrollHandler::OnScroll);
}

void EventSystem::Click(const Vector2& position, int pointerId) {
    PointerDown(position, pointerId);
    PointerUp(position, pointerId);
}

void EventSystem::Drag(const Vector2& from, const Vector2& to, int steps, int pointerId) {
    if (steps < 1) steps = 1;
    PointerDown(from, pointerId);
    // From x 0 to 100 in 4 steps, the moves land on 25, 50, 75 and 100. The division is done in
    // floats, as whole numbers would give 0 until the last step.
    for (int i = 1; i <= steps; ++i) PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)), pointerId);
    PointerUp(to, pointerId);
}

void EventSystem::Submit() {
    BaseEventData data(this);
    ExecuteEvents::Execute<ISubmitHandler>(mCurrentSelected.Get(), data, &ISubmitHandler::OnSubmit);
}

void EventSystem::Cancel() {
    BaseEventData data(this);
    ExecuteEvents::Execute<ICancelHandler>(mCurrentSelected.Get(), data, &ICancelHandler::OnCancel);
}

void EventSystem::SetPointerSource(std::function<void(std::vector<PointerSample>& samples)> source) {
    uidetail::EnsureHooks();
    PointerSource() = std::move(source);
}

void EventSystem::SetPointerSource(std::function<std::vector<PointerSample>()> source) {
    // An empty function has to stay empty: wrapped in the lambda below it would look set, and
    // calling it would throw.
    if (!source) {
        SetPointerSource(std::function<void(std::vector<PointerSample>&)>());
        return;
    }
    SetPointerSource([source = std::move(source)](std::vector<PointerSample>& samples) { samples = source(); });
}

void EventSystem::ProcessPointerSource() {
    auto& source = PointerSource();
    if (!source || !isLive()) return;
    // The buffers are kept from frame to frame; a handler that re-enters the pump gets fresh ones.
    PumpBuffers buffers;
    std::swap(buffers, mPump.value);
    std::vector<PointerSample>& samples = buffers.samples;
    std::vector<int>& seen = buffers.seen;
    samples.clear();
    seen.clear();
    source(samples);
    for (const PointerSample& s : samples) {
        // The id is not marked as seen either, so a held pointer with no other valid sample this
        // time is released below.
        if (!std::isfinite(s.position.x) || !std::isfinite(s.position.y)) continue;
        seen.push_back(s.pointerId);
        const PointerEventData* prev = GetPointerData(s.pointerId);
        bool wasPressed = prev != nullptr && prev->pressed();
        // A pointer without stored data counts as moved, so its first sample sets up the hover
        // even when nothing is pressed.
        bool moved = prev == nullptr || prev->position().x != s.position.x || prev->position().y != s.position.y;
        // A press or release carries its own position, so it needs no separate move. A held
        // pointer that stays still sends nothing.
        if (s.pressed && !wasPressed)
            PointerDown(s.position, s.pointerId, s.button);
        else if (!s.pressed && wasPressed)
            PointerUp(s.position, s.pointerId);
        else if (moved)
            PointerMove(s.position, s.pointerId);
        if (s.scrollDelta.x != 0.0f || s.scrollDelta.y != 0.0f) Scroll(s.position, s.scrollDelta, s.pointerId);
    }
    // A pointer that vanished while pressed (a lifted touch) is released where it was last seen.
    std::vector<std::pair<int, Vector2>>& lost = buffers.lost;
    // Collected first and released afterwards, because PointerUp erases entries from the map being
    // walked here.
    lost.clear();
    for (auto& [id, d] : mPointers)
        if (d.pressed() && std::find(seen.begin(), seen.end(), id) == seen.end()) lost.emplace_back(id, d.position());
    for (auto& [id, pos] : lost) PointerUp(pos, id);
    // Hands the buffers back with their capacity for the next frame.
    std::swap(buffers, mPump.value);
}

namespace uidetail {
void PumpPointerInput() {
    // Only the current system reads the source; other enabled ones get no polled input.
    if (EventSystem* es = EventSystem::current()) es->ProcessPointerSource();
}
void ResetEventSystems() { PointerSource() = nullptr; }
}  // namespace uidetail

}  // namespace engine
