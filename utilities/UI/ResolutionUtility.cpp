/*
 * Works out how the design size fits the current screen. The reference size is turned to suit the
 * orientation, and both the match value and the scaled safe area are derived from it. No state is
 * held, so each call reads the screen again.
 */
#include "utilities/UI/ResolutionUtility.h"

#include <algorithm>

#include "engine/render/Screen.h"

using engine::Rect;
using engine::Screen;
using engine::ScreenOrientation;
using engine::Vector2;

bool ResolutionUtility::IsScreenPortrait() {
    const ScreenOrientation o = Screen::orientation();
    return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}

Vector2 ResolutionUtility::GetCustomizedReferenceResolution() {
    const float w = static_cast<float>(Define::CUSTOMIZED_SCREEN_WIDTH);
    const float h = static_cast<float>(Define::CUSTOMIZED_SCREEN_HEIGHT);
    return IsScreenPortrait() ? Vector2(w, h) : Vector2(h, w);
}

// On a 1080 x 2400 portrait screen sx is 1080 / 900 = 1.2 and sy is 2400 / 1600 = 1.5, so width is
// matched (0).
float ResolutionUtility::GetMatchWidthOrHeight() {
    const Vector2 ref = GetCustomizedReferenceResolution();
    const float sx = static_cast<float>(Screen::width()) / ref.x;
    const float sy = static_cast<float>(Screen::height()) / ref.y;
    return sx > sy ? 1.0f : 0.0f;
}

Rect ResolutionUtility::GetScaledSafeArea() {
    const Vector2 ref = GetCustomizedReferenceResolution();
    // The smaller ratio belongs to the axis GetMatchWidthOrHeight selects. With s = 1.2, a safe
    // height of 2280 pixels becomes 1900 units.
    const float s = std::min(static_cast<float>(Screen::width()) / ref.x, static_cast<float>(Screen::height()) / ref.y);
    const Rect a = Screen::safeArea();
    // The screen is at least one pixel each way, so s is positive.
    return Rect(a.x / s, a.y / s, a.width / s, a.height / s);
}
