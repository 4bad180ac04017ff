#include "game/Obstacle/BarrelPiece.h"

#include "game/Obstacle/Barrel.h"

void BarrelPiece::Break(float time) { Obstacle::Break(time); }
void BarrelPiece::Hit() {}
void BarrelPiece::Flicker(engine::Material*, float) {}
void BarrelPiece::EffectExplode() {
    ShowEffect();
    UnActiveModel();
}
