#include "game/Obstacle/ObstacleEmemy.h"

#include "engine/physics/Collider.h"
#include "game/Player/DiggerVisual.h"

ObstacleEmemy::ObstacleEmemy() = default;
ObstacleEmemy::ObstacleEmemy(const ObstacleEmemy& other) = default;
ObstacleEmemy::~ObstacleEmemy() = default;
void ObstacleEmemy::Awake() {}
void ObstacleEmemy::Start() { Init(); }
void ObstacleEmemy::Init() {}
void ObstacleEmemy::Attack() {}
void ObstacleEmemy::OnHit() {}
void ObstacleEmemy::Die() {}
void ObstacleEmemy::OnDrawGizmos() {}
