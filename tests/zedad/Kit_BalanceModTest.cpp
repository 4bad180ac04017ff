/*
 * Checks chance draws that are steered by their own history, and numbers that are changed by keyed
 * modifiers. The draw tests set the counters through Win and Lose and then call Calculate, so a
 * forced result does not hang on luck. The modifier tests pass entries to SetValue or RemoveValue
 * and read the recomputed CurrentValue. Timed entries run out as Steps advances the engine clock,
 * for which a fixture first creates a CoreGame.
 */
#include <vector>

#include "ZedadTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "zedad/Core/CoreGame.h"
#include "zedad/Core/ManagerGame.h"
#include "zedad/Kit/BalanceRatio.h"
#include "zedad/Kit/MODableValue.h"

using namespace Zedad;

TEST(BalanceRatioTest, ZeroChanceNeverWinsAndCountsNothing) {
    BalanceRatio r(0.0f);
    // The losing streak that forces a win is 1 / chance, as 4 for 0.25 further down. A zero chance
    // has no such quotient and holds -1, which no streak sets off.
    EXPECT_EQ(r.sureWin, -1.0f);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(r.Calculate());
    EXPECT_EQ(r.total, 0);
    EXPECT_EQ(r.lose, 0);
}

TEST(BalanceRatioTest, RateAboveTheChanceForcesALoss) {
    BalanceRatio r(0.5f);
    r.Win();  // one success in one draw: rate 1
    EXPECT_FALSE(r.Calculate());
    EXPECT_EQ(r.lose, 1);
    EXPECT_EQ(r.total, 2);
    BalanceRatio sure(1.0f);
    engine::Random::InitState(3);
    for (int i = 0; i < 10; ++i) sure.Calculate();
    EXPECT_EQ(sure.win, 10);  // rate 1 is never above chance 1
}

TEST(BalanceRatioTest, EnoughFailuresInARowForceASuccessCountedTwice) {
    BalanceRatio r(0.25f);
    EXPECT_FLOAT_EQ(r.sureWin, 4.0f);
    for (int i = 0; i < 4; ++i) r.Lose();
    // Four losses reach the limit of 4, so this call must win. It adds two to the total (4 + 2 =
    // 6) but one to win, and the streak restarts at 0.
    EXPECT_TRUE(r.Calculate());
    EXPECT_EQ(r.total, 6);
    EXPECT_EQ(r.win, 1);
    EXPECT_EQ(r.lose, 0);

    // The fixed seed makes the statistical check repeatable: 0.25 within 0.06 allows 76 to 124
    // wins in 400 draws.
    engine::Random::InitState(11);
    BalanceRatio fair(0.25f);
    int wins = 0;
    for (int i = 0; i < 400; ++i) wins += fair.Calculate() ? 1 : 0;
    EXPECT_NEAR(wins / 400.0, 0.25, 0.06);
    EXPECT_LE(fair.lose, 4);
}

TEST(BalanceRatioTest, ListSortsByChanceTriesInOrderAndFallsBackToTheLast) {
    BalanceListRatio list;
    EXPECT_EQ(list.Calculate(), -1);
    list.Init(std::vector<float>{0.1f, 0.5f, 0.3f}, true);
    ASSERT_EQ(list.ListRatio.size(), 3u);
    EXPECT_FLOAT_EQ(list.ListRatio[0].chance, 0.5f);
    EXPECT_FLOAT_EQ(list.ListRatio[1].chance, 0.3f);
    EXPECT_FLOAT_EQ(list.ListRatio[2].chance, 0.1f);
    const float asc[] = {0.1f, 0.5f, 0.3f};
    // A second Init replaces the old entries; had it added to them, index 2 would hold 0.3.
    list.Init(asc, false);
    EXPECT_FLOAT_EQ(list.ListRatio[0].chance, 0.1f);
    EXPECT_FLOAT_EQ(list.ListRatio[2].chance, 0.5f);

    // Calculate returns a position in the sorted list, so 0.7 is reported as 2 although it was
    // passed first.
    list.Init(std::vector<float>{0.7f, 0.0f, 0.0f}, false);  // two that never win, then 0.7
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list.Calculate(), 2);
    EXPECT_EQ(list.ListRatio[2].total, 0);  // the fallback is never drawn

    BalanceListRatio one;
    one.Init(std::vector<float>{0.2f}, true);
    EXPECT_EQ(one.Calculate(), 0);
    EXPECT_EQ(one.ListRatio[0].total, 0);
}

TEST(MODableValueTest, StrongestPerKeyAndKindThenPercentagesAddAndReductionsMultiply) {
    MODableValue v(100.0f);
    // Both entries share a key and are flat amounts, so the stronger 20 counts, not the sum 30.
    // The third argument is the lifetime in seconds, with -1 for no expiry, and the last marks a
    // percentage.
    v.SetValue("atk", 10.0f, -1.0f, false);
    v.SetValue("atk", 20.0f, -1.0f, false);
    v.SetValue("buff", 0.5f, -1.0f, true);
    v.SetValue("curse", -0.2f, -1.0f, true);
    EXPECT_FLOAT_EQ(v.CurrentValue, 144.0f);  // 0.8 x (1.5 x (100 + 20))
    EXPECT_FLOAT_EQ(v.Value(), 144.0f);

    MODableValue p(10.0f);
    p.SetValue("a", 0.1f, -1.0f, true);
    p.SetValue("b", 0.2f, -1.0f, true);
    // Increases are summed before they are applied: 10 x (1 + 0.1 + 0.2) = 13, where multiplying
    // them in turn would give 13.2.
    EXPECT_FLOAT_EQ(p.CurrentValue, 13.0f);
    MODableValue r(8.0f);
    r.SetValue("a", -0.5f, -1.0f, true);
    r.SetValue("b", -0.5f, -1.0f, true);
    r.SetValue("b", -0.75f, -1.0f, true);  // the smaller reduction of one key counts
    // 8 x 0.5 x 0.5 = 2; taking -0.75 for b would give 1.
    EXPECT_FLOAT_EQ(r.CurrentValue, 2.0f);
    MODableValue flip(10.0f);
    flip.SetValue("x", -1.5f, -1.0f, true);
    EXPECT_FLOAT_EQ(flip.CurrentValue, -5.0f);  // nothing clamps a reduction past 100 %
}

TEST(MODableValueTest, RemovalTakesCompositeKeysAndTheEmptyKeyClearsAll) {
    MODableValue v(100.0f);
    v.SetValue("atk", 5.0f, -1.0f, false);
    v.SetValue("def", 0.25f, -1.0f, true);
    // The composite key is the key, the value as text and 1 or 0 for percentage or flat, joined
    // without separators.
    EXPECT_EQ(MODableValue::CompositeKey("atk", 5.0f, false), "atk50");
    EXPECT_EQ(MODableValue::CompositeKey("def", 0.25f, true), "def0.251");
    v.RemoveValue("atk");  // a plain key matches nothing
    EXPECT_EQ(v.listAffected.size(), 2u);
    v.RemoveValue("atk50");
    EXPECT_FLOAT_EQ(v.CurrentValue, 125.0f);
    v.RemoveValue("");
    EXPECT_TRUE(v.listAffected.empty());
    EXPECT_FLOAT_EQ(v.CurrentValue, 100.0f);
}

namespace {
class MODableTimedTest : public ZedadTest {
protected:
    void SetUp() override {
        ZedadTest::SetUp();
        engine::BuildScope scope;
        engine::GameObject::Create("Core")->AddComponent<CoreGame>();
    }
};
}  // namespace

TEST_F(MODableTimedTest, TimedModifierExpiresAndCopiesKeepTheirOwnTimers) {
    MODableValue v(10.0f);
    v.SetValue("haste", 5.0f, 2.0f, false);
    EXPECT_FLOAT_EQ(v.CurrentValue, 15.0f);
    MODableValue copy = v;
    // A step is 0.1 s by default, so this is 1.5 s of the 2 s lifetime; the next ten steps pass
    // its end.
    Steps(15);
    EXPECT_FLOAT_EQ(v.CurrentValue, 15.0f);
    Steps(10);
    EXPECT_FLOAT_EQ(v.CurrentValue, 10.0f);  // recomputed when the timer ended
    EXPECT_TRUE(v.listAffected.empty());
    EXPECT_FLOAT_EQ(copy.CurrentValue, 10.0f);
    EXPECT_TRUE(copy.listAffected.empty());

    std::vector<MODableValue> many;
    for (int i = 0; i < 8; ++i) {  // growth copies the values; each keeps a working timer
        many.emplace_back(1.0f);
        many.back().SetValue("k", 1.0f, 1.0f, false);
    }
    Steps(12);
    for (auto& m : many) EXPECT_FLOAT_EQ(m.CurrentValue, 1.0f);
    {
        // The timer still has its 0.5 s to run when the block ends, so the steps below would reach
        // a dead object if destruction did not cancel it.
        MODableValue gone(1.0f);
        gone.SetValue("k", 1.0f, 0.5f, false);
    }
    Steps(10);  // the destroyed value's timer left the pump with it
}
