/*
 * A playback clock without sound output: each source keeps a position in seconds that moves on
 * with real frame time. Enabling a source puts it in a shared live list, and a ticker registered
 * once walks that list and calls Advance with the unscaled frame time. Play, Pause and Stop only
 * change flags and positions, which Advance then acts on. The listener's volume and pause are one
 * shared state that all sources read.
 */
#include "engine/render/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/ReusedList.h"
#include "engine/core/GameObject.h"
#include "engine/math/Maths.h"
#include "engine/render/RenderModule.h"

namespace engine {

namespace {
constexpr int kDefaultFrequency = 44100;
// Slack for comparing accumulated frame times with clip lengths.
constexpr float kTimeSlack = 1e-6f;

struct ListenerState {
    float volume = 1.0f;
    bool pause = false;
};

ListenerState& Listener() {
    static ListenerState s;
    return s;
}

std::vector<Ref<AudioSource>>& Live() {
    static std::vector<Ref<AudioSource>> list;
    return list;
}

// The static initialiser runs once, so repeated calls from Play, enabling or the listener setters
// cannot register a second ticker, which would advance sources twice a frame.
void EnsureAudioTicker() {
    static const bool done = [] {
        render_detail::EnsureModule();
        render_detail::AddTicker(30, [](float, float unscaled) {
            // A copy, as callbacks may change the live list.
            static ReusedList<Ref<AudioSource>> scratch;
            auto list = scratch.Borrow();
            *list = Live();
            for (auto& r : *list) {
                AudioSource* s = r.Get();
                if (s != nullptr && s->isLive()) s->Advance(unscaled);
            }
        });
        // A reset empties the shared state only; the ticker stays registered, since the static
        // above won't run again.
        render_detail::AddReset([] {
            Live().clear();
            Listener() = ListenerState{};
        });
        return true;
    }();
    (void)done;
}

// NaN is caught ahead of the clamp because it fails every ordered comparison. The fallback is the
// lower bound: 0 for volumes and blend, -1 for pan. Infinities pass on to the clamp.
float ClampChecked(float v, float lo, float hi, const char* what) {
    if (std::isnan(v)) {
        Debug::LogError(std::string(what) + " cannot be NaN; using " + std::to_string(lo));
        return lo;
    }
    return Maths::Clamp(v, lo, hi);
}
}  // namespace

// ---- clips ----

AudioClip::AudioClip(std::string name, int lengthSamples, int channels, int frequency) {
    SetName(std::move(name));
    // Keeps the frequency above 0, which length() relies on as its divisor.
    if (frequency <= 0) {
        Debug::LogError("Audio clip '" + this->name() + "': frequency must be above 0; using 44100 Hz");
        frequency = kDefaultFrequency;
    }
    if (lengthSamples < 0) {
        Debug::LogError("Audio clip '" + this->name() + "': sample count cannot be negative; using 0");
        lengthSamples = 0;
    }
    mSamples = lengthSamples;
    mChannels = channels > 0 ? channels : 1;
    mFrequency = frequency;
}

AudioClip* AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency, bool) {
    return Object::New<AudioClip>(name, lengthSamples, channels, frequency);
}

AudioClip* AudioClip::CreateWithLength(const std::string& name, float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Debug::LogError("Audio clip '" + name + "': length must be a finite value of at least 0; using 0");
        seconds = 0.0f;
    }
    // Worked out in double and capped before the cast, as converting an out-of-range value to int
    // is undefined. 0.5 s gives 22050 samples; the cap is reached at about 48,695 s.
    double samples = std::round(static_cast<double>(seconds) * kDefaultFrequency);
    if (samples > 2147483647.0) samples = 2147483647.0;
    return Create(name, static_cast<int>(samples), 1, kDefaultFrequency);
}

float AudioClip::length() const { return static_cast<float>(static_cast<double>(mSamples) / mFrequency); }

// ---- sources ----

void AudioSource::SetClip(AudioClip* c) {
    // Setting the same clip again leaves playback undisturbed. One-shots hold their own clips and
    // survive a change.
    if (c == mClip.Get()) return;
    mClip = c;
    mPlaying = false;
    mPaused = false;
    mTime = 0.0f;
}

void AudioSource::SetVolume(float v) { mVolume = ClampChecked(v, 0.0f, 1.0f, "AudioSource volume"); }
// Unlike the other setters, NaN keeps the previous value here.
void AudioSource::SetPitch(float p) {
    if (std::isnan(p)) {
        Debug::LogError("AudioSource pitch cannot be NaN; kept at " + std::to_string(mPitch));
        return;
    }
    mPitch = Maths::Clamp(p, -3.0f, 3.0f);
}
void AudioSource::SetSpatialBlend(float v) { mSpatialBlend = ClampChecked(v, 0.0f, 1.0f, "AudioSource spatial blend"); }
void AudioSource::SetPanStereo(float v) { mPan = ClampChecked(v, -1.0f, 1.0f, "AudioSource stereo pan"); }

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds)) {
        Debug::LogError("AudioSource time must be finite; using 0");
        seconds = 0.0f;
    }
    // Without a clip the upper limit is 0, so the position can only be 0.
    float len = mClip ? mClip->length() : 0.0f;
    mTime = Maths::Clamp(seconds, 0.0f, len);
}

int AudioSource::timeSamples() const {
    AudioClip* c = mClip.Get();
    if (c == nullptr) return 0;
    // Rounds down to a whole sample, so 0.5 s at 44100 Hz is 22050, and never reports past the
    // clip's sample count.
    return std::min(c->samples(), static_cast<int>(std::floor(static_cast<double>(mTime) * c->frequency())));
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    GameObject* go = gameObjectOrNull();
    Debug::LogWarning(std::string("Can not ") + what + " a disabled audio source" +
                      (go ? " ('" + go->name() + "')" : std::string()));
    return false;
}

// One-shots already running are kept, and clearing the pause lets them continue too.
void AudioSource::Play() {
    EnsureAudioTicker();
    if (!CanPlay("play")) return;
    mPaused = false;
    mTime = 0.0f;
    mDelay = 0.0f;
    mPlaying = mClip.Get() != nullptr;
}

void AudioSource::PlayDelayed(float delaySeconds) {
    Play();
    // Set after Play(), which clears the delay. While waiting, the source counts as playing at
    // time 0; a non-finite or non-positive delay starts at once.
    if (mPlaying && std::isfinite(delaySeconds) && delaySeconds > 0.0f) mDelay = delaySeconds;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    EnsureAudioTicker();
    if (clip == nullptr) {
        Debug::LogError("PlayOneShot was called with a missing audio clip");
        return;
    }
    if (!CanPlay("play")) return;
    mPaused = false;
    mOneShots.push_back({Ref<AudioClip>(clip), 0.0f, ClampChecked(volumeScale, 0.0f, 1.0f, "One-shot volume")});
}

void AudioSource::Stop() {
    mPlaying = false;
    mPaused = false;
    mTime = 0.0f;
    mDelay = 0.0f;
    mOneShots.clear();
}

void AudioSource::Pause() {
    // An idle source does not become paused.
    if (mPlaying || !mOneShots.empty()) mPaused = true;
}

void AudioSource::UnPause() { mPaused = false; }

bool AudioSource::isPlaying() const { return !mPaused && (mPlaying || !mOneShots.empty()); }

float AudioSource::effectiveVolume() const {
    if (mMute) return 0.0f;
    return mIgnoreListenerVolume ? mVolume : mVolume * Listener().volume;
}

void AudioSource::Advance(float unscaledSeconds) {
    if (mPaused || !std::isfinite(unscaledSeconds) || unscaledSeconds <= 0.0f) return;
    if (Listener().pause && !mIgnoreListenerPause) return;
    // Negative pitch moves forward like positive pitch, and pitch 0 holds the position.
    float step = unscaledSeconds * std::fabs(mPitch);

    if (mPlaying) {
        float run = step;
        if (mDelay > 0.0f) {
            mDelay -= run;
            // The part of the step beyond the delay goes to the clip: a delay of 0.5 with a step
            // of 0.75 leaves 0.25 to play.
            run = mDelay > 0.0f ? 0.0f : -mDelay;
            if (mDelay < 0.0f) mDelay = 0.0f;
        }
        AudioClip* c = mClip.Get();
        if (c == nullptr) {
            mPlaying = false;
            mTime = 0.0f;
        } else if (run > 0.0f) {
            float len = c->length();
            mTime += run;
            if (mTime + kTimeSlack >= len) {
                if (mLoop && len > 0.0f) {
                    // Keeps the overshoot, even across several loops: a 2 s clip at 5 s continues
                    // from 1 s.
                    mTime = std::fmod(mTime, len);
                } else if (!mLoop) {
                    mPlaying = false;
                    mTime = 0.0f;
                } else {
                    mTime = 0.0f;  // a looping empty clip plays on at its start
                }
            }
        }
    }

    for (auto& s : mOneShots) s.time += step;
    // Drops one-shots that have finished or whose clip is gone.
    std::erase_if(mOneShots, [](const OneShot& s) {
        AudioClip* c = s.clip.Get();
        return c == nullptr || s.time + kTimeSlack >= c->length();
    });
}

void AudioSource::InternalEnable() {
    EnsureAudioTicker();
    auto& list = Live();
    // A duplicate entry would advance the source twice per frame.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
    if (mPlayOnAwake && mClip) Play();
}

void AudioSource::InternalDisable(bool) {
    auto& list = Live();
    // Also sweeps out references to sources that no longer exist.
    std::erase_if(list, [this](const Ref<AudioSource>& r) { return !r || r.Get() == this; });
    Stop();
}

float AudioListener::volume() { return Listener().volume; }
void AudioListener::SetVolume(float v) {
    EnsureAudioTicker();
    Listener().volume = ClampChecked(v, 0.0f, 1.0f, "AudioListener volume");
}
bool AudioListener::pause() { return Listener().pause; }
void AudioListener::SetPause(bool v) {
    EnsureAudioTicker();
    Listener().pause = v;
}

}  // namespace engine
