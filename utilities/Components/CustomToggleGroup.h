#pragma once
// A toggle group that moves one shared highlight rectangle onto the tab that is on.
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace Utilities::Components {

class CustomToggleGroup : public engine::ToggleGroup {
public:
    CustomToggleGroup() = default;
    CustomToggleGroup(const CustomToggleGroup&) = default;

    engine::Ref<engine::RectTransform> dynamicBackground;

    // The highlight takes the target's anchored position and size at once (no glide).
    void SetTarget(engine::RectTransform* pTarget, float pTweenDuration);
};

}  // namespace Utilities::Components
