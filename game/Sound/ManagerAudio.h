#pragma once
// The persistent audio manager: music and sound effects through two growing pools of audio sources
// under one object kept across scene loads, following the stored music and sound settings. Every static
// operation but AddAudioSource does nothing while no manager exists.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/render/Audio.h"
#include "game/Sound/SoundData.h"

namespace Zedad {

class ManagerTimer;

class ManagerAudio : public engine::ScriptBehaviour {
public:
    ManagerAudio();
    // A copy gets its own empty pools and timer set (sources belong to the original's object).
    ManagerAudio(const ManagerAudio& other);
    ~ManagerAudio() override;

    // The first manager and its clip set.
    static engine::Ref<ManagerAudio> Instance;
    static engine::Ref<SoundData> Data;

    std::vector<engine::Ref<engine::AudioSource>> listMusic;
    std::vector<engine::Ref<engine::AudioSource>> listSound;
    engine::Ref<SoundData> soundData;  // editor

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Stops the manager's routines, then changes the music at once or with a fade out and in.
    static void PlayMusic(engine::AudioClip* audio, bool immediateChange, float vol);
    // Fades the music out by 0.01 x timeScale per frame (it keeps playing at volume 0).
    static void TurnOffMusicDelay(float timeScale);
    static void PauseMusic();
    static void ResumeMusic();
    static void StopMusic();
    static void MuteMusic();
    static void UnMuteMusic();

    // Plays `audio` on an idle sound source (or a new one). With `limit` >= 1 nothing plays while that
    // many sources already play the clip. Afterwards the sound setting is applied to the whole pool.
    static void PlaySound(engine::AudioClip* audio, bool isLoop = false, bool clear = false, int limit = -1,
                          float volume = 1.0f);
    static void PlayLoopedSound();
    // Plays `audio` and stops it after `time` seconds through the shared timer key "AudioOff".
    static void AddTimerAudioSource(engine::AudioClip* audio, bool loop, float time);
    static void PauseSound(engine::AudioClip* audio);
    static void PauseAllSound();
    static void ResumeSound();
    static void StopSound(engine::AudioClip* audio);
    static void StopAllSound();
    static void MuteSound();
    static void UnMuteSound();

    // The pool step: the first idle source of `list` plays `audio`, or a new "NewAudio" source is made
    // under the manager and appended. Without a manager nothing can be made (logged).
    static void AddAudioSource(std::vector<engine::Ref<engine::AudioSource>>& list, engine::AudioClip* audio,
                               bool clear, bool loop, float volume);

    // The timer set behind AddTimerAudioSource (ticked by the framework's pump).
    const std::shared_ptr<ManagerTimer>& managerTimer() const { return _managerTimer; }

private:
    static bool HasInstance();
    engine::AudioSource* NewSource(engine::AudioClip* audio, bool loop, float volume, bool setVolume);
    void SetMusicVolume(float v);

    engine::Routine ChangeMusic(engine::Ref<engine::AudioClip> audio, float vol);
    engine::Routine ChangeMusicWithDelay(engine::Ref<engine::AudioClip> audio, float vol);
    engine::Routine OffMusicWithDelay(float timeScale);

    std::shared_ptr<ManagerTimer> _managerTimer;
};

}  // namespace Zedad
