/*
 * Keeps a cached list of child rectangles, refreshed slot by slot in Init, and turns it into a row
 * of anchored positions. Align and IEAlignByTweener both call Init and then Targets, so a target's
 * index is also the child's slot. The first writes the targets at once, the second starts a
 * MoveRoutine and waits tweenTime before calling onFinish.
 */
#include "utilities/Components/Alignment/HorizontalAlignmentUI.h"

#include "engine/core/GameObject.h"

using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

namespace Utilities::Components {

void HorizontalAlignmentUI::Start() {
    if (autoWhenStart) Align();
}

void HorizontalAlignmentUI::Init() {
    const std::vector<Transform*> kids = ActiveChildren();
    const size_t n = kids.size();
    for (size_t i = 0; i < n; ++i) {
        // The three lists grow together and share one index. A new slot starts with an empty ref,
        // so the second loop fills it whatever its id compares to.
        if (mChildren.size() <= i) mChildren.emplace_back(nullptr);
        if (mIndexesChanged.size() <= i) mIndexesChanged.push_back(true);
        if (mChildrenId.size() <= i) mChildrenId.push_back(0);
        const int id = kids[i]->gameObject()->GetInstanceID();
        mIndexesChanged[i] = mChildrenId[i] != id;
        if (mIndexesChanged[i]) mChildrenId[i] = id;
    }
    // Going from the back lets the erase calls leave the slots still to be visited in place. With
    // cached ids 11, 12, 13 and children now 11, 13, slot 2 is erased, slot 1 is looked up again
    // and slot 0 is kept.
    for (size_t i = mChildren.size(); i-- > 0;) {
        if (i >= n) {
            mChildren.erase(mChildren.begin() + static_cast<std::ptrdiff_t>(i));
            mIndexesChanged.erase(mIndexesChanged.begin() + static_cast<std::ptrdiff_t>(i));
            mChildrenId.erase(mChildrenId.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (mIndexesChanged[i] || !mChildren[i]) {
            // A child that is no RectTransform leaves an empty ref here. Its slot still counts in
            // Targets, so the row shows a gap there, and the cast is tried again at the next Init.
            mChildren[i] = dynamic_cast<RectTransform*>(kids[i]);
            mIndexesChanged[i] = false;
        }
    }
}

std::vector<Vector2> HorizontalAlignmentUI::Targets() {
    const int n = static_cast<int>(mChildren.size());
    LineLayout::LimitWidth(cellDistance, maxContainerWidth, n);
    const auto placement = alignmentType == Alignment::Left    ? LineLayout::Placement::Start
                           : alignmentType == Alignment::Right ? LineLayout::Placement::End
                                                               : LineLayout::Placement::Center;
    return LineLayout::Positions(n, cellDistance, yOffset, placement, true, 0.0f, yOffset);
}

void HorizontalAlignmentUI::Align() {
    Init();
    const std::vector<Vector2> to = Targets();
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (RectTransform* rt = mChildren[i].Get()) rt->SetAnchoredPosition(to[i]);
}

void HorizontalAlignmentUI::AlignByTweener(std::function<void()> onFinish) {
    StartCoroutine(IEAlignByTweener(std::move(onFinish)));
}

engine::Routine HorizontalAlignmentUI::IEAlignByTweener(std::function<void()> onFinish) {
    Init();
    const std::vector<Vector2> to = Targets();
    std::vector<engine::Ref<Transform>> items;
    std::vector<Vector2> from;
    for (const auto& c : mChildren) {
        items.emplace_back(c.Get());
        from.push_back(c ? c->anchoredPosition() : Vector2());
    }
    if (mCoroutine) StopCoroutine(mCoroutine);
    mCoroutine = StartCoroutine(MoveRoutine(items, from, to, tweenTime, PositionKind::Anchored));
    co_await engine::WaitForSeconds(tweenTime);
    if (onFinish) onFinish();
}

}  // namespace Utilities::Components
