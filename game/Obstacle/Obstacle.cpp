#include "game/Obstacle/Obstacle.h"

Obstacle::Obstacle() { RegisterMethod("UnActive", &Obstacle::UnActive); }
// Handles to engine types whose modules are still landing are copied by assignment for now.
Obstacle::Obstacle(const Obstacle& other)
    : ScriptBehaviour(other),
      effectBreak(other.effectBreak),
      model(other.model),
      particle(other.particle),
      time(other.time),
      isObstacleEnd(other.isObstacleEnd) {
    animator = other.animator;
    for (const auto& m : other.mats) mats.emplace_back() = m;
    for (const auto& c : other.colliders) colliders.emplace_back() = c;
    for (const auto& p : other.particles) particles.emplace_back() = p;
}
Obstacle::~Obstacle() = default;
void Obstacle::Awake() { Init(); }
void Obstacle::Init() {}
void Obstacle::Break(float) {}
void Obstacle::ShowEffect() {}
void Obstacle::UnActiveModel() {}
void Obstacle::UnActive() {}
void Obstacle::SetMatsCrack(float) {}
void Obstacle::PlayParticles() {}
