#pragma once
// A stone hanging in the tunnel ceiling: trembles when the drill is within 20 units, drops when it is
// less than 8 short, and bursts on its first contact while falling (hurting the drill when it hits it).
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class MeshCollider;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

class StoneDrop : public engine::ScriptBehaviour {
public:
    StoneDrop();
    StoneDrop(const StoneDrop& other);
    ~StoneDrop() override;

    engine::Vector3 originalLocalPos;
    float currentAmplitude = 0;
    float maxAmplitude = 0.05f;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::MeshCollider> collider;
    float timeSpawnStoneSmall = 0.7f;
    float timeSpawnStoneSmallCurrent = 0;
    engine::Ref<engine::ParticleSystem> parStoneSmall;
    engine::Ref<engine::ParticleSystem> parStoneBreak;
    float distance = 0;
    bool isDrop = false;
    bool isCollision = false;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void Init();
    void Drop();
};
