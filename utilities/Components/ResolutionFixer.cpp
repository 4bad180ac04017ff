#include "utilities/Components/ResolutionFixer.h"

#include "engine/render/Screen.h"

namespace Utilities::Components {

void ResolutionFixer::Fix() {
    // Without a canvas scaler there is nothing to fit, nor a change to announce.
    engine::CanvasScaler* cs = canvasScaler.Get();
    if (cs == nullptr) return;
    const engine::Resolution r = engine::Screen::currentResolution();
    const float aspect = static_cast<float>(r.width) / static_cast<float>(r.height);
    // A zero reference height would divide by zero; treat that reference as infinitely wide.
    const bool wider = screenHeightStandard != 0.0f && aspect > screenWithStandard / screenHeightStandard;
    cs->SetMatchWidthOrHeight(wider ? 1.0f : 0.0f);
    if (OnChangeSize) OnChangeSize();
}

}  // namespace Utilities::Components
