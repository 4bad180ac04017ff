// Sprite sizing and tinting of UI images.
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "utilities/Common/ComponentExtension.h"

namespace Utilities::Common {

using engine::Vector2;

namespace {
// The sprite of a live image, or none (logged for a missing image).
const engine::Sprite* SpriteOf(const engine::Image* img, const char* op) {
    // Null is tested first so that IsDestroyed is never called through a null pointer.
    if (img == nullptr || img->IsDestroyed()) {
        engine::Debug::LogError(std::string("ComponentExtension.") + op + ": no image");
        return nullptr;
    }
    // A live image without a sprite gives null here with nothing logged, so the callers treat both
    // cases alike: they return the requested size and leave the rect as it was.
    return img->sprite();
}

// The size is returned even when the image has no rect transform, so a result tells what was
// computed and does not prove that a rect was resized.
Vector2 Apply(engine::Image* img, const Vector2& size) {
    if (engine::RectTransform* rt = img->rectTransform()) rt->SetSizeDelta(size);
    return size;
}
}  // namespace

void ComponentExtension::SetAlpha(engine::Image* img, float alpha) {
    if (img == nullptr || img->IsDestroyed()) {
        engine::Debug::LogError("ComponentExtension.SetAlpha: no image");
        return;
    }
    // The colour is read, changed in one channel and written back, which keeps the red, green and
    // blue already set. Alpha is passed on without clamping.
    engine::Color c = img->color();
    c.a = alpha;
    img->SetColor(c);
}

Vector2 ComponentExtension::NativeSize(const engine::Sprite* pSrite) {
    // SpriteOf tests the image and not the sprite, so a destroyed sprite is caught here. The zero
    // size is what callers compare against before they divide by a side.
    if (pSrite == nullptr || pSrite->IsDestroyed()) return Vector2::Zero();
    const engine::Vector3 s = pSrite->bounds().size();
    // Bounds times pixels per unit gives pixels: 1.28 by 0.64 at 100 per unit becomes 128 by 64.
    // Depth is ignored.
    return {s.x * pSrite->pixelsPerUnit(), s.y * pSrite->pixelsPerUnit()};
}

// Scales both sides by one ratio so that the width matches. A 200 by 100 sprite at width 300 has
// ratio 1.5 and becomes 300 by 150, or stays 200 by 100 when pNativeSizeIfBigger is set.
Vector2 ComponentExtension::SketchByWidth(engine::Image* pImage, float width, bool pNativeSizeIfBigger) {
    const engine::Sprite* spr = SpriteOf(pImage, "SketchByWidth");
    if (spr == nullptr) return {width, width};
    const Vector2 n = NativeSize(spr);
    if (n.x == 0.0f) return {width, width};
    const float r = width / n.x;
    Vector2 size(n.x * r, n.y * r);
    // Testing one side is enough, since both share the ratio and outgrow the native size together.
    if (pNativeSizeIfBigger && size.x > n.x) size = n;
    return Apply(pImage, size);
}

// The same scaling led by height: a 200 by 100 sprite at height 50 has ratio 0.5 and becomes 100
// by 50.
Vector2 ComponentExtension::SketchByHeight(engine::Image* pImage, float height, bool pNativeSizeIfBigger) {
    const engine::Sprite* spr = SpriteOf(pImage, "SketchByHeight");
    if (spr == nullptr) return {height, height};
    const Vector2 n = NativeSize(spr);
    if (n.y == 0.0f) return {height, height};
    const float r = height / n.y;
    Vector2 size(n.x * r, n.y * r);
    if (pNativeSizeIfBigger && size.y > n.y) size = n;
    return Apply(pImage, size);
}

Vector2 ComponentExtension::SketchByFixedWidth(engine::Image* pImage, float pFixedWidth) {
    const engine::Sprite* spr = SpriteOf(pImage, "SketchByFixedWidth");
    if (spr == nullptr) return {pFixedWidth, pFixedWidth};
    const Vector2 n = NativeSize(spr);
    if (n.x == 0.0f) return {pFixedWidth, pFixedWidth};
    // The requested width is stored as given and only the height is derived, with no cap at native
    // size: 200 by 100 at width 300 gives 300 by 150.
    return Apply(pImage, {pFixedWidth, n.y * pFixedWidth / n.x});
}

Vector2 ComponentExtension::SketchByFixedHeight(engine::Image* pImage, float pFixedHeight) {
    const engine::Sprite* spr = SpriteOf(pImage, "SketchByFixedHeight");
    if (spr == nullptr) return {pFixedHeight, pFixedHeight};
    const Vector2 n = NativeSize(spr);
    if (n.y == 0.0f) return {pFixedHeight, pFixedHeight};
    // Here the width follows from the height: 200 by 100 at height 150 gives 300 by 150.
    return Apply(pImage, {n.x * pFixedHeight / n.y, pFixedHeight});
}

Vector2 ComponentExtension::Sketch(engine::Image* pImage, const Vector2& size, bool pNativeSizeIfBigger) {
    const engine::Sprite* spr = SpriteOf(pImage, "Sketch");
    if (spr == nullptr) return size;
    const Vector2 n = NativeSize(spr);
    if (n.x == 0.0f || n.y == 0.0f) return size;
    // The sprite scaled by the smaller ratio, so it keeps its aspect inside `size` (scaling `size` itself
    // by that ratio would not fit the sprite, nor keep it inside the box).
    const float m = std::min(size.x / n.x, size.y / n.y);
    // For a 200 by 100 sprite in a 300 by 300 box the ratios are 1.5 and 3, so 1.5 wins and the
    // result is 300 by 150.
    Vector2 out(n.x * m, n.y * m);
    if (pNativeSizeIfBigger && (out.x > n.x || out.y > n.y)) out = n;
    return Apply(pImage, out);
}

Vector2 ComponentExtension::SetNativeSize(engine::Image* pImage, const Vector2& pMaxSize) {
    const engine::Sprite* spr = SpriteOf(pImage, "SetNativeSize");
    if (spr == nullptr) return pMaxSize;
    const Vector2 n = NativeSize(spr);
    // Both limits are divisors below, so the ratios are taken only when neither is zero.
    if (pMaxSize.x != 0.0f && pMaxSize.y != 0.0f) {
        const float rx = n.x / pMaxSize.x;
        const float ry = n.y / pMaxSize.y;
        if (rx > 1.0f || ry > 1.0f) {
            // The side that overshoots more sets the scale, which brings the other within its
            // limit too. 400 by 200 with a limit of 200 by 150 gives ratios 2 and 1.33, hence 200
            // by 100.
            if (rx > ry) return Apply(pImage, {pMaxSize.x, n.y / rx});
            // Equal ratios also land here, where either side would give the same result.
            return Apply(pImage, {n.x / ry, pMaxSize.y});
        }
    }
    return Apply(pImage, {std::min(n.x, pMaxSize.x), std::min(n.y, pMaxSize.y)});
}

}  // namespace Utilities::Common
