#pragma once
// The few effect and sound calls the level objects share, kept in one place.
namespace engine {
class ParticleSystem;
class GameObject;
}  // namespace engine

#include <vector>

#include "engine/core/Ref.h"

namespace levelfx {

// Appends the particle system of each direct child of `parent` that has one, by child index.
void CollectChildParticles(engine::GameObject* parent, std::vector<engine::Ref<engine::ParticleSystem>>& out);

// Plays a particle system; nothing for none.
void Play(const engine::Ref<engine::ParticleSystem>& ps);
// The particle system's object, or null.
engine::GameObject* ObjectOf(const engine::Ref<engine::ParticleSystem>& ps);
// One random stone-break clip through the audio manager. With no audio manager or an empty clip list
// nothing plays (an empty list is logged as a content error).
void PlayStoneBreak();

}  // namespace levelfx
