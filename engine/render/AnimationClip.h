#pragma once
// Animation clips as assets: a name, a length and how they wrap. Their curves are not modelled.
#include "engine/core/Object.h"

namespace engine {

enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

class AnimationClip : public Object {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, WrapMode wrap = WrapMode::Default);
    AnimationClip(const AnimationClip& other) = default;

    static AnimationClip* Create(const std::string& name, float length, WrapMode wrap = WrapMode::Default) {
        return Object::New<AnimationClip>(name, length, wrap);
    }

    // Seconds; negative or non-finite lengths log an error and become 0.
    float length() const { return mLength; }
    void SetLength(float seconds);
    float frameRate() const { return mFrameRate; }
    void SetFrameRate(float fps) { mFrameRate = fps > 0.0f ? fps : 60.0f; }
    WrapMode wrapMode() const { return mWrapMode; }
    void SetWrapMode(WrapMode m) { mWrapMode = m; }
    bool isLooping() const { return mWrapMode == WrapMode::Loop || mWrapMode == WrapMode::PingPong; }
    bool legacy() const { return mLegacy; }
    void SetLegacy(bool v) { mLegacy = v; }

private:
    float mLength = 0.0f;
    float mFrameRate = 60.0f;
    WrapMode mWrapMode = WrapMode::Default;
    bool mLegacy = false;
};

}  // namespace engine
