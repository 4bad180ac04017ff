#include "game/Obstacle/Barrel.h"

#include "game/Obstacle/BarrelPiece.h"

void Barrel::Start() {}
void Barrel::Explosion(BarrelPiece*) {}
