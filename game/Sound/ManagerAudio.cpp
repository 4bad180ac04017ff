#include "game/Sound/ManagerAudio.h"

#include "zedad/Core/ManagerTimer.h"

namespace Zedad {

engine::Ref<ManagerAudio> ManagerAudio::Instance;
engine::Ref<SoundData> ManagerAudio::Data;

ManagerAudio::ManagerAudio() : _managerTimer(std::make_shared<ManagerTimer>(false)) {}
ManagerAudio::ManagerAudio(const ManagerAudio& other)
    : engine::ScriptBehaviour(other), soundData(other.soundData), _managerTimer(std::make_shared<ManagerTimer>(false)) {}
ManagerAudio::~ManagerAudio() = default;

void ManagerAudio::Awake() {}
void ManagerAudio::Start() {}
void ManagerAudio::OnDestroy() {}
bool ManagerAudio::HasInstance() { return static_cast<bool>(Instance); }
void ManagerAudio::PlayMusic(engine::AudioClip*, bool, float) {}
void ManagerAudio::TurnOffMusicDelay(float) {}
void ManagerAudio::PauseMusic() {}
void ManagerAudio::ResumeMusic() {}
void ManagerAudio::StopMusic() {}
void ManagerAudio::MuteMusic() {}
void ManagerAudio::UnMuteMusic() {}
void ManagerAudio::PlaySound(engine::AudioClip*, bool, bool, int, float) {}
void ManagerAudio::PlayLoopedSound() {}
void ManagerAudio::AddTimerAudioSource(engine::AudioClip*, bool, float) {}
void ManagerAudio::PauseSound(engine::AudioClip*) {}
void ManagerAudio::PauseAllSound() {}
void ManagerAudio::ResumeSound() {}
void ManagerAudio::StopSound(engine::AudioClip*) {}
void ManagerAudio::StopAllSound() {}
void ManagerAudio::MuteSound() {}
void ManagerAudio::UnMuteSound() {}
void ManagerAudio::AddAudioSource(std::vector<engine::Ref<engine::AudioSource>>&, engine::AudioClip*, bool, bool,
                                  float) {}
engine::AudioSource* ManagerAudio::NewSource(engine::AudioClip*, bool, float, bool) { return nullptr; }
void ManagerAudio::SetMusicVolume(float) {}
engine::Routine ManagerAudio::ChangeMusic(engine::Ref<engine::AudioClip>, float) { co_return; }
engine::Routine ManagerAudio::ChangeMusicWithDelay(engine::Ref<engine::AudioClip>, float) { co_return; }
engine::Routine ManagerAudio::OffMusicWithDelay(float) { co_return; }

}  // namespace Zedad
