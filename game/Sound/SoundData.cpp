/*
 * Picks a random stone-break clip, or null from an empty list.
 */
#include "game/Sound/SoundData.h"

#include "engine/base/Log.h"
#include "engine/math/Random.h"

namespace Zedad {

engine::AudioClip* SoundData::GetRandomSoundStoneBreak() const {
    if (ListSoundStoneBreak.empty()) {
        engine::Debug::LogError("SoundData: ListSoundStoneBreak is empty, no stone-break clip to play");
        return nullptr;
    }
    // The size is the exclusive upper bound: three clips give index 0, 1 or 2.
    int index = engine::Random::Range(0, static_cast<int>(ListSoundStoneBreak.size()));
    return ListSoundStoneBreak[static_cast<size_t>(index)].Get();
}

}  // namespace Zedad
