#include "game/PoolManager.h"

engine::Ref<PoolManager> PoolManager::Instance;

void PoolManager::Awake() { Instance = this; }
engine::ParticleSystem* PoolManager::GetStoneSmall() { return nullptr; }
engine::ParticleSystem* PoolManager::GetStoneBreak() { return nullptr; }
