/*
 * Keeps three flags in static fields backed by the save store. Before Init a getter reloads its
 * flag on each call; afterwards it returns the field. A setter compares with the field, and only a
 * difference is stored.
 */
#include "game/SaveSetting.h"

#include "engine/storage/SaveGame.h"
#include "game/GameFlowReset.h"
#include "game/Sound/ManagerAudio.h"

namespace Vedeva {

namespace {
constexpr const char* kMusicKey = "settingMusic";
constexpr const char* kSoundKey = "settingSound";
constexpr const char* kHapticsKey = "settingHapstics";
// Initializing this constant registers the reset hook; its value is not read.
const bool kResetHook = (detail::EnsureGameFlowResetHook(), true);
}  // namespace

bool SaveSetting::isSetUp = false;
bool SaveSetting::isMusic = true;
bool SaveSetting::isSound = true;
bool SaveSetting::isShaptic = true;

bool SaveSetting::ISMUSIC() {
    if (!isSetUp) isMusic = engine::SaveGame::LoadBool(kMusicKey, true);
    return isMusic;
}

void SaveSetting::SetISMUSIC(bool value) {
    if (value == isMusic) return;
    isMusic = value;
    engine::SaveGame::SaveBool(kMusicKey, value);
    if (value)
        Zedad::ManagerAudio::UnMuteMusic();
    else
        Zedad::ManagerAudio::MuteMusic();
}

bool SaveSetting::ISSOUND() {
    if (!isSetUp) isSound = engine::SaveGame::LoadBool(kSoundKey, true);
    return isSound;
}

void SaveSetting::SetISSOUND(bool value) {
    if (value == isSound) return;
    isSound = value;
    engine::SaveGame::SaveBool(kSoundKey, value);
}

bool SaveSetting::ISHAPTICS() {
    if (!isSetUp) isShaptic = engine::SaveGame::LoadBool(kHapticsKey, true);
    return isShaptic;
}

void SaveSetting::SetISHAPTICS(bool value) {
    if (value == isShaptic) return;
    isShaptic = value;
    engine::SaveGame::SaveBool(kHapticsKey, value);
}

void SaveSetting::Init() {
    if (isSetUp) return;
    // Set before the loads below, so the getters use the fields from here on.
    isSetUp = true;
    // Going through the setter applies the value too: with the field still at its start value
    // true, a stored false mutes the music, while a stored true changes nothing.
    SetISMUSIC(engine::SaveGame::LoadBool(kMusicKey, true));
    SetISSOUND(engine::SaveGame::LoadBool(kSoundKey, true));
    SetISHAPTICS(engine::SaveGame::LoadBool(kHapticsKey, true));
}

void SaveSetting::ResetForTests() {
    isSetUp = false;
    isMusic = true;
    isSound = true;
    isShaptic = true;
}

}  // namespace Vedeva
