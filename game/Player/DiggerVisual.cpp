#include "game/Player/DiggerVisual.h"

#include "game/Base/Vfx.h"
#include "game/Player/DiggerController.h"

DiggerVisual::DiggerVisual() = default;
// Handles to engine types whose modules are still landing are copied by assignment for now.
DiggerVisual::DiggerVisual(const DiggerVisual& other)
    : ScriptBehaviour(other),
      poolsEffectStones(other.poolsEffectStones),
      posSpawnStone(other.posSpawnStone),
      timeSpawnStone(other.timeSpawnStone),
      timeCurrentSpawnStone(other.timeCurrentSpawnStone),
      timeCurrentSpawnStoneInit(other.timeCurrentSpawnStoneInit),
      input(other.input),
      effectStuck(other.effectStuck),
      isSpawnEffectStone(other.isSpawnEffectStone),
      speedDiggerRotation(other.speedDiggerRotation),
      vfxPower(other.vfxPower) {
    animator = other.animator;
    animatorDigger = other.animatorDigger;
    tweenRotation = other.tweenRotation;
    animatorPower = other.animatorPower;
}
DiggerVisual::~DiggerVisual() = default;

void DiggerVisual::Init() {}
void DiggerVisual::StartMove() {}
void DiggerVisual::SetSpeedAnimMove(float) {}
void DiggerVisual::OnHit(std::any) {}
void DiggerVisual::Complete(std::any) {}
void DiggerVisual::Awake() {}
void DiggerVisual::OnDisable() {}
void DiggerVisual::Update() {}
void DiggerVisual::OnTriggerEnter(engine::Collider*) {}
void DiggerVisual::ReactObstacle(engine::Collider*) {}
void DiggerVisual::ReactEnemy(ObstacleEmemy*) {}
void DiggerVisual::ShowStuck(float) {}
void DiggerVisual::SpawnStone() {}
