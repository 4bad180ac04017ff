/*
 * Keeps root screen-space canvases matched to the screen: CanvasScreen supplies the pixel size,
 * CanvasScaler turns it into a scale factor, and Canvas sizes and places its rectangle from both.
 * The scaler is run before the fit, so the rectangle is computed with the current scale. Nested
 * canvases are not fitted and take their scale and event camera from the root. Parent and root
 * lookups are cached per structure version, and the inputs of the last fit are remembered so that
 * repeated calls can skip most writes.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/ReusedList.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScreen.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

// ---- screen ----

namespace {
// A function-local static is built on first call, so use during static initialisation does not
// depend on the order of source files.
std::function<Vector2()>& Provider() {
    static std::function<Vector2()> provider;
    return provider;
}
bool ValidSize(const Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && v.x >= 1.0f && v.y >= 1.0f && v.x <= 1.0e6f && v.y <= 1.0e6f;
}
}  // namespace

// The provider is asked on every call and wins over Screen. A size that ValidSize refuses, such as
// 0 by 0 or NaN, falls through to the Screen values.
Vector2 CanvasScreen::size() {
    if (auto& p = Provider()) {
        Vector2 v = p();
        if (ValidSize(v)) return v;
    }
    return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

void CanvasScreen::SetSize(float width, float height) {
    Vector2 v(width, height);
    if (!ValidSize(v)) {
        Debug::LogError("CanvasScreen: the screen size must be between 1 and 1000000 pixels; keeping the old size.");
        return;
    }
    Screen::SetSize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
    // Refits at once, so the canvas rectangles already match when this returns.
    Canvas::ForceUpdateCanvases();
}

void CanvasScreen::SetSizeProvider(std::function<Vector2()> provider) { Provider() = std::move(provider); }
float CanvasScreen::dpi() { return Screen::dpi() > 0.0f ? Screen::dpi() : 0.0f; }
// A bad value is stored as 0, which ComputeScaleFactor treats as unknown and replaces with the
// scaler's fallback DPI.
void CanvasScreen::SetDpi(float dpi) { Screen::SetDpi(std::isfinite(dpi) && dpi > 0.0f ? dpi : 0.0f); }
void CanvasScreen::ResetToDefaults() { Provider() = nullptr; }

// ---- canvas ----

void Canvas::SetRenderMode(RenderMode mode) {
    mRenderMode = mode;
    FitToScreen();
}

void Canvas::InternalEnable() {
    uidetail::EnsureHooks();
    uidetail::AddUnique(uidetail::Canvases(), this);
    // The scaler goes first so the fit below uses its scale. Its own fit happens only when the
    // scale changes, so the call below is still needed.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isLive()) scaler->Handle();
    FitToScreen();
}

void Canvas::InternalDisable(bool) { uidetail::RemoveItem(uidetail::Canvases(), this); }

// Walks the ancestors once per structure version and answers from the cache until that version
// moves. Both canvas entries are null when no enabled canvas lies above.
const Canvas::Chain& Canvas::chain() const {
    const uint64_t version = StructureVersion();
    Chain& cached = mChain.value;
    if (cached.version == version) return cached;
    // The first canvas of each object counts, when it is enabled.
    Canvas* parent = nullptr;
    Canvas* root = nullptr;
    GameObject* go = gameObjectOrNull();
    for (Transform* t = go ? go->transform()->parent() : nullptr; t != nullptr; t = t->parent()) {
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) {
            if (parent == nullptr) parent = c;
            // Overwritten at each enabled canvas on the way up, so the last one left is the
            // top-most.
            root = c;
        }
    }
    cached.parent = parent;
    cached.root = root;
    // Stored whether or not it is enabled, so users of the cache must check isLive() themselves.
    cached.scaler = go != nullptr ? go->GetComponent<CanvasScaler>() : nullptr;
    cached.version = version;
    return cached;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = chain().root.Get();
    return root != nullptr ? root : const_cast<Canvas*>(this);
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

// Climbs one enclosing canvas at a time until one overrides or is the root. Inside a parent that
// overrides with order 5, a plain nested canvas gets 5 even if the root has 0.
int Canvas::effectiveSortingOrder() const {
    if (mOverrideSorting || isRootCanvas()) return mSortingOrder;
    if (Canvas* parent = chain().parent.Get()) return parent->effectiveSortingOrder();
    return mSortingOrder;
}

float Canvas::scaleFactor() const {
    Canvas* root = rootCanvas();
    // The root has no enabled canvas above it, so this recursion ends after one step.
    return root == this ? mScaleFactor : root->scaleFactor();
}

void Canvas::SetScaleFactor(float factor) {
    if (!std::isfinite(factor) || factor <= 0.0f) {
        Debug::LogError("Canvas: the scale factor must be above 0; keeping " + std::to_string(mScaleFactor) + ".");
        return;
    }
    mScaleFactor = factor;
    FitToScreen();
}

void Canvas::SetReferencePixelsPerUnit(float v) {
    if (!std::isfinite(v) || v <= 0.0f) {
        Debug::LogError("Canvas: reference pixels per unit must be above 0.");
        return;
    }
    // Image sizes depend on it.
    if (v != mReferencePixelsPerUnit) uidetail::MarkAllLayouts();
    mReferencePixelsPerUnit = v;
}

Object* Canvas::eventCamera() const {
    Canvas* root = rootCanvas();
    if (root->mRenderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->mWorldCamera.Get();
}

// Null when the object carries a plain Transform; FitToScreen then leaves it alone.
RectTransform* Canvas::rectTransform() const {
    GameObject* go = gameObjectOrNull();
    return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
}

Rect Canvas::pixelRect() const {
    Vector2 s = CanvasScreen::size();
    return Rect(0.0f, 0.0f, s.x, s.y);
}

// Does nothing for templates, canvases that are not live, world-space canvases and nested ones, so
// callers may call it without checking.
void Canvas::FitToScreen() {
    GameObject* go = gameObjectOrNull();
    if (go == nullptr || go->IsTemplate() || !isLive()) return;
    if (mRenderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    Vector2 screen = CanvasScreen::size();
    float s = mScaleFactor;
    // Every frame asks again; the rectangle's own values only need setting when they, the screen or
    // the scale changed since the last fit.
    const uint64_t version = StructureVersion();
    Fit& fit = mFit.value;
    const bool fitted = fit.version == version && fit.rectChanges == rt->changeCount() &&
                        fit.screen.x == screen.x && fit.screen.y == screen.y && fit.scale == s &&
                        fit.mode == mRenderMode;
    if (!fitted) {
        rt->SetAnchors(Vector2::Zero(), Vector2::Zero());
        rt->SetPivot(Vector2(0.5f, 0.5f));
        // Dividing by the scale cancels the local scale set below: a 1600 by 900 screen at scale 2
        // gives a size of 800 by 450, drawn at twice that, which covers the screen again.
        rt->SetSizeDelta(Vector2(screen.x / s, screen.y / s));
        if (rt->localScale() != Vector3(s, s, s)) rt->SetLocalScale(Vector3(s, s, s));
    }
    // Overlay canvases span the screen in world units; a camera canvas without a camera bridge does too.
    // (Checked every time: a parent that is not a canvas may move it.)
    Vector3 center(screen.x * 0.5f, screen.y * 0.5f, 0.0f);
    if ((rt->position() - center).SqrMagnitude() > 0.0f) rt->SetPosition(center);
    if (rt->rotation() != Quaternion::Identity()) rt->SetRotation(Quaternion::Identity());
    fit.version = version;
    // Read after the writes above; an earlier count would make the next call take this fit's own
    // changes for outside ones and fit again.
    fit.rectChanges = rt->changeCount();
    fit.screen = screen;
    fit.scale = s;
    fit.mode = mRenderMode;
}

void Canvas::ForceUpdateCanvases() {
    // The loop walks a borrowed copy, so canvases that register or unregister meanwhile do not
    // disturb the iteration. Entries are checked again because one may be gone or disabled by its
    // turn.
    static ReusedList<Ref<Canvas>> scratch;
    auto list = scratch.Borrow();
    *list = uidetail::Canvases();
    for (auto& ref : *list) {
        Canvas* c = ref.Get();
        if (c == nullptr || !c->isLive()) continue;
        if (CanvasScaler* scaler = c->chain().scaler.Get(); scaler && scaler->isLive()) scaler->Handle();
        c->FitToScreen();
    }
}

// ---- scaler ----

void CanvasScaler::InternalEnable() {
    uidetail::EnsureHooks();
    Handle();
}

void CanvasScaler::InternalDisable(bool) {
    // Back to a neutral scale, as a canvas without a scaler has.
    if (Canvas* c = gameObjectOrNull() ? GetComponent<Canvas>() : nullptr; c && c->isRootCanvas()) c->SetScaleFactor(1.0f);
}

void CanvasScaler::SetScaleFactor(float f) {
    if (!std::isfinite(f) || f <= 0.0f) {
        Debug::LogError("CanvasScaler: the scale factor must be above 0.");
        return;
    }
    mScaleFactor = f;
    Handle();
}

void CanvasScaler::SetReferenceResolution(const Vector2& r) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || r.x <= 0.0f || r.y <= 0.0f) {
        Debug::LogError("CanvasScaler: the reference resolution must be positive on both axes; keeping the old one.");
        return;
    }
    mReferenceResolution = r;
    Handle();
}

void CanvasScaler::SetMatchWidthOrHeight(float m) {
    if (std::isnan(m)) {
        Debug::LogError("CanvasScaler: the match value is not a number; keeping the old one.");
        return;
    }
    mMatch = Maths::Clamp01(m);
    Handle();
}

float CanvasScaler::ComputeScaleFactor(const Vector2& screen) const {
    switch (mScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return mScaleFactor;
        case ScaleMode::ScaleWithScreenSize: {
            float rx = screen.x / mReferenceResolution.x;
            float ry = screen.y / mReferenceResolution.y;
            switch (mMatchMode) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    // Blending logarithms makes doubling and halving cancel out. With ratios 2 and
                    // 0.5 and a match of 0.5, the logs 1 and -1 average to 0 and the scale is 1,
                    // where a plain average would give 1.25.
                    float logW = std::log2(rx);
                    float logH = std::log2(ry);
                    return std::pow(2.0f, Maths::Lerp(logW, logH, mMatch));
                }
                // With ratios 2 and 1 (1600 by 600 against 800 by 600), Expand picks 1, so the
                // canvas is never smaller than the reference on either axis. Shrink picks 2,
                // giving 800 by 300, never larger than it.
                case ScreenMatchMode::Expand:
                    return Maths::Min(rx, ry);
                case ScreenMatchMode::Shrink:
                    return Maths::Max(rx, ry);
            }
            return 1.0f;
        }
        case ScaleMode::ConstantPhysicalSize: {
            float dpi = CanvasScreen::dpi() > 0.0f ? CanvasScreen::dpi() : mFallbackScreenDPI;
            // Target is the number of chosen units in an inch, so the result is pixels per unit:
            // 96 DPI in points gives 96 / 72, about 1.33.
            float target = 72.0f;
            switch (mPhysicalUnit) {
                case Unit::Centimeters: target = 2.54f; break;
                case Unit::Millimeters: target = 25.4f; break;
                case Unit::Inches: target = 1.0f; break;
                case Unit::Points: target = 72.0f; break;
                case Unit::Picas: target = 6.0f; break;
            }
            float f = dpi / target;
            return f > 0.0f ? f : 1.0f;
        }
    }
    return 1.0f;
}

// Setters and both enable paths end up here, so it must tolerate an object without a canvas, or
// one that is nested or in world space.
void CanvasScaler::Handle() {
    if (gameObjectOrNull() == nullptr || !isLive()) return;
    Canvas* c = GetComponent<Canvas>();
    if (c == nullptr || !c->isRootCanvas() || c->renderMode() == RenderMode::WorldSpace) return;
    float f = ComputeScaleFactor(CanvasScreen::size());
    // A screen axis of 0 can give a zero or non-finite scale, which the canvas would refuse with
    // an error; 1 is used instead.
    if (!std::isfinite(f) || f <= 0.0f) f = 1.0f;
    // Compared first because setting the scale triggers a fit.
    if (f != c->scaleFactor()) c->SetScaleFactor(f);
    c->SetReferencePixelsPerUnit(mReferencePixelsPerUnit);
}

}  // namespace engine
