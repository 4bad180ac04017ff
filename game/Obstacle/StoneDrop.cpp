/*
 * Keeps a stone fixed in place, shakes it as the drill nears, then releases it to physics and
 * replaces it with a burst. Init makes the body kinematic and the collider a trigger; LateUpdate
 * compares the stone's z with StatDigger::posZ each frame and picks the stage. Drop frees the
 * body, and only then can OnTriggerEnter see a fall fast enough to end the stone.
 */
#include "game/Obstacle/StoneDrop.h"

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/Obstacle/LevelFx.h"
#include "game/Player/DiggerController.h"
#include "game/Player/StatDigger.h"
#include "game/PoolManager.h"
#include "zedad/Core/ManagerEvent.h"

StoneDrop::StoneDrop() = default;
StoneDrop::StoneDrop(const StoneDrop& other) = default;
StoneDrop::~StoneDrop() = default;

void StoneDrop::Awake() { originalLocalPos = transform()->localPosition(); }

void StoneDrop::Start() { Init(); }

void StoneDrop::Init() {
    isDrop = false;
    isCollision = false;

    PoolManager* pools = PoolManager::Instance.Get();
    if (pools == nullptr) engine::Debug::LogError("StoneDrop '" + gameObject()->name() + "': no PoolManager in the scene");
    if (pools != nullptr) {
        parStoneSmall = pools->GetStoneSmall();
        if (parStoneSmall) {
            parStoneSmall->gameObject()->SetActive(true);
            parStoneSmall->transform()->SetParent(transform());
            parStoneSmall->transform()->SetLocalPosition(engine::Vector3::Zero());
        }
    }
    // The break effect is taken from its pool when the stone bursts: taken here and switched off, it
    // would count as free and every stone would be handed the same one.
    parStoneBreak = nullptr;

    // An existing collider or body is reused, so a second Init adds no duplicate.
    auto* mesh = gameObject()->GetComponent<engine::MeshCollider>();
    if (mesh == nullptr) mesh = gameObject()->AddComponent<engine::MeshCollider>();
    collider = mesh;
    mesh->SetConvex(true);
    mesh->SetIsTrigger(true);

    auto* body = gameObject()->GetComponent<engine::Rigidbody>();
    if (body == nullptr) body = gameObject()->AddComponent<engine::Rigidbody>();
    rigidbody = body;
    // Kinematic holds the stone up until Drop clears it.
    body->SetIsKinematic(true);
}

void StoneDrop::LateUpdate() {
    // Each shake starts from the saved rest position, not the current one, so the offsets never
    // add up and the stone cannot wander.
    if (currentAmplitude > 0) {
        const engine::Vector3 r = engine::Random::InsideUnitSphere();
        transform()->SetLocalPosition(originalLocalPos +
                                      engine::Vector3(r.x * currentAmplitude, r.y * currentAmplitude, 0.0f));
        timeSpawnStoneSmallCurrent += engine::Time::deltaTime();
        if (timeSpawnStoneSmallCurrent >= timeSpawnStoneSmall) {
            timeSpawnStoneSmallCurrent = 0;
            levelfx::Play(parStoneSmall);
        }
    }
    // Positive while the stone is still ahead. A stone at z 100 with the drill at 85 gives 15 and
    // shakes from the next frame; with the drill at 93 it gives 7 and drops.
    const float d = transform()->position().z - StatDigger::posZ;
    distance = d;
    if (d > 8 && d < 20) currentAmplitude = maxAmplitude;
    if (d < 8) {
        if (!isDrop) Drop();
        isDrop = true;
    }
}

void StoneDrop::Drop() {
    // The shake must end here, or it would keep writing the rest position over the fall.
    currentAmplitude = 0;
    if (rigidbody) rigidbody->SetIsKinematic(false);
    isCollision = true;
}

void StoneDrop::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr) return;
    // Only a stone that really falls bursts; coins are passed through.
    if (!rigidbody || rigidbody->velocity().y >= -1.0f) return;
    engine::GameObject* otherGo = other->gameObject();
    if (otherGo->CompareTag("Coin")) return;

    engine::Debug::Log("------" + otherGo->name());

    if (PoolManager* pools = PoolManager::Instance.Get()) parStoneBreak = pools->GetStoneBreak();
    if (parStoneBreak) {
        parStoneBreak->transform()->SetPosition(transform()->position());
        parStoneBreak->gameObject()->SetActive(true);
    }
    levelfx::PlayStoneBreak();
    // Only an object that itself carries the controller is hurt; on others the stone just bursts.
    if (otherGo->GetComponent<Vedeva::DiggerController>() != nullptr)
        Zedad::ManagerEvent::RaiseEvent(Zedad::EventCMD::EVENT_PLAYER_HIT, 1);
    gameObject()->SetActive(false);
}
