#pragma once
// A crystal obstacle: the stone break plus a black/white flash and three small twists.
#include "game/Obstacle/Obstacle.h"

class ObsCrystal : public Obstacle {
public:
    // Editor-set, unused: the crystal twists its own transform.
    engine::Ref<engine::GameObject> objRotate;

    void Break(float time) override;

private:
    void Twist();
};
