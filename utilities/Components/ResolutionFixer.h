#pragma once
// Sets a canvas scaler's match from the display's aspect against a reference aspect when enabled.
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/ui/Canvas.h"

namespace Utilities::Components {

class ResolutionFixer : public engine::ScriptBehaviour {
public:
    ResolutionFixer() = default;
    ResolutionFixer(const ResolutionFixer&) = default;

    engine::Ref<engine::CanvasScaler> canvasScaler;
    float screenWithStandard = 1920.0f;
    float screenHeightStandard = 1080.0f;
    bool enableTest = false;
    float screenWidthTest = 1920.0f;
    float screenHeightTest = 1080.0f;
    std::function<void()> OnChangeSize;

    void OnEnable() override { Fix(); }
    void Fix();
};

}  // namespace Utilities::Components
