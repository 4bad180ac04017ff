#pragma once
// The screen size the UI lays itself out against. Overlay canvases measure in screen pixels. A program
// can plug in the rendering layer's screen through SetSizeProvider; otherwise the size set here is used.
#include <functional>

#include "engine/math/Vector2.h"

namespace engine {

class CanvasScreen {
public:
    static float width() { return size().x; }
    static float height() { return size().y; }
    static Vector2 size();
    // Sets the fallback size (pixels, each at least 1) and refits every root canvas at once.
    static void SetSize(float width, float height);
    // When set, the size comes from this function (bad values fall back to the stored size).
    static void SetSizeProvider(std::function<Vector2()> provider);
    // Dots per inch for physical-size scaling; 0 when unknown.
    static float dpi();
    static void SetDpi(float dpi);
    // Back to the defaults (1080 x 1920, no provider, dpi 0). Run by the engine reset.
    static void ResetToDefaults();
};

}  // namespace engine
