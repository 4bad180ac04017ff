// The drill's contacts: obstacles found through their ancestors, the stuck effect, enemies, coins, the
// chip spray, the drill-bit spin and the end-of-level ordering in one frame.
#include "DrillTestUtil.h"

#include <limits>

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenRotation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Coin.h"
#include "game/GameController.h"
#include "game/Obstacle/Obstacle.h"
#include "game/Obstacle/ObstacleEmemy.h"
#include "game/UI/CoinFlyManager.h"

using drilltest::BusRecorder;
using drilltest::DrillRig;
using drilltest::DrillTest;
using Zedad::EventCMD;
using Zedad::ManagerEvent;

namespace {

// Records the breaks it is asked for instead of breaking.
class ProbeObstacle : public Obstacle {
public:
    std::vector<float> breaks;
    // Keeps the time it was given and leaves the object whole, so a test can tell which obstacle
    // was chosen and how often.
    void Break(float t) override { breaks.push_back(t); }
};

class ProbeEnemy : public ObstacleEmemy {
public:
    int hits = 0;
    int deaths = 0;
    // The base hit still runs, since the fight and its end are under test. Die, in contrast, only
    // counts, so the enemy stays in place and a second death would show.
    void OnHit() override {
        ObstacleEmemy::OnHit();
        ++hits;
    }
    void Die() override { ++deaths; }
};

// States are found by name, so these strings must match the ones the drill's visual plays and the
// ones passed to BodyIn.
engine::AnimatorController* BodyStates() {
    auto* c = engine::Object::New<engine::AnimatorController>();
    c->AddState("idle", 1, true);
    c->AddState("stuck", 1, true);
    c->AddState("move", 1, true);
    c->AddState("unactive", 1, true);
    c->AddParameter("speed", engine::AnimatorControllerParameterType::Float);
    return c;
}

class DrillContactsTest : public DrillTest {
protected:
    DrillRig rig;
    engine::GameObject* stuck = nullptr;
    engine::GameObject* longStop = nullptr;
    engine::Animator* body = nullptr;

    // Builds a drill that is already launched and moving, with the stuck effect hidden, so that a
    // contact shows as a change. The effect and the animator are attached inside the callback,
    // before the first step initialises the drill.
    void Build() {
        rig = DrillRig::Make([this](DrillRig& r) {
            stuck = engine::GameObject::Create("Stuck", r.root->transform());
            engine::GameObject::Create("Dust", stuck->transform());
            // Must be created after "Dust": the drill shows the last child of the stuck effect for
            // long stops, so the order of creation decides which one that is.
            longStop = engine::GameObject::Create("Sparks", stuck->transform());
            stuck->SetActive(false);
            r.visual->effectStuck = stuck;
            body = r.root->AddComponent<engine::Animator>();
            body->SetRuntimeAnimatorController(BodyStates());
            r.visual->animator = body;
        });
        // The first step runs the drill's start code, which has to come before the launch; the
        // second gives the launched drill one frame of motion.
        Steps(1);
        rig.controller->StarMove(0.5f);
        Steps(1);
    }
    // A plain coin pickup: its collider.
    engine::Collider* MakeCoin() {
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("Coin");
        go->SetTag("Coin");
        engine::Collider* col = go->AddComponent<engine::SphereCollider>();
        // Neither a model nor a particle system is assigned, so tests using this coin see only the
        // reward.
        go->AddComponent<Coin>();
        return col;
    }
    // An obstacle object with one mesh part; `partProbe` puts a probe on the part itself too.
    ProbeObstacle* MakeObstacle(float time, engine::Collider** partCollider, ProbeObstacle** partProbe = nullptr) {
        // The obstacle sits on the root, two levels above the part that carries the collider, so
        // the drill has to climb the hierarchy to find it.
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("Rock");
        auto* model = engine::GameObject::Create("Model", go->transform());
        auto* part = engine::GameObject::Create("Part", model->transform());
        auto* fx = engine::GameObject::Create("Fx", go->transform());
        auto* o = go->AddComponent<ProbeObstacle>();
        o->model = model;
        o->effectBreak = fx;
        o->time = time;
        // The part's own probe gets a time of 99, far from the values the tests use, so choosing
        // it by mistake would show in the recorded time and in a drill that does not resume.
        if (partProbe) {
            *partProbe = part->AddComponent<ProbeObstacle>();
            (*partProbe)->time = 99;
            (*partProbe)->effectBreak = fx;
            (*partProbe)->model = engine::GameObject::Create("Empty", part->transform());
        }
        *partCollider = part->AddComponent<engine::BoxCollider>();
        // The tag goes on the part and not on the root, because the drill judges a contact by the
        // object of the collider it meets.
        part->SetTag("Obstacle");
        return o;
    }
    bool BodyIn(const char* state) const { return body->GetCurrentAnimatorStateInfo(0).IsName(state); }
};

TEST_F(DrillContactsTest, ObstaclePartBreaksItsNearestAncestorAndStopsTheDrillForItsTime) {
    Build();
    engine::Collider* part = nullptr;
    ProbeObstacle* partOwn = nullptr;
    ProbeObstacle* rock = MakeObstacle(0.5f, &part, &partOwn);
    // The contact is passed in by hand, so the outcome does not depend on positions or on a
    // physics step.
    rig.visual->OnTriggerEnter(part);
    EXPECT_EQ(rock->breaks, std::vector<float>{0.5f});
    // An obstacle further up wins over one on the touched part itself.
    EXPECT_TRUE(partOwn->breaks.empty());
    EXPECT_FALSE(rig.controller->isMove);
    EXPECT_FALSE(rig.controller->isRotate);
    EXPECT_FALSE(rig.controller->isRotateMuiKhoan);
    EXPECT_FALSE(rig.visual->isSpawnEffectStone);
    EXPECT_TRUE(stuck->activeSelf());
    EXPECT_FALSE(longStop->activeSelf());
    EXPECT_TRUE(BodyIn("stuck"));

    const float z = rig.root->transform()->position().z;
    // A step is 0.02 s, so 24 steps make 0.48 s, still inside the 0.5 s stop. The 25th step
    // completes it.
    Steps(24);
    EXPECT_EQ(rig.root->transform()->position().z, z);  // halted
    Steps(1);                                           // 0.5 s: resume and stuck end
    EXPECT_TRUE(rig.controller->isMove);
    EXPECT_TRUE(rig.controller->isRotate);
    EXPECT_TRUE(rig.controller->isRotateMuiKhoan);
    EXPECT_TRUE(rig.visual->isSpawnEffectStone);
    EXPECT_FALSE(stuck->activeSelf());
    EXPECT_TRUE(BodyIn("idle"));
    Steps(1);
    EXPECT_GT(rig.root->transform()->position().z, z);
}

TEST_F(DrillContactsTest, PartWithoutAncestorObstacleUsesItsOwnAndNoneIsIgnored) {
    Build();
    engine::Collider* own = nullptr;
    ProbeObstacle* self = nullptr;
    {
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("Lone part");
        go->SetTag("Obstacle");
        self = go->AddComponent<ProbeObstacle>();
        self->time = 1;
        self->model = engine::GameObject::Create("Model", go->transform());
        self->effectBreak = engine::GameObject::Create("Fx", go->transform());
        own = go->AddComponent<engine::BoxCollider>();
    }
    rig.visual->OnTriggerEnter(own);
    // With no obstacle above it, the part's own one is used, with its own time of 1.
    EXPECT_EQ(self->breaks, std::vector<float>{1.0f});

    engine::Collider* bare = nullptr;
    {
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("Bare");
        go->SetTag("Obstacle");
        bare = go->AddComponent<engine::BoxCollider>();
    }
    // The contact before this one halted the drill and showed the stuck effect. Both are put back
    // by hand, so that a reaction to the bare collider would be visible.
    rig.controller->isMove = true;
    stuck->SetActive(false);
    rig.visual->OnTriggerEnter(bare);
    EXPECT_TRUE(rig.controller->isMove);
    EXPECT_FALSE(stuck->activeSelf());
}

TEST_F(DrillContactsTest, StopsOfFourSecondsOrMoreShowTheStuckEffectsLastChild) {
    Build();
    struct Case {
        float time;
        bool lastChild;
    };
    // Four seconds is itself a long stop. Placing 3.9 between two long ones also proves that a
    // short stop hides the last child again after a long one had shown it.
    for (Case c : {Case{4.0f, true}, Case{3.9f, false}, Case{10.0f, true}}) {
        engine::Collider* part = nullptr;
        MakeObstacle(c.time, &part);
        rig.visual->OnTriggerEnter(part);
        EXPECT_TRUE(stuck->activeSelf());
        EXPECT_EQ(longStop->activeSelf(), c.lastChild) << c.time;
    }
}

TEST_F(DrillContactsTest, EnemyIsMetOnceFoughtForItsTimeAndThenDies) {
    Build();
    ProbeEnemy* enemy = nullptr;
    engine::Collider* col = nullptr;
    {
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("Skeleton");
        go->SetTag("Enemy");
        col = go->AddComponent<engine::CapsuleCollider>();
        enemy = go->AddComponent<ProbeEnemy>();
        enemy->timeOnHit = 0.4f;
    }
    Steps(1);
    rig.visual->OnTriggerEnter(col);
    EXPECT_EQ(enemy->player.Get(), rig.visual);
    EXPECT_EQ(enemy->hits, 1);
    // Switching the collider off is what keeps the same enemy from being met twice.
    EXPECT_FALSE(col->enabled());
    EXPECT_FALSE(rig.controller->isMove);
    EXPECT_FALSE(rig.visual->isSpawnEffectStone);
    EXPECT_TRUE(stuck->activeSelf());
    EXPECT_FALSE(BodyIn("stuck"));  // no stuck animation for a fight
    // The fight lasts 0.4 s, which is 20 steps of 0.02 s. After 19 the enemy still lives; the next
    // one brings its death and sets the drill moving again.
    Steps(19);
    EXPECT_EQ(enemy->deaths, 0);
    Steps(1);
    EXPECT_EQ(enemy->deaths, 1);
    EXPECT_TRUE(rig.controller->isMove);
    EXPECT_TRUE(rig.visual->isSpawnEffectStone);
    EXPECT_FALSE(stuck->activeSelf());
    EXPECT_TRUE(BodyIn("idle"));

    // Tagged "Enemy" without an enemy component: ignored.
    engine::Collider* plain = nullptr;
    {
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("Statue");
        go->SetTag("Enemy");
        plain = go->AddComponent<engine::BoxCollider>();
    }
    // The drill is moving again by now, so a halt caused by this contact would show in isMove.
    rig.visual->OnTriggerEnter(plain);
    EXPECT_TRUE(rig.controller->isMove);
}

TEST_F(DrillContactsTest, CoinIsTakenAndWithoutTheFlierItsFiveCoinsArriveAtOnce) {
    Build();
    // A start other than zero shows that the reward is added to the count. Each of the five coins
    // raises its own event with the new total, from 8 to 12.
    GameController::SetCoinNumber(7);
    BusRecorder bus;
    bus.Listen({EventCMD::EVENT_UPDATE_TEXT_COIN});
    Coin* coin = nullptr;
    engine::GameObject* model = nullptr;
    engine::ParticleSystem* sparkle = nullptr;
    {
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("Coin");
        go->SetTag("Coin");
        go->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        model = engine::GameObject::Create("Model", go->transform());
        sparkle = engine::GameObject::Create("Sparkle", go->transform())->AddComponent<engine::ParticleSystem>();
        coin = go->AddComponent<Coin>();
        coin->model = model;
        coin->particleSystem = sparkle;
    }
    engine::LogCapture log;
    // The test never assigns the coin's collider: the coin has found it by itself.
    rig.visual->OnTriggerEnter(coin->collider.Get());
    EXPECT_FALSE(coin->collider->enabled());
    EXPECT_FALSE(model->activeSelf());
    EXPECT_TRUE(sparkle->isPlaying());
    // The coin object has to stay active, because the sparkle is its child and would vanish
    // together with it. Only the model is hidden.
    EXPECT_TRUE(coin->gameObject()->activeSelf());
    EXPECT_EQ(bus.Values<int>(EventCMD::EVENT_UPDATE_TEXT_COIN), (std::vector<int>{8, 9, 10, 11, 12}));
    // The -1 is the fallback for a missing key, so 12 can only come from a count that was really
    // saved.
    EXPECT_EQ(engine::SaveGame::LoadInt("CurrencyCurrent", -1), 12);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "CoinFlyManager"));
}

// The count stops at the largest int rather than wrapping round to a negative count.
TEST_F(DrillContactsTest, CoinCountStopsAtTheLargestCountInsteadOfWrapping) {
    Build();
    // Leaves room for two of the five coins. Those two raise events with max - 1 and max; the
    // other three change nothing and raise none.
    GameController::SetCoinNumber(std::numeric_limits<int>::max() - 2);
    BusRecorder bus;
    bus.Listen({EventCMD::EVENT_UPDATE_TEXT_COIN});
    rig.visual->OnTriggerEnter(MakeCoin());
    constexpr int kMax = std::numeric_limits<int>::max();
    EXPECT_EQ(GameController::CoinNumber(), kMax);
    EXPECT_EQ(bus.Values<int>(EventCMD::EVENT_UPDATE_TEXT_COIN), (std::vector<int>{kMax - 1, kMax}));
    EXPECT_EQ(engine::SaveGame::LoadInt("CurrencyCurrent", -1), kMax);
}

TEST_F(DrillContactsTest, CoinRewardArrivesOneAtATimeWithTheFlyingCoins) {
    Build();
    {
        engine::BuildScope scope;
        auto* canvasGo = engine::GameObject::Create("Canvas");
        auto* canvasRt = canvasGo->AddComponent<engine::RectTransform>();
        canvasGo->AddComponent<engine::Canvas>();
        auto* icon = engine::GameObject::Create("CoinIcon", canvasRt)->AddComponent<engine::RectTransform>();
        auto* flyGo = engine::GameObject::Create("CoinFly", canvasRt);
        flyGo->AddComponent<engine::RectTransform>();
        auto* tmpl = engine::GameObject::CreateTemplate("CoinImage");
        tmpl->AddComponent<engine::RectTransform>();
        auto* fly = flyGo->AddComponent<CoinFlyManager>();
        fly->canvas = canvasRt;
        fly->targetIcon = icon;
        fly->coinPrefab = tmpl->AddComponent<engine::Image>();
        // Ten images in the pool are enough for the five coins of one reward to be in flight at
        // once.
        fly->poolSize = 10;
    }
    GameController::SetCoinNumber(7);
    BusRecorder bus;
    bus.Listen({EventCMD::EVENT_UPDATE_TEXT_COIN});
    rig.visual->OnTriggerEnter(MakeCoin());
    EXPECT_EQ(GameController::CoinNumber(), 7);  // nothing yet: the coins are in flight
    // 120 steps are 2.4 s, long enough for all five coins to land. Each raises the count on
    // arrival, which is why the totals appear one by one.
    Steps(120);
    EXPECT_EQ(bus.Values<int>(EventCMD::EVENT_UPDATE_TEXT_COIN), (std::vector<int>{8, 9, 10, 11, 12}));
    EXPECT_EQ(engine::SaveGame::LoadInt("CurrencyCurrent", -1), 12);
}

TEST_F(DrillContactsTest, CoinTagWithoutCoinIsAContentErrorAndNothingElseHappens) {
    Build();
    engine::Collider* fake = nullptr;
    {
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("Fake coin");
        go->SetTag("Coin");
        fake = go->AddComponent<engine::BoxCollider>();
    }
    // Must exist before the contact, so that it catches the message.
    engine::LogCapture log;
    rig.visual->OnTriggerEnter(fake);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "tagged Coin"));
    EXPECT_EQ(GameController::CoinNumber(), 0);
}

TEST_F(DrillContactsTest, ChipsSprayFastForTwoSecondsAfterTheLaunchThenAtTheSceneInterval) {
    // Build is not used here because it launches the drill, and this test first looks at the state
    // before the launch. The interval is set in the callback so that the start code finds it.
    rig = DrillRig::Make([](DrillRig& r) { r.visual->timeSpawnStone = 0.1f; });
    Steps(1);
    EXPECT_FALSE(rig.visual->isSpawnEffectStone);
    // The start code keeps a copy of the scene's interval. The launch overwrites timeSpawnStone
    // with 0.02, and the copy is what allows 0.1 to come back later.
    EXPECT_FLOAT_EQ(rig.visual->timeCurrentSpawnStoneInit, 0.1f);
    rig.controller->StarMove(0.6f);
    EXPECT_TRUE(rig.visual->isSpawnEffectStone);
    EXPECT_FLOAT_EQ(rig.visual->timeSpawnStone, 0.02f);
    // Five steps are 0.1 s, time for about five chips at an interval of 0.02 s but for only one or
    // so at 0.1 s. Asking for at least four therefore proves the fast rate and leaves room for a
    // frame's delay.
    Steps(5);
    // Chips are taken from the pool, detached to the scene root at the spawn point.
    size_t live = 0;
    // Idle chips stay in the pool as inactive objects, so only active ones count as sprayed.
    for (auto& chip : rig.visual->poolsEffectStones)
        if (chip && chip->gameObject()->activeSelf()) {
            ++live;
            EXPECT_EQ(chip->transform()->parent(), nullptr);
        }
    EXPECT_GE(live, 4u);
    Steps(95);  // 2 s after the launch
    EXPECT_FLOAT_EQ(rig.visual->timeSpawnStone, 0.1f);

    // A win ends the spray even though the drill itself goes on.
    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_WIN);
    EXPECT_FALSE(rig.visual->isSpawnEffectStone);
}

TEST_F(DrillContactsTest, BitSpinsAtHalfSpeedBeforeLaunchAndFollowsTheSpeedWithAFloor) {
    engine::TweenRotation* spin = nullptr;
    rig = DrillRig::Make([&spin](DrillRig& r) {
        spin = r.bit->AddComponent<engine::TweenRotation>();
        spin->SetDuration(0.4f);
        r.visual->tweenRotation = spin;
    });
    Steps(1);
    // The start code takes the tween's own duration, 0.4 s, as the turn time at full speed, then
    // doubles it to 0.8 s until the launch. A longer duration means a slower spin.
    EXPECT_FLOAT_EQ(rig.visual->speedDiggerRotation, 0.4f);
    EXPECT_FLOAT_EQ(spin->duration(), 0.8f);
    struct Case {
        float speed, duration;
    };
    // The duration is 0.4 * (2 - speed): speed 0.5 gives 0.4 * 1.5 = 0.6, and 1.5 gives 0.2. At 2
    // the product is 0 and at 3 it is -0.4, so the floor of 0.04 applies and the tween never gets
    // a zero or negative duration.
    for (Case c : {Case{1, 0.4f}, Case{0.5f, 0.6f}, Case{0, 0.8f}, Case{1.5f, 0.2f}, Case{2, 0.04f}, Case{3, 0.04f}}) {
        rig.visual->SetSpeedAnimMove(c.speed);
        EXPECT_NEAR(spin->duration(), c.duration, 1e-6f) << c.speed;
    }
}

TEST_F(DrillContactsTest, OverlappingStopsEachEndWithTheirOwnResume) {
    Build();
    // Each stop lasts ten steps. The first runs from step 0 to 10 and the second from step 5 to
    // 15, so they overlap for five steps.
    rig.controller->OncollisionObstacle(0.2f);
    Steps(5);
    rig.controller->OncollisionObstacle(0.2f);
    Steps(5);  // the first ends: motion resumes although the second still runs
    EXPECT_TRUE(rig.controller->isMove);
    // Cleared by hand, because the first stop has already resumed the motion. Only a resume from
    // the second stop, at step 15, can set it again.
    rig.controller->isMove = false;
    Steps(5);
    EXPECT_TRUE(rig.controller->isMove);
}

// Three things fall due in the same frame here, and their order decides the drill's final state:
// the win must come first, as it switches off what the other two switch on again.
TEST_F(DrillContactsTest, EndObstacleWinThenResumeThenStuckEndAllInOneFrame) {
    Build();
    rig.controller->isRotate = true;
    Obstacle* rock = nullptr;
    engine::Collider* part = nullptr;
    {
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("End rock");
        auto* model = engine::GameObject::Create("Model", go->transform());
        engine::GameObject::Create("Part", model->transform());
        auto* fx = engine::GameObject::Create("Fx", go->transform());
        // A real obstacle and not the probe, because its own break has to raise the win once its
        // time is over.
        rock = go->AddComponent<Obstacle>();
        rock->model = model;
        rock->effectBreak = fx;
        rock->time = 1;
        rock->isObstacleEnd = true;
    }
    // The test puts no collider on the part, so this one comes from the obstacle's own list. An
    // empty list would throw here.
    part = rock->colliders.at(0).Get();

    // What the win handlers of the drill left in place when the win is raised.
    struct Seen {
        bool rotate, move, chips;
    };
    // Holds one entry per win raised, so it shows how often the win came as well as the flags at
    // that moment.
    std::vector<Seen> atWin;
    DiggerVisual* visual = rig.visual;
    Vedeva::DiggerController* c = rig.controller;
    // Registered after the drill has been built, so the snapshot is taken behind the drill's own
    // win handlers and shows their effect.
    ManagerEvent::RegEvent(EventCMD::EVENT_POPUP_WIN, Zedad::EventCallback([&atWin, c, visual](std::any) {
                               atWin.push_back({c->isRotate, c->isMove, visual->isSpawnEffectStone});
                           }));
    engine::LogCapture log;
    rig.visual->OnTriggerEnter(part);
    // 49 steps are 0.98 s, just short of the rock's one second. The win must not come earlier than
    // the 50th.
    Steps(49);
    EXPECT_TRUE(atWin.empty());
    Steps(1);
    // Stops the test if no win came, since the lines below read the first entry.
    ASSERT_EQ(atWin.size(), 1u);
    EXPECT_FALSE(atWin[0].rotate);
    EXPECT_FALSE(atWin[0].move);
    EXPECT_FALSE(atWin[0].chips);
    // Later in the same frame the resume and the stuck end switch roll, motion and chips on again.
    EXPECT_TRUE(c->isRotate);
    EXPECT_TRUE(c->isMove);
    EXPECT_TRUE(visual->isSpawnEffectStone);
}

}  // namespace
