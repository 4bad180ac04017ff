#pragma once
// A drop shadow under the graphic on the same object: a copy of its shape drawn in `effectColor`,
// offset by `effectDistance`. Headless, it keeps that state and tells the colour the copy would be drawn
// in, which follows the graphic's fades (and, with `useGraphicAlpha`, the graphic's own alpha).
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Graphic;

class Shadow : public Behaviour {
public:
    Shadow() = default;
    Shadow(const Shadow&) = default;

    Color effectColor() const { return mEffectColor; }
    void SetEffectColor(const Color& c);
    Vector2 effectDistance() const { return mEffectDistance; }
    // Each component kept within +-600; a non-finite component is refused with an error.
    void SetEffectDistance(const Vector2& d);
    bool useGraphicAlpha() const { return mUseGraphicAlpha; }
    void SetUseGraphicAlpha(bool v) { mUseGraphicAlpha = v; }

    // The graphic on this object (none when there is none).
    Graphic* graphic() const;
    // The shadow's colour as it would be seen: the effect colour, its alpha times the graphic's colour
    // alpha with `useGraphicAlpha`, then the graphic's renderer tint and the canvas groups' alpha. Clear
    // when there is no graphic or either is switched off.
    Color effectiveColor() const;

private:
    Color mEffectColor = Color(0.0f, 0.0f, 0.0f, 0.5f);
    Vector2 mEffectDistance = Vector2(1.0f, -1.0f);
    bool mUseGraphicAlpha = true;
};

}  // namespace engine
