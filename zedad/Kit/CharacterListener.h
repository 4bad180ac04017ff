#pragma once
// Receivers of the walk animation's footstep and landing events.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/physics/CharacterController.h"

namespace Zedad {

// What an animation event hands its receiver.
struct AnimationEvent {
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
    float time = 0.0f;
};

class CharacterListener : public engine::ScriptBehaviour {
public:
    engine::Ref<engine::CharacterController> characterController;

    // Found on this object or its parents on first use.
    engine::CharacterController* CharacterController() {
        if (!characterController) characterController = GetComponentInParent<engine::CharacterController>();
        return characterController.Get();
    }
    void OnFootstep(const AnimationEvent&) {}
    void OnLand(const AnimationEvent&) {}
};

}  // namespace Zedad
