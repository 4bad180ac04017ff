/*
 * Sizes images from their sprite or texture and decides whether a screen point hits a visible
 * pixel. Sprite reads go through overrideSprite(), so a sprite swapped in by a state change also
 * drives the preferred size, native size and hit test.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void Image::SetFillAmount(float f) {
    // Tested before the clamp because comparisons with NaN are false, so a range clamp cannot be
    // relied on to remove it.
    if (std::isnan(f)) {
        Debug::LogError("Image: fill amount is not a number; keeping " + std::to_string(mFillAmount) + ".");
        return;
    }
    mFillAmount = Maths::Clamp01(f);
}

bool Image::hasBorder() const {
    Sprite* s = overrideSprite();
    if (s == nullptr) return false;
    Vector4 b = s->border();
    return b.SqrMagnitude() > 0.0f;
}

// A sprite at 200 pixels per unit on a canvas with reference 100 gives 2, so 64 sprite pixels take
// 32 canvas units. A missing sprite or canvas counts as 100.
float Image::pixelsPerUnit() const {
    float spritePpu = 100.0f;
    if (Sprite* s = overrideSprite()) spritePpu = s->pixelsPerUnit();
    float refPpu = 100.0f;
    if (Canvas* c = canvas()) refPpu = c->referencePixelsPerUnit();
    return spritePpu / refPpu;
}

float Image::preferredWidth() const {
    Sprite* s = overrideSprite();
    if (s == nullptr) return 0.0f;
    return s->rect().width / pixelsPerUnit();
}

float Image::preferredHeight() const {
    Sprite* s = overrideSprite();
    if (s == nullptr) return 0.0f;
    return s->rect().height / pixelsPerUnit();
}

void Image::SetNativeSize() {
    Sprite* s = overrideSprite();
    RectTransform* rt = rectTransform();
    if (s == nullptr || rt == nullptr) return;
    float ppu = pixelsPerUnit();
    Vector2 size(s->rect().width / ppu, s->rect().height / ppu);
    // Both anchors must meet in one point first: only then is the size delta the full size and not
    // an addition to the anchor span.
    rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
    rt->SetSizeDelta(size);
}

bool Image::Raycast(const Vector2& screenPoint, Object* eventCamera) const {
    if (mAlphaHitThreshold <= 0.0f) return true;
    if (mAlphaHitThreshold > 1.0f) return false;
    Sprite* s = overrideSprite();
    RectTransform* rt = rectTransform();
    // Without pixels to read, the rectangle test alone decides and the point counts as a hit.
    if (s == nullptr || rt == nullptr || s->texture() == nullptr || !s->texture()->isReadable()) return true;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, eventCamera, local)) return false;
    Rect r = rt->rect();
    if (r.width == 0.0f || r.height == 0.0f) return false;
    float u = (local.x - r.x) / r.width;
    float v = (local.y - r.y) / r.height;
    Rect tr = s->textureRect();
    // Scaling by width - 1 keeps the right edge inside the sprite's area. With x 10 and width 32,
    // u = 0.5 reads column 25 and u = 1 reads column 41, the last one.
    int px = static_cast<int>(std::floor(tr.x + Maths::Clamp01(u) * (tr.width - 1.0f)));
    int py = static_cast<int>(std::floor(tr.y + Maths::Clamp01(v) * (tr.height - 1.0f)));
    return s->texture()->GetPixel(px, py).a >= mAlphaHitThreshold;
}

void RawImage::SetNativeSize() {
    Texture* t = texture();
    RectTransform* rt = rectTransform();
    if (t == nullptr || rt == nullptr) return;
    // A 128 pixel wide texture with a UV width of 2 becomes 256 units wide, so each repeat keeps
    // its natural size.
    Vector2 size(static_cast<float>(t->width()) * mUvRect.width, static_cast<float>(t->height()) * mUvRect.height);
    rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
    rt->SetSizeDelta(size);
}

}  // namespace engine
