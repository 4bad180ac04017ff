/*
 * Plays named clip states by moving their times forward; no pose is computed here. An enabled
 * component sits in a shared live list, which a ticker registered on first use walks with the
 * scaled frame time, calling Step on each entry. Play and CrossFade only mark states as enabled
 * and set up the fade; Step then advances times, ends the fade and switches off states that have
 * run out. Disabling leaves the list and stops playback.
 */
#include "engine/render/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/ReusedList.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderModule.h"

namespace engine {

namespace {
std::vector<Ref<Animation>>& Live() {
    static std::vector<Ref<Animation>> list;
    return list;
}

void EnsureAnimationTicker() {
    // The static initializer runs once per process, so enabling many components registers a single
    // ticker and reset hook.
    static const bool done = [] {
        render_detail::EnsureModule();
        render_detail::AddTicker(11, [](float scaled, float) {
            // A copy, as callbacks may change the live list.
            static ReusedList<Ref<Animation>> scratch;
            auto list = scratch.Borrow();
            *list = Live();
            for (auto& r : *list) {
                Animation* a = r.Get();
                // Tested at the moment of the step, not when the list was copied, so a component
                // that went away earlier in the same pass is skipped.
                if (a != nullptr && a->isLive()) a->Step(scaled);
            }
        });
        render_detail::AddReset([] { Live().clear(); });
        return true;
    }();
    (void)done;
}
}  // namespace

void Animation::SetClip(AnimationClip* c) {
    mClip = c;
    if (c != nullptr && GetState(c->name()) == nullptr) AddClip(c, c->name());
}

void Animation::AddClip(AnimationClip* clip, const std::string& name) {
    if (clip == nullptr) {
        Debug::LogError("Animation.AddClip: the clip is missing");
        return;
    }
    // Replacing a clip rewinds the state but keeps its speed, weight, wrap mode and enabled flag,
    // so a playing state carries on with the new clip.
    if (AnimationState* s = GetState(name)) {
        s->clip = clip;
        s->time = 0.0f;
        return;
    }
    AnimationState s;
    s.name = name;
    s.clip = clip;
    mStates.push_back(std::move(s));
}

void Animation::RemoveClip(std::string_view name) {
    std::erase_if(mStates, [name](const AnimationState& s) { return s.name == name; });
}

AnimationState* Animation::GetState(std::string_view name) {
    for (auto& s : mStates)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animation::Play(PlayMode mode) {
    AnimationClip* c = mClip.Get();
    if (c == nullptr) {
        Debug::LogWarning("Animation.Play: there is no default clip to play");
        return false;
    }
    // The default clip's state may have been taken out by RemoveClip, so it is added again before
    // playing by name.
    if (GetState(c->name()) == nullptr) AddClip(c, c->name());
    return Play(c->name(), mode);
}

bool Animation::Play(std::string_view name, PlayMode) {
    AnimationState* target = GetState(name);
    if (target == nullptr) {
        Debug::LogWarning("The animation state " + std::string(name) + " could not be played because it couldn't be found!");
        return false;
    }
    // The play mode is not consulted: every other state stops at once.
    for (auto& s : mStates) {
        if (&s == target) continue;
        s.enabled = false;
        s.weight = 0.0f;
        s.time = 0.0f;
    }
    target->enabled = true;
    target->weight = 1.0f;
    target->time = 0.0f;
    // A fade left running would stop this state on ending, as Step disables everything but the
    // fade target.
    mFadeLeft = 0.0f;
    mFadeTarget.clear();
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* target = GetState(name);
    if (target == nullptr) {
        Debug::LogWarning("The animation state " + std::string(name) + " could not be played because it couldn't be found!");
        return;
    }
    // NaN fails the comparison as well. Without a usable length the switch is immediate, through
    // Play.
    if (!(fadeLength > 0.0f) || !std::isfinite(fadeLength)) {
        Play(name);
        return;
    }
    // The other states stay enabled and keep advancing until Step has used up the fade.
    target->enabled = true;
    target->weight = 1.0f;
    target->time = 0.0f;
    mFadeLeft = fadeLength;
    mFadeTarget = std::string(name);
}

void Animation::Stop() {
    for (auto& s : mStates) {
        s.enabled = false;
        s.time = 0.0f;
    }
    mFadeLeft = 0.0f;
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) {
        s->enabled = false;
        s->time = 0.0f;
    }
}

void Animation::Rewind() {
    for (auto& s : mStates) s.time = 0.0f;
}

bool Animation::IsPlaying(std::string_view name) const {
    for (const auto& s : mStates)
        if (s.name == name) return s.enabled;
    return false;
}

bool Animation::isPlaying() const {
    return std::any_of(mStates.begin(), mStates.end(), [](const AnimationState& s) { return s.enabled; });
}

// The first setting that is not Default wins: the state's, then the component's, then the clip's.
// With none set, the state plays once.
WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    if (mWrapMode != WrapMode::Default) return mWrapMode;
    if (s.clip && s.clip->wrapMode() != WrapMode::Default) return s.clip->wrapMode();
    return WrapMode::Once;
}

void Animation::Step(float deltaTime) {
    if (!std::isfinite(deltaTime)) return;
    if (mFadeLeft > 0.0f) {
        mFadeLeft -= deltaTime;
        // A fade of 0.5 with frames of 0.25 ends on the second step, and only the target goes on
        // playing.
        if (mFadeLeft <= 0.0f) {
            mFadeLeft = 0.0f;
            for (auto& s : mStates)
                if (s.name != mFadeTarget) {
                    s.enabled = false;
                    s.time = 0.0f;
                }
        }
    }
    for (auto& s : mStates) {
        if (!s.enabled) continue;
        s.time += deltaTime * s.speed;
        float len = s.length();
        WrapMode wrap = EffectiveWrap(s);
        if (wrap == WrapMode::Loop || wrap == WrapMode::PingPong || wrap == WrapMode::ClampForever) {
            // The remainder keeps the overshoot, so a loop of length 2 at time 2.5 continues from
            // 0.5. ClampForever counts on past the end and stays enabled.
            if (len > 0.0f && wrap != WrapMode::ClampForever && s.time >= len) s.time = std::fmod(s.time, len);
            continue;
        }
        // A state without length ends in its first step. The test below 0 ends states played with
        // negative speed.
        if (s.time >= len || s.time < 0.0f) {
            s.enabled = false;
            s.time = 0.0f;
        }
    }
}

void Animation::InternalEnable() {
    EnsureAnimationTicker();
    auto& list = Live();
    // A second entry would step the component twice per frame.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
    if (mPlayAutomatically && mClip) Play();
}

void Animation::InternalDisable(bool) {
    auto& list = Live();
    // Entries whose component is gone are swept out along the way.
    std::erase_if(list, [this](const Ref<Animation>& r) { return !r || r.Get() == this; });
    Stop();
}

}  // namespace engine
