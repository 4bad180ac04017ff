#pragma once
// A diagnostic display of the screen, safe-area and canvas values, rewritten every frame.
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class ResolutionInfo : public engine::ScriptBehaviour {
public:
    ResolutionInfo() = default;
    ResolutionInfo(const ResolutionInfo&) = default;

    engine::Ref<engine::Text> _textScreenOrientation;
    engine::Ref<engine::Text> _textScreenInfo;
    engine::Ref<engine::Text> _textSafeAreaInfo;
    engine::Ref<engine::Text> _textRectCanvasInfo;
    engine::Ref<engine::Text> _textRectCanvasScaleInfo;
    engine::Ref<engine::Text> _textRectSaveAreaInfo;
    engine::Ref<engine::RectTransform> _rtCanvas;
    engine::Ref<engine::RectTransform> _rtSafeArea;

    void Update() override { ShowResolutionInfo(); }
    // Labels or rectangles that are missing are skipped.
    void ShowResolutionInfo();
};
