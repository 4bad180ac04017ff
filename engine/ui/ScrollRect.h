#pragma once
// A scroll view: content moved inside a viewport by dragging, scrolling, inertia and scrollbars, with
// a normalised position in [0, 1] per axis (0 = left / bottom). When the content moves, its scrollbars
// take the new position and report it through their own value-changed events.
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ScrollRect : public ScriptBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    using ScrollRectEvent = UIEvent<Vector2>;

    ScrollRect() = default;
    ScrollRect(const ScrollRect&) = default;

    RectTransform* content() const { return mContent.Get(); }
    void SetContent(RectTransform* c) { mContent = c; }
    // The viewport, or this object's own rectangle when none is set.
    RectTransform* viewport() const { return mViewport.Get(); }
    void SetViewport(RectTransform* v) { mViewport = v; }
    RectTransform* viewRect() const;
    bool horizontal() const { return mHorizontal; }
    void SetHorizontal(bool v) { mHorizontal = v; }
    bool vertical() const { return mVertical; }
    void SetVertical(bool v) { mVertical = v; }
    MovementType movementType() const { return mMovementType; }
    void SetMovementType(MovementType m) { mMovementType = m; }
    float elasticity() const { return mElasticity; }
    void SetElasticity(float v) { mElasticity = v; }
    bool inertia() const { return mInertia; }
    void SetInertia(bool v) { mInertia = v; }
    float decelerationRate() const { return mDecelerationRate; }
    void SetDecelerationRate(float v) { mDecelerationRate = v; }
    float scrollSensitivity() const { return mScrollSensitivity; }
    void SetScrollSensitivity(float v) { mScrollSensitivity = v; }
    Scrollbar* horizontalScrollbar() const { return mHorizontalScrollbar.Get(); }
    void SetHorizontalScrollbar(Scrollbar* s);
    Scrollbar* verticalScrollbar() const { return mVerticalScrollbar.Get(); }
    void SetVerticalScrollbar(Scrollbar* s);
    ScrollRectEvent& onValueChanged() { return mOnValueChanged; }

    Vector2 velocity() const { return mVelocity; }
    void SetVelocity(const Vector2& v) { mVelocity = v; }
    void StopMovement() { mVelocity = Vector2::Zero(); }
    bool dragging() const { return mDragging; }

    // Each axis clamped to [0, 1]; a NaN is refused with an error.
    Vector2 normalizedPosition() const { return Vector2(horizontalNormalizedPosition(), verticalNormalizedPosition()); }
    void SetNormalizedPosition(const Vector2& v);
    float horizontalNormalizedPosition() const { return GetNormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 0); }
    float verticalNormalizedPosition() const { return GetNormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void LateUpdate() override;

protected:
    void InternalEnable() override;
    void InternalDisable(bool ownerDeactivated) override;

private:
    struct Box {
        Vector2 min;
        Vector2 max;
        Vector2 size() const { return max - min; }
        bool operator==(const Box& o) const { return min.x == o.min.x && min.y == o.min.y && max.x == o.max.x && max.y == o.max.y; }
    };
    void UpdateBounds() const;
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    float GetNormalizedPosition(int axis) const;
    void SetNormalizedPositionAxis(float value, int axis);
    // With `notify` the bars report a changed value to their listeners, as when the content moves.
    void UpdateScrollbars(bool notify);
    void UpdatePrevData();
    void OnHorizontalBar(float v) { OnBar(v, 0); }
    void OnVerticalBar(float v) { OnBar(v, 1); }
    void OnBar(float v, int axis);
    void WireScrollbars(bool on);
    static float RubberDelta(float overStretching, float viewSize);

    Ref<RectTransform> mContent;
    Ref<RectTransform> mViewport;
    Ref<Scrollbar> mHorizontalScrollbar;
    Ref<Scrollbar> mVerticalScrollbar;
    bool mHorizontal = true;
    bool mVertical = true;
    MovementType mMovementType = MovementType::Elastic;
    float mElasticity = 0.1f;
    bool mInertia = true;
    float mDecelerationRate = 0.135f;
    float mScrollSensitivity = 1.0f;
    ScrollRectEvent mOnValueChanged;

    Vector2 mVelocity;
    bool mDragging = false;
    bool mWired = false;
    // The axis and value this view is writing to a bar (axis -1: none), so that report does not come
    // back as a move (it would pull an over-stretched content back to the clamped position).
    int mSyncAxis = -1;
    float mSyncValue = 0.0f;
    Vector2 mPointerStartLocalCursor;
    Vector2 mContentStartPosition;
    mutable Box mViewBounds;
    mutable Box mContentBounds;
    Box mPrevViewBounds;
    Box mPrevContentBounds;
    Vector2 mPrevPosition;
};

}  // namespace engine
