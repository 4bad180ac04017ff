/*
 * Small wrappers that accept unset references, so level objects can call them without checking
 * first. They keep no state; the sound data is looked up at each call.
 */
#include "game/Obstacle/LevelFx.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/Sound/ManagerAudio.h"
#include "game/Sound/SoundData.h"

namespace levelfx {

// Looks one level deep, so particle systems on grandchildren are not found. `out` is not cleared:
// a second call with the same parent would list its systems twice.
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

void PlayStoneBreak() {
    Zedad::SoundData* data = Zedad::ManagerAudio::Data.Get();
    if (data == nullptr) return;  // a level started without the splash has no audio manager
    Zedad::ManagerAudio::PlaySound(data->GetRandomSoundStoneBreak(), false, false, -1, 1.0f);
}

}  // namespace levelfx
