#pragma once
// Canvases: the roots UI graphics are drawn on. A root canvas in a screen-space mode sizes its own
// rectangle to the screen (world units = screen pixels; size = screen / scale factor). The scaler
// computes the scale factor from the screen; the raycaster marks a canvas as taking pointer hits.
#include "engine/base/NotCopied.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;
class CanvasScaler;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
public:
    Canvas() = default;
    Canvas(const Canvas&) = default;

    RenderMode renderMode() const { return mRenderMode; }
    void SetRenderMode(RenderMode mode);
    int sortingOrder() const { return mSortingOrder; }
    void SetSortingOrder(int order) { mSortingOrder = order; }
    // A nested canvas sorts by its own order only when this is set.
    bool overrideSorting() const { return mOverrideSorting; }
    void SetOverrideSorting(bool v) { mOverrideSorting = v; }
    // The order pointer hits and drawing use: the own order for root or overriding canvases, else the
    // enclosing canvas's.
    int effectiveSortingOrder() const;
    int sortingLayerID() const { return mSortingLayerID; }
    void SetSortingLayerID(int id) { mSortingLayerID = id; }

    // Scale factor of a root screen-space canvas (a nested canvas reports its root's). Values at or
    // below zero are refused with an error.
    float scaleFactor() const;
    void SetScaleFactor(float factor);
    float referencePixelsPerUnit() const { return mReferencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float v);
    bool pixelPerfect() const { return mPixelPerfect; }
    void SetPixelPerfect(bool v) { mPixelPerfect = v; }
    float planeDistance() const { return mPlaneDistance; }
    void SetPlaneDistance(float v) { mPlaneDistance = v; }

    // The camera of a camera-space or world canvas (a camera object of the rendering layer, or none).
    Object* worldCamera() const { return mWorldCamera.Get(); }
    void SetWorldCamera(Object* camera) { mWorldCamera = camera; }
    // The camera to convert screen points with: none for overlay canvases (screen = world).
    Object* eventCamera() const;

    bool isRootCanvas() const;
    // The top-most enabled canvas at or above this one.
    Canvas* rootCanvas() const;
    // The screen rectangle of the root canvas in pixels.
    Rect pixelRect() const;
    RectTransform* rectTransform() const;

    // Refits every root canvas to the screen now (scalers first) and lays out the UI.
    static void ForceUpdateCanvases();
    // Fits this canvas if it is a screen-space root (used by the per-frame pass and the scaler).
    void FitToScreen();

protected:
    void InternalEnable() override;
    void InternalDisable(bool ownerDeactivated) override;

private:
    // The nearest enabled canvas above this one, the top-most, and the scaler on this object, as
    // found at a structure version.
    struct Chain {
        Ref<Canvas> parent;
        Ref<Canvas> root;
        Ref<CanvasScaler> scaler;
        uint64_t version = 0;
    };
    const Chain& chain() const;
    // What the last fit to the screen was made for: nothing to do while it all stands.
    struct Fit {
        uint64_t version = 0;
        uint32_t rectChanges = 0;
        Vector2 screen;
        float scale = 0.0f;
        RenderMode mode = RenderMode::ScreenSpaceOverlay;
    };

    mutable NotCopied<Chain> mChain;
    NotCopied<Fit> mFit;
    RenderMode mRenderMode = RenderMode::ScreenSpaceOverlay;
    int mSortingOrder = 0;
    int mSortingLayerID = 0;
    bool mOverrideSorting = false;
    bool mPixelPerfect = false;
    float mScaleFactor = 1.0f;
    float mReferencePixelsPerUnit = 100.0f;
    float mPlaneDistance = 100.0f;
    Ref<Object> mWorldCamera;
};

// Drives the scale factor of the canvas on the same object from the screen size.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    enum class Unit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler&) = default;

    ScaleMode uiScaleMode() const { return mScaleMode; }
    void SetUiScaleMode(ScaleMode m) { mScaleMode = m; Handle(); }
    float scaleFactor() const { return mScaleFactor; }
    void SetScaleFactor(float f);
    Vector2 referenceResolution() const { return mReferenceResolution; }
    // Each axis must be positive; a bad value is refused with an error.
    void SetReferenceResolution(const Vector2& r);
    ScreenMatchMode screenMatchMode() const { return mMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode m) { mMatchMode = m; Handle(); }
    float matchWidthOrHeight() const { return mMatch; }
    // Clamped to [0, 1].
    void SetMatchWidthOrHeight(float m);
    float referencePixelsPerUnit() const { return mReferencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float v) { mReferencePixelsPerUnit = v; Handle(); }
    float dynamicPixelsPerUnit() const { return mDynamicPixelsPerUnit; }
    void SetDynamicPixelsPerUnit(float v) { mDynamicPixelsPerUnit = v; }
    Unit physicalUnit() const { return mPhysicalUnit; }
    void SetPhysicalUnit(Unit u) { mPhysicalUnit = u; Handle(); }
    float fallbackScreenDPI() const { return mFallbackScreenDPI; }
    void SetFallbackScreenDPI(float v) { mFallbackScreenDPI = v; Handle(); }
    float defaultSpriteDPI() const { return mDefaultSpriteDPI; }
    void SetDefaultSpriteDPI(float v) { mDefaultSpriteDPI = v; Handle(); }

    // The scale factor this scaler gives for a screen size.
    float ComputeScaleFactor(const Vector2& screen) const;
    // Applies the scale to the canvas (root screen-space canvases only).
    void Handle();

protected:
    void InternalEnable() override;
    void InternalDisable(bool ownerDeactivated) override;

private:
    ScaleMode mScaleMode = ScaleMode::ConstantPixelSize;
    float mScaleFactor = 1.0f;
    Vector2 mReferenceResolution{800.0f, 600.0f};
    ScreenMatchMode mMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float mMatch = 0.0f;
    float mReferencePixelsPerUnit = 100.0f;
    float mDynamicPixelsPerUnit = 1.0f;
    Unit mPhysicalUnit = Unit::Points;
    float mFallbackScreenDPI = 96.0f;
    float mDefaultSpriteDPI = 96.0f;
};

// Marks a canvas as hit by pointer rays. A canvas chain whose nearest raycaster is disabled takes no
// hits; a canvas without any raycaster still takes them.
class GraphicRaycaster : public Behaviour {
public:
    enum class BlockingObjects { None = 0, TwoD = 1, ThreeD = 2, All = 3 };
    GraphicRaycaster() = default;
    GraphicRaycaster(const GraphicRaycaster&) = default;

    bool ignoreReversedGraphics() const { return mIgnoreReversed; }
    void SetIgnoreReversedGraphics(bool v) { mIgnoreReversed = v; }
    BlockingObjects blockingObjects() const { return mBlocking; }
    void SetBlockingObjects(BlockingObjects b) { mBlocking = b; }
    int blockingMask() const { return mBlockingMask; }
    void SetBlockingMask(int m) { mBlockingMask = m; }

private:
    bool mIgnoreReversed = true;
    BlockingObjects mBlocking = BlockingObjects::None;
    int mBlockingMask = -1;
};

}  // namespace engine
