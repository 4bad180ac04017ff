/*
 * Watches how far a scroll view's content moves per frame and, once it is slow enough, places the
 * content on a chosen entry. Both views follow the same path: measure the range of content
 * positions, take the velocity from the last two positions, find the nearest entry, perhaps step
 * to a neighbour, then jump. The horizontal view collects its entries from the content's active
 * children, while the vertical one works on a list handed to it. Drag events record the start and
 * direction, which the snapping later uses. Range and targets are expressed as anchored positions
 * of the content, so they can be compared directly.
 */
#include "utilities/Components/SnapScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Maths.h"
#include "engine/ui/Layout.h"
#include "utilities/Common/TransformExtension.h"
#include "utilities/Common/WaitUtil.h"

using engine::RectTransform;
using engine::ScrollRect;
using engine::Vector2;
using Utilities::Common::TransformExtension;
using Utilities::Common::WaitUtil;

namespace Utilities::Components {

// ---- LeftSnapScrollView ----

RectTransform* LeftSnapScrollView::Content() const {
    ScrollRect* s = mScrollView.Get();
    return s ? s->content() : nullptr;
}

// The index must lie inside the list; it is not checked here. An entry at x 300 with a reference
// width of 200 and pivot 0.5 has its edge at 200, so the content must stand at -200 to align it. A
// missing entry gives 0.
float LeftSnapScrollView::LeftEdge(int index) const {
    const RectTransform* rt = mItems[static_cast<size_t>(index)].Get();
    const RectTransform* ref = (mNearestIndex >= 0 && mNearestIndex < static_cast<int>(mItems.size()))
                                   ? mItems[static_cast<size_t>(mNearestIndex)].Get()
                                   : rt;
    if (rt == nullptr) return 0.0f;
    if (ref == nullptr) ref = rt;
    return rt->anchoredPosition().x - ref->rect().width * ref->pivot().x;
}

// Rebuilds the list from scratch, skipping inactive children and those without a RectTransform.
// With no entries the object switches itself off and nothing is measured; enabling it again runs
// this once more through OnEnable.
void LeftSnapScrollView::Refresh() {
    mItems.clear();
    RectTransform* content = Content();
    if (content != nullptr)
        for (engine::Transform* c : content->children())
            if (c->gameObject()->activeSelf())
                if (auto* rt = dynamic_cast<RectTransform*>(c)) mItems.emplace_back(rt);
    if (mItems.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    mIsSnapping = false;
    mIsDraging = false;
    // The range is measured once the layout has settled.
    engine::Ref<LeftSnapScrollView> self(this);
    // The callback holds a handle instead of a raw pointer because the view may be destroyed
    // before the delay is over.
    WaitUtil::Start(0.03f, [self](float) {
        if (LeftSnapScrollView* s = self.Get()) s->ComputeRange();
    });
}

// Turns the outer edges of the entries into the allowed content positions, then puts the content
// at its start. Entries spanning 0 to 600 in a viewport 400 wide give a maximum of 0 and a minimum
// of -200.
void LeftSnapScrollView::ComputeRange() {
    ScrollRect* s = mScrollView.Get();
    RectTransform* content = Content();
    if (s == nullptr || content == nullptr) return;
    const RectTransform* view = s->viewRect();
    const float viewW = view ? view->rect().width : 0.0f;
    float minLeft = 100000.0f, maxRight = -100000.0f;
    for (const auto& r : mItems) {
        if (!r) continue;
        minLeft = std::min(minLeft, TransformExtension::BotLeft(r.Get()).x);
        // Taking off the viewport width gives the position at which this entry's right edge meets
        // the viewport's right edge.
        maxRight = std::max(maxRight, TransformExtension::TopRight(r.Get()).x - viewW);
    }
    mContentAnchoredXMax = -minLeft;
    mContentAnchoredXMin = -maxRight;
    // Remaining inertia is stopped first, otherwise it would carry the content away from the
    // position set next.
    s->StopMovement();
    content->SetAnchoredPosition(Vector2(mContentAnchoredXMax, content->anchoredPosition().y));
}

// The last 20 units at either end count as outside, so no snapping starts there: with a range of
// -200 to 0, only positions between -180 and -20 are inside. Missing content also reads as
// outside, which makes the callers give up.
bool LeftSnapScrollView::OutOfBoundary() const {
    const RectTransform* content = Content();
    if (content == nullptr) return true;
    const float x = content->anchoredPosition().x;
    return x >= mContentAnchoredXMax - 20.0f || x <= mContentAnchoredXMin + 20.0f;
}

void LeftSnapScrollView::Update() {
    RectTransform* content = Content();
    if (content == nullptr) return;
    // The velocity is a difference per frame, not per second, and must be taken before the
    // previous position is overwritten. It is updated during a drag too, because OnEndDrag reads
    // it.
    mVelocity = content->anchoredPosition() - mPreviousPosition;
    mPreviousPosition = content->anchoredPosition();
    if (mIsSnapping || mIsDraging || mVelocity.x == 0.0f || OutOfBoundary()) return;
    const float x = content->anchoredPosition().x;
    const float s = std::fabs(mVelocity.x);
    for (const auto& r : mItems) {
        if (!r) continue;
        const float left = TransformExtension::BotLeft(r.Get()).x;
        const float width = r->rect().width;
        // An entry triggers the snap while the viewport's left edge lies within its left half.
        // With left 200 and width 200 that means a content x between -300 and -200.
        if (s < mSpringSpeed && -left - width / 2.0f < x && x < -left) {
            // The entry that triggered the snap is not passed on; the target comes from a fresh
            // search over the list.
            FindNearestItem();
            MoveToNearest(false, s);
        }
    }
}

void LeftSnapScrollView::FindNearestItem() {
    const RectTransform* content = Content();
    mDistance = 1000000.0f;
    // LeftEdge takes its reference width from mNearestIndex, so resetting it before the edges are
    // gathered keeps the result independent of the previous search.
    mNearestIndex = 0;
    if (content == nullptr) return;
    const float x = content->anchoredPosition().x;
    // The reference entry for the edge stays the first one while searching.
    std::vector<float> lefts;
    for (int i = 0; i < static_cast<int>(mItems.size()); ++i) lefts.push_back(LeftEdge(i));
    for (int i = 0; i < static_cast<int>(lefts.size()); ++i) {
        // The content is aligned at the negative of the edge, so the sum is the remaining travel:
        // edge 200 and content -230 leave 30. The strict comparison below keeps the earlier entry
        // on a tie.
        const float d = std::fabs(lefts[static_cast<size_t>(i)] + x);
        if (d < mDistance) {
            mDistance = d;
            mNearestIndex = i;
        }
    }
}

// A target inside the range is applied as it is. With a range of -200 to 0, a target of -400 is
// ignored, except under unrestricted movement, where it becomes -200. The vertical position is
// kept.
void LeftSnapScrollView::MoveTo(float target) {
    ScrollRect* s = mScrollView.Get();
    RectTransform* content = Content();
    if (s == nullptr || content == nullptr) return;
    if (target < mContentAnchoredXMin || target > mContentAnchoredXMax) {
        if (s->movementType() != ScrollRect::MovementType::Unrestricted) return;
        // A content narrower than the viewport has its minimum above its maximum; std::clamp would be
        // undefined there, the engine's clamp gives the minimum for a value below it, else the maximum.
        target = engine::Maths::Clamp(target, mContentAnchoredXMin, mContentAnchoredXMax);
    }
    content->SetAnchoredPosition(Vector2(target, content->anchoredPosition().y));
}

// Relies on a preceding FindNearestItem for both the index and mDistance. The speed does not
// animate anything; it only enters the test for whether there is anything to move.
void LeftSnapScrollView::MoveToNearest(bool pImediate, float pSpeed) {
    ScrollRect* s = mScrollView.Get();
    if (s == nullptr || mItems.empty()) return;
    s->StopMovement();
    // The index may date from a longer list, since Refresh does not reset it, so it is clamped
    // before use.
    const float target = -LeftEdge(std::clamp(mNearestIndex, 0, static_cast<int>(mItems.size()) - 1));
    if (!pImediate) {
        // The lower bound keeps the divisor below above zero even when the caller passes a speed
        // of 0. A distance of 30 at speed 5 and a frame time of 0.02 gives 30 / 250 = 0.12, so the
        // move goes ahead.
        const float speed = std::max(pSpeed, MIN_SPRING_SPEED);
        mIsSnapping = false;
        const float dt = engine::Time::deltaTime();
        // Already aligned: nothing to move.
        if (dt <= 0.0f || mDistance / (speed / dt) == 0.0f) return;
    }
    MoveTo(target);
}

// Jumps to an entry without touching the stored nearest index. An index outside the list is
// ignored, and MoveTo still applies the range.
void LeftSnapScrollView::MoveToItem(int pIndex) {
    ScrollRect* s = mScrollView.Get();
    if (s == nullptr || pIndex < 0 || pIndex >= static_cast<int>(mItems.size())) return;
    s->StopMovement();
    MoveTo(-LeftEdge(pIndex));
}

void LeftSnapScrollView::OnBeginDrag(engine::PointerEventData&) {
    mIsSnapping = false;
    mIsDraging = true;
    // OnEndDrag measures the drag's length and direction from this position.
    if (RectTransform* c = Content()) mBeginDragPosition = c->anchoredPosition();
}

void LeftSnapScrollView::OnEndDrag(engine::PointerEventData&) {
    // Cleared before the early return, so Update can resume snapping even when the release happens
    // near an end.
    mIsDraging = false;
    RectTransform* content = Content();
    if (content == nullptr || OutOfBoundary()) return;
    const float x = content->anchoredPosition().x;
    mDragLeftToRight = mBeginDragPosition.x < x;
    mDragDistance = std::fabs(mBeginDragPosition.x - x);
    // A faster release is left alone here; Update snaps later when the content has slowed down.
    if (std::fabs(mVelocity.x) <= mSpringSpeed) {
        FindNearestItem();
        // Has to come after the search, whose index it adjusts, and before the move, which uses
        // that index.
        CheckMinScrollReaction();
        MoveToNearest(false, std::fabs(mVelocity.x));
    }
}

// Lets a drag that is long enough reach the next entry even when the old one is still nearest.
// With equally wide entries at 0 and 200, a drag from 0 to -70 exceeds the default 50; entry 0 is
// nearest, yet the index becomes 1.
void LeftSnapScrollView::CheckMinScrollReaction() {
    if (mDragDistance <= mMinScrollReaction || mItems.empty()) return;
    const RectTransform* content = Content();
    if (content == nullptr) return;
    const float x = content->anchoredPosition().x;
    const float left = LeftEdge(mNearestIndex);
    const float target = -left;
    bool changed = false;
    if (mDragLeftToRight) {
        // Steps only if the content has already passed the nearest entry in the drag's direction.
        // Otherwise that entry is still ahead and is itself the right target.
        if (x > target && mNearestIndex > 0) {
            --mNearestIndex;
            changed = true;
        }
    } else if (x < target && mNearestIndex < static_cast<int>(mItems.size()) - 1) {
        ++mNearestIndex;
        changed = true;
    }
    if (changed) mDistance = std::fabs(left + x);
}

// ---- VerticalSnapScrollView ----

RectTransform* VerticalSnapScrollView::Content() const {
    ScrollRect* s = m_ScrollView.Get();
    return s ? s->content() : nullptr;
}

// Gives the content position that belongs to an entry, before any offset or clamping. The index
// must be within the list; a missing entry or content gives 0.
float VerticalSnapScrollView::TargetY(int index) const {
    const RectTransform* item = m_Items[static_cast<size_t>(index)].Get();
    const RectTransform* content = Content();
    if (item == nullptr || content == nullptr) return 0.0f;
    return TransformExtension::CovertAnchoredPosFromChildToParent(item, content).y;
}

void VerticalSnapScrollView::OnEnable() {
    // Makes the next Update measure again, and until then MoveToItem postpones its moves.
    m_Validated = false;
    ScrollRect* s = m_ScrollView.Get();
    // The movement type is sampled here, so changing it while the view is enabled has no effect on
    // the boundary check until the next enable.
    m_CheckBoundary = s != nullptr && s->movementType() == ScrollRect::MovementType::Unrestricted;
}

// Takes over the new list and measures at once. The focused index is kept, which is why later
// users check it against the list size.
void VerticalSnapScrollView::Init(std::vector<engine::Ref<RectTransform>> pItems) {
    m_Items = std::move(pItems);
    Validate();
}

// Computes the content positions at which the viewport's edges meet the content's edges. For a
// content height of 1000 and a viewport height of 400, pivot 0.5 gives -300 to 300 and pivot 1
// gives 200 to 800.
void VerticalSnapScrollView::Validate() {
    ScrollRect* s = m_ScrollView.Get();
    RectTransform* content = Content();
    if (s == nullptr || content == nullptr) return;
    float H = content->rect().height;
    // With a size fitter the height is summed from the entries and the layout's padding, so it
    // does not depend on the fitter having already resized the rectangle.
    if (content->gameObject()->GetComponent<engine::ContentSizeFitter>() != nullptr) {
        float top = 0.0f, bottom = 0.0f, spacing = 0.0f;
        if (auto* layout = content->gameObject()->GetComponent<engine::VerticalLayoutGroup>()) {
            top = static_cast<float>(layout->padding().top);
            bottom = static_cast<float>(layout->padding().bottom);
            spacing = layout->spacing();
        }
        H = top + bottom;
        for (const auto& r : m_Items)
            if (r && r->gameObject()->activeSelf()) H += r->rect().height;
        H += spacing * static_cast<float>(static_cast<int>(m_Items.size()) - 1);
    }
    const float p = content->pivot().y;
    const RectTransform* view = s->viewRect();
    const float h = view ? view->rect().height : 0.0f;
    m_ContentAnchoredYMin = -(H - H * p - h / 2.0f);
    m_ContentAnchoredYMax = H * p - h / 2.0f;
    // Raises a smaller threshold to 10 at measuring time; SetFocusedIndex may still replace it
    // afterwards.
    if (m_MinScrollReaction < 10.0f) m_MinScrollReaction = 10.0f;
}

void VerticalSnapScrollView::Update() {
    // Setting the flag also releases the moves that MoveToItem has waiting.
    if (!m_Validated) {
        Validate();
        m_Validated = true;
    }
    RectTransform* content = Content();
    if (content == nullptr) return;
    m_Velocity = content->anchoredPosition() - m_PreviousPosition;
    m_PreviousPosition = content->anchoredPosition();
    if (m_IsDraging || m_IsSnapping) return;
    if (m_Velocity.y == 0.0f) {
        // m_CheckStop is raised by a moving frame, so the search runs once when the content comes
        // to rest and not in every idle frame.
        if (m_CheckStop) {
            FindNearestItem();
            m_CheckStop = false;
        }
        return;
    }
    m_CheckStop = true;
    if (m_CheckBoundary && OutOfBoundary()) return;
    if (std::fabs(m_Velocity.y) > m_SpringThreshold) return;
    // An empty list has nothing to snap to.
    if (m_Items.empty()) return;
    FindNearestItem();
    int i = m_FocusedItemIndex;
    // A focus set before the list was replaced may lie past it when nothing was found to refocus.
    if (i < 0 || i >= TotalItems()) return;
    // With a target of 300, a threshold of 10 and an upward drag, a content at 320 moves the focus
    // on by one entry, or back by one in a reversed list.
    const float t = TargetY(i);
    const float y = content->anchoredPosition().y;
    if (m_DragFromBottom && y > t + m_MinScrollReaction)
        i += m_ReverseList ? -1 : 1;
    else if (!m_DragFromBottom && y < t - m_MinScrollReaction)
        i += m_ReverseList ? 1 : -1;
    // Stepping past either end stays on the last valid entry. The list is known not to be empty
    // here, so the bounds are in order.
    i = std::clamp(i, 0, TotalItems() - 1);
    // The focus is stored first because MoveToFocusedItem reads its target from it.
    SetFocusedIndex(i);
    MoveToFocusedItem(false);
}

// Compares world positions in x and y with the reference point. Without that point, or when no
// entry is alive, the focus stays as it was; otherwise a change is announced through
// SetFocusedIndex.
void VerticalSnapScrollView::FindNearestItem() {
    m_Distance = 1000000.0f;
    const RectTransform* point = m_PointToCheckDistanceToCenter.Get();
    if (point == nullptr) return;
    const engine::Vector3 p = point->position();
    int nearest = -1;
    for (int i = 0; i < TotalItems(); ++i) {
        const RectTransform* r = m_Items[static_cast<size_t>(i)].Get();
        if (r == nullptr) continue;
        const engine::Vector3 q = r->position();
        const float d = Vector2(q.x - p.x, q.y - p.y).Magnitude();
        if (d < m_Distance) {
            m_Distance = d;
            nearest = i;
        }
    }
    if (nearest >= 0) SetFocusedIndex(nearest);
}

// Unlike the horizontal view, there is no margin at the ends, and missing content counts as
// inside.
bool VerticalSnapScrollView::OutOfBoundary() const {
    const RectTransform* content = Content();
    if (content == nullptr) return false;
    const float y = content->anchoredPosition().y;
    if (y < m_ContentAnchoredYMin || y > m_ContentAnchoredYMax) {
        engine::Debug::Log("Out of boundary");
        return true;
    }
    return false;
}

// Stores the index before the callback runs, so a listener calling CurrentIndex() already sees the
// new value. Setting the same index again does nothing. The index itself is not checked and
// reaches the listener unchanged.
void VerticalSnapScrollView::SetFocusedIndex(int pIndex) {
    if (pIndex == m_FocusedItemIndex) return;
    m_FocusedItemIndex = pIndex;
    if (onIndexChanged) onIndexChanged(pIndex);
    // The bounds are tested after the callback, which may have changed the list. An entry 300 high
    // sets the threshold to 15.
    if (m_AutoSetMinScollRection && pIndex >= 0 && pIndex < TotalItems())
        if (const RectTransform* r = m_Items[static_cast<size_t>(pIndex)].Get())
            m_MinScrollReaction = r->rect().height / 20.0f;
}

void VerticalSnapScrollView::MoveToFocusedItem(bool pImmediately, float /*pSpeed*/) {
    ScrollRect* s = m_ScrollView.Get();
    RectTransform* content = Content();
    if (s == nullptr || content == nullptr || m_FocusedItemIndex < 0 || m_FocusedItemIndex >= TotalItems()) return;
    // Stops inertia so that it does not move the content off the target.
    s->StopMovement();
    float y = TargetY(m_FocusedItemIndex) - m_TargetPosOffset.y;
    // As in the horizontal view: a content shorter than the viewport has its minimum above its maximum,
    // and the engine's clamp then lands on one of the two.
    y = engine::Maths::Clamp(y, m_ContentAnchoredYMin, m_ContentAnchoredYMax);
    if (!pImmediately) m_IsSnapping = false;
    content->SetAnchoredPosition(Vector2(content->anchoredPosition().x, y));
}

void VerticalSnapScrollView::MoveToItem(int pIndex, bool pImmediately) {
    // Checked against the list as it is now; a postponed move is checked again in
    // MoveToFocusedItem, as the list may change meanwhile.
    if (pIndex < 0 || pIndex >= TotalItems()) return;
    if (m_Validated) {
        SetFocusedIndex(pIndex);
        MoveToFocusedItem(pImmediately);
        return;
    }
    engine::Ref<VerticalSnapScrollView> self(this);
    // The wait also ends when the view is destroyed, and the action then does nothing.
    WaitUtil::Start([self]() { return !self || self->m_Validated; },
                    [self, pIndex, pImmediately]() {
                        if (VerticalSnapScrollView* v = self.Get()) {
                            v->SetFocusedIndex(pIndex);
                            v->MoveToFocusedItem(pImmediately);
                        }
                    });
}

void VerticalSnapScrollView::OnBeginDrag(engine::PointerEventData&) {
    m_IsSnapping = false;
    m_IsDraging = true;
    if (RectTransform* c = Content()) m_BeginDragPosition = c->anchoredPosition();
}

void VerticalSnapScrollView::OnDrag(engine::PointerEventData&) {
    m_IsDraging = true;
    // The focus follows the content during the drag, so onIndexChanged can fire before the
    // release.
    FindNearestItem();
}

// Only records the drag's length and direction. The snap itself happens in Update once the content
// is slow enough.
void VerticalSnapScrollView::OnEndDrag(engine::PointerEventData&) {
    m_IsDraging = false;
    if (m_CheckBoundary && OutOfBoundary()) return;
    RectTransform* c = Content();
    if (c == nullptr) return;
    const float y = c->anchoredPosition().y;
    m_DragDistance = std::fabs(m_BeginDragPosition.y - y);
    m_DragFromBottom = m_BeginDragPosition.y < y;
}

void VerticalSnapScrollView::CheckScrollReaction() {
    // An empty list must leave here, since the clamp below would otherwise get an upper bound of
    // -1.
    if (m_DragDistance <= m_MinScrollReaction || m_Items.empty()) return;
    // Moves the focus by one entry without moving the content. From entry 2, an upward drag leads
    // to 3, or to 1 in a reversed list.
    int step = m_DragFromBottom ? 1 : -1;
    if (m_ReverseList) step = -step;
    SetFocusedIndex(std::clamp(m_FocusedItemIndex + step, 0, TotalItems() - 1));
}

}  // namespace Utilities::Components
