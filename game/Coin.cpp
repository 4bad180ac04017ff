#include "game/Coin.h"

#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenRotation.h"
#include "game/Player/DrillSounds.h"

Coin::Coin() = default;
Coin::Coin(const Coin& other) = default;
Coin::~Coin() = default;

void Coin::Awake() {
    if (tweenRotation) {
        // Coins side by side do not spin in step. A very short scene duration keeps its own value rather
        // than reaching 0 or below, which would stop the spin.
        const float spin = tweenRotation->duration() + engine::Random::Range(-0.2f, 0.2f);
        if (spin > 0) tweenRotation->SetDuration(spin);
    }
    collider = GetComponent<engine::Collider>();
}

void Coin::Hit() {
    if (collider) collider->SetEnabled(false);
    if (particleSystem) particleSystem->Play();
    if (model) model->SetActive(false);
    Zedad::ManagerAudio::PlaySound(Vedeva::detail::SoundClip(&Zedad::SoundData::takecoin), false, false, -1, 1);
}
