#include "game/UI/CoinFlyManager.h"

engine::Ref<CoinFlyManager> CoinFlyManager::instance;

void CoinFlyManager::Awake() { instance = this; }
void CoinFlyManager::SpawnCoinsFromWorld(int, engine::Vector3, engine::Camera*, int, std::function<void()>,
                                         std::function<void()>) {}
engine::Image* CoinFlyManager::Get() { return nullptr; }
void CoinFlyManager::Recycle(engine::Image*) {}
engine::Vector2 CoinFlyManager::GetLocalPos(engine::RectTransform*) { return {}; }
engine::Routine CoinFlyManager::SpawnRoutine(engine::Vector2, int, std::function<void()>, std::function<void()>) {
    co_return;
}
engine::Routine CoinFlyManager::AnimateCoin(engine::Ref<engine::RectTransform>, engine::Vector2, engine::Vector2,
                                            engine::Vector2, float, float, std::function<void()>) {
    co_return;
}
