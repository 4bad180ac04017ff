// The timed effect object: shows for its time of scaled framework time, may follow a target, then
// switches itself off ready for reuse.
#include "DrillTestUtil.h"
#include "game/Base/Vfx.h"

using drilltest::DrillTest;
using Vedeva::Vfx;

namespace {

// Checks how a Vfx object counts its time, follows a target and switches itself off. Each test
// builds the effect inside a build scope, sets its fields there, and then alternates engine steps
// with reads of its active state, count and position. The active state is the signal that the
// effect has ended, and enabling the object again starts a new count.
class DrillVfxTest : public DrillTest {};

TEST_F(DrillVfxTest, DeactivatesInTheFrameItsCountedTimeReachesItsTimeAndCountsAgainWhenReused) {
    Vfx* vfx = nullptr;
    {
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("Flash");
        vfx = go->AddComponent<Vfx>();
        // 0.125 and the step 0.0625 are exact in binary, so two steps reach the time with no
        // rounding error.
        vfx->Time = 0.125f;
        go->SetActive(false);
    }
    vfx->gameObject()->SetActive(true);
    Steps(1, 0.0625f);
    EXPECT_TRUE(vfx->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(vfx->timeCurrent, 0.0625f);
    Steps(1, 0.0625f);
    EXPECT_FALSE(vfx->gameObject()->activeSelf());
    EXPECT_EQ(vfx->timeCurrent, 0.0f);

    vfx->gameObject()->SetActive(true);
    vfx->timeCurrent = 0.1f;  // a stale count is cleared by the enable
    vfx->gameObject()->SetActive(false);
    vfx->gameObject()->SetActive(true);
    // Had the stale 0.1 survived, this step would bring the count to 0.1625, past 0.125, and end
    // the effect one step early.
    Steps(1, 0.0625f);
    EXPECT_TRUE(vfx->gameObject()->activeSelf());
    Steps(1, 0.0625f);
    EXPECT_FALSE(vfx->gameObject()->activeSelf());
}

TEST_F(DrillVfxTest, FollowsItsTargetAndStopsWhenTheTargetGoesInactive) {
    Vfx* vfx = nullptr;
    engine::GameObject* target = nullptr;
    {
        engine::BuildScope scope;
        target = engine::GameObject::Create("Target");
        auto* go = engine::GameObject::Create("Chip");
        vfx = go->AddComponent<Vfx>();
        // Ten seconds are far beyond the two steps below, so only the inactive target can end the
        // effect.
        vfx->Time = 10;
        vfx->isFollow = true;
        vfx->targetFollow = target->transform();
    }
    target->transform()->SetPosition({1, 2, 3});
    Steps(1);
    EXPECT_EQ(vfx->transform()->position(), engine::Vector3(1, 2, 3));
    target->SetActive(false);
    Steps(1);
    EXPECT_FALSE(vfx->gameObject()->activeSelf());
    // The effect also lets go of the target, so the reference reads as empty afterwards.
    EXPECT_FALSE(vfx->targetFollow);
}

TEST_F(DrillVfxTest, UnlimitedEffectFollowsWithoutCountingUntilReEnabled) {
    Vfx* vfx = nullptr;
    engine::GameObject* target = nullptr;
    {
        engine::BuildScope scope;
        target = engine::GameObject::Create("Target");
        auto* go = engine::GameObject::Create("Aura");
        vfx = go->AddComponent<Vfx>();
        vfx->Time = 0.05f;
        vfx->isFollow = true;
        vfx->targetFollow = target->transform();
    }
    vfx->isUnlimitTime = true;
    // Ten steps are 0.2 s, four times the effect's 0.05 s, so a running count would have ended it.
    for (int i = 0; i < 10; ++i) {
        target->transform()->SetPosition({static_cast<float>(i), 0, 0});
        Steps(1);
    }
    EXPECT_TRUE(vfx->gameObject()->activeSelf());
    EXPECT_EQ(vfx->timeCurrent, 0.0f);
    // 9 is the position set just before the last step: the effect catches up within the same step.
    EXPECT_EQ(vfx->transform()->position().x, 9.0f);
    target->SetActive(false);
    Steps(1);
    EXPECT_FALSE(vfx->gameObject()->activeSelf());
}

}  // namespace
