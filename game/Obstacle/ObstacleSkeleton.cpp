#include "game/Obstacle/ObstacleSkeleton.h"

void ObstacleSkeleton::Attack() {}
void ObstacleSkeleton::OnHit() { ObstacleEmemy::OnHit(); }
void ObstacleSkeleton::Die() {}
void ObstacleSkeleton::FacePlayer() {}
