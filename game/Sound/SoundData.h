#pragma once
// The game's clip set, a stored settings asset. The audio manager publishes it as ManagerAudio::Data.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Audio.h"

namespace Zedad {

class SoundData : public engine::Object {
public:
    SoundData() = default;
    SoundData(const SoundData& other) = default;

    engine::Ref<engine::AudioClip> keothun;   // sling pull
    engine::Ref<engine::AudioClip> banthun;   // sling release
    engine::Ref<engine::AudioClip> engine;    // driving loop, played as music
    engine::Ref<engine::AudioClip> khoan;     // drilling loop
    engine::Ref<engine::AudioClip> takecoin;  // coin pickup
    std::vector<engine::Ref<engine::AudioClip>> ListSoundStoneBreak;

    // A uniformly random clip of ListSoundStoneBreak. An empty list logs an error and gives null (which
    // PlaySound ignores).
    engine::AudioClip* GetRandomSoundStoneBreak() const;
};

}  // namespace Zedad
