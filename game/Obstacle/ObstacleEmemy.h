#pragma once
// Base of the tunnel's enemies: a collider tagged "Enemy" that the drill meets once. The drill sets
// `player`, halts for `timeOnHit`, calls OnHit at once and Die when that time has passed.
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Collider;
}

class DiggerVisual;

class ObstacleEmemy : public engine::ScriptBehaviour {
public:
    ObstacleEmemy();
    ObstacleEmemy(const ObstacleEmemy& other);
    ~ObstacleEmemy() override;

    engine::Ref<engine::Transform> pointCheck;
    float checkRadius = 0.5f;
    engine::LayerMask targetLayer;
    float timeOnHit = 0;
    engine::Ref<DiggerVisual> player;
    bool isCheck = true;
    engine::Ref<engine::Collider> myCollider;

    void Awake() override;
    void Start() override;
    virtual void Init();
    virtual void Attack();
    void FixedUpdate() override {}
    virtual void OnHit();
    virtual void Die();
    // Editor drawing of the detection sphere (a no-op when headless).
    virtual void OnDrawGizmos();
};
