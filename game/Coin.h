#pragma once
// A coin pickup in the level. Taking it hides the model and plays its particles; the object stays active.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"

namespace engine {
class ParticleSystem;
class TweenRotation;
class Collider;
}  // namespace engine

class Coin : public engine::ScriptBehaviour {
public:
    Coin();
    Coin(const Coin& other);
    ~Coin() override;

    engine::Ref<engine::ParticleSystem> particleSystem;
    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::TweenRotation> tweenRotation;
    engine::Ref<engine::Collider> collider;

    void Awake() override;
    void Hit();
};
