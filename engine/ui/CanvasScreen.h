#pragma once
// The screen size the UI lays itself out against (the rendering layer's screen unless a provider is
// installed). Overlay canvases measure in screen pixels.
#include <functional>

#include "engine/math/Vector2.h"

namespace engine {

class CanvasScreen {
public:
    static float width() { return size().x; }
    static float height() { return size().y; }
    static Vector2 size();
    // Sets the screen size (pixels, 1 to 1000000 per side) and refits every root canvas at once.
    static void SetSize(float width, float height);
    // When set, the size comes from this function (bad values fall back to the screen's).
    static void SetSizeProvider(std::function<Vector2()> provider);
    // Dots per inch for physical-size scaling; 0 when unknown.
    static float dpi();
    static void SetDpi(float dpi);
    // Drops the provider. Run by the engine reset (the screen resets itself).
    static void ResetToDefaults();
};

}  // namespace engine
