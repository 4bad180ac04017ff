#pragma once
// Sizes a scroll content rectangle to the bounds of its active children and scrolls it to a child.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace Utilities::Components {

class ContentRectSizeFilter : public engine::ScriptBehaviour {
public:
    ContentRectSizeFilter() = default;
    ContentRectSizeFilter(const ContentRectSizeFilter&) = default;

    engine::Ref<engine::RectTransform> m_Content;
    float m_mMinTweenTime = 0.25f;
    float m_mMaxTweenTime = 0.75f;
    float m_TransitionSpeed = 10.0f;
    engine::Vector2 m_ChildPosOffset;
    // Extra width and height.
    engine::Vector2 m_ContentSizeBonus;

    void AutoSize();
    void RepositionChildren();
    // `pSmooth` has no effect: the content jumps.
    void MoveContentToChild(int pIndex, bool pSmooth);

    const std::vector<engine::Ref<engine::RectTransform>>& children() const { return m_Children; }
    int index() const { return m_Index; }
    engine::Vector2 childTopRight() const { return m_ChildTopRight; }
    engine::Vector2 childBotLeft() const { return m_ChilBotLeft; }

private:
    std::vector<engine::Ref<engine::RectTransform>> m_Children;
    int m_Index = 0;
    engine::Vector2 m_ChildTopRight;
    engine::Vector2 m_ChilBotLeft;
};

}  // namespace Utilities::Components
