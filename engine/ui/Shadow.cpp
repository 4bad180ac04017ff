/*
 * Stores the shadow's settings, marking the graphic's vertices dirty when colour or distance is
 * set, and computes the visible shadow colour on demand from the graphic, its renderer and the
 * canvas groups.
 */
#include "engine/ui/Shadow.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
constexpr float kMaxEffectDistance = 600.0f;
}

void Shadow::SetEffectColor(const Color& c) {
    mEffectColor = c;
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void Shadow::SetEffectDistance(const Vector2& d) {
    // Tested before clamping because std::clamp lets a NaN through. Finite values are limited:
    // (900, -1) is stored as (600, -1).
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) {
        Debug::LogError("Shadow.effectDistance must be finite");
        return;
    }
    mEffectDistance = Vector2(std::clamp(d.x, -kMaxEffectDistance, kMaxEffectDistance),
                              std::clamp(d.y, -kMaxEffectDistance, kMaxEffectDistance));
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

Graphic* Shadow::graphic() const {
    GameObject* go = gameObjectOrNull();
    return go != nullptr ? go->GetComponent<Graphic>() : nullptr;
}

Color Shadow::effectiveColor() const {
    const Graphic* g = graphic();
    if (g == nullptr || !isActiveAndEnabled() || !g->isActiveAndEnabled()) return Color(0.0f, 0.0f, 0.0f, 0.0f);
    Color c = mEffectColor;
    if (mUseGraphicAlpha) c.a *= g->color().a;
    // Not null here, since graphic() found its result through the same object.
    const GameObject* go = gameObjectOrNull();
    if (auto* cr = go->GetComponent<CanvasRenderer>()) c = c * cr->GetColor();
    // Alphas multiply: effect 0.5, graphic 0.5, an opaque renderer tint and groups at 0.5 give
    // 0.125.
    c.a *= CanvasGroup::EffectiveAlpha(go);
    return c;
}

}  // namespace engine
