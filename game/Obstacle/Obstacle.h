#pragma once
// A breakable level object in the drill's way (stone block; base of crystals and barrel pieces). The drill
// calls Break(time) and halts for `time`; meanwhile the obstacle cracks in stages, then hides its model,
// shows its break effect and switches itself off 2 s later. The level's end obstacle raises the win.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"

namespace engine {
class Animator;
class Collider;
class Material;
class ParticleSystem;
}  // namespace engine

class Obstacle : public engine::ScriptBehaviour {
public:
    Obstacle();
    Obstacle(const Obstacle& other);
    ~Obstacle() override;

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> effectBreak;
    // Each direct child is one mesh part.
    engine::Ref<engine::GameObject> model;
    // Private material copies of the mesh parts, made at creation.
    std::vector<engine::Ref<engine::Material>> mats;
    std::vector<engine::Ref<engine::Collider>> colliders;
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    // Its direct children hold the crack particle systems.
    engine::Ref<engine::GameObject> particle;
    // Break time: the drill passes it to Break and waits as long itself.
    float time = 0;
    bool isObstacleEnd = false;

    void Awake() override;
    void OnDestroy() override;

    virtual void Init();
    virtual void Break(float time);
    virtual void ShowEffect();
    virtual void UnActiveModel();

    void UnActive();
    void SetMatsCrack(float value);
    void PlayParticles();
    void FadeInMesh() {}

private:
    // Material copies this obstacle made; a copied obstacle owns none of them.
    struct OwnedMats {
        std::vector<engine::Ref<engine::Material>> list;
        OwnedMats() = default;
        OwnedMats(const OwnedMats&) {}
        OwnedMats& operator=(const OwnedMats&) { return *this; }
    };
    OwnedMats mOwnedMats;
};
