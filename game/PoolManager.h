#pragma once
// The level's two pools of stone particle effects; element 0 of each list is the template.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"

namespace engine {
class ParticleSystem;
}

class PoolManager : public engine::ScriptBehaviour {
public:
    // The newest manager.
    static engine::Ref<PoolManager> Instance;

    std::vector<engine::Ref<engine::ParticleSystem>> poolStoneSmall;
    std::vector<engine::Ref<engine::ParticleSystem>> poolStoneBreak;

    void Awake() override;
    engine::ParticleSystem* GetStoneSmall();
    engine::ParticleSystem* GetStoneBreak();
};
