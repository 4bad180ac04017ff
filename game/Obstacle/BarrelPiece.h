#pragma once
// One piece of an explosive barrel: breaks like a stone, glows and flickers, then hurts the drill and
// sets off the rest of its barrel.
#include "game/Obstacle/Obstacle.h"

class Barrel;

class BarrelPiece : public Obstacle {
public:
    // Set by the barrel that lists this piece.
    engine::Ref<Barrel> barrel;

    void Break(float time) override;
    void Hit();
    void Flicker(engine::Material* mat, float time);
    void EffectExplode();
};
