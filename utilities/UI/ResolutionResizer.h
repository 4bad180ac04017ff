#pragma once
// Drives a canvas scaler's reference resolution and width-or-height match from the screen, re-fitting
// whenever the source, the orientation or the screen size changes.
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

class ResolutionResizer : public engine::ScriptBehaviour {
public:
    enum class ResizeSource { ScreenSize = 0, Customize = 1 };

    ResolutionResizer() = default;
    ResolutionResizer(const ResolutionResizer&) = default;

    // Editor fields.
    ResizeSource _rs = ResizeSource::ScreenSize;
    engine::Ref<engine::CanvasScaler> _cs;
    // Raised after each re-fit.
    engine::Event<> onChanged;

    void Update() override { Refresh(); }
    void Refresh();
    bool IsResizeSourceChanged() const;
    bool IsScreenOrientationChanged() const;
    bool IsResolutionChanged() const;

private:
    ResizeSource _lastRS = ResizeSource::ScreenSize;
    // Starts at no real orientation, so the first frame always fits.
    engine::ScreenOrientation _lastScreenOri = engine::ScreenOrientation::Unknown;
    engine::Vector2 _lastResolution;
};
