#include "game/Coin.h"

Coin::Coin() = default;
Coin::Coin(const Coin& other) : ScriptBehaviour(other), model(other.model) {
    particleSystem = other.particleSystem;
    tweenRotation = other.tweenRotation;
    collider = other.collider;
}
Coin::~Coin() = default;

void Coin::Awake() {}
void Coin::Hit() {}
