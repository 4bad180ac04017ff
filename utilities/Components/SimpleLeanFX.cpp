/*
 * Keeps one live instance reachable through a shared handle and builds the effect curves on
 * request. The handle is claimed in Start, so instance() gives null until some instance has
 * started.
 */
#include "utilities/Components/SimpleLeanFX.h"

#include "engine/core/GameObject.h"

namespace Utilities::Components {

// The slot is a function-local static, created on the first call, so it does not depend on the
// initialisation order of other globals.
engine::Ref<SimpleLeanFX>& SimpleLeanFX::mInstance() {
    // A dead handle reads as none, so a destroyed instance frees the slot.
    static engine::Ref<SimpleLeanFX> slot;
    return slot;
}

void SimpleLeanFX::Start() {
    SimpleLeanFX* current = mInstance().Get();
    // Comparing with this lets the holder run Start again without destroying itself.
    if (current == nullptr)
        mInstance() = this;
    else if (current != this)
        engine::Object::Destroy(gameObject());
}

int SimpleLeanFX::Bubble(engine::Transform*, const engine::Vector3&, float, std::function<void()>) { return 0; }

int SimpleLeanFX::SimulateBubble(engine::Transform*, const engine::Vector3&, float, float,
                                 const engine::AnimationCurve&, float, std::function<void()>) {
    return 0;
}

int SimpleLeanFX::SingleHightLight(engine::Image*, float, std::function<void()>) { return 0; }

void SimpleLeanFX::Shake(engine::Transform* pTarget, float, float, std::function<void()>) {
    if (pTarget != nullptr) (void)pTarget->localPosition();
}

void SimpleLeanFX::FadeIn(engine::Image* pImage, float, std::function<void()>) {
    if (pImage != nullptr) (void)pImage->color();
}

void SimpleLeanFX::FadeOut(engine::Image* pImage, float, std::function<void()>) {
    if (pImage != nullptr) (void)pImage->color();
}

// Replaces all three curves. The first two swing from 1 up to 1.1, down to 0.9 and back to 1; the
// fade curve rises from 0 to 1 at the midpoint and returns to 0.
void SimpleLeanFX::CreateAnimationCurves() {
    mBubbleAnim = engine::AnimationCurve({{0.0f, 1.0f}, {0.25f, 1.1f}, {0.5f, 1.0f}, {0.75f, 0.9f}, {1.0f, 1.0f}});
    mShakeAnim = engine::AnimationCurve({{0.0f, 1.0f}, {0.25f, 1.1f}, {0.5f, 1.0f}, {0.75f, 0.9f}, {1.0f, 1.0f}});
    mFadeInAndOutAnim = engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
}

}  // namespace Utilities::Components
