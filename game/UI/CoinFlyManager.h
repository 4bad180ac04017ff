#pragma once
// Flies bursts of small coin images across the HUD canvas from a point of the level to the coin icon;
// each arrival runs a per-coin callback. Images come from a queue pool filled at creation.
#include <deque>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
}  // namespace engine

class CoinFlyManager : public engine::ScriptBehaviour {
public:
    // The newest manager.
    static engine::Ref<CoinFlyManager> instance;

    engine::Ref<engine::RectTransform> canvas;
    engine::Ref<engine::RectTransform> targetIcon;
    engine::Ref<engine::Image> coinPrefab;
    int poolSize = 100;
    float spawnSpread = 60;
    engine::Vector2 scaleRange{0.6f, 1.25f};
    engine::Vector2 durationRange{0.7f, 1.3f};
    float waveNoise = 60;
    float delayBetweenCoins = 0.015f;
    std::deque<engine::Ref<engine::Image>> pool;

    void Awake() override;

    // `type` is unused. `cam` null: an overlay canvas.
    void SpawnCoinsFromWorld(int type, engine::Vector3 worldPos, engine::Camera* cam, int count,
                             std::function<void()> actionDone, std::function<void()> actionPer);
    engine::Image* Get();
    void Recycle(engine::Image* img);
    engine::Vector2 GetLocalPos(engine::RectTransform* rt);

private:
    engine::Routine SpawnRoutine(engine::Vector2 start, int count, std::function<void()> actionDone,
                                 std::function<void()> actionPer);
    engine::Routine AnimateCoin(engine::Ref<engine::RectTransform> rt, engine::Vector2 p0, engine::Vector2 p1,
                                engine::Vector2 p2, float duration, float finalScale,
                                std::function<void()> done);
};
