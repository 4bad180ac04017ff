#pragma once
// The skeleton enemy: turns to the drill, attacks, hurts it once, staggers, and at the end backs off
// and plays its death.
#include "game/Obstacle/ObstacleEmemy.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

class ObstacleSkeleton : public ObstacleEmemy {
public:
    engine::Ref<engine::Animator> anim;
    float timeDelayActtack = 0;
    engine::Ref<engine::ParticleSystem> effectHit;

    void Attack() override;
    void OnHit() override;
    void Die() override;

private:
    void FacePlayer();
    void PlayAnim(const char* state);
    bool CanStrike() const;
};
