/*
 * Plays music and effects by reusing idle audio sources from two lists, adding a source when none
 * is idle. Static calls work on the one manager that Awake accepted; PlayMusic and
 * TurnOffMusicDelay start coroutines on it that change the volume of the whole music list frame by
 * frame. PlaySound and the music changes meet in AddAudioSource, which picks or makes the source.
 * Muting sets volumes to 0 and leaves the sources running. Nothing here removes an entry from the
 * lists, so each loop over them skips references that have become null.
 */
#include "game/Sound/ManagerAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/GameFlowReset.h"
#include "game/SaveSetting.h"
#include "zedad/Core/ManagerTimer.h"

namespace Zedad {

namespace {
const bool kResetHook = (Vedeva::detail::EnsureGameFlowResetHook(), true);

// Runs `fn` on every live source of a pool.
template <class F>
void ForEachSource(const std::vector<engine::Ref<engine::AudioSource>>& list, F&& fn) {
    for (const auto& ref : list)
        if (engine::AudioSource* s = ref.Get()) fn(s);
}
}  // namespace

engine::Ref<ManagerAudio> ManagerAudio::Instance;
engine::Ref<SoundData> ManagerAudio::Data;

ManagerAudio::ManagerAudio() : _managerTimer(std::make_shared<ManagerTimer>(false)) {}

ManagerAudio::ManagerAudio(const ManagerAudio& other)
    : engine::ScriptBehaviour(other), soundData(other.soundData), _managerTimer(std::make_shared<ManagerTimer>(false)) {}

ManagerAudio::~ManagerAudio() = default;

bool ManagerAudio::HasInstance() { return static_cast<bool>(Instance); }

void ManagerAudio::Awake() {
    if (Instance && Instance.Get() != this) {
        // A later scene's copy: the first manager stays.
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::KeepAcrossLoads(gameObject());
    Data = soundData;
}

void ManagerAudio::Start() {
    // A duplicate waiting for its destruction must not touch the first manager's music.
    if (Instance.Get() != this) return;
    // Sound needs no such step, since PlaySound applies its setting on each call.
    if (!Vedeva::SaveSetting::ISMUSIC()) MuteMusic();
}

void ManagerAudio::OnDestroy() {
    // A destroyed duplicate leaves Data alone, because the first manager still publishes it. An
    // empty Instance means no manager is left to own the clips.
    if (Instance.Get() == this || !Instance) Data = nullptr;
}

// ---- music ----

void ManagerAudio::PlayMusic(engine::AudioClip* audio, bool immediateChange, float vol) {
    if (!HasInstance()) return;
    ManagerAudio* self = Instance.Get();
    // Two fades at once would both write the volume of the same sources each frame.
    self->StopAllCoroutines();
    engine::Ref<engine::AudioClip> clip(audio);
    if (immediateChange)
        self->StartCoroutine(self->ChangeMusic(clip, vol));
    else
        self->StartCoroutine(self->ChangeMusicWithDelay(clip, vol));
}

void ManagerAudio::TurnOffMusicDelay(float timeScale) {
    if (!HasInstance()) return;
    // Written as a negated comparison so that NaN is refused along with 0 and negative values.
    if (!(timeScale > 0.0f)) {
        // The fade would never reach 0 and would run until the next music change.
        engine::Debug::LogError("ManagerAudio.TurnOffMusicDelay: the time scale must be positive, got " +
                                std::to_string(timeScale));
        return;
    }
    ManagerAudio* self = Instance.Get();
    self->StartCoroutine(self->OffMusicWithDelay(timeScale));
}

void ManagerAudio::PauseMusic() {
    if (!HasInstance()) return;
    ForEachSource(Instance->listMusic, [](engine::AudioSource* s) { s->Pause(); });
}

void ManagerAudio::ResumeMusic() {
    if (!HasInstance()) return;
    ForEachSource(Instance->listMusic, [](engine::AudioSource* s) { s->UnPause(); });
}

void ManagerAudio::StopMusic() {
    if (!HasInstance()) return;
    ForEachSource(Instance->listMusic, [](engine::AudioSource* s) { s->Stop(); });
}

void ManagerAudio::MuteMusic() {
    if (!HasInstance()) return;
    ForEachSource(Instance->listMusic, [](engine::AudioSource* s) { s->SetVolume(0.0f); });
}

void ManagerAudio::UnMuteMusic() {
    if (!HasInstance()) return;
    ForEachSource(Instance->listMusic, [](engine::AudioSource* s) { s->SetVolume(1.0f); });
}

void ManagerAudio::SetMusicVolume(float v) {
    ForEachSource(listMusic, [v](engine::AudioSource* s) { s->SetVolume(v); });
}

engine::Routine ManagerAudio::ChangeMusic(engine::Ref<engine::AudioClip> audio, float vol) {
    float v = Vedeva::SaveSetting::ISMUSIC() ? vol : 0.0f;
    StopMusic();
    // With music off the clip still starts, at volume 0, so UnMuteMusic can make it audible
    // without a restart.
    if (audio) AddAudioSource(listMusic, audio.Get(), true, true, v);
    // The function needs a co_await or co_return to be a coroutine at all; the change itself is
    // already done here.
    co_await engine::NextFrame();
}

engine::Routine ManagerAudio::ChangeMusicWithDelay(engine::Ref<engine::AudioClip> audio, float vol) {
    float v = Vedeva::SaveSetting::ISMUSIC() ? vol : 0.0f;
    float level = v;
    // A vol of 0.5 takes about 50 frames down and as many up again. With music off v is 0, both
    // loops are skipped and the clips swap silently in one go.
    while (level > 0.0f) {
        level -= 0.01f;
        SetMusicVolume(level);
        co_await engine::NextFrame();
    }
    // Stopping first makes the old source idle, so the new clip can reuse it; with a null clip
    // this leaves silence.
    StopMusic();
    if (!audio) co_return;
    AddAudioSource(listMusic, audio.Get(), true, true, level);
    while (level < v) {
        // The cap makes the fade end exactly at v in spite of rounding in the 0.01 steps.
        level = std::min(v, level + 0.01f);
        SetMusicVolume(level);
        co_await engine::NextFrame();
    }
}

engine::Routine ManagerAudio::OffMusicWithDelay(float timeScale) {
    float level = Vedeva::SaveSetting::ISMUSIC() ? 1.0f : 0.0f;
    while (level > 0.0f) {
        // From 1, a timeScale of 2 takes off 0.02 per frame and reaches silence after about 50
        // frames.
        level -= 0.01f * timeScale;
        SetMusicVolume(level);
        co_await engine::NextFrame();
    }
}

// ---- sounds ----

void ManagerAudio::PlaySound(engine::AudioClip* audio, bool isLoop, bool clear, int limit, float volume) {
    if (!HasInstance() || audio == nullptr) return;
    ManagerAudio* self = Instance.Get();
    // With limit 2, the second playing match ends the call. This comes before the add, so a
    // refused sound stops nothing even when clear is set.
    if (limit >= 1) {
        int playing = 0;
        for (const auto& ref : self->listSound) {
            engine::AudioSource* s = ref.Get();
            if (s == nullptr || !s->isPlaying() || s->clip() != audio) continue;
            if (++playing >= limit) return;
        }
    }
    // AddAudioSource takes clear before loop, the reverse of this method's order; both are bool,
    // so a mix-up would compile.
    AddAudioSource(self->listSound, audio, clear, isLoop, volume);
    // With sound off the clip still runs at volume 0, holds its source and counts towards the
    // limit.
    if (Vedeva::SaveSetting::ISSOUND())
        UnMuteSound();
    else
        MuteSound();
}

void ManagerAudio::PlayLoopedSound() {}

void ManagerAudio::AddTimerAudioSource(engine::AudioClip* audio, bool loop, float time) {
    if (!HasInstance() || audio == nullptr) return;
    ManagerAudio* self = Instance.Get();
    engine::AudioSource* source = nullptr;
    for (const auto& ref : self->listSound) {
        engine::AudioSource* s = ref.Get();
        // Only an idle source that already holds this clip is reused, so the clip need not be set
        // again.
        if (s != nullptr && !s->isPlaying() && s->clip() == audio) {
            source = s;
            break;
        }
    }
    if (source != nullptr) {
        source->SetLoop(loop);
        source->Play();
    } else {
        source = self->NewSource(audio, loop, 1.0f, false);
        if (source == nullptr) return;
        self->listSound.emplace_back(source);
    }
    // The timer fires later, when the source may be gone; the callback therefore keeps a Ref and
    // checks it instead of holding a raw pointer.
    engine::Ref<engine::AudioSource> stopped(source);
    self->_managerTimer->Set("AudioOff", time, [stopped] {
        if (engine::AudioSource* s = stopped.Get()) s->Stop();
    });
}

void ManagerAudio::PauseSound(engine::AudioClip* audio) {
    if (!HasInstance() || audio == nullptr) return;
    ForEachSource(Instance->listSound, [audio](engine::AudioSource* s) {
        if (s->clip() == audio && s->isPlaying()) s->Pause();
    });
}

void ManagerAudio::PauseAllSound() {
    if (!HasInstance()) return;
    ForEachSource(Instance->listSound, [](engine::AudioSource* s) {
        if (s->isPlaying()) s->Pause();
    });
}

void ManagerAudio::ResumeSound() {
    if (!HasInstance()) return;
    ForEachSource(Instance->listSound, [](engine::AudioSource* s) { s->UnPause(); });
}

void ManagerAudio::StopSound(engine::AudioClip* audio) {
    if (!HasInstance() || audio == nullptr) return;
    ForEachSource(Instance->listSound, [audio](engine::AudioSource* s) {
        if (s->clip() == audio) s->Stop();
    });
}

void ManagerAudio::StopAllSound() {
    if (!HasInstance()) return;
    ForEachSource(Instance->listSound, [](engine::AudioSource* s) { s->Stop(); });
}

void ManagerAudio::MuteSound() {
    if (!HasInstance()) return;
    ForEachSource(Instance->listSound, [](engine::AudioSource* s) { s->SetVolume(0.0f); });
}

void ManagerAudio::UnMuteSound() {
    if (!HasInstance()) return;
    ForEachSource(Instance->listSound, [](engine::AudioSource* s) {
        if (s->clip() != nullptr) s->SetVolume(1.0f);
    });
}

// ---- pool ----

void ManagerAudio::AddAudioSource(std::vector<engine::Ref<engine::AudioSource>>& list, engine::AudioClip* audio,
                                  bool clear, bool loop, float volume) {
    // Sources stopped here count as idle in the search below, so clearing reuses one instead of
    // growing the list.
    if (clear) ForEachSource(list, [](engine::AudioSource* s) { s->Stop(); });
    for (const auto& ref : list) {
        engine::AudioSource* s = ref.Get();
        if (s == nullptr || s->isPlaying()) continue;
        s->SetClip(audio);
        s->SetLoop(loop);
        s->SetVolume(volume);
        s->Play();
        return;
    }
    // An idle source can be reused without a manager; only a new one needs the manager's object as
    // parent.
    if (!HasInstance()) {
        engine::Debug::LogError("ManagerAudio.AddAudioSource: no audio manager to hold a new source");
        return;
    }
    if (engine::AudioSource* s = Instance->NewSource(audio, loop, volume, true)) list.emplace_back(s);
}

engine::AudioSource* ManagerAudio::NewSource(engine::AudioClip* audio, bool loop, float volume, bool setVolume) {
    // The source starts playing before it is in a list. The caller has to append it, or the mute,
    // pause and stop calls would not reach it.
    engine::GameObject* go = engine::GameObject::Create("NewAudio", transform());
    go->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    auto* s = go->AddComponent<engine::AudioSource>();
    s->SetClip(audio);
    s->SetLoop(loop);
    // AddTimerAudioSource passes false, which leaves the component's own starting volume in place.
    if (setVolume) s->SetVolume(volume);
    s->Play();
    return s;
}

}  // namespace Zedad
