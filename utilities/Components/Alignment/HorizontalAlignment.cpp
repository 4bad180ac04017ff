/*
 * Lays a row out by collecting the children in Init, computing one target per child in Targets,
 * and then writing the targets directly in Align or handing them to MoveRoutine in
 * IEAlignByTweener. Init has to come before Targets, which takes its count from mChildren.
 */
#include "utilities/Components/Alignment/HorizontalAlignment.h"

using engine::Transform;
using engine::Vector2;

namespace Utilities::Components {

void HorizontalAlignment::Init() {
    mChildren.clear();
    for (Transform* c : ActiveChildren()) mChildren.emplace_back(c);
}

std::vector<Vector2> HorizontalAlignment::Targets() {
    const int n = static_cast<int>(mChildren.size());
    // The result is stored in cellDistance: 5 children at 100 with a limit of 400 leave 80, and
    // later layouts start from 80 even with fewer children.
    LineLayout::LimitWidth(cellDistance, maxContainerWidth, n);
    const auto placement = alignmentType == Alignment::Left    ? LineLayout::Placement::Start
                           : alignmentType == Alignment::Right ? LineLayout::Placement::End
                                                               : LineLayout::Placement::Center;
    return LineLayout::Positions(n, cellDistance, yOffset, placement, true, 0.0f, yOffset);
}

void HorizontalAlignment::Align() {
    Init();
    const std::vector<Vector2> to = Targets();
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (Transform* t = mChildren[i].Get()) WritePosition(t, to[i], PositionKind::Local);
}

void HorizontalAlignment::AlignByTweener(std::function<void()> onFinish) {
    StartCoroutine(IEAlignByTweener(std::move(onFinish)));
}

engine::Routine HorizontalAlignment::IEAlignByTweener(std::function<void()> onFinish) {
    Init();
    const std::vector<Vector2> to = Targets();
    std::vector<Vector2> from;
    // An empty ref still adds an entry, so that from, to and mChildren keep matching indexes.
    for (const auto& c : mChildren) from.push_back(c ? ReadPosition(c.Get(), PositionKind::Local) : Vector2());
    // Two moves running at once would both write the same children.
    if (mCoroutine) StopCoroutine(mCoroutine);
    mCoroutine = StartCoroutine(MoveRoutine(mChildren, from, to, 0.25f, PositionKind::Local));
    co_await engine::WaitForSeconds(0.25f);
    if (onFinish) onFinish();
}

}  // namespace Utilities::Components
