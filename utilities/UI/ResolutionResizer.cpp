/*
 * Fits a canvas scaler to the screen, but only when an input has moved since the last fit. Refresh
 * compares the source, orientation and pixel size with the values it stored last time, stores the
 * new ones, sets the scaler and raises onChanged last, so listeners find it already updated.
 */
#include "utilities/UI/ResolutionResizer.h"

#include "utilities/UI/ResolutionUtility.h"

using engine::CanvasScaler;
using engine::Screen;
using engine::Vector2;

namespace {
Vector2 ScreenSize() { return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())); }
}  // namespace

bool ResolutionResizer::IsResizeSourceChanged() const { return _rs != _lastRS; }

bool ResolutionResizer::IsScreenOrientationChanged() const { return Screen::orientation() != _lastScreenOri; }

bool ResolutionResizer::IsResolutionChanged() const { return !(ScreenSize() == _lastResolution); }

void ResolutionResizer::Refresh() {
    CanvasScaler* cs = _cs.Get();
    // Returns before the stored values are touched, so a scaler assigned later still gets its
    // first fit.
    if (cs == nullptr) return;
    if (!IsResizeSourceChanged() && !IsScreenOrientationChanged() && !IsResolutionChanged()) return;
    _lastRS = _rs;
    _lastScreenOri = Screen::orientation();
    _lastResolution = ScreenSize();
    if (_rs == ResizeSource::Customize) {
        cs->SetReferenceResolution(ResolutionUtility::GetCustomizedReferenceResolution());
        cs->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
        cs->SetMatchWidthOrHeight(ResolutionUtility::GetMatchWidthOrHeight());
    } else {
        cs->SetReferenceResolution(_lastResolution);
        cs->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
        // Landscape matches width (0), portrait or square matches height (1): 1080 x 1920 gives 1.
        cs->SetMatchWidthOrHeight(_lastResolution.x > _lastResolution.y ? 0.0f : 1.0f);
    }
    onChanged.Invoke();
}
