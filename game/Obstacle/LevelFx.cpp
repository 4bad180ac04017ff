#include "game/Obstacle/LevelFx.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"

namespace levelfx {

void CollectChildParticles(engine::GameObject* parent, std::vector<engine::Ref<engine::ParticleSystem>>& out) {
    if (parent == nullptr) return;
    engine::Transform* t = parent->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (auto* ps = t->GetChild(i)->gameObject()->GetComponent<engine::ParticleSystem>()) out.emplace_back(ps);
}

void Play(const engine::Ref<engine::ParticleSystem>& ps) {
    if (ps) ps->Play();
}

engine::GameObject* ObjectOf(const engine::Ref<engine::ParticleSystem>& ps) { return ps ? ps->gameObject() : nullptr; }

// Filled in once the audio manager is in the library.
void PlayStoneBreak() {}

void RotateTo(engine::Transform* t, const engine::Quaternion& target, float duration) {
    if (t == nullptr) return;
    engine::Ref<engine::Transform> tr(t);
    const engine::Quaternion from = t->rotation();
    auto progress = std::make_shared<float>(0.0f);
    engine::Tweens::To([progress] { return *progress; },
                       [tr, progress, from, target](float v) {
                           *progress = v;
                           if (tr) tr->SetRotation(engine::Quaternion::SlerpUnclamped(from, target, v));
                       },
                       1.0f, duration)
        ->SetTarget(t);
}

void MoveZTo(engine::Transform* t, float z, float duration) {
    if (t == nullptr) return;
    engine::Ref<engine::Transform> tr(t);
    engine::Tweens::To([tr] { return tr ? tr->position().z : 0.0f; },
                       [tr](float v) {
                           if (!tr) return;
                           engine::Vector3 p = tr->position();
                           p.z = v;
                           tr->SetPosition(p);
                       },
                       z, duration)
        ->SetTarget(t);
}

}  // namespace levelfx
