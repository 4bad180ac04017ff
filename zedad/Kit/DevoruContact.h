#pragma once
// Pushes the rigid bodies the character controller walks into.
#include "engine/core/ScriptBehaviour.h"
#include "engine/physics/LayerMask.h"

namespace Zedad {

class DevoruContact : public engine::ScriptBehaviour {
public:
    bool CanContact = false;
    engine::LayerMask ContactLayer;
    float Strength = 1.1f;

    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;
};

}  // namespace Zedad
