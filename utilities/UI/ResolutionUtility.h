#pragma once
// The design resolution and the formulas the screen-fitting components share.
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

class Define {
public:
    // The design resolution in portrait.
    static constexpr int CUSTOMIZED_SCREEN_WIDTH = 900;
    static constexpr int CUSTOMIZED_SCREEN_HEIGHT = 1600;
};

class ResolutionUtility {
public:
    // Portrait or portrait upside down.
    static bool IsScreenPortrait();
    // (900, 1600) in portrait, else (1600, 900).
    static engine::Vector2 GetCustomizedReferenceResolution();
    // 1 (match height) when the screen is relatively wider than the reference, else 0 (match width).
    static float GetMatchWidthOrHeight();
    // The safe area in reference units: pixels divided by the smaller screen-to-reference ratio.
    static engine::Rect GetScaledSafeArea();
};
