/*
 * Scrolls a content rectangle inside a view by drag, wheel, scrollbar or normalised position.
 * Input handlers move the content at once, while LateUpdate adds inertia and spring-back, then
 * reports changes to the scrollbars and listeners. They share the view and content boxes, both
 * held in the view's local space, and UpdateBounds must refresh these before CalculateOffset reads
 * them. Position 0 puts the minimum edges of content and view together, 1 the maximum edges.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = mViewport.Get()) return v;
    GameObject* go = gameObjectOrNull();
    return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
}

void ScrollRect::InternalEnable() {
    WireScrollbars(true);
    ScriptBehaviour::InternalEnable();
}

void ScrollRect::InternalDisable(bool ownerDeactivated) {
    WireScrollbars(false);
    // Re-enabling then starts at rest, with no leftover glide or half-finished drag.
    mVelocity = Vector2::Zero();
    mDragging = false;
    ScriptBehaviour::InternalDisable(ownerDeactivated);
}

void ScrollRect::WireScrollbars(bool on) {
    auto h = Delegate<void(float)>::Bind(this, &ScrollRect::OnHorizontalBar);
    auto v = Delegate<void(float)>::Bind(this, &ScrollRect::OnVerticalBar);
    if (Scrollbar* s = mHorizontalScrollbar.Get()) {
        // Removing before adding keeps a repeated call from registering the handler twice.
        s->onValueChanged().RemoveListener(h);
        if (on) s->onValueChanged().AddTransientListener(h);
    }
    if (Scrollbar* s = mVerticalScrollbar.Get()) {
        s->onValueChanged().RemoveListener(v);
        if (on) s->onValueChanged().AddTransientListener(v);
    }
    mWired = on;
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
    // Saved because unhooking clears mWired. The old bar must be unhooked before the swap, or it
    // would go on driving this content.
    bool wired = mWired;
    if (wired) WireScrollbars(false);
    mHorizontalScrollbar = s;
    if (wired) WireScrollbars(true);
    UpdateScrollbars(false);
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
    bool wired = mWired;
    if (wired) WireScrollbars(false);
    mVerticalScrollbar = s;
    if (wired) WireScrollbars(true);
    UpdateScrollbars(false);
}

void ScrollRect::UpdateBounds() const {
    RectTransform* view = viewRect();
    RectTransform* content = mContent.Get();
    if (view == nullptr) return;
    Rect vr = view->rect();
    mViewBounds = Box{vr.min(), vr.max()};
    if (content == nullptr) {
        mContentBounds = Box{};
        return;
    }
    Vector2 lo(Maths::Infinity, Maths::Infinity), hi(Maths::NegativeInfinity, Maths::NegativeInfinity);
    // Taking the smallest and largest of the four corners covers rotated or scaled content.
    for (const Vector3& w : content->GetWorldCorners()) {
        Vector3 p = view->InverseTransformPoint(w);
        lo = Vector2::Min(lo, Vector2(p.x, p.y));
        hi = Vector2::Max(hi, Vector2(p.x, p.y));
    }
    // Content smaller than the view counts as view-sized, placed about the content's pivot.
    Vector2 size = hi - lo;
    Vector2 center = (lo + hi) * 0.5f;
    Vector2 pivot = content->pivot();
    Vector2 excess = mViewBounds.size() - size;
    for (int a = 0; a < 2; ++a) {
        if (excess[a] > 0.0f) {
            // With the view spanning -100 to 100 and content 0 to 100 at pivot 1, the excess is
            // 100 and the centre moves from 50 to 0, so the top edges still meet while the box
            // fills the view.
            center[a] -= excess[a] * (pivot[a] - 0.5f);
            size[a] = mViewBounds.size()[a];
        }
    }
    mContentBounds = Box{center - size * 0.5f, center + size * 0.5f};
}

// Returns the correction to add after a trial move by delta so that no gap is left at an edge.
// With view -100 to 100, content -150 to 150 and delta 80, the left edge would reach -70, so x
// gets -30. Gaps up to 0.001 pass as rounding, and a locked axis gets 0.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (mMovementType == MovementType::Unrestricted) return offset;
    Vector2 min = mContentBounds.min, max = mContentBounds.max;
    if (mHorizontal) {
        min.x += delta.x;
        max.x += delta.x;
        float maxOffset = mViewBounds.max.x - max.x;
        float minOffset = mViewBounds.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (mVertical) {
        min.y += delta.y;
        max.y += delta.y;
        float maxOffset = mViewBounds.max.y - max.y;
        float minOffset = mViewBounds.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// Turns an overshoot into a smaller visible one that approaches viewSize as the pull grows: 100
// past the edge of a 200 view shows as about 43.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize == 0.0f) return 0.0f;
    return (1.0f - (1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize * Maths::Sign(overStretching);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = mContent.Get();
    if (content == nullptr) return;
    Vector2 current = content->anchoredPosition();
    if (!mHorizontal) position.x = current.x;
    if (!mVertical) position.y = current.y;
    if (position.x != current.x || position.y != current.y) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

float ScrollRect::GetNormalizedPosition(int axis) const {
    UpdateBounds();
    float contentSize = mContentBounds.size()[axis];
    float viewSize = mViewBounds.size()[axis];
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (contentSize <= viewSize || Maths::Approximately(contentSize, viewSize))
        return mViewBounds.min[axis] > mContentBounds.min[axis] ? 1.0f : 0.0f;
    return Maths::Clamp01((mViewBounds.min[axis] - mContentBounds.min[axis]) / (contentSize - viewSize));
}

void ScrollRect::SetNormalizedPosition(const Vector2& v) {
    SetNormalizedPositionAxis(v.x, 0);
    SetNormalizedPositionAxis(v.y, 1);
}

void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
    if (std::isnan(value)) {
        Debug::LogError("ScrollRect: normalised position is not a number; ignored.");
        return;
    }
    RectTransform* content = mContent.Get();
    if (content == nullptr) return;
    value = Maths::Clamp01(value);
    UpdateBounds();
    float hidden = mContentBounds.size()[axis] - mViewBounds.size()[axis];
    float contentMinPosition = mViewBounds.min[axis] - value * hidden;
    Vector2 pos = content->anchoredPosition();
    // With view -100 to 100, content -150 to 150 and value 1, hidden is 100, the content's minimum
    // must go to -200 and the position changes by -50, which brings the maximum edges together.
    float newPos = pos[axis] + contentMinPosition - mContentBounds.min[axis];
    // Moves of 0.01 or less are dropped and leave the velocity alone; a real move clears it, so
    // inertia does not carry the content away from the requested place.
    if (std::fabs(pos[axis] - newPos) > 0.01f) {
        pos[axis] = newPos;
        content->SetAnchoredPosition(pos);
        mVelocity[axis] = 0.0f;
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button() != InputButton::Left) return;
    mVelocity = Vector2::Zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button() != InputButton::Left || !isActiveAndEnabled() || mContent.Get() == nullptr) return;
    UpdateBounds();
    mPointerStartLocalCursor = Vector2::Zero();
    // Measured from the press, so the content stays under the finger once the drag threshold is passed.
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.pressPosition(), eventData.pressEventCamera(),
                                                             mPointerStartLocalCursor);
    mContentStartPosition = mContent->anchoredPosition();
    mDragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!mDragging || eventData.button() != InputButton::Left || !isActiveAndEnabled() || mContent.Get() == nullptr) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position(), eventData.pressEventCamera(),
                                                                  local))
        return;
    UpdateBounds();
    // Measured from the start of the drag and not from the last event, so rounding and rubber
    // resistance do not build up.
    Vector2 position = mContentStartPosition + (local - mPointerStartLocalCursor);
    Vector2 offset = CalculateOffset(position - mContent->anchoredPosition());
    position += offset;
    if (mMovementType == MovementType::Elastic) {
        // The offset has already brought the content back to the edge; this lets part of the
        // overshoot out again. Clamped movement stops at the edge.
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0.0f) position[a] = position[a] - RubberDelta(offset[a], mViewBounds.size()[a]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button() != InputButton::Left) return;
    mDragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || mContent.Get() == nullptr) return;
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta();
    // A positive wheel y moves the content down, toward its top.
    delta.y *= -1.0f;
    if (mVertical && !mHorizontal) {
        // With one free axis the stronger of the two inputs drives it, so a vertical wheel can
        // scroll a horizontal list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (mHorizontal && !mVertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    Vector2 position = mContent->anchoredPosition() + delta * mScrollSensitivity;
    // Elastic movement may overshoot here; LateUpdate pulls it back.
    if (mMovementType == MovementType::Clamped) position += CalculateOffset(position - mContent->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = mContent.Get();
    if (content == nullptr) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::Zero());
    if (dt > 0.0f) {
        bool moving = mVelocity.x != 0.0f || mVelocity.y != 0.0f || offset.x != 0.0f || offset.y != 0.0f;
        if (!mDragging && moving) {
            Vector2 position = content->anchoredPosition();
            for (int a = 0; a < 2; ++a) {
                if (mMovementType == MovementType::Elastic && offset[a] != 0.0f) {
                    float speed = mVelocity[a];
                    float smoothTime = mElasticity > 0.0f ? mElasticity : 0.0001f;
                    // Springs toward the edge, at position + offset, and carries the speed over in
                    // mVelocity between frames.
                    position[a] = Maths::SmoothDamp(position[a], position[a] + offset[a], speed, smoothTime, Maths::Infinity, dt);
                    if (std::fabs(speed) < 1.0f) speed = 0.0f;
                    mVelocity[a] = speed;
                } else if (mInertia) {
                    // Raising the rate to dt makes the slowdown independent of frame rate: with a
                    // rate of 0.25, half a second halves the velocity however it is split into
                    // frames. Speeds below 1 are cut to 0, as decay alone would take long to end.
                    mVelocity[a] *= std::pow(mDecelerationRate, dt);
                    if (std::fabs(mVelocity[a]) < 1.0f) mVelocity[a] = 0.0f;
                    position[a] += mVelocity[a] * dt;
                } else {
                    mVelocity[a] = 0.0f;
                }
            }
            if (mMovementType == MovementType::Clamped) {
                offset = CalculateOffset(position - content->anchoredPosition());
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (mDragging && mInertia) {
            // Must come before UpdatePrevData, which would make the difference zero. Blending
            // evens out jerky pointer input, and the result becomes the glide once the drag ends.
            Vector2 newVelocity = (content->anchoredPosition() - mPrevPosition) / dt;
            mVelocity = Vector2::Lerp(mVelocity, newVelocity, dt * 10.0f);
        }
    }
    Vector2 pos = content->anchoredPosition();
    if (!(mViewBounds == mPrevViewBounds) || !(mContentBounds == mPrevContentBounds) || pos.x != mPrevPosition.x ||
        pos.y != mPrevPosition.y) {
        UpdateScrollbars(true);
        mOnValueChanged.Invoke(normalizedPosition());
        UpdatePrevData();
    }
}

void ScrollRect::UpdatePrevData() {
    if (RectTransform* c = mContent.Get()) mPrevPosition = c->anchoredPosition();
    mPrevViewBounds = mViewBounds;
    mPrevContentBounds = mContentBounds;
}

void ScrollRect::OnBar(float v, int axis) {
    // UpdateScrollbars is reporting this very value; applying it again could shift the content by
    // the rounding of the round trip. A different value set by a listener still gets through.
    if (axis == mSyncAxis && v == mSyncValue) return;
    SetNormalizedPositionAxis(v, axis);
}

void ScrollRect::UpdateScrollbars(bool notify) {
    if (mContent.Get() == nullptr || viewRect() == nullptr) return;
    UpdateBounds();
    auto sync = [&](Scrollbar* bar, int axis) {
        if (bar == nullptr) return;
        float contentSize = mContentBounds.size()[axis];
        bar->SetSize(contentSize > 0.0f ? Maths::Clamp01(mViewBounds.size()[axis] / contentSize) : 1.0f);
        const float before = bar->value();
        bar->SetValueWithoutNotify(GetNormalizedPosition(axis));
        const float now = bar->value();
        // The read-back of a value the bar itself set differs only by rounding: not a new report.
        if (!notify || Maths::Approximately(before, now)) return;
        // Listeners may cause another UpdateScrollbars inside Invoke, so the outer marks are put
        // back afterwards. mSyncValue is the bar's read-back value, the same one that Invoke
        // passes on, so the exact comparison in OnBar holds.
        const int outerAxis = mSyncAxis;
        const float outerValue = mSyncValue;
        mSyncAxis = axis;
        mSyncValue = now;
        bar->onValueChanged().Invoke(now);
        mSyncAxis = outerAxis;
        mSyncValue = outerValue;
    };
    sync(mHorizontalScrollbar.Get(), 0);
    sync(mVerticalScrollbar.Get(), 1);
}

}  // namespace engine
