#include "game/Obstacle/StoneDrop.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

StoneDrop::StoneDrop() = default;
StoneDrop::StoneDrop(const StoneDrop& other)
    : ScriptBehaviour(other),
      originalLocalPos(other.originalLocalPos),
      currentAmplitude(other.currentAmplitude),
      maxAmplitude(other.maxAmplitude),
      rigidbody(other.rigidbody),
      collider(other.collider),
      timeSpawnStoneSmall(other.timeSpawnStoneSmall),
      timeSpawnStoneSmallCurrent(other.timeSpawnStoneSmallCurrent),
      distance(other.distance),
      isDrop(other.isDrop),
      isCollision(other.isCollision) {
    parStoneSmall = other.parStoneSmall;
    parStoneBreak = other.parStoneBreak;
}
StoneDrop::~StoneDrop() = default;
void StoneDrop::Awake() {}
void StoneDrop::Start() { Init(); }
void StoneDrop::LateUpdate() {}
void StoneDrop::OnTriggerEnter(engine::Collider*) {}
void StoneDrop::Init() {}
void StoneDrop::Drop() {}
