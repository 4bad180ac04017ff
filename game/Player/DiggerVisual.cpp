#include "game/Player/DiggerVisual.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenRotation.h"
#include "game/Base/LogicGame.h"
#include "game/Base/Vfx.h"
#include "game/Coin.h"
#include "game/GameController.h"
#include "game/Obstacle/Obstacle.h"
#include "game/Obstacle/ObstacleEmemy.h"
#include "game/Player/DiggerController.h"
#include "game/Player/StatDigger.h"
#include "game/UI/CoinFlyManager.h"
#include "utilities/core/Extends.h"
#include "zedad/Core/ManagerEvent.h"

using Zedad::EventCallback;
using Zedad::EventCMD;
using Zedad::ManagerEvent;

namespace {
// One coin more; the count stops at the largest int instead of wrapping round to a negative count.
void AddOneCoin() {
    const int coins = GameController::CoinNumber();
    if (coins < std::numeric_limits<int>::max()) GameController::SetCoinNumber(coins + 1);
}
}  // namespace

DiggerVisual::DiggerVisual() = default;
DiggerVisual::DiggerVisual(const DiggerVisual& other) = default;
DiggerVisual::~DiggerVisual() = default;

void DiggerVisual::Awake() {
    ManagerEvent::RegEvent(EventCMD::EVENT_PLAYER_HIT, EventCallback::Bind(this, &DiggerVisual::OnHit));
    ManagerEvent::RegEvent(EventCMD::EVENT_POPUP_WIN, EventCallback::Bind(this, &DiggerVisual::Complete));
}

void DiggerVisual::OnDisable() {
    ManagerEvent::RemoveEvent(EventCMD::EVENT_PLAYER_HIT, EventCallback::Bind(this, &DiggerVisual::OnHit));
    ManagerEvent::RemoveEvent(EventCMD::EVENT_POPUP_WIN, EventCallback::Bind(this, &DiggerVisual::Complete));
}

void DiggerVisual::Init() {
    isSpawnEffectStone = false;
    if (tweenRotation) {
        speedDiggerRotation = tweenRotation->duration();
        // The bit turns at half speed before the launch.
        tweenRotation->SetDuration(speedDiggerRotation * 2);
    }
    if (vfxPower) vfxPower->SetActive(false);
    timeCurrentSpawnStoneInit = timeSpawnStone;
}

void DiggerVisual::StartMove() {
    isSpawnEffectStone = true;
    if (animatorDigger) animatorDigger->Play("move");
    if (vfxPower) vfxPower->SetActive(true);
    timeSpawnStone = 0.02f;
    engine::Ref<DiggerVisual> self(this);
    Vedeva::LogicGame::SetTime(2, [self] {
        DiggerVisual* v = self.Get();
        if (v == nullptr) return;
        if (v->animatorPower) v->animatorPower->Play("unactive");
        v->timeSpawnStone = v->timeCurrentSpawnStoneInit;
    });
}

void DiggerVisual::SetSpeedAnimMove(float speed) {
    if (animatorDigger) animatorDigger->SetFloat("speed", speed);
    if (!tweenRotation) return;
    // The scene's spin at cruising speed, longer when slower, shorter when faster. Above about twice the
    // cruising speed the formula reaches 0 and goes negative, which would stop the spin at the fastest
    // moment; a tenth of the scene's duration is the shortest turn.
    float duration = speedDiggerRotation + (1 - speed) * speedDiggerRotation;
    if (speedDiggerRotation > 0) duration = std::max(duration, 0.1f * speedDiggerRotation);
    tweenRotation->SetDuration(duration);
}

void DiggerVisual::OnHit(std::any) {
    // Hit points go below 0 on later hits, but never past the int range.
    const int hp = StatDigger::HpDiggerCurrent();
    StatDigger::SetHpDiggerCurrent(hp > std::numeric_limits<int>::min() ? hp - 1 : hp);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_FLICK_SCREEN, 1.0f);
}

void DiggerVisual::Complete(std::any) { isSpawnEffectStone = false; }

void DiggerVisual::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr) return;
    if (other->CompareTag("Coin")) {
        Coin* coin = other->GetComponent<Coin>();
        if (coin == nullptr) {
            engine::Debug::LogError("DiggerVisual: object \"" + other->name() + "\" is tagged Coin but has no Coin");
            return;
        }
        coin->Hit();
        if (CoinFlyManager::instance) {
            // One coin is worth five, added one at a time as each flying coin arrives.
            CoinFlyManager::instance->SpawnCoinsFromWorld(1, other->transform()->position(), engine::Camera::main(), 5,
                                                          nullptr,
                                                          [] { AddOneCoin(); });
        } else {
            // Without the flier the reward would be lost; it is added at once.
            engine::Debug::LogWarning("DiggerVisual: no CoinFlyManager in the scene; coins added at once");
            for (int i = 0; i < 5; ++i) AddOneCoin();
        }
    }
    if (other->CompareTag("Obstacle")) ReactObstacle(other);
    if (other->CompareTag("Enemy")) {
        if (ObstacleEmemy* enemy = other->GetComponent<ObstacleEmemy>()) ReactEnemy(enemy);
    }
}

void DiggerVisual::ReactObstacle(engine::Collider* other) {
    // The nearest ancestor's obstacle wins over one on the touched part itself.
    Obstacle* obstacle = nullptr;
    for (engine::Transform* t = other->transform()->parent(); t != nullptr && obstacle == nullptr; t = t->parent())
        obstacle = t->gameObject()->GetComponent<Obstacle>();
    if (obstacle == nullptr) obstacle = other->GetComponent<Obstacle>();
    if (obstacle == nullptr) return;

    const float t = obstacle->time;
    obstacle->Break(t);
    if (input) input->OncollisionObstacle(t);
    ShowStuck(t);
    isSpawnEffectStone = false;
    if (animator) animator->Play("stuck");
    engine::Ref<DiggerVisual> self(this);
    Vedeva::LogicGame::SetTime(t, [self] {
        DiggerVisual* v = self.Get();
        if (v == nullptr) return;
        if (v->effectStuck) v->effectStuck->SetActive(false);
        v->isSpawnEffectStone = true;
        if (v->animator) v->animator->Play("idle");
    });
}

void DiggerVisual::ReactEnemy(ObstacleEmemy* enemy) {
    enemy->player = this;
    const float t = enemy->timeOnHit;
    if (input) input->OncollisionObstacle(t);
    ShowStuck(t);
    isSpawnEffectStone = false;
    enemy->OnHit();
    engine::Ref<DiggerVisual> self(this);
    engine::Ref<ObstacleEmemy> foe(enemy);
    Vedeva::LogicGame::SetTime(t, [self, foe] {
        if (ObstacleEmemy* e = foe.Get()) e->Die();
        DiggerVisual* v = self.Get();
        if (v == nullptr) return;
        if (v->effectStuck) v->effectStuck->SetActive(false);
        v->isSpawnEffectStone = true;
        if (v->animator) v->animator->Play("idle");
    });
}

void DiggerVisual::ShowStuck(float t) {
    engine::GameObject* fx = effectStuck.Get();
    if (fx == nullptr) return;
    fx->SetActive(true);
    engine::Transform* ft = fx->transform();
    // The last child marks the long stops.
    if (ft->childCount() > 0) ft->GetChild(ft->childCount() - 1)->gameObject()->SetActive(t >= 4);
}

void DiggerVisual::Update() {
    if (!isSpawnEffectStone) return;
    timeCurrentSpawnStone += engine::Time::deltaTime();
    if (timeCurrentSpawnStone >= timeSpawnStone) {
        timeCurrentSpawnStone = 0;
        SpawnStone();
    }
}

void DiggerVisual::SpawnStone() {
    if (poolsEffectStones.empty() || !poolsEffectStones[0]) {
        // A content error; said once rather than at every chip.
        if (!mReportedNoChips) engine::Debug::LogError("DiggerVisual: the stone-chip pool of " + name() + " is empty");
        mReportedNoChips = true;
        return;
    }
    Vedeva::Vfx* chip = core::Extends::obtain(poolsEffectStones, nullptr, false);
    if (chip == nullptr) return;
    chip->transform()->SetParent(nullptr, true);
    if (posSpawnStone) chip->transform()->SetPosition(posSpawnStone->position());
}
