/*
 * Builds sprites from checked input and derives their size in world units. Create tests everything
 * that can fail before it allocates, so a refused call leaves no object behind.
 */
#include "engine/ui/Sprite.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

Sprite* Sprite::Create(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
                       unsigned extrude, SpriteMeshType meshType, const Vector4& border) {
    if (texture == nullptr || texture->IsDestroyed()) {
        Debug::LogError("Sprite.Create: the texture is missing.");
        return nullptr;
    }
    // Needed because comparisons with NaN are false and would slip past the range tests below.
    // Edges may touch the texture's border, so a rectangle covering the whole texture is accepted.
    bool finite = std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) && std::isfinite(rect.height);
    if (!finite || rect.width <= 0.0f || rect.height <= 0.0f || rect.x < 0.0f || rect.y < 0.0f ||
        rect.xMax() > static_cast<float>(texture->width()) || rect.yMax() > static_cast<float>(texture->height())) {
        Debug::LogError("Sprite.Create: the rectangle " + rect.ToString() + " is not inside the texture.");
        return nullptr;
    }
    if (!std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0.0f) {
        Debug::LogError("Sprite.Create: pixels per unit must be above 0; using 100.");
        pixelsPerUnit = 100.0f;
    }
    Sprite* s = Object::New<Sprite>();
    s->SetName(texture->name());
    s->mTexture = texture;
    s->mRect = rect;
    // A non-finite pivot silently becomes the centre; a finite one outside [0, 1] is kept.
    s->mPivotNormalized = std::isfinite(pivot.x) && std::isfinite(pivot.y) ? pivot : Vector2(0.5f, 0.5f);
    s->mPixelsPerUnit = pixelsPerUnit;
    s->mExtrude = extrude;
    s->mMeshType = meshType;
    s->mBorder = border;
    return s;
}

// The pivot is the local origin. A 200 by 100 rectangle at 100 pixels per unit with pivot (0, 0)
// has size (2, 1, 0) and centre (1, 0.5, 0); only a pivot of (0.5, 0.5) puts the centre at zero.
Bounds Sprite::bounds() const {
    Vector3 size(mRect.width / mPixelsPerUnit, mRect.height / mPixelsPerUnit, 0.0f);
    Vector3 center((0.5f - mPivotNormalized.x) * size.x, (0.5f - mPivotNormalized.y) * size.y, 0.0f);
    return Bounds(center, size);
}

}  // namespace engine
