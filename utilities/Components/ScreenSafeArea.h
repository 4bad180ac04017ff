#pragma once
// Anchors a root rectangle to the screen's safe area once before the first frame, optionally keeping
// its top or bottom edge at the canvas edge.
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Rect.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Utilities::Components {

class ScreenSafeArea : public engine::ScriptBehaviour {
public:
    ScreenSafeArea() = default;
    ScreenSafeArea(const ScreenSafeArea&) = default;

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> root;
    bool fixedTop = false;
    bool fixedBottom = false;

    void Start() override;
    // Logs the screen, safe-area and offset values, then offsets the root's edges by half the insets.
    void CheckSafeArea();

private:
    void Record();
    engine::ScreenOrientation mCurrentOrientation = engine::ScreenOrientation::Unknown;
    engine::Rect mCurrentSafeArea;
};

}  // namespace Utilities::Components
