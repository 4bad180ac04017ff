/*
 * Answers whether a screen point falls inside a mask's area, which each mask takes from the
 * RectTransform on its own object. Without a game object or a RectTransform the answer is false.
 * Neither Contains checks whether the mask is enabled; that is left to the caller.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

Graphic* Mask::graphic() const { return gameObjectOrNull() ? GetComponent<Graphic>() : nullptr; }

RectTransform* Mask::rectTransform() const {
    GameObject* go = gameObjectOrNull();
    return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
}

bool Mask::MaskEnabled() const { return isLive() && graphic() != nullptr; }

bool Mask::Contains(const Vector2& screenPoint, Object* eventCamera) const {
    RectTransform* rt = rectTransform();
    return rt != nullptr && RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, eventCamera);
}

RectTransform* RectMask2D::rectTransform() const {
    GameObject* go = gameObjectOrNull();
    return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
}

bool RectMask2D::Contains(const Vector2& screenPoint, Object* eventCamera) const {
    RectTransform* rt = rectTransform();
    if (rt == nullptr) return false;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, eventCamera, local)) return false;
    Rect r = rt->rect();
    // Padding x, y, z, w trims left, bottom, right, top: x from -50 to 50 with padding x 10 and z
    // 20 leaves -40 to 30.
    Rect inner = Rect::MinMaxRect(r.xMin() + mPadding.x, r.yMin() + mPadding.y, r.xMax() - mPadding.z, r.yMax() - mPadding.w);
    return inner.Contains(local);
}

}  // namespace engine
