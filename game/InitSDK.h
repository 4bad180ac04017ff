#pragma once
// Makes the publisher SDK's one setup call when its scene object is created.
#include "engine/core/ScriptBehaviour.h"

namespace Vedeva {

class InitSDK : public engine::ScriptBehaviour {
public:
    void Awake() override;
};

}  // namespace Vedeva
