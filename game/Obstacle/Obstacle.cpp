/*
 * Prepares a breakable object once and then plays its break as a set of timers. Awake runs Init,
 * which gives the mesh parts their own materials and trigger colliders and gathers the crack
 * particles. Break turns those colliders off and schedules the cracks, the hiding of the model and
 * the final switch-off, all measured from the same moment. The timers call virtual methods, so a
 * derived obstacle can change a step.
 */
#include "game/Obstacle/Obstacle.h"

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/Base/LogicGame.h"
#include "game/Obstacle/LevelFx.h"
#include "utilities/core/Extends.h"
#include "zedad/Core/ManagerEvent.h"

using Vedeva::LogicGame;

// Invoke in Break finds the method by this name, so the two strings must match.
Obstacle::Obstacle() { RegisterMethod("UnActive", &Obstacle::UnActive); }
Obstacle::Obstacle(const Obstacle& other) = default;
Obstacle::~Obstacle() = default;

void Obstacle::Awake() { Init(); }

void Obstacle::OnDestroy() {
    // The material copies made at creation belong to this obstacle.
    for (auto& m : mOwnedMats.list)
        if (m) engine::Object::Destroy(m.Get());
    mOwnedMats.list.clear();
}

void Obstacle::Init() {
    if (effectBreak) effectBreak->SetActive(false);
    else engine::Debug::LogError("Obstacle '" + gameObject()->name() + "': no break effect set");

    if (model) {
        engine::Transform* m = model->transform();
        for (int i = 0; i < m->childCount(); ++i) {
            auto* renderer = m->GetChild(i)->gameObject()->GetComponent<engine::MeshRenderer>();
            if (renderer == nullptr || renderer->sharedMaterial() == nullptr) continue;
            // A copy per part lets this obstacle crack or change colour without altering others
            // that share the material.
            engine::Material* copy = engine::Material::Copy(renderer->sharedMaterial());
            renderer->SetSharedMaterial(copy);
            mats.emplace_back(copy);
            // `mats` is carried over when an obstacle is copied but this list is not, so OnDestroy
            // destroys only materials made here.
            mOwnedMats.list.emplace_back(copy);
        }
    } else {
        engine::Debug::LogError("Obstacle '" + gameObject()->name() + "': no model set");
    }

    if (particle) levelfx::CollectChildParticles(particle.Get(), particles);

    if (model) {
        engine::Transform* m = model->transform();
        // Every child gets a collider, including those skipped above for having no renderer or
        // material.
        for (int i = 0; i < m->childCount(); ++i) {
            engine::GameObject* part = m->GetChild(i)->gameObject();
            part->SetTag("Obstacle");
            part->AddComponent<engine::MeshCollider>();
            auto* col = part->GetComponent<engine::MeshCollider>();
            colliders.emplace_back(col);
            col->SetConvex(true);
            col->SetIsTrigger(true);
        }
    }
}

void Obstacle::Break(float t) {
    if (animator) animator->Play("break");
    else engine::Debug::LogError("Obstacle '" + gameObject()->name() + "': no animator set");
    // The parts stop colliding at once, although the model stays visible until `t` has passed.
    for (auto& c : colliders)
        if (c) c->SetEnabled(false);

    // Timers outlive the obstacle (a scene change); each step checks it is still there.
    engine::Ref<Obstacle> self(this);
    LogicGame::SetTime(t, [self] {
        if (!self) return;
        self->UnActiveModel();
        self->ShowEffect();
        if (self->isObstacleEnd) Zedad::ManagerEvent::RaiseEvent(Zedad::EventCMD::EVENT_POPUP_WIN);
    });
    struct Stage {
        float at;
        float crack;
        bool particles;
    };
    // With t = 2 the cracks deepen at 0.6, 1.0, 1.4 and 1.8 s, the model hides at 2 s and the
    // object switches off at 4 s.
    for (Stage s : {Stage{0.3f, 0.1f, true}, Stage{0.5f, 0.3f, true}, Stage{0.7f, 0.6f, true}, Stage{0.9f, 1.0f, false}}) {
        LogicGame::SetTime(s.at * t, [self, s] {
            if (!self) return;
            self->SetMatsCrack(s.crack);
            if (s.particles) self->PlayParticles();
        });
    }
    Invoke("UnActive", t + 2.0f);
}

void Obstacle::ShowEffect() {
    if (effectBreak) effectBreak->SetActive(true);
    levelfx::PlayStoneBreak();
}

void Obstacle::UnActiveModel() {
    if (model) model->SetActive(false);
}

void Obstacle::UnActive() { core::Extends::setActive(this, false); }

void Obstacle::SetMatsCrack(float value) {
    for (auto& m : mats)
        if (m) m->SetFloat("_CrackStrength", value);
}

void Obstacle::PlayParticles() {
    for (auto& p : particles) levelfx::Play(p);
}
