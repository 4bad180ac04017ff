#pragma once
// Keeps its object spinning: one full turn every `duration` seconds about `axis` in the object's own
// space (the local z axis unless content says otherwise). A duration of 0 or less holds the spin.
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

class TweenRotation : public ScriptBehaviour {
public:
    // Seconds per turn; 0 or less stops the spin.
    float duration() const { return mDuration; }
    void SetDuration(float seconds) { mDuration = seconds; }
    // Turning axis in local space (normalised when used; a zero axis holds the spin).
    const Vector3& axis() const { return mAxis; }
    void SetAxis(const Vector3& axis) { mAxis = axis; }
    // Spin on unscaled time (keeps turning while the game is paused by a time scale of 0).
    bool ignoreTimeScale() const { return mIgnoreTimeScale; }
    void SetIgnoreTimeScale(bool value) { mIgnoreTimeScale = value; }

    void Update() override;

private:
    float mDuration = 1.0f;
    Vector3 mAxis = Vector3::Forward();
    bool mIgnoreTimeScale = false;
};

}  // namespace engine
