// Enemies: the skeleton's turn, strike, stagger and death, and what the drill sees of a meeting.
#include <gtest/gtest.h>

#include "LevelObjTestUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/Obstacle/ObstacleSkeleton.h"
#include "game/Player/DiggerVisual.h"
#include "game/Player/StatDigger.h"

namespace {

using levelobjtest::BusLog;
using levelobjtest::LevelObjTest;
using Zedad::EventCMD;

// Plain pointers into the scene; after the skeleton is destroyed its pointer must not be followed.
struct Fight {
    ObstacleSkeleton* skeleton = nullptr;
    DiggerVisual* drill = nullptr;
};

// A skeleton at the origin facing +z and a drill at (3, 5, 3) with its hit-point listener.
Fight BuildFight(float timeOnHit, float delay, bool withEffect = true) {
    Fight f;
    engine::BuildScope scope;
    auto* go = engine::GameObject::Create("Skeleton");
    go->SetTag("Enemy");
    go->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    f.skeleton = go->AddComponent<ObstacleSkeleton>();
    auto* anim = go->AddComponent<engine::Animator>();
    auto* ctrl = engine::AnimatorController::Create();
    // The skeleton picks its animations by state name, so these must match the names it plays.
    for (const char* s : {"idle", "attack", "onhit", "die"}) ctrl->AddState(s, 1.0f, true);
    anim->SetRuntimeAnimatorController(ctrl);
    f.skeleton->anim = anim;
    f.skeleton->timeOnHit = timeOnHit;
    f.skeleton->timeDelayActtack = delay;
    if (withEffect) {
        auto* fx = engine::GameObject::Create("HitFx", go->transform())->AddComponent<engine::ParticleSystem>();
        // Without this the effect could already be playing at the start, and isPlaying would prove
        // nothing about the blow.
        fx->main().playOnAwake = false;
        fx->main().loop = false;
        f.skeleton->effectHit = fx;
    }
    auto* drillGo = engine::GameObject::Create("Drill");
    // The drill stands 5 units higher so that a skeleton that tilted up toward it would be
    // noticed. Ignoring height, the direction is (3, 0, 3), or 0.7071 on x and z.
    drillGo->transform()->SetPosition({3, 5, 3});
    f.drill = drillGo->AddComponent<DiggerVisual>();
    return f;
}

// The drill's side of a meeting: what its contact handling does with an enemy.
void Meet(Fight& f) {
    f.drill->OnTriggerEnter(f.skeleton->myCollider.Get());
}

// Also accepts a state that is still being blended in, so a check made right after the change does
// not depend on the blend time.
bool InState(engine::Animator* a, const char* s) {
    return a->GetCurrentAnimatorStateInfo(0).IsName(s) || (a->IsInTransition(0) && a->GetNextAnimatorStateInfo(0).IsName(s));
}

// One meeting on a time line from 0 s: turn and attack at once, blow at 0.5 s, stagger by 0.6 s,
// death at 2 s. The collider goes off at the meeting and stays off.
TEST_F(LevelObjTest, EnemySkeletonTurnsStrikesOnceStaggersAndDies) {
    Fight f = BuildFight(2.0f, 0.5f);
    Steps(1);
    StatDigger::SetHpDiggerCurrent(5);
    BusLog bus;
    bus.Listen({EventCMD::EVENT_PLAYER_HIT});
    ASSERT_TRUE(f.skeleton->myCollider);
    EXPECT_TRUE(f.skeleton->myCollider->enabled());

    Meet(f);
    EXPECT_EQ(f.skeleton->player.Get(), f.drill);
    EXPECT_FALSE(f.skeleton->myCollider->enabled()) << "the drill meets an enemy once";
    EXPECT_TRUE(InState(f.skeleton->anim.Get(), "attack"));

    Steps(24);  // 0.48 s: the turn is done, no blow yet
    EXPECT_EQ(bus.Count(EventCMD::EVENT_PLAYER_HIT), 0u);
    // The 25th frame reaches 0.5 s, the moment of the blow: the event, the effect and the lost hit
    // point all come in this frame.
    Steps(1);
    const engine::Vector3 fwd = f.skeleton->transform()->forward();
    EXPECT_NEAR(fwd.y, 0.0f, 1e-4f) << "turns about the vertical only";
    EXPECT_NEAR(fwd.x, 0.7071f, 1e-3f);
    EXPECT_NEAR(fwd.z, 0.7071f, 1e-3f);
    EXPECT_EQ(bus.Count(EventCMD::EVENT_PLAYER_HIT), 1u);
    EXPECT_TRUE(f.skeleton->effectHit->isPlaying());
    EXPECT_EQ(StatDigger::HpDiggerCurrent(), 4);

    Steps(5);  // 0.6 s: the stagger
    EXPECT_TRUE(InState(f.skeleton->anim.Get(), "onhit"));

    Steps(70);  // 2 s: the drill ends the fight
    EXPECT_TRUE(InState(f.skeleton->anim.Get(), "die"));
    // 1.1 s into the death the body has moved from z 0 to z 2. It faces the diagonal, so 2 units
    // along its own forward would give only 1.41.
    Steps(55);
    EXPECT_NEAR(f.skeleton->transform()->position().z, 2.0f, 1e-4f);
    EXPECT_TRUE(f.skeleton->gameObject()->activeSelf());
    EXPECT_FALSE(f.skeleton->myCollider->enabled()) << "no second meeting";
    EXPECT_EQ(StatDigger::HpDiggerCurrent(), 4) << "a meeting costs exactly one hit point";
}

// effectHit is left null here; the blow must still be sent after 0.3 s.
TEST_F(LevelObjTest, EnemySkeletonWithoutEffectStillStrikes) {
    Fight f = BuildFight(2.0f, 0.3f, false);
    Steps(1);
    BusLog bus;
    bus.Listen({EventCMD::EVENT_PLAYER_HIT});
    Meet(f);
    Steps(20);
    EXPECT_EQ(bus.Count(EventCMD::EVENT_PLAYER_HIT), 1u);
}

// A fight shorter than the blow's delay: the death starts first and the blow and stagger still follow.
// A skeleton gone with its scene never strikes (it would hurt the next level's drill).
TEST_F(LevelObjTest, EnemyShortFightStillStrikesAfterDeathButAGoneSkeletonDoesNot) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "gone with the scene" : "died first");
        // Each round starts clean: the event bus is static, so its listeners have to be cleared
        // apart from the engine.
        engine::Engine::Reset();
        Zedad::ManagerEvent::ClearEvent();
        Fight f = BuildFight(0.2f, 1.0f);
        Steps(1);
        BusLog bus;
        bus.Listen({EventCMD::EVENT_PLAYER_HIT});
        Meet(f);
        // Destroyed while the blow is still pending. From here on f.skeleton may be used only in
        // the other case.
        if (destroy) engine::Object::DestroyImmediate(f.skeleton->gameObject());
        // 0.4 s is past the death at 0.2 s and before the blow at 1 s, so only the death can be
        // seen.
        Steps(20);
        if (!destroy) {
            EXPECT_TRUE(InState(f.skeleton->anim.Get(), "die"));
        }
        // 1.6 s in total, enough for the late blow and the stagger after it.
        Steps(60);
        EXPECT_EQ(bus.Count(EventCMD::EVENT_PLAYER_HIT), destroy ? 0u : 1u);
        if (!destroy) {
            EXPECT_TRUE(InState(f.skeleton->anim.Get(), "onhit")) << "the stagger comes after the death";
        }
    }
}

// Attack on its own is a smaller path than a meeting: it keeps the collider on, sends the blow
// after the delay, and neither staggers nor plays the hit effect.
TEST_F(LevelObjTest, EnemyAttackStrikesAfterTheDelayWithoutStagger) {
    Fight f = BuildFight(2.0f, 0.4f);
    Steps(1);
    // Set by hand because there is no meeting here to do it.
    f.skeleton->player = f.drill;
    BusLog bus;
    bus.Listen({EventCMD::EVENT_PLAYER_HIT});
    f.skeleton->Attack();
    EXPECT_TRUE(f.skeleton->myCollider->enabled()) << "an attack leaves the collider on";
    // 19 frames are 0.38 s; the 20th reaches the 0.4 s delay.
    Steps(19);
    EXPECT_EQ(bus.Count(EventCMD::EVENT_PLAYER_HIT), 0u);
    Steps(1);
    EXPECT_EQ(bus.Count(EventCMD::EVENT_PLAYER_HIT), 1u);
    // A further 0.2 s. After a meeting the stagger shows within 0.1 s of the blow, so it would be
    // visible by now.
    Steps(10);
    EXPECT_TRUE(InState(f.skeleton->anim.Get(), "attack"));
    EXPECT_FALSE(f.skeleton->effectHit->isPlaying());
}

}  // namespace
