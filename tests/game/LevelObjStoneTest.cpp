// Falling stones: tremble and drop distances, bursting on the drill or the ground, and pooled effects.
#include <gtest/gtest.h>

#include "LevelObjTestUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/Obstacle/StoneDrop.h"
#include "game/Player/DiggerController.h"
#include "game/Player/DiggerVisual.h"
#include "game/Player/StatDigger.h"
#include "game/PoolManager.h"

namespace {

using levelobjtest::BusLog;
using levelobjtest::LevelObjTest;
using Zedad::EventCMD;

// An inactive effect template under a pool holder. A break effect switches itself off when done; the
// debris keeps its object, as it plays again and again under its stone.
engine::ParticleSystem* EffectTemplate(const std::string& name, engine::Transform* holder, bool selfDisable) {
    auto* go = engine::GameObject::Create(name, holder);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->main().loop = false;
    ps->main().duration = 0.3f;
    // Emission for 0.3 s plus a particle life of 0.2 s ends a burst within 0.5 s. That is shorter
    // than the 0.7 s between debris bursts and the 0.6 s the last test waits for its effects to
    // switch off.
    ps->main().startLifetime = engine::MinMaxCurve(0.2f);
    if (selfDisable) ps->main().stopAction = engine::ParticleSystemStopAction::Disable;
    go->SetActive(false);
    return ps;
}

// One template per list is enough: in StoneEachBurstHasItsOwnEffect two stones burst from this
// single break template and must still get different effects.
PoolManager* MakePools() {
    auto* holder = engine::GameObject::Create("Pools");
    auto* pm = holder->AddComponent<PoolManager>();
    pm->poolStoneSmall.emplace_back(EffectTemplate("StoneSmall", holder->transform(), false));
    pm->poolStoneBreak.emplace_back(EffectTemplate("StoneBreak", holder->transform(), true));
    return pm;
}

StoneDrop* MakeStone(const engine::Vector3& pos) {
    auto* go = engine::GameObject::Create("Stone");
    go->transform()->SetPosition(pos);
    return go->AddComponent<StoneDrop>();
}

// The box is centred on pos and size is its full extent: a ground at y -0.5 with height 1 has its
// top at y 0.
engine::GameObject* MakeBlock(const std::string& name, const engine::Vector3& pos, const engine::Vector3& size) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
}

class LevelObjStoneTest : public LevelObjTest {
protected:
    void SetUp() override {
        LevelObjTest::SetUp();
        // posZ is static and outlives a test's world, so it is set to zero before and after each
        // test. With the drill at 0 a stone's distance equals its own z: those at z 5 fall at
        // once, one at z 15 trembles.
        StatDigger::posZ = 0;
    }
    void TearDown() override {
        StatDigger::posZ = 0;
        LevelObjTest::TearDown();
    }
};

// The distance is the stone's z minus the drill's posZ, so d = 19.9 puts the stone at z 119.9 with
// the drill at 100. The limits are exclusive: at exactly 20 or exactly 8 the stone neither
// trembles nor drops, and one the drill has passed, at -3, still drops.
TEST_F(LevelObjStoneTest, StoneTremblesWithinTwentyAndDropsShortOfEight) {
    struct Case {
        float d;
        bool trembles;
        bool drops;
    };
    const Case cases[] = {{25, false, false}, {20, false, false}, {19.9f, true, false}, {8.01f, true, false},
                          {8, false, false},  {7.99f, false, true}, {-3, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        engine::Engine::Reset();
        StoneDrop* stone = nullptr;
        {
            engine::BuildScope scope;
            MakePools();
            stone = MakeStone({0, 5, 100 + c.d});
        }
        StatDigger::posZ = 100;
        Steps(1);
        EXPECT_EQ(stone->currentAmplitude > 0, c.trembles);
        EXPECT_EQ(stone->isDrop, c.drops);
        ASSERT_TRUE(stone->rigidbody);
        // The body stays kinematic while the stone hangs, so gravity does not move it before the
        // drop.
        EXPECT_EQ(stone->rigidbody->isKinematic(), !c.drops);
        EXPECT_NEAR(stone->distance, c.d, 1e-3f);
        ASSERT_TRUE(stone->collider);
        EXPECT_TRUE(stone->collider->convex());
        EXPECT_TRUE(stone->collider->isTrigger());
    }
}

TEST_F(LevelObjStoneTest, StoneTrembleStaysInThePlaneAndSpraysDebris) {
    StoneDrop* stone = nullptr;
    {
        engine::BuildScope scope;
        MakePools();
        stone = MakeStone({1, 5, 15});
    }
    Steps(1);
    ASSERT_TRUE(stone->parStoneSmall);
    EXPECT_EQ(stone->parStoneSmall->transform()->parent(), stone->transform());
    EXPECT_TRUE(stone->parStoneSmall->gameObject()->activeSelf());
    const engine::Vector3 origin = stone->originalLocalPos;
    int bursts = 0;
    // Starting from the present state keeps a burst already under way from being counted as a new
    // one.
    bool wasPlaying = stone->parStoneSmall->isPlaying();
    for (int i = 0; i < 150; ++i) {  // 3 s
        Steps(1);
        engine::Vector3 off = stone->transform()->localPosition() - origin;
        EXPECT_LE(std::sqrt(off.x * off.x + off.y * off.y), stone->maxAmplitude + 1e-5f);
        EXPECT_FLOAT_EQ(off.z, 0.0f);
        bool playing = stone->parStoneSmall->isPlaying();
        // Counts changes from stopped to playing. Within 3 s, bursts 0.7 s apart fall at about
        // 0.7, 1.4, 2.1 and 2.8 s, and each ends before the next, so none merge.
        bursts += playing && !wasPlaying ? 1 : 0;
        wasPlaying = playing;
    }
    EXPECT_EQ(bursts, 4) << "one debris burst every 0.7 s";
    EXPECT_FALSE(stone->isDrop);
}

TEST_F(LevelObjStoneTest, StoneFallingOnTheDrillHurtsItAndVanishes) {
    StoneDrop* stone = nullptr;
    engine::GameObject* drill = nullptr;
    {
        engine::BuildScope scope;
        MakePools();
        stone = MakeStone({0, 4, 5});
        drill = MakeBlock("Drill", {0, 0, 5}, {1, 1, 1});
        drill->AddComponent<Vedeva::DiggerController>();
        drill->AddComponent<DiggerVisual>();
    }
    Steps(1);
    // Hit points are set after the drill's components have had their first frame and before the
    // stone has come down its 4 units.
    StatDigger::SetHpDiggerCurrent(5);
    BusLog bus;
    bus.Listen({EventCMD::EVENT_PLAYER_HIT});
    engine::LogCapture logs;
    Steps(100);
    EXPECT_FALSE(stone->gameObject()->activeSelf());
    // The frames left after the burst bring no second hit, as the stone's object is off by then: 5
    // hit points become 4.
    EXPECT_EQ(bus.Count(EventCMD::EVENT_PLAYER_HIT), 1u);
    EXPECT_EQ(StatDigger::HpDiggerCurrent(), 4);
    EXPECT_TRUE(logs.Contains("------Drill"));
    ASSERT_TRUE(stone->parStoneBreak);
    EXPECT_NEAR(stone->parStoneBreak->transform()->position().z, 5.0f, 1e-3f);
    EXPECT_LT(stone->parStoneBreak->transform()->position().y, 4.0f);
}

TEST_F(LevelObjStoneTest, StoneFallsThroughCoinsAndBurstsOnTheGroundHarmlessly) {
    StoneDrop* stone = nullptr;
    levelobjtest::AudioRig audio;
    {
        engine::BuildScope scope;
        MakePools();
        audio = levelobjtest::AudioRig::Make(2);
        stone = MakeStone({0, 8, 5});
        // The coin spans y 3.5 to 4.5, right in the stone's path from y 8, so a lowest point under
        // 3 means the stone went through it.
        MakeBlock("Coin", {0, 4, 5}, {1, 1, 1})->SetTag("Coin");
        MakeBlock("Ground", {0, -0.5f, 5}, {20, 1, 20});
    }
    BusLog bus;
    bus.Listen({EventCMD::EVENT_PLAYER_HIT});
    engine::LogCapture logs;
    float lowest = 8;
    // The loop has to stop in the frame of the burst: the checks below need the 1 s break clip
    // still playing and the 0.5 s effect still active.
    for (int i = 0; i < 150 && stone->gameObject()->activeSelf(); ++i) {
        Steps(1);
        lowest = std::min(lowest, stone->transform()->position().y);
    }
    EXPECT_FALSE(stone->gameObject()->activeSelf());
    EXPECT_LT(lowest, 3.0f) << "the coin did not stop the stone";
    EXPECT_FALSE(logs.Contains("------Coin"));
    EXPECT_TRUE(logs.Contains("------Ground"));
    EXPECT_EQ(audio.PlayingBreaks(), 1);
    EXPECT_EQ(bus.Count(EventCMD::EVENT_PLAYER_HIT), 0u);
    ASSERT_TRUE(stone->parStoneBreak);
    EXPECT_TRUE(stone->parStoneBreak->gameObject()->activeSelf());
}

TEST_F(LevelObjStoneTest, StoneHangingInContactIgnoresIt) {
    StoneDrop* stone = nullptr;
    {
        engine::BuildScope scope;
        MakePools();
        // At 50 units the stone is too far off to tremble or drop, while its height puts it at the
        // ground's top face from the start.
        stone = MakeStone({0, 0.5f, 50});
        MakeBlock("Ground", {0, 0, 50}, {20, 1, 20});
    }
    Steps(20);
    EXPECT_TRUE(stone->gameObject()->activeSelf());
    EXPECT_FALSE(stone->isDrop);
}

// Two stones bursting together each show their own break effect where they burst.
TEST_F(LevelObjStoneTest, StoneEachBurstHasItsOwnEffect) {
    StoneDrop* a = nullptr;
    StoneDrop* b = nullptr;
    {
        engine::BuildScope scope;
        MakePools();
        a = MakeStone({-3, 4, 5});
        b = MakeStone({3, 4, 5});
        MakeBlock("Ground", {0, -0.5f, 5}, {20, 1, 20});
    }
    // Equal heights and distances make both stones burst in step. The loop ends as soon as both
    // are off, before their effects run out.
    for (int i = 0; i < 100 && (a->gameObject()->activeSelf() || b->gameObject()->activeSelf()); ++i) Steps(1);
    ASSERT_TRUE(a->parStoneBreak);
    ASSERT_TRUE(b->parStoneBreak);
    EXPECT_NE(a->parStoneBreak.Get(), b->parStoneBreak.Get());
    EXPECT_TRUE(a->parStoneBreak->gameObject()->activeSelf());
    EXPECT_TRUE(b->parStoneBreak->gameObject()->activeSelf());
    EXPECT_NEAR(a->parStoneBreak->transform()->position().x, -3.0f, 1e-3f);
    EXPECT_NEAR(b->parStoneBreak->transform()->position().x, 3.0f, 1e-3f);
    // Effects switch themselves off when done and go back to the pool.
    Steps(30);
    EXPECT_FALSE(a->parStoneBreak->gameObject()->activeSelf());
    EXPECT_FALSE(b->parStoneBreak->gameObject()->activeSelf());
}

}  // namespace
