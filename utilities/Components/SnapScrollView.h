/*
 * Declares two independent behaviours that share a pattern but no code or state. Each keeps a list
 * of entries, a range of content positions and the index of the chosen entry. The drag handlers
 * set the dragging flag, which holds back the snapping done in Update. The range has to be
 * measured before moves are meaningful, since targets are checked or clamped against it.
 */
#pragma once
// Scroll-view companions that bring the content to rest on an entry: `LeftSnapScrollView` aligns the
// nearest entry's left edge of a horizontal list, `VerticalSnapScrollView` focuses the entry nearest a
// reference point of a vertical list. The move to the chosen entry is a jump.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Utilities::Components {

// Rebuilds its entry list on every enable, so children added or activated later are unknown to it
// until Refresh is called again.
class LeftSnapScrollView : public engine::ScriptBehaviour,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
public:
    // Lower bound for the speed in MoveToNearest, which keeps its division valid.
    static constexpr float MIN_SPRING_SPEED = 5.0f;

    LeftSnapScrollView() = default;
    LeftSnapScrollView(const LeftSnapScrollView&) = default;

    engine::Ref<engine::ScrollRect> mScrollView;
    // Content speed (units per frame) below which the view snaps.
    float mSpringSpeed = 10.0f;
    // Drag length beyond which a release moves one more entry.
    float mMinScrollReaction = 50.0f;

    void OnEnable() override { Refresh(); }
    void Update() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData&) override {}
    void OnEndDrag(engine::PointerEventData& eventData) override;

    void Refresh();
    void FindNearestItem();
    // Expects FindNearestItem to have run, as it uses the index and distance stored there.
    void MoveToNearest(bool pImediate, float pSpeed);
    void MoveToItem(int pIndex);
    bool OutOfBoundary() const;
    // Adjusts the nearest index after a drag; it does not move the content.
    void CheckMinScrollReaction();

    int nearestIndex() const { return mNearestIndex; }
    float contentXMin() const { return mContentAnchoredXMin; }
    float contentXMax() const { return mContentAnchoredXMax; }
    const std::vector<engine::Ref<engine::RectTransform>>& items() const { return mItems; }

private:
    engine::RectTransform* Content() const;
    // Anchored x less the nearest entry's width times its pivot x.
    float LeftEdge(int index) const;
    void ComputeRange();
    void MoveTo(float target);

    std::vector<engine::Ref<engine::RectTransform>> mItems;
    // Also selects the entry whose width LeftEdge uses, so changing it affects the edges computed
    // for other entries.
    int mNearestIndex = 0;
    bool mIsSnapping = false;
    bool mIsDraging = false;
    // Limits for the content's anchored x, filled in by ComputeRange a short delay after Refresh.
    // Until the first measurement both are 0.
    float mContentAnchoredXMin = 0.0f;
    float mContentAnchoredXMax = 0.0f;
    float mDistance = 0.0f;
    // Content position at the previous Update; the difference to the current one is mVelocity.
    engine::Vector2 mPreviousPosition;
    engine::Vector2 mVelocity;
    engine::Vector2 mBeginDragPosition;
    float mDragDistance = 0.0f;
    bool mDragLeftToRight = false;
};

// Works on entries supplied through m_Items or Init and does not look at the content's children
// itself. Listeners learn of a new focus through onIndexChanged.
class VerticalSnapScrollView : public engine::ScriptBehaviour,
                               public engine::IBeginDragHandler,
                               public engine::IDragHandler,
                               public engine::IEndDragHandler {
public:
    VerticalSnapScrollView() = default;
    VerticalSnapScrollView(const VerticalSnapScrollView&) = default;

    std::function<void(int)> onIndexChanged;
    float m_MinSpringTime = 0.25f;
    float m_MaxSpringTime = 0.75f;
    engine::Ref<engine::ScrollRect> m_ScrollView;
    std::vector<engine::Ref<engine::RectTransform>> m_Items;
    // Content speed in units per frame; Update does not snap above it.
    float m_SpringThreshold = 15.0f;
    // When set, each change of focus sets m_MinScrollReaction to a twentieth of the entry's
    // height, replacing a value set by hand.
    bool m_AutoSetMinScollRection = true;
    float m_MinScrollReaction = 10.0f;
    // Only y is used; it is subtracted from the target before clamping.
    engine::Vector2 m_TargetPosOffset;
    // Flips the direction in which a drag steps through the list.
    bool m_ReverseList = false;
    // Without this point no nearest entry can be found and the focus changes only through explicit
    // calls.
    engine::Ref<engine::RectTransform> m_PointToCheckDistanceToCenter;

    engine::RectTransform* Content() const;
    int CurrentIndex() const { return m_FocusedItemIndex; }
    int TotalItems() const { return static_cast<int>(m_Items.size()); }
    bool IsSnapping() const { return m_IsSnapping; }
    bool IsDragging() const { return m_IsDraging; }
    float contentYMin() const { return m_ContentAnchoredYMin; }
    float contentYMax() const { return m_ContentAnchoredYMax; }

    void OnEnable() override;
    void Update() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    void Init(std::vector<engine::Ref<engine::RectTransform>> pItems);
    // Before the range is known the move waits for it.
    void MoveToItem(int pIndex, bool pImmediately);
    // Call again after entries change size, because the range is not tracked continuously.
    void Validate();
    void MoveToFocusedItem(bool pImmediately, float pSpeed = 0.0f);
    void FindNearestItem();
    bool OutOfBoundary() const;
    void CheckScrollReaction();
    void SetFocusedIndex(int pIndex);

private:
    float TargetY(int index) const;

    float m_ContentAnchoredYMin = 0.0f;
    float m_ContentAnchoredYMax = 0.0f;
    // -1 means that nothing has been focused yet.
    int m_FocusedItemIndex = -1;
    bool m_IsSnapping = false;
    bool m_IsDraging = false;
    engine::Vector2 m_PreviousPosition;
    float m_DragDistance = 0.0f;
    engine::Vector2 m_Velocity;
    float m_Distance = 0.0f;
    engine::Vector2 m_BeginDragPosition;
    bool m_DragFromBottom = false;
    // True only for unrestricted movement, as sampled in OnEnable.
    bool m_CheckBoundary = false;
    bool m_Validated = false;
    // Set while the content moves and cleared after the one search that follows its stop.
    bool m_CheckStop = false;
};

}  // namespace Utilities::Components
