/*
 * Each Awake overwrites Instance, so callers reach the lists of the manager that woke last;
 * core::Extends::obtain picks the effect.
 */
#include "game/PoolManager.h"

#include "engine/render/ParticleSystem.h"
#include "utilities/core/Extends.h"

engine::Ref<PoolManager> PoolManager::Instance;

void PoolManager::Awake() { Instance = this; }

engine::ParticleSystem* PoolManager::GetStoneSmall() { return core::Extends::obtain(poolStoneSmall, nullptr, false); }

engine::ParticleSystem* PoolManager::GetStoneBreak() { return core::Extends::obtain(poolStoneBreak, nullptr, false); }
