#pragma once
// An overlay that darkens everything but a hole over a target: a hole image and four border images
// that always cover the container except the hole. The hole can be rectangular or shaped by a sprite.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace Utilities::Components {

class HoledLayerMask : public engine::ScriptBehaviour {
public:
    HoledLayerMask() = default;
    HoledLayerMask(const HoledLayerMask&) = default;

    engine::Ref<engine::RectTransform> rectContainer;
    engine::Ref<engine::Image> imgHole;
    engine::Ref<engine::Image> imgLeft;
    engine::Ref<engine::Image> imgRight;
    engine::Ref<engine::Image> imgTop;
    engine::Ref<engine::Image> imgBot;
    engine::Ref<engine::RectTransform> testTarget;

    void OnEnable() override;
    // Borders follow the hole; a focused target's size is taken every frame unless a tween runs.
    void Update() override;

    void Active(bool pValue);
    void SetColor(const engine::Color& pColor);
    // One step: the hole starts at ten times the target's size and ends at its size within the call.
    void FocusToTarget(engine::RectTransform* pTarget, float pTime);
    // With post-checking the focus is repeated over this frame and the next four.
    void FocusToTargetImmediately(engine::RectTransform* pTarget, bool pPostChecking);
    void FocusToTargetImmediately(engine::SpriteRenderer* pTarget, const engine::Vector3& posTarget,
                                  engine::RectTransform* pMainCanvas, engine::Camera* pWorldCamera,
                                  const engine::Vector2& pOFfset);
    void FocusToTargetImmediately(engine::RectTransform* pTarget, engine::RectTransform* pMainCanvas,
                                  engine::Camera* pWorldCamera, const engine::Vector2& pOFfset);
    engine::RectTransform* GetHoleTransform() const { return mRectHole.Get(); }
    engine::Vector2 WorldToCanvas(engine::RectTransform* pMainCanvas, const engine::Vector3& pWorldPosition,
                                  engine::Camera* pWorldCamera) const;
    // A hole shaped like the sprite's transparent pixels; a failure clears the hole and is logged.
    void CreateHoleFromSprite(engine::Sprite* spriteToClone);
    void ClearSpriteMask();

private:
    void SetUpRects();
    void PlaceHoleOn(engine::RectTransform* target);
    engine::Routine PostCheck(engine::Ref<engine::RectTransform> target);

    engine::Ref<engine::RectTransform> mRectHole;
    engine::Ref<engine::RectTransform> mRectBorderLeft;
    engine::Ref<engine::RectTransform> mRectBorderRight;
    engine::Ref<engine::RectTransform> mRectBorderTop;
    engine::Ref<engine::RectTransform> mRectBorderBot;
    engine::Ref<engine::RectTransform> mCurrentTarget;
    bool mTweening = false;
    engine::Bounds mBounds;
};

}  // namespace Utilities::Components
