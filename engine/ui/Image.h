#pragma once
// Images show a sprite (simple, sliced, tiled or filled); raw images show any texture with a UV rectangle.
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutTypes.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture2D.h"

namespace engine {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // Fill origins per method (stored as int, like the editor does).
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    Image() = default;
    Image(const Image&) = default;

    Sprite* sprite() const { return mSprite.Get(); }
    void SetSprite(Sprite* s) {
        mSprite = s;
        SetLayoutDirty();
    }
    // Shown instead of `sprite` while set (state transitions use it).
    Sprite* overrideSprite() const { return mOverrideSprite ? mOverrideSprite.Get() : mSprite.Get(); }
    void SetOverrideSprite(Sprite* s) {
        mOverrideSprite = s;
        SetLayoutDirty();
    }
    Type type() const { return mType; }
    void SetType(Type t) { mType = t; }
    FillMethod fillMethod() const { return mFillMethod; }
    void SetFillMethod(FillMethod m) { mFillMethod = m; }
    float fillAmount() const { return mFillAmount; }
    // Clamped to [0, 1]; a NaN is refused with an error.
    void SetFillAmount(float f);
    int fillOrigin() const { return mFillOrigin; }
    void SetFillOrigin(int o) { mFillOrigin = o; }
    bool fillClockwise() const { return mFillClockwise; }
    void SetFillClockwise(bool v) { mFillClockwise = v; }
    bool fillCenter() const { return mFillCenter; }
    void SetFillCenter(bool v) { mFillCenter = v; }
    bool preserveAspect() const { return mPreserveAspect; }
    void SetPreserveAspect(bool v) { mPreserveAspect = v; }
    bool useSpriteMesh() const { return mUseSpriteMesh; }
    void SetUseSpriteMesh(bool v) { mUseSpriteMesh = v; }
    float pixelsPerUnitMultiplier() const { return mPixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float v) { mPixelsPerUnitMultiplier = v > 0.01f ? v : 0.01f; }
    float alphaHitTestMinimumThreshold() const { return mAlphaHitThreshold; }
    void SetAlphaHitTestMinimumThreshold(float v) { mAlphaHitThreshold = v; }
    bool hasBorder() const;

    // Sprite pixels per canvas unit: the sprite's pixels per unit over the canvas's reference value.
    float pixelsPerUnit() const;
    // Sizes the rectangle to the sprite's pixel size (nothing without a sprite).
    void SetNativeSize() override;

    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0f; }

    // With a hit threshold above 0 and a readable sprite texture, transparent pixels let rays pass.
    bool Raycast(const Vector2& screenPoint, Object* eventCamera) const override;

private:
    Ref<Sprite> mSprite;
    Ref<Sprite> mOverrideSprite;
    Type mType = Type::Simple;
    FillMethod mFillMethod = FillMethod::Radial360;
    float mFillAmount = 1.0f;
    int mFillOrigin = 0;
    bool mFillClockwise = true;
    bool mFillCenter = true;
    bool mPreserveAspect = false;
    bool mUseSpriteMesh = false;
    float mPixelsPerUnitMultiplier = 1.0f;
    float mAlphaHitThreshold = 0.0f;
};

class RawImage : public Graphic {
public:
    RawImage() = default;
    RawImage(const RawImage&) = default;

    Texture* texture() const { return mTexture.Get(); }
    void SetTexture(Texture* t) { mTexture = t; }
    Rect uvRect() const { return mUvRect; }
    void SetUvRect(const Rect& r) { mUvRect = r; }
    // Sizes the rectangle to the texture's size times the UV rectangle.
    void SetNativeSize() override;

private:
    Ref<Texture> mTexture;
    Rect mUvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
