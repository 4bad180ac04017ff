#include "game/Obstacle/ObstacleEmemy.h"

#include "engine/physics/Collider.h"
#include "game/Player/DiggerVisual.h"

ObstacleEmemy::ObstacleEmemy() = default;
ObstacleEmemy::ObstacleEmemy(const ObstacleEmemy& other) = default;
ObstacleEmemy::~ObstacleEmemy() = default;

void ObstacleEmemy::Awake() { myCollider = gameObject()->GetComponent<engine::Collider>(); }
void ObstacleEmemy::Start() { Init(); }

void ObstacleEmemy::Init() {
    isCheck = true;
    if (myCollider) myCollider->SetEnabled(true);
}

void ObstacleEmemy::Attack() {}

void ObstacleEmemy::OnHit() {
    // The drill meets an enemy once.
    if (myCollider) myCollider->SetEnabled(false);
}

void ObstacleEmemy::Die() {}

// Headless: there is no scene view to draw the detection sphere in.
void ObstacleEmemy::OnDrawGizmos() {}
