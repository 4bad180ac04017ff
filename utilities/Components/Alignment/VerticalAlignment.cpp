/*
 * Builds a column through the same steps for local and anchored positions, with the virtual Kind
 * choosing between them. Init collects the children that suit Kind, Targets computes their
 * positions, and Align or IEAlignByTweener applies them in list order.
 */
#include "utilities/Components/Alignment/VerticalAlignment.h"

using engine::Transform;
using engine::Vector2;

namespace Utilities::Components {

void VerticalAlignment::Init() {
    mChildren.clear();
    for (Transform* c : ActiveChildren()) {
        // Skipping here, before the count is taken, means that such a child leaves no gap in the
        // column.
        if (Kind() == PositionKind::Anchored && dynamic_cast<engine::RectTransform*>(c) == nullptr) continue;
        mChildren.emplace_back(c);
    }
}

std::vector<Vector2> VerticalAlignment::Targets() const {
    const int n = static_cast<int>(mChildren.size());
    const auto placement = alignmentType == Alignment::Top      ? LineLayout::Placement::Start
                           : alignmentType == Alignment::Bottom ? LineLayout::Placement::End
                                                                : LineLayout::Placement::Center;
    // With rowDistance -50 and three children, y is 0, -50, -100 for Top, 100, 50, 0 for Bottom
    // and 50, 0, -50 for Center. xOffset is a step per child, so x grows down the list, and Center
    // adds it once more.
    return LineLayout::Positions(n, xOffset, rowDistance, placement, false, xOffset, 0.0f);
}

void VerticalAlignment::Align() {
    Init();
    const std::vector<Vector2> to = Targets();
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (Transform* t = mChildren[i].Get()) WritePosition(t, to[i], Kind());
}

void VerticalAlignment::AlignByTweener(std::function<void()> onFinish) {
    StartCoroutine(IEAlignByTweener(std::move(onFinish)));
}

engine::Routine VerticalAlignment::IEAlignByTweener(std::function<void()> onFinish) {
    Init();
    const std::vector<Vector2> to = Targets();
    std::vector<Vector2> from;
    for (const auto& c : mChildren) from.push_back(c ? ReadPosition(c.Get(), Kind()) : Vector2());
    // Stops the earlier move but not the earlier call's wait, so that call's onFinish still runs.
    if (mCoroutine) StopCoroutine(mCoroutine);
    mCoroutine = StartCoroutine(MoveRoutine(mChildren, from, to, 0.25f, Kind()));
    co_await engine::WaitForSeconds(0.25f);
    if (onFinish) onFinish();
}

}  // namespace Utilities::Components
