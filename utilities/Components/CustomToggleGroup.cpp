/*
 * Copies a target's anchored position and size onto the shared highlight in one call, and does
 * nothing when either rectangle is missing.
 */
#include "utilities/Components/CustomToggleGroup.h"

namespace Utilities::Components {

void CustomToggleGroup::SetTarget(engine::RectTransform* pTarget, float /*pTweenDuration*/) {
    engine::RectTransform* bg = dynamicBackground.Get();
    if (bg == nullptr || pTarget == nullptr) return;
    bg->SetAnchoredPosition(pTarget->anchoredPosition());
    bg->SetSizeDelta(pTarget->sizeDelta());
}

}  // namespace Utilities::Components
