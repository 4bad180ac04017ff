#pragma once
// The legacy animation component: named clip states played one at a time (or cross-faded), advanced in
// the frame's tween phase by the scaled frame time.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimationClip.h"

namespace engine {

struct AnimationState {
    std::string name;
    Ref<AnimationClip> clip;
    float time = 0.0f;
    float speed = 1.0f;
    float weight = 0.0f;
    bool enabled = false;
    WrapMode wrapMode = WrapMode::Default;

    float length() const { return clip ? clip->length() : 0.0f; }
    float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }
};

enum class PlayMode { StopSameLayer = 0, StopAll = 4 };

class Animation : public Behaviour {
public:
    Animation() = default;
    Animation(const Animation& other) = default;

    // The default clip, played by Play() and on activation when playAutomatically.
    AnimationClip* clip() const { return mClip.Get(); }
    void SetClip(AnimationClip* c);
    bool playAutomatically() const { return mPlayAutomatically; }
    void SetPlayAutomatically(bool v) { mPlayAutomatically = v; }
    WrapMode wrapMode() const { return mWrapMode; }
    void SetWrapMode(WrapMode m) { mWrapMode = m; }

    // Adds (or replaces) a state named `name` for the clip; a null clip logs an error.
    void AddClip(AnimationClip* clip, const std::string& name);
    void AddClip(AnimationClip* clip) { AddClip(clip, clip ? clip->name() : std::string()); }
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(mStates.size()); }
    // The state of that name, or null. The pointer is valid until clips are added or removed.
    AnimationState* GetState(std::string_view name);
    AnimationState* operator[](std::string_view name) { return GetState(name); }

    // Plays the default clip / the named state from its start; false (with a warning) when missing.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    // Fades the named state in (and the others out) over `fadeLength`; in this model the named state
    // plays from its start at once and the others stop when the fade ends.
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    // Advances the playing states by `deltaTime`.
    void Step(float deltaTime);

protected:
    void InternalEnable() override;
    void InternalDisable(bool ownerDeactivated) override;

private:
    WrapMode EffectiveWrap(const AnimationState& s) const;

    Ref<AnimationClip> mClip;
    std::vector<AnimationState> mStates;
    bool mPlayAutomatically = true;
    WrapMode mWrapMode = WrapMode::Default;
    float mFadeLeft = 0.0f;
    std::string mFadeTarget;
};

}  // namespace engine
