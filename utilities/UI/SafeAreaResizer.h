#pragma once
// Insets its rectangle to the screen's safe area (in reference units or in pixels), following the
// resolution resizer it is paired with.
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/ui/RectTransform.h"
#include "utilities/UI/ResolutionResizer.h"

class SafeAreaResizer : public engine::ScriptBehaviour {
public:
    enum class ResizeSource { ScreenSize = 0, Customize = 1 };

    SafeAreaResizer() = default;
    SafeAreaResizer(const SafeAreaResizer&) = default;

    // Editor fields.
    ResizeSource _rs = ResizeSource::ScreenSize;
    engine::Ref<ResolutionResizer> _rr;

    void Awake() override;
    void OnDestroy() override;
    void Update() override { Refresh(); }
    void Refresh();
    bool IsResizeSourceChanged() const { return _rs != _lastRS; }
    bool rrChanged() const { return _rrChanged; }

private:
    void OnResizerChanged() { _rrChanged = true; }
    engine::Delegate<void()> Handler();

    engine::Ref<engine::RectTransform> _rt;
    ResizeSource _lastRS = ResizeSource::ScreenSize;
    // Once the resizer has re-fitted, the inset is applied every frame.
    bool _rrChanged = false;
};
