#pragma once
// Graphics: UI elements drawn on a canvas, with a colour, a material and a raycast-target flag. The
// canvas renderer holds the per-element tint and alpha that cross-fades animate.
#include "engine/base/NotCopied.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace engine {

class Canvas;
class RectTransform;

class CanvasRenderer : public Component {
public:
    CanvasRenderer() = default;
    CanvasRenderer(const CanvasRenderer&) = default;

    Color GetColor() const { return mColor; }
    void SetColor(const Color& c) { mColor = c; }
    float GetAlpha() const { return mColor.a; }
    void SetAlpha(float a) { mColor.a = a; }
    bool cull() const { return mCull; }
    void SetCull(bool v) { mCull = v; }

private:
    Color mColor = Color::White();
    bool mCull = false;
};

class Graphic : public Behaviour {
public:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    Color color() const { return mColor; }
    virtual void SetColor(const Color& c) { mColor = c; }
    bool raycastTarget() const { return mRaycastTarget; }
    void SetRaycastTarget(bool v) { mRaycastTarget = v; }
    // Extra margin (left, bottom, right, top) taken off the hit rectangle; negative values grow it.
    Vector4 raycastPadding() const { return mRaycastPadding; }
    void SetRaycastPadding(const Vector4& p) { mRaycastPadding = p; }
    // A material object of the rendering layer, or none for the default material.
    Object* material() const { return mMaterial.Get(); }
    virtual void SetMaterial(Object* m) { mMaterial = m; }

    RectTransform* rectTransform() const;
    // The nearest enabled canvas at or above this graphic (none when not on a canvas). Kept until the
    // scene's structure changes.
    Canvas* canvas() const;
    // Found or added on first use.
    CanvasRenderer* canvasRenderer();
    // Colour x renderer tint x canvas-group alphas: what would be seen.
    Color effectiveColor() const;

    // Fade the renderer's tint (not the colour field) over `duration` seconds; 0 applies at once.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool isFading() const { return mFadeActive; }

    // Resizes the rectangle to the graphic's natural size (a no-op for plain graphics).
    virtual void SetNativeSize() {}
    // Whether a screen point (with the event camera) lies on this graphic beyond the rectangle test.
    virtual bool Raycast(const Vector2& screenPoint, Object* eventCamera) const;

    // The layout pass lays out again what a change of this graphic's size may move.
    virtual void SetAllDirty() { SetLayoutDirty(); }
    virtual void SetLayoutDirty();
    virtual void SetVerticesDirty() {}
    virtual void SetMaterialDirty() {}

    // Advances this graphic's fade (used by the frame pass).
    void StepFade(float scaledDt, float unscaledDt);

protected:
    void InternalEnable() override;
    void InternalDisable(bool ownerDeactivated) override;

private:
    // The canvas found last and the structure version it was found at.
    struct CanvasCache {
        Ref<Canvas> canvas;
        uint64_t version = 0;
    };

    Color mColor = Color::White();
    bool mRaycastTarget = true;
    Vector4 mRaycastPadding;
    Ref<Object> mMaterial;

    bool mFadeActive = false;
    bool mFadeIgnoreTimeScale = false;
    bool mFadeAlpha = true;
    bool mFadeRGB = true;
    float mFadeElapsed = 0.0f;
    float mFadeDuration = 0.0f;
    Color mFadeFrom;
    Color mFadeTo;
    mutable NotCopied<CanvasCache> mCanvasCache;
};

}  // namespace engine
