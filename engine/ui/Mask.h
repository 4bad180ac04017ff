#pragma once
// Masks clip their children to a rectangle: Mask to its own graphic's rectangle, RectMask2D to its
// rectangle less padding. Pointer hits outside an enclosing mask do not reach the children.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace engine {

class Graphic;
class RectTransform;

class Mask : public Behaviour {
public:
    Mask() = default;
    Mask(const Mask&) = default;
    bool showMaskGraphic() const { return mShowMaskGraphic; }
    void SetShowMaskGraphic(bool v) { mShowMaskGraphic = v; }
    Graphic* graphic() const;
    RectTransform* rectTransform() const;
    // Masks only while enabled and with a graphic on the same object.
    bool MaskEnabled() const;
    bool Contains(const Vector2& screenPoint, Object* eventCamera) const;

private:
    bool mShowMaskGraphic = true;
};

class RectMask2D : public Behaviour {
public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D&) = default;
    // Left, bottom, right, top, taken off the rectangle.
    Vector4 padding() const { return mPadding; }
    void SetPadding(const Vector4& p) { mPadding = p; }
    Vector2 softness() const { return mSoftness; }
    void SetSoftness(const Vector2& s) { mSoftness = s; }
    RectTransform* rectTransform() const;
    bool Contains(const Vector2& screenPoint, Object* eventCamera) const;

private:
    Vector4 mPadding;
    Vector2 mSoftness;
};

}  // namespace engine
