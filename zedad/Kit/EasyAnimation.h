#pragma once
// Starts the object's animator on a clip's state at a random time offset, so copies do not move in step.
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/render/AnimationClip.h"

namespace Zedad {

class EasyAnimation : public engine::ScriptBehaviour {
public:
    engine::Ref<engine::AnimationClip> clip;  // only its name is used
    float mixTime = 0.0f;

    void Start() override { Play(); }
    // Cross-fades to the state named like `clip` on layer 0 (also what an editor change would do).
    void Play();
};

}  // namespace Zedad
