#pragma once
// Flies bursts of small coin images across the HUD canvas from a point of the level to the coin icon;
// each arrival runs a per-coin callback. Images come from a queue pool filled at creation.
#include <functional>
#include <vector>

#include "engine/base/RingQueue.h"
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
    CoinFlyManager();
    CoinFlyManager(const CoinFlyManager& other);
    ~CoinFlyManager() override;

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
    engine::RingQueue<engine::Ref<engine::Image>> pool;

    void Awake() override;
    void OnDestroy() override;

    // `type` is unused. `cam` null: an overlay canvas.
    void SpawnCoinsFromWorld(int type, engine::Vector3 worldPos, engine::Camera* cam, int count,
                             std::function<void()> actionDone, std::function<void()> actionPer);
    engine::Image* Get();
    void Recycle(engine::Image* img);
    engine::Vector2 GetLocalPos(engine::RectTransform* rt);

    // Coins started or still to start whose arrival callback has not run yet.
    int coinsInFlight() const;

protected:
    void InternalOwnerDeactivated() override;

private:
    // A burst whose coins have not all arrived. When the manager's routines are cut off (the object is
    // switched off or the scene changes), the arrivals still owed are run at once so no coin is lost.
    struct Burst {
        int id = 0;
        int owed = 0;
        bool doneCalled = false;
        std::function<void()> actionDone;
        std::function<void()> actionPer;
    };
    // An image out of the pool, with the burst it flies for.
    struct Flying {
        int burstId = 0;
        engine::Ref<engine::Image> image;
    };

    engine::Routine SpawnRoutine(int burstId, engine::Vector2 start, int count);
    engine::Routine AnimateCoin(int burstId, engine::Ref<engine::RectTransform> rt, engine::Vector2 p0,
                                engine::Vector2 p1, engine::Vector2 p2, float duration, float finalScale);
    Burst* FindBurst(int id);
    // Runs the per-coin action, then puts the image on `landAt` (when given) and pools it.
    void Arrive(int burstId, engine::Image* img, const engine::Vector2* landAt = nullptr);
    void SettleBursts();

    // A copied manager starts with no coins in flight: the bursts belong to the original's routines.
    // Both lists get room for a pool's worth at creation; beyond that they grow when the pool does.
    struct Bursts {
        std::vector<Burst> list;
        std::vector<Flying> flying;
        Bursts() = default;
        Bursts(const Bursts&) {}
        Bursts& operator=(const Bursts&) { return *this; }
    };
    Bursts mBursts;
    int mNextBurstId = 1;
    size_t mImagesMade = 0;  // by this manager, pooled or out
};
