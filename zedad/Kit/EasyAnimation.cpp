/*
 * Fades over `mixTime` seconds, starting between 0 and 1 second into the state; without an
 * animator or clip nothing happens.
 */
#include "zedad/Kit/EasyAnimation.h"

#include "engine/render/Animator.h"
#include "zedad/Core/Ez.h"

namespace Zedad {

void EasyAnimation::Play() {
    engine::Animator* animator = GetComponent<engine::Animator>();
    engine::AnimationClip* c = clip.Get();
    if (animator == nullptr || c == nullptr) return;
    animator->CrossFadeInFixedTime(c->name(), mixTime, 0, Ez::Random(0.0f, 1.0f));
}

}  // namespace Zedad
