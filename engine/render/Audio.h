#pragma once
// Audio as a headless model: clips with a length, sources that play them (looping, one-shots, pause),
// and the listener's global volume and pause. Nothing is heard. Playback runs in real time, as sound
// does: it advances by the unscaled frame time x |pitch| in the frame's tween phase, so a time scale of 0
// does not hold it; the listener's pause does.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioClip : public Object {
public:
    AudioClip() = default;
    AudioClip(std::string name, int lengthSamples, int channels, int frequency);
    AudioClip(const AudioClip& other) = default;

    // Frequencies of 0 or less and negative sample counts log an error and use 44100 Hz / 0 samples.
    static AudioClip* Create(const std::string& name, int lengthSamples, int channels, int frequency,
                             bool stream = false);
    // A clip of about `seconds` at 44100 Hz.
    static AudioClip* CreateWithLength(const std::string& name, float seconds);

    // Seconds.
    float length() const;
    int samples() const { return mSamples; }
    int channels() const { return mChannels; }
    int frequency() const { return mFrequency; }
    bool LoadAudioData() { return true; }
    bool UnloadAudioData() { return true; }

private:
    int mSamples = 0;
    int mChannels = 1;
    int mFrequency = 44100;
};

class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other) = default;

    AudioClip* clip() const { return mClip.Get(); }
    // Changing the clip stops what was playing from the old one.
    void SetClip(AudioClip* c);
    // Kept within [0, 1]; NaN logs an error and becomes 0.
    float volume() const { return mVolume; }
    void SetVolume(float v);
    // Kept within [-3, 3].
    float pitch() const { return mPitch; }
    void SetPitch(float p);
    bool loop() const { return mLoop; }
    void SetLoop(bool v) { mLoop = v; }
    bool mute() const { return mMute; }
    void SetMute(bool v) { mMute = v; }
    bool playOnAwake() const { return mPlayOnAwake; }
    void SetPlayOnAwake(bool v) { mPlayOnAwake = v; }
    float spatialBlend() const { return mSpatialBlend; }
    void SetSpatialBlend(float v);
    float panStereo() const { return mPan; }
    void SetPanStereo(float v);
    int priority() const { return mPriority; }
    void SetPriority(int p) { mPriority = p < 0 ? 0 : (p > 256 ? 256 : p); }
    bool ignoreListenerPause() const { return mIgnoreListenerPause; }
    void SetIgnoreListenerPause(bool v) { mIgnoreListenerPause = v; }
    bool ignoreListenerVolume() const { return mIgnoreListenerVolume; }
    void SetIgnoreListenerVolume(bool v) { mIgnoreListenerVolume = v; }

    // Playback position of the clip in seconds, kept within [0, clip length].
    float time() const { return mTime; }
    void SetTime(float seconds);
    int timeSamples() const;

    // Plays the clip from its start (also after a pause). Without a clip nothing plays; a source that is
    // switched off logs a warning and does not play.
    void Play();
    void PlayDelayed(float delaySeconds);
    // Plays `clip` once on top of whatever plays, at volume x volumeScale.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    // Playing the clip or a one-shot, and not paused.
    bool isPlaying() const;
    bool isPaused() const { return mPaused; }
    int oneShotCount() const { return static_cast<int>(mOneShots.size()); }
    // What a listener would hear of the clip: 0 when muted, else volume x the listener volume.
    float effectiveVolume() const;

    // Advances playback by `unscaledSeconds` as a frame would.
    void Advance(float unscaledSeconds);

protected:
    void InternalEnable() override;
    void InternalDisable(bool ownerDeactivated) override;

private:
    struct OneShot {
        Ref<AudioClip> clip;
        float time = 0.0f;
        float volumeScale = 1.0f;
    };
    bool CanPlay(const char* what) const;

    Ref<AudioClip> mClip;
    float mVolume = 1.0f;
    float mPitch = 1.0f;
    bool mLoop = false;
    bool mMute = false;
    bool mPlayOnAwake = true;
    float mSpatialBlend = 0.0f;
    float mPan = 0.0f;
    int mPriority = 128;
    bool mIgnoreListenerPause = false;
    bool mIgnoreListenerVolume = false;
    bool mPlaying = false;
    bool mPaused = false;
    float mTime = 0.0f;
    float mDelay = 0.0f;
    std::vector<OneShot> mOneShots;
};

class AudioListener : public Behaviour {
public:
    AudioListener() = default;
    AudioListener(const AudioListener& other) = default;

    // Global volume, kept within [0, 1].
    static float volume();
    static void SetVolume(float v);
    // While paused, sources that do not ignore the pause hold their position.
    static bool pause();
    static void SetPause(bool v);
};

}  // namespace engine
