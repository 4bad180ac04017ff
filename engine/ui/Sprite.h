#pragma once
// A sprite: a rectangle of a texture with a pivot, a pixels-per-unit scale and a nine-slice border.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/ui/Texture2D.h"

namespace engine {

enum class SpriteMeshType { FullRect = 0, Tight = 1 };

class Sprite : public Object {
public:
    Sprite() = default;
    Sprite(const Sprite&) = default;

    // `rect` in texture pixels, `pivot` normalised in the rectangle, `border` (left, bottom, right, top)
    // in pixels. A missing texture or a rectangle outside it gives none and an error; a bad
    // pixels-per-unit value falls back to 100 with an error.
    static Sprite* Create(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit = 100.0f,
                          unsigned extrude = 0, SpriteMeshType meshType = SpriteMeshType::Tight,
                          const Vector4& border = Vector4());

    Texture2D* texture() const { return mTexture.Get(); }
    Rect rect() const { return mRect; }
    Rect textureRect() const { return mRect; }
    // The pivot in pixels from the rectangle's bottom-left corner.
    Vector2 pivot() const { return Vector2(mPivotNormalized.x * mRect.width, mPivotNormalized.y * mRect.height); }
    Vector2 pivotNormalized() const { return mPivotNormalized; }
    float pixelsPerUnit() const { return mPixelsPerUnit; }
    Vector4 border() const { return mBorder; }
    SpriteMeshType meshType() const { return mMeshType; }
    unsigned extrude() const { return mExtrude; }
    // Local bounds in world units, centred on the pivot.
    Bounds bounds() const;

private:
    Ref<Texture2D> mTexture;
    Rect mRect;
    Vector2 mPivotNormalized{0.5f, 0.5f};
    float mPixelsPerUnit = 100.0f;
    Vector4 mBorder;
    SpriteMeshType mMeshType = SpriteMeshType::Tight;
    unsigned mExtrude = 0;
};

}  // namespace engine
