/*
 * Sizes a content rectangle to enclose its active child rectangles, and can shift those children
 * or the content itself. AutoSize collects m_Children and the corner values that
 * RepositionChildren works from, and MoveContentToChild looks its index up in the same list, so
 * AutoSize has to run before an index is valid.
 */
#include "utilities/Components/ContentRectSizeFilter.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "utilities/Common/TransformExtension.h"

using engine::RectTransform;
using engine::Vector2;
using Utilities::Common::TransformExtension;

namespace Utilities::Components {

void ContentRectSizeFilter::AutoSize() {
    m_Children.clear();
    RectTransform* content = m_Content.Get();
    if (content == nullptr) return;
    for (engine::Transform* c : content->children()) {
        if (!c->gameObject()->activeSelf()) continue;
        if (auto* rt = dynamic_cast<RectTransform*>(c)) m_Children.emplace_back(rt);
    }
    // The bounds always include the content's origin.
    Vector2 tr(0.0f, 0.0f), bl(0.0f, 0.0f);
    // A child spanning (10, -60) to (110, -10) gives tr (110, 0) and bl (0, -60), so the size is
    // 110 by 60 plus the bonus.
    for (const auto& c : m_Children) {
        const Vector2 ctr = TransformExtension::TopRight(c.Get());
        const Vector2 cbl = TransformExtension::BotLeft(c.Get());
        tr = Vector2(std::max(tr.x, ctr.x), std::max(tr.y, ctr.y));
        bl = Vector2(std::min(bl.x, cbl.x), std::min(bl.y, cbl.y));
    }
    m_ChildTopRight = tr;
    m_ChilBotLeft = bl;
    content->SetSizeDelta(tr - bl + m_ContentSizeBonus);
}

void ContentRectSizeFilter::RepositionChildren() {
    AutoSize();
    RectTransform* content = m_Content.Get();
    if (content == nullptr) return;
    const float w = content->rect().width;
    const float h = content->rect().height;
    const Vector2 p = content->pivot();
    // The pivot terms cancel out, leaving w / 2 - bonus / 2 - right edge. With w 120, bonus 20 and
    // a right edge of 110, dx is -60 and the edge moves to 50.
    const float dx = -(m_ChildTopRight.x - w * (1.0f - p.x) + m_ContentSizeBonus.x * 0.5f - w * (p.x - 0.5f));
    const float dy = -(m_ChildTopRight.y - h * (1.0f - p.y) + m_ContentSizeBonus.y * 0.5f - h * (p.y - 0.5f));
    for (const auto& c : m_Children)
        if (RectTransform* rt = c.Get()) rt->SetAnchoredPosition(rt->anchoredPosition() + Vector2(dx, dy));
    // The shift changes the corners, and the size too, because the bounds are tied to the origin.
    AutoSize();
}

// pIndex counts the active rectangles found by the last AutoSize, not the siblings under the
// content. m_Index changes only once the index and both refs have passed the checks.
void ContentRectSizeFilter::MoveContentToChild(int pIndex, bool /*pSmooth*/) {
    if (pIndex < 0 || pIndex >= static_cast<int>(m_Children.size())) {
        engine::Debug::LogError("Index is invalid");
        return;
    }
    RectTransform* child = m_Children[static_cast<size_t>(pIndex)].Get();
    RectTransform* content = m_Content.Get();
    if (child == nullptr || content == nullptr) return;
    m_Index = pIndex;
    content->SetAnchoredPosition(TransformExtension::CovertAnchoredPosFromChildToParent(child, content) -
                                 m_ChildPosOffset);
}

}  // namespace Utilities::Components
