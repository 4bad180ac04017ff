#pragma once
// The drill's visuals and contacts: sorts trigger contacts (coins, obstacles, enemies), plays the drill's
// animations, spins the drill bit, sprays stone chips while drilling and takes a hit point per hit event.
#include <any>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"

namespace engine {
class Animator;
class Collider;
class TweenRotation;
}  // namespace engine

namespace Vedeva {
class DiggerController;
class Vfx;
}  // namespace Vedeva

class Obstacle;
class ObstacleEmemy;

class DiggerVisual : public engine::ScriptBehaviour {
public:
    DiggerVisual();
    DiggerVisual(const DiggerVisual& other);
    ~DiggerVisual() override;

    // Stone-chip pool; element 0 is the template.
    std::vector<engine::Ref<Vedeva::Vfx>> poolsEffectStones;
    engine::Ref<engine::Transform> posSpawnStone;
    float timeSpawnStone = 0;
    float timeCurrentSpawnStone = 0;
    float timeCurrentSpawnStoneInit = 0;
    engine::Ref<Vedeva::DiggerController> input;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Animator> animatorDigger;
    engine::Ref<engine::GameObject> effectStuck;
    bool isSpawnEffectStone = true;
    engine::Ref<engine::TweenRotation> tweenRotation;
    float speedDiggerRotation = 0;
    engine::Ref<engine::GameObject> vfxPower;
    engine::Ref<engine::Animator> animatorPower;

    void Init();
    void StartMove();
    // `speed` is the drill's speed over its cruising speed.
    void SetSpeedAnimMove(float speed);
    void OnHit(std::any e);
    void Complete(std::any e);

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void ReactObstacle(engine::Collider* other);
    void ReactEnemy(ObstacleEmemy* enemy);
    void ShowStuck(float t);
    void SpawnStone();

    bool mReportedNoChips = false;
};
