#pragma once
// A short-lived effect object: shows for `Time` seconds of the framework's scaled frame time, may follow
// a target meanwhile, then deactivates itself so a pool can reuse it.
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/core/Transform.h"

namespace Vedeva {

class Vfx : public engine::ScriptBehaviour {
public:
    float Time = 0.0f;
    float timeCurrent = 0;
    bool isFollow = false;
    engine::Ref<engine::Transform> targetFollow;
    bool isUnlimitTime = false;

    void OnEnable() override;
    void Update() override;

private:
    void Deactivate();
};

}  // namespace Vedeva
