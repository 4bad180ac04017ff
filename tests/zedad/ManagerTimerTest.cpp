/*
 * Drives countdown timers with fixed frame lengths and checks remaining time, stock and callbacks.
 * A ManagerTimer keeps its timers by key, and Set starts or restarts one; each ended cycle calls
 * done and costs one unit of stock. The fixture puts a CoreGame into the scene before a test sets
 * its timers, and engine steps then advance them. The catch-up test goes around this and calls
 * EasyTimer directly.
 */
#include <string>
#include <vector>

#include "ZedadTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "zedad/Core/CoreGame.h"
#include "zedad/Core/ManagerGame.h"
#include "zedad/Core/ManagerTimer.h"

using namespace Zedad;

namespace {
class TimerTest : public ZedadTest {
protected:
    void SetUp() override {
        ZedadTest::SetUp();
        engine::GameObject::Create("Core")->AddComponent<CoreGame>();
        Steps(1);
    }
    // Held by a shared_ptr because a set without such an owner logs an error when Get is used, as
    // the last test shows.
    std::shared_ptr<ManagerTimer> set = std::make_shared<ManagerTimer>(false);
};
}  // namespace

TEST_F(TimerTest, CountsDownThenCallsDoneOneTickAfterZero) {
    int done = 0;
    auto t = set->Set("k", 2.0f, [&] { ++done; });
    std::vector<float> remains;
    for (int i = 0; i < 4; ++i) {
        Steps(1, 0.5f);
        remains.push_back(t->Remain());
    }
    EXPECT_EQ(remains, (std::vector<float>{1.5f, 1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(done, 0);
    // The fourth tick brought the time to 0, and the fifth ends the cycle: it calls done, takes
    // the only stock and leaves Remain at -1, the value of a timer that is not running.
    Steps(1, 0.5f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t->IsRunning());
    EXPECT_EQ(t->Remain(), -1.0f);
    EXPECT_EQ(t->Stock(), 0);
    EXPECT_EQ(t->Text(), "00:00:00");
}

TEST_F(TimerTest, IntervalCallback) {
    // eachTime -1 with a callback: called on every tick, remaining 0 on the tick that ends the cycle.
    std::vector<float> seen;
    auto t = set->Set("k", 1.0f, nullptr, [&](float remain, float) { seen.push_back(remain); }, -1.0f);
    Steps(3, 0.5f);
    // The callback gets the time before the tick's own deduction, so the first tick reports 1.0
    // although 0.5 is left after it.
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.5f, 0.0f}));

    // eachTime 1.0 with frames of 0.4: on the third tick, then the accumulator restarts.
    int calls = 0;
    auto u = set->Set("u", 10.0f, nullptr, [&](float, float) { ++calls; }, 1.0f);
    // 0.4 + 0.4 = 0.8 is short of 1.0, and the third tick makes 1.2. The extra 0.2 is not carried
    // over, so with such frames the calls come 1.2 s apart.
    Steps(2, 0.4f);
    EXPECT_EQ(calls, 0);
    Steps(1, 0.4f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(u->timerEach, 0.0f);
}

TEST_F(TimerTest, ZeroAndNegativeTimesAndRestartBySet) {
    int done = 0;
    auto z = set->Set("zero", 0.0f, [&] { ++done; });
    // A negative time does not start the timer; had this callback run as well, done would be 101.
    auto n = set->Set("neg", -1.0f, [&] { done += 100; });
    Steps(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(n->IsRunning());
    // Set on an existing key restarts it with stock 1.
    z->SetStock(7);
    auto again = set->Set("zero", 3.0f, [&] { ++done; });
    // The restart reuses the same timer object, so pointers taken earlier stay current.
    EXPECT_EQ(again, z);
    EXPECT_EQ(z->Stock(), 1);
    EXPECT_DOUBLE_EQ(z->TotalTime(), 3.0);
}

TEST_F(TimerTest, AddStockRunsMoreCycles) {
    int done = 0;
    auto t = set->Set("k", 0.5f, [&] { ++done; });
    Steps(2, 0.5f);
    ASSERT_EQ(done, 1);
    set->AddStock("k", 2);
    EXPECT_TRUE(t->IsRunning());
    // timerTotal is the time left in the current cycle, here back at the full 0.5.
    EXPECT_DOUBLE_EQ(t->timerTotal, 0.5);
    // A cycle of 0.5 takes two ticks, one down to 0 and one to end it, so four ticks use up the
    // two added units.
    Steps(4, 0.5f);
    EXPECT_EQ(done, 3);
    EXPECT_FALSE(t->IsRunning());
    set->AddStock("missing", 2);  // no timer with that key: nothing
}

TEST_F(TimerTest, KeyAddressingForRemovePauseStop) {
    set->Get("a");
    auto k1 = set->Get("k");
    // A second timer with the same key can only come from a direct append; Get returns the last one.
    auto& list = const_cast<std::vector<ManagerTimer::TimerPtr>&>(set->listTimer());
    list.push_back(std::make_shared<EasyTimer>("k", 1));
    auto k2 = list.back();
    EXPECT_EQ(set->Get("k"), k2);
    // Removes a single timer, the one Get would return: the last with that key.
    set->RemoveTimer("k");
    ASSERT_EQ(set->listTimer().size(), 2u);
    EXPECT_EQ(set->listTimer()[1], k1);

    engine::LogCapture log;
    k1->Resume();
    set->Pause("");
    // The log text is matched exactly as spelled, so the message and this check have to change
    // together.
    EXPECT_TRUE(log.Contains("pauseeeeeee"));
    EXPECT_FALSE(k1->IsRunning());
    set->Resume("k");
    EXPECT_TRUE(log.Contains("REsumeeeee"));
    EXPECT_TRUE(k1->IsRunning());
    set->Stop("k");
    EXPECT_EQ(k1->Stock(), 0);
    EXPECT_EQ(k1->Remain(), -1.0f);
    set->RemoveTimer("");
    EXPECT_TRUE(set->listTimer().empty());
}

TEST_F(TimerTest, StandAloneIgnoresFrameworkTimeScale) {
    auto alone = std::make_shared<ManagerTimer>(true);
    auto a = alone->Set("k", 10.0f, nullptr);
    auto s = set->Set("k", 10.0f, nullptr);
    ManagerGame::TIME_SCALE = 0.5f;
    Steps(2, 1.0f);
    EXPECT_FLOAT_EQ(a->Remain(), 8.0f);
    // 10 - 2 * 1.0 * 0.5 = 9, while the stand-alone set above loses the full 2 seconds.
    EXPECT_FLOAT_EQ(s->Remain(), 9.0f);
}

TEST_F(TimerTest, TextShowsWholeSecondsPlusOne) {
    auto t = set->Set("k", 64.2f, nullptr);
    // 64.2 is cut to 64 whole seconds, and one more makes 65, shown as 1 minute 5.
    EXPECT_EQ(t->Text(), "00:01:05");
}

TEST_F(TimerTest, CatchUpCostsOneStockPerEndedCycle) {
    struct Case {
        // remain is the time left in the running cycle and cycle is the full length of one.
        double remain, cycle;
        int stock;
        int64_t seconds;
        int doneCalls, stockAfter;
        double remainAfter;
        bool paused;
    };
    // In the last row the only stock is spent after 3 seconds and the other 97 are dropped.
    const Case cases[] = {
        {3, 4, 3, 10, 2, 1, 1, false},    // the example: 10 - 3 - 4 leaves 3 of the third cycle
        {0.5, 0.5, 100, 2, 4, 96, 0.5, false},  // cycles shorter than a second use up their own length
        {3, 4, 2, 7, 2, 0, 4, true},      // the last cycle ends exactly: nothing is left running
        {3, 4, 1, 100, 1, 0, 4, true},    // runs out of stock
    };
    for (const Case& c : cases) {
        EasyTimer t("k", 1);
        int done = 0;
        // Set has to come first, because it starts a full cycle with stock 1 and would overwrite
        // the two values placed below.
        t.Set(c.cycle, [&] { ++done; }, nullptr, -1.0f);
        t.timerTotal = c.remain;
        t.SetStock(c.stock);
        t.Cumback(c.seconds);
        EXPECT_EQ(done, c.doneCalls) << c.remain << "/" << c.cycle;
        EXPECT_EQ(t.Stock(), c.stockAfter) << c.remain << "/" << c.cycle;
        EXPECT_NEAR(t.timerTotal, c.remainAfter, 1e-9) << c.remain << "/" << c.cycle;
        EXPECT_EQ(t.pause, c.paused) << c.remain << "/" << c.cycle;
    }
    EasyTimer idle("i", 1);
    idle.Cumback(10);  // no stock: untouched
    EXPECT_EQ(idle.Remain(), -1.0f);
}

TEST_F(TimerTest, CallbackRemovingTimersDuringTheTickTicksNoneTwice) {
    std::vector<std::string> order;
    set->Set("a", 10.0f, nullptr, [&](float, float) { order.push_back("a"); }, -1.0f);
    set->Set("b", 10.0f, nullptr, [&](float, float) { order.push_back("b"); }, -1.0f);
    set->Set("c", 10.0f, nullptr, [&](float, float) {
        order.push_back("c");
        // Ticking runs from the last timer to the first. After these two removals only b is left,
        // so a plain backward index would next be 1, past the end of the list; b must still be
        // ticked, and just once.
        set->RemoveTimer("a");
        set->RemoveTimer("c");
    }, -1.0f);
    Steps(1);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "b"}));
}

TEST_F(TimerTest, SetNotOwnedBySharedPtrIsReported) {
    engine::LogCapture log;
    // A local variable has no shared_ptr owner, and the first Get is enough to report it.
    ManagerTimer local(false);
    local.Get("k");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "shared_ptr"));
}
