/*
 * Turns pointer drags and value changes into handle anchors. A drag maps the cursor to a value in
 * track space and hands it to Set, which clamps it, redraws through UpdateVisuals and raises the
 * event. OnBeginDrag must run before OnDrag, because it records the grab offset that UpdateDrag
 * subtracts.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// Snapping happens on reading, and mValue keeps the unsnapped number. With 5 steps, 0.3 becomes
// round(1.2) / 4 = 0.25.
float Scrollbar::value() const {
    float v = mValue;
    if (mNumberOfSteps > 1) v = std::round(v * static_cast<float>(mNumberOfSteps - 1)) / static_cast<float>(mNumberOfSteps - 1);
    return v;
}

void Scrollbar::Set(float v, bool sendCallback) {
    if (std::isnan(v)) {
        Debug::LogError("Scrollbar: value is not a number; keeping the old value.");
        return;
    }
    float before = value();
    mValue = Maths::Clamp01(v);
    // Compares snapped values, so movement within one step neither redraws nor notifies.
    if (value() == before) return;
    UpdateVisuals();
    if (sendCallback) mOnValueChanged.Invoke(value());
}

void Scrollbar::SetSize(float s) {
    if (std::isnan(s)) {
        Debug::LogError("Scrollbar: size is not a number; keeping the old size.");
        return;
    }
    mSize = Maths::Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::InternalEnable() {
    Selectable::InternalEnable();
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect();
    if (handle == nullptr) return;
    Vector2 amin = handle->anchorMin(), amax = handle->anchorMax();
    int a = axis();
    float movement = value() * (1.0f - mSize);
    // The handle covers mSize of the track, so the value spans only the rest. Value 0.25 with size
    // 0.2 gives movement 0.2: anchors 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    float lo = reverse() ? 1.0f - movement - mSize : movement;
    amin[a] = lo;
    amax[a] = lo + mSize;
    handle->SetAnchors(amin, amax);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.SetUseDragThreshold(false); }

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button() != InputButton::Left || !IsActive() || !IsInteractable()) return;
    // Cleared first so that a failed conversion leaves no offset from an earlier drag.
    mOffset = Vector2::Zero();
    RectTransform* handle = handleRect();
    if (handle == nullptr) return;
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.position(), eventData.pressEventCamera(), local))
        mOffset = local - handle->rect().center();
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (eventData.button() != InputButton::Left || !IsActive() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* handle = handleRect();
    if (handle == nullptr) return;
    auto* track = dynamic_cast<RectTransform*>(handle->parent());
    if (track == nullptr) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, eventData.position(), eventData.pressEventCamera(), local))
        return;
    int a = axis();
    Rect r = track->rect();
    Vector2 handleCenter = local - mOffset;
    float trackSize = a == 0 ? r.width : r.height;
    float remaining = trackSize * (1.0f - mSize);
    // A handle that fills the track has no travel; returning here also avoids dividing by zero
    // below.
    if (remaining <= 0.0f) {
        Set(0.0f, true);
        return;
    }
    // The handle centre's position at value 0, half a handle in from the track's low edge. For a
    // track from 0 to 100 with size 0.2, start is 10 and remaining 80, so a centre at 50 gives
    // 0.5.
    float start = (a == 0 ? r.xMin() : r.yMin()) + trackSize * mSize * 0.5f;
    float v = ((a == 0 ? handleCenter.x : handleCenter.y) - start) / remaining;
    Set(reverse() ? 1.0f - v : v, true);
}

}  // namespace engine
