/*
 * Frames a hole with four border strips, all laid out from the hole's rectangle and the
 * container's bounds. The focus methods place the hole, by copying a target's rectangle or by
 * projecting a world position onto a canvas; Update then stretches the strips to meet it.
 * SetUpRects caches the rectangles and bounds and has to run before Update can do anything. The
 * sprite methods change only what the hole image draws inside its rectangle, not the layout.
 */
#include "utilities/Components/HoledLayerMask.h"

#include <exception>
#include <stdexcept>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Texture2D.h"
#include "utilities/Common/TransformExtension.h"

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using Utilities::Common::TransformExtension;

namespace Utilities::Components {

namespace {
RectTransform* RectOfImage(const engine::Ref<engine::Image>& img) { return img ? img->rectTransform() : nullptr; }

// The anchored position that puts a rectangle's centre where `target`'s centre is, once it stands on the
// target's pivot.
Vector2 CentreShift(const RectTransform* target, const Vector2& anchored) {
    // A 100 x 40 target with pivot (0, 0) at (10, 10) gives (60, 30). With a centred pivot the
    // position comes back unchanged.
    const Vector2 size = target->rect().size();
    const Vector2 p = target->pivot();
    return Vector2(anchored.x - p.x * size.x + size.x / 2.0f, anchored.y - p.y * size.y + size.y / 2.0f);
}
}  // namespace

void HoledLayerMask::SetUpRects() {
    mRectHole = RectOfImage(imgHole);
    mRectBorderLeft = RectOfImage(imgLeft);
    mRectBorderRight = RectOfImage(imgRight);
    mRectBorderTop = RectOfImage(imgTop);
    mRectBorderBot = RectOfImage(imgBot);
    // A snapshot: a container that changes size is noticed only at the next enable or the next
    // focus that calls this.
    if (rectContainer) mBounds = TransformExtension::bounds(rectContainer.Get());
}

void HoledLayerMask::OnEnable() {
    SetUpRects();
    // Each pivot sits on the strip's outer edge, so a size change in Update keeps that edge still
    // and moves only the edge facing the hole.
    if (mRectBorderTop) mRectBorderTop->SetPivot(Vector2(0.5f, 1.0f));
    if (mRectBorderBot) mRectBorderBot->SetPivot(Vector2(0.5f, 0.0f));
    if (mRectBorderLeft) mRectBorderLeft->SetPivot(Vector2(0.0f, 0.5f));
    if (mRectBorderRight) mRectBorderRight->SetPivot(Vector2(1.0f, 0.5f));
}

void HoledLayerMask::Update() {
    RectTransform* hole = mRectHole.Get();
    if (hole == nullptr) return;
    const Vector2 hp = hole->anchoredPosition();
    const Vector2 hs = hole->sizeDelta();
    const float cx = mBounds.center.x, cy = mBounds.center.y;
    const float ex = mBounds.extents.x, ey = mBounds.extents.y;
    if (RectTransform* l = mRectBorderLeft.Get()) {
        // The hole's position is taken as its centre. With bounds centred on 0, extents 400 x 300
        // and a 200 x 100 hole at (100, 50), left is 400 wide, right 200, top 200 high and bottom
        // 300; with the hole they add up to 800 x 600.
        l->SetSizeDelta(Vector2(hp.x - hs.x / 2.0f - (cx - ex), hs.y));
        l->SetAnchoredPosition(Vector2(l->anchoredPosition().x, hp.y));
    }
    if (RectTransform* r = mRectBorderRight.Get()) {
        r->SetSizeDelta(Vector2(cx + ex - (hp.x + hs.x / 2.0f), hs.y));
        r->SetAnchoredPosition(Vector2(r->anchoredPosition().x, hp.y));
    }
    // Top and bottom span the full width while the sides are only as high as the hole, so the
    // strips meet without overlapping.
    if (RectTransform* t = mRectBorderTop.Get()) t->SetSizeDelta(Vector2(2.0f * ex, cy + ey - (hp.y + hs.y / 2.0f)));
    if (RectTransform* b = mRectBorderBot.Get()) b->SetSizeDelta(Vector2(2.0f * ex, hp.y - hs.y / 2.0f - (cy - ey)));
    // Only the size follows the target; a target that moves needs a new focus call. The strips
    // were laid out above, so they take up a changed size on the next frame.
    if (RectTransform* target = mCurrentTarget.Get(); target != nullptr && !mTweening) {
        const Vector3 s = target->localScale();
        hole->SetSizeDelta(Vector2(target->rect().width * s.x, target->rect().height * s.y));
    }
}

void HoledLayerMask::Active(bool pValue) {
    SetEnabled(pValue);
    gameObject()->SetActive(pValue);
}

void HoledLayerMask::SetColor(const engine::Color& pColor) {
    // The hole image is left out. CreateHoleFromSprite copies the left strip's colour, so a colour
    // set after it does not reach a shaped hole.
    for (auto* img : {imgLeft.Get(), imgRight.Get(), imgTop.Get(), imgBot.Get()})
        if (img != nullptr) img->SetColor(pColor);
}

void HoledLayerMask::PlaceHoleOn(RectTransform* target) {
    RectTransform* hole = mRectHole.Get();
    if (hole == nullptr || target == nullptr) return;
    // The world position goes first so that the anchored position read back below is in the hole's
    // own anchor frame; CentreShift then moves it from the target's pivot to its centre.
    hole->SetPosition(target->position());
    hole->SetSizeDelta(target->rect().size());
    hole->SetAnchoredPosition(CentreShift(target, hole->anchoredPosition()));
}

void HoledLayerMask::FocusToTargetImmediately(RectTransform* pTarget, bool pPostChecking) {
    Active(true);
    SetUpRects();
    mCurrentTarget = pTarget;
    PlaceHoleOn(pTarget);
    if (pPostChecking) StartCoroutine(PostCheck(pTarget));
}

engine::Routine HoledLayerMask::PostCheck(engine::Ref<RectTransform> target) {
    for (int i = 0; i < 5; ++i) {
        // Tested on each pass because the target may go away between frames; the hole then stays
        // where it was.
        if (!target) co_return;
        // Passing false matters: true would start another coroutine on every pass.
        FocusToTargetImmediately(target.Get(), false);
        if (i < 4) co_await engine::NextFrame();
    }
}

void HoledLayerMask::FocusToTarget(RectTransform* pTarget, float /*pTime*/) {
    Active(true);
    SetUpRects();
    mCurrentTarget = pTarget;
    RectTransform* hole = mRectHole.Get();
    if (hole == nullptr || pTarget == nullptr) return;
    hole->SetPosition(pTarget->position());
    hole->SetSizeDelta(pTarget->rect().size() * 10.0f);
    hole->SetSizeDelta(pTarget->rect().size());
    hole->SetAnchoredPosition(CentreShift(pTarget, hole->anchoredPosition()));
}

Vector2 HoledLayerMask::WorldToCanvas(RectTransform* pMainCanvas, const Vector3& pWorldPosition,
                                      engine::Camera* pWorldCamera) const {
    engine::Camera* cam = pWorldCamera ? pWorldCamera : engine::Camera::main();
    // Without a camera or canvas the result is (0, 0), which is the canvas centre in these
    // coordinates.
    if (cam == nullptr || pMainCanvas == nullptr) return Vector2();
    const Vector3 v = cam->WorldToViewportPoint(pWorldPosition);
    const Vector2 size = pMainCanvas->rect().size();
    // Viewport coordinates run from 0 to 1 from a corner, the result from the centre: 0.75 on a
    // canvas 1000 wide gives 750 - 500 = 250.
    return Vector2(v.x * size.x - size.x / 2.0f, v.y * size.y - size.y / 2.0f);
}

void HoledLayerMask::FocusToTargetImmediately(engine::SpriteRenderer* pTarget, const Vector3& posTarget,
                                              RectTransform* pMainCanvas, engine::Camera* pWorldCamera,
                                              const Vector2& pOFfset) {
    // Falls back to the image so that the call works before SetUpRects has cached the rectangle.
    RectTransform* hole = mRectHole ? mRectHole.Get() : RectOfImage(imgHole);
    if (hole == nullptr) return;
    // posTarget counts only without a renderer, and the hole's size is then pOFfset alone.
    const Vector3 at = pTarget ? pTarget->transform()->position() : posTarget;
    const Vector2 c = WorldToCanvas(pMainCanvas, at, pWorldCamera);
    hole->SetLocalPosition(Vector3(c.x, c.y, 0.0f));
    Vector2 size = pOFfset;
    if (pTarget != nullptr) {
        const Vector3 s = pTarget->transform()->lossyScale();
        // A renderer 1.5 wide at scale 2 with an offset of 20 gives 1.5 * 2 * 100 + 20 = 320.
        size = size + Vector2(pTarget->size().x * s.x * 100.0f, pTarget->size().y * s.y * 100.0f);
    }
    hole->SetSizeDelta(size);
    // Keeps the hole image from catching pointer events meant for what lies under it.
    if (engine::Image* img = imgHole.Get()) img->SetRaycastTarget(false);
}

void HoledLayerMask::FocusToTargetImmediately(RectTransform* pTarget, RectTransform* pMainCanvas,
                                              engine::Camera* pWorldCamera, const Vector2& pOFfset) {
    RectTransform* hole = mRectHole ? mRectHole.Get() : RectOfImage(imgHole);
    if (hole == nullptr || pTarget == nullptr) return;
    const Vector2 c = WorldToCanvas(pMainCanvas, pTarget->position(), pWorldCamera);
    hole->SetLocalPosition(Vector3(c.x, c.y, 0.0f));
    const Vector3 s = pTarget->lossyScale();
    hole->SetSizeDelta(pOFfset + Vector2(s.x, s.y));
    if (engine::Image* img = imgHole.Get()) img->SetRaycastTarget(false);
}

void HoledLayerMask::CreateHoleFromSprite(engine::Sprite* spriteToClone) {
    engine::Image* hole = imgHole.Get();
    if (hole == nullptr) return;
    try {
        if (spriteToClone == nullptr || spriteToClone->texture() == nullptr)
            throw std::runtime_error("no sprite texture to copy");
        engine::Texture2D* src = spriteToClone->texture();
        const engine::Rect r = spriteToClone->rect();
        const engine::Bounds b = spriteToClone->bounds();
        // Adding 0.5 before the cast rounds to the nearest pixel, so a product of 63.9999 gives 64
        // and not 63.
        const int w = static_cast<int>(b.size().x * spriteToClone->pixelsPerUnit() + 0.5f);
        const int h = static_cast<int>(b.size().y * spriteToClone->pixelsPerUnit() + 0.5f);
        if (w <= 0 || h <= 0) throw std::runtime_error("the sprite has no pixels");
        std::vector<engine::Color> pixels = src->GetPixels(static_cast<int>(r.x), static_cast<int>(r.y), w, h);
        // The new texture is filled with exactly w * h colours, so a short or empty read must stop
        // here.
        if (pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
            throw std::runtime_error("the sprite's pixels could not be read");
        // Inverts the shape: fully transparent pixels become opaque white and the rest become
        // clear, even at alpha 0.01. The image thus fills the area around the sprite's shape and
        // leaves the shape itself open.
        for (engine::Color& c : pixels)
            c = c.a == 0.0f ? engine::Color(1.0f, 1.0f, 1.0f, 1.0f) : engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
        engine::Texture2D* tex = engine::Texture2D::Create(w, h, src->format(), false);
        tex->SetPixels(pixels);
        tex->Apply();
        engine::Sprite* shaped = engine::Sprite::Create(
            tex, engine::Rect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)), spriteToClone->pivotNormalized(),
            spriteToClone->pixelsPerUnit(), 0, engine::SpriteMeshType::FullRect, spriteToClone->border());
        if (shaped == nullptr) throw std::runtime_error("the hole sprite could not be made");
        hole->SetSprite(shaped);
        // The filled pixels are white, so this tint makes them match the strips.
        if (engine::Image* left = imgLeft.Get()) hole->SetColor(left->color());
        const engine::Vector4 border = spriteToClone->border();
        const bool sliced = border.x != 0.0f || border.y != 0.0f || border.z != 0.0f || border.w != 0.0f;
        hole->SetType(sliced ? engine::Image::Type::Sliced : engine::Image::Type::Simple);
    } catch (const std::exception& e) {
        // Every failure thrown above ends here, with a fully clear image and so a plain
        // rectangular opening.
        hole->SetSprite(nullptr);
        hole->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
        engine::Debug::LogError(std::string("HoledLayerMask.CreateHoleFromSprite: ") + e.what());
    }
}

void HoledLayerMask::ClearSpriteMask() {
    engine::Image* hole = imgHole.Get();
    if (hole == nullptr) return;
    hole->SetSprite(nullptr);
    engine::Color c = hole->color();
    // An image without a sprite still draws a solid rectangle, so the alpha has to go to 0 to keep
    // the hole open; the other channels are kept.
    c.a = 0.0f;
    hole->SetColor(c);
}

}  // namespace Utilities::Components
