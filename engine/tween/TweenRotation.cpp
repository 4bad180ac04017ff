#include "engine/tween/TweenRotation.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace engine {

void TweenRotation::Update() {
    if (!(mDuration > 0.0f) || !std::isfinite(mDuration)) return;
    if (mAxis.SqrMagnitude() < 1e-12f) return;
    const float dt = mIgnoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Wrapped to one turn so a huge frame time or a tiny duration cannot build a huge angle.
    const float degrees = std::fmod(360.0f * dt / mDuration, 360.0f);
    if (degrees == 0.0f || !std::isfinite(degrees)) return;
    Transform* t = transform();
    t->SetLocalRotation((t->localRotation() * Quaternion::AngleAxis(degrees, mAxis.Normalized())).Normalized());
}

}  // namespace engine
