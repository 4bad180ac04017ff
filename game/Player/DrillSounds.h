#pragma once
// A clip of the game's sound set, or null when no audio manager published one (a level started without
// the splash); playing a null clip does nothing.
#include "engine/render/Audio.h"
#include "game/Sound/ManagerAudio.h"
#include "game/Sound/SoundData.h"

namespace Vedeva::detail {

inline engine::AudioClip* SoundClip(engine::Ref<engine::AudioClip> Zedad::SoundData::*field) {
    Zedad::SoundData* data = Zedad::ManagerAudio::Data.Get();
    return data != nullptr ? (data->*field).Get() : nullptr;
}

}  // namespace Vedeva::detail
