#pragma once
// Rebinds the skinned mesh on this object to the skeleton under `root`, bone by bone name.
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"

namespace Zedad {

class UpdateRootBone : public engine::ScriptBehaviour {
public:
    engine::Ref<engine::Transform> root;

    void UpdateRoot();
};

}  // namespace Zedad
