/*
 * Registers countdowns, conditions, updaters, queued actions and routines through WaitUtil and
 * CoroutineUtil, steps the engine frame by frame, and checks when each callback runs and what
 * stays registered. The records end up in the lists of one shared host,
 * CoroutineMediator::Instance(), which the tests read directly. A step lasts 0.1 s unless a length
 * is given, and the expected tick counts and overshoots are worked out from that. Changing the
 * default step would therefore change most of the numbers here.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "UtilitiesTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "utilities/Common/CoroutineMediator.h"
#include "utilities/Common/CoroutineUtil.h"
#include "utilities/Common/WaitUtil.h"

using namespace Utilities::Common;
using engine::Engine;

namespace {
class HostTest : public UtilitiesTest {
protected:
    // The host is made lazily; one empty frame lets its start run so the next frame ticks it.
    CoroutineMediator* Host() {
        CoroutineMediator* host = CoroutineMediator::Instance();
        return host;
    }
};

// Notes the time step before it runs the hook, so a call whose hook removes this updater still
// counts as seen.
struct CountingUpdater : IUpdate {
    std::vector<float> seen;
    std::function<void()> onUpdate;
    void Update(float dt) override {
        seen.push_back(dt);
        if (onUpdate) onUpdate();
    }
};
}  // namespace

TEST_F(HostTest, CreatesHiddenHostOnFirstUseAndAgainAfterDestroy) {
    CoroutineMediator* host = WaitUtil::mMediator();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->gameObject()->name(), "CoroutineMedator");
    EXPECT_EQ(host->gameObject()->hideFlags(), 61);
    EXPECT_EQ(CoroutineMediator::Instance(), host);

    // Still pending when the host is destroyed, so the empty list checked below shows that a new
    // host takes over no records from the old one.
    WaitUtil::Start(5.0f, [](float) {});
    engine::Object::DestroyImmediate(host->gameObject());
    CoroutineMediator* fresh = CoroutineMediator::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, host);
    EXPECT_EQ(fresh->gameObject()->name(), "CoroutineMedator");
    EXPECT_TRUE(fresh->countdownEventsManager().IsEmpty());
}

TEST_F(HostTest, SurvivesSceneLoad) {
    engine::SceneManager::Register("A", [](engine::Scene&) {});
    engine::SceneManager::Register("B", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("A");
    // Made while A is the loaded scene, so the load of B would take the host along if it belonged
    // to its scene.
    CoroutineMediator* host = CoroutineMediator::Instance();
    engine::SceneManager::LoadScene("B");
    Steps(1);
    EXPECT_EQ(CoroutineMediator::Instance(), host);
}

TEST_F(HostTest, CountdownFiresWithOvershootAndLeaves) {
    // Wait times 0 and below fire on the first tick with elapsed minus wait as the overshoot.
    struct Case {
        float wait;
        int ticksToFire;
        float overshoot;
    };
    // With ticks of 0.1 s, a wait of 0.25 is passed at 0.3 on the third tick, an overshoot of
    // 0.05. A wait of -1 is passed on the first, with 0.1 - (-1) = 1.1.
    for (Case c : {Case{0.0f, 1, 0.1f}, Case{-1.0f, 1, 1.1f}, Case{0.25f, 3, 0.05f}}) {
        // Starts each case on a fresh engine, so no record or elapsed time of the case before
        // counts.
        Engine::Reset();
        std::vector<float> fired;
        auto rec = WaitUtil::Start(c.wait, [&](float over) { fired.push_back(over); });
        // Stops one tick short, so that a countdown firing too early is caught by the check that
        // follows.
        for (int i = 0; i < c.ticksToFire - 1; ++i) Steps(1);
        EXPECT_TRUE(fired.empty()) << c.wait;
        Steps(1);
        ASSERT_EQ(fired.size(), 1u) << c.wait;
        EXPECT_NEAR(fired[0], c.overshoot, 1e-5) << c.wait;
        EXPECT_TRUE(CoroutineMediator::Instance()->countdownEventsManager().IsEmpty());
        Steps(2);
        EXPECT_EQ(fired.size(), 1u);
    }
}

TEST_F(HostTest, BreakConditionWinsOverTimeout) {
    int fired = 0;
    auto rec = std::make_shared<WaitUtil::CountdownEvent>(0);
    // Due on the very first tick, the same tick in which the break condition holds, so the test
    // decides which of the two is looked at first.
    rec->waitTime = 0.1f;
    rec->doSomething = [&](float) { ++fired; };
    rec->breakCondition = [] { return true; };
    WaitUtil::Start(rec);
    Steps(1);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(CoroutineMediator::Instance()->countdownEventsManager().IsEmpty());

    // With restart the broken record stays and counts again from 0.
    bool brk = true;
    auto again = std::make_shared<WaitUtil::CountdownEvent>(0);
    again->waitTime = 0.1f;
    again->autoRestart = true;
    again->doSomething = [&](float) { ++fired; };
    again->breakCondition = [&] { return brk; };
    WaitUtil::Start(again);
    Steps(1);
    EXPECT_EQ(fired, 0);
    // The tick's 0.1 s is gone again: breaking a restarting record sets its clock back instead of
    // leaving it overdue.
    EXPECT_EQ(again->Elapsed(), 0.0f);
    brk = false;
    // Counting from 0, one tick of 0.1 s is enough to reach the wait.
    Steps(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(HostTest, AutoRestartFiresOncePerLongFrameAndDropsOvershoot) {
    std::vector<float> fired;
    auto rec = std::make_shared<WaitUtil::CountdownEvent>(0);
    rec->waitTime = 0.3f;
    rec->autoRestart = true;
    rec->doSomething = [&](float over) { fired.push_back(over); };
    // Must not reach the callback: the overshoot expected below is 1.0 - 0.3 = 0.7, without these
    // 4 seconds.
    rec->SetElapsedOffset(4.0f);
    WaitUtil::Start(rec);
    // Three waits of 0.3 s fit into this frame, yet the callback runs once.
    Steps(1, 1.0f);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0], 0.7f, 1e-5);
    EXPECT_EQ(rec->Elapsed(), 0.0f);
    EXPECT_EQ(rec->ElapsedOffset(), 0.0f);
    // The overshoot of 0.7 was dropped, so the clock stands at 0.2 and 0.1 remains. Had it been
    // carried over, 0.9 would have fired again.
    Steps(1, 0.2f);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_NEAR(rec->Remain(), 0.1f, 1e-5);
}

TEST_F(HostTest, SameIdReplacesPendingRecordInPlace) {
    std::vector<std::string> order;
    auto first = std::make_shared<WaitUtil::CountdownEvent>(7);
    first->waitTime = 0.1f;
    first->doSomething = [&](float) { order.push_back("old"); };
    WaitUtil::Start(first);
    WaitUtil::Start(0.1f, [&](float) { order.push_back("anon"); });
    // Makes the old record overdue. It would fire on the next tick if it were still listed, and so
    // would its successor if it inherited the elapsed time.
    first->AddElapsedTime(5.0f);

    auto second = std::make_shared<WaitUtil::CountdownEvent>(7);
    second->waitTime = 0.25f;
    second->doSomething = [&](float) { order.push_back("new"); };
    WaitUtil::Start(second);
    auto& list = CoroutineMediator::Instance()->countdownEventsManager().mCountdownEvents;
    ASSERT_EQ(list.size(), 2u);
    // The new record sits in the old one's slot, ahead of the one without an id, rather than at
    // the end.
    EXPECT_EQ(list[0], second);

    // After one tick the wait of 0.1 is over, but the new record has only 0.1 of its 0.25. It
    // fires on the third tick, at 0.3.
    Steps(1);
    EXPECT_EQ(order, (std::vector<std::string>{"anon"}));
    Steps(2);
    EXPECT_EQ(order, (std::vector<std::string>{"anon", "new"}));
}

// All three are due in the same tick, and the newest fires first. Going backwards, a record that
// leaves shifts only those already visited.
TEST_F(HostTest, ListsAreWalkedFromTheEnd) {
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) WaitUtil::Start(0.0f, [&order, i](float) { order.push_back(i); });
    Steps(1);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
}

TEST_F(HostTest, RecordRegisteredDuringTickWaitsForNextFrame) {
    int inner = 0;
    // The inner wait of 0 would be due at once if the running walk reached it, so the count of 0
    // after the first tick shows that it did not.
    WaitUtil::Start(0.0f, [&](float) { WaitUtil::Start(0.0f, [&](float) { ++inner; }); });
    Steps(1);
    EXPECT_EQ(inner, 0);
    Steps(1);
    EXPECT_EQ(inner, 1);
}

TEST_F(HostTest, CallbackRemovingOtherRecordsStaysInsideTheList) {
    std::vector<int> fired;
    std::vector<WaitUtil::CountdownPtr> recs;
    for (int i = 0; i < 4; ++i) recs.push_back(WaitUtil::Start(0.0f, [&fired, i](float) { fired.push_back(i); }));
    // The last record (ticked first) removes two records not yet visited and one it has passed.
    recs[3]->doSomething = [&](float) {
        fired.push_back(3);
        WaitUtil::RemoveCountdownEvent(recs[0]);
        WaitUtil::RemoveCountdownEvent(recs[1]);
    };
    // Records are visited from 3 down to 0. With 0 and 1 gone, record 2 has moved from index 2 to
    // index 0, so a walk that kept its old index would read past the end. Record 2 must still
    // fire, and just once.
    Steps(1);
    EXPECT_EQ(fired, (std::vector<int>{3, 2}));
    EXPECT_TRUE(CoroutineMediator::Instance()->countdownEventsManager().IsEmpty());
}

TEST_F(HostTest, RemovalByIdTakesFirstMatchOnly) {
    int fired = 0;
    for (int i = 0; i < 2; ++i) {
        auto rec = std::make_shared<WaitUtil::CountdownEvent>(0);
        rec->waitTime = 0.0f;
        rec->doSomething = [&](float) { ++fired; };
        WaitUtil::Start(rec);
        WaitUtil::Start(rec);  // id 0 twice: stands twice
    }
    // Id 0 replaces nothing, unlike id 7 in the test above: two records started twice each give
    // four entries.
    EXPECT_EQ(CoroutineMediator::Instance()->countdownEventsManager().mCountdownEvents.size(), 4u);
    WaitUtil::RemoveCountdownEvent(0);
    WaitUtil::RemoveCountdownEvent(12345);  // unknown: ignored
    EXPECT_EQ(CoroutineMediator::Instance()->countdownEventsManager().mCountdownEvents.size(), 3u);
    // One record is still listed twice and the other once. Each entry fires by itself, which makes
    // three calls in one tick.
    Steps(1);
    EXPECT_EQ(fired, 3);
}

TEST_F(HostTest, UnscaledCountdownsIgnoreTimeScaleAndGetPauseGap) {
    engine::Time::SetTimeScale(0.0f);
    // Waits of 10 s don't come due in the five ticks of this test, so both records serve purely as
    // clocks.
    auto scaled = WaitUtil::Start(10.0f, false, [](float) {});
    auto unscaled = WaitUtil::Start(10.0f, true, [](float) {});
    Steps(2);
    EXPECT_FLOAT_EQ(scaled->Elapsed(), 0.0f);
    EXPECT_NEAR(unscaled->Elapsed(), 0.2f, 1e-5);

    engine::Time::SetTimeScale(1.0f);
    CoroutineMediator::Instance()->OnApplicationPause(true);
    CoroutineMediator::Instance()->OnApplicationPause(false);  // resume at unscaled time 0.2
    Steps(3);                                                  // gap 0.1 on the first tick only
    // The scaled record gets its three ticks and nothing for the pause. The unscaled one had 0.2
    // from the time at scale 0 and gets the gap of 0.1 and three ticks, 0.6 in all.
    EXPECT_NEAR(scaled->Elapsed(), 0.3f, 1e-5);
    EXPECT_NEAR(unscaled->Elapsed(), 0.2f + 0.1f + 0.3f, 1e-5);
}

TEST_F(HostTest, ConditionEventsTriggerOnceAndUpdateWhileFalse) {
    bool ready = false;
    int updates = 0, triggers = 0;
    auto rec = std::make_shared<WaitUtil::ConditionEvent>(3);
    rec->triggerCondition = [&] { return ready; };
    rec->onTrigger = [&] { ++triggers; };
    rec->onUpdate = [&] { ++updates; };
    rec->Start();
    Steps(2);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(triggers, 0);
    ready = true;
    Steps(2);
    EXPECT_EQ(triggers, 1);
    // Still 2: the tick that triggers does not call onUpdate as well.
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(CoroutineMediator::Instance()->conditionEventsManager().IsEmpty());

    auto byId = WaitUtil::Start([] { return false; }, [] {});
    // Set after the record was registered. Removal finds it all the same, so it compares the id
    // the record has now.
    byId->id = 9;
    WaitUtil::RemoveConditionEvent(9);
    EXPECT_TRUE(CoroutineMediator::Instance()->conditionEventsManager().IsEmpty());
}

TEST_F(HostTest, TriggeredRecordLeavesAfterItsCallback) {
    auto listed = [] { return !CoroutineMediator::Instance()->conditionEventsManager().IsEmpty(); };
    auto rec = std::make_shared<WaitUtil::ConditionEvent>(5);
    rec->triggerCondition = [] { return true; };
    int fired = 0;
    bool listedDuringCall = false;
    rec->onTrigger = [&] {
        ++fired;
        listedDuringCall = listed();
        rec->Start();  // the very record again: it still leaves once the call returns
    };
    rec->Start();
    // Three ticks, because a record that managed to register itself again would fire in each of
    // them.
    Steps(3);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(listedDuringCall);
    EXPECT_FALSE(listed());

    // A new record under the same id, registered from the call, takes the slot and stays.
    int next = 0;
    auto first = std::make_shared<WaitUtil::ConditionEvent>(6);
    first->triggerCondition = [] { return true; };
    first->onTrigger = [&] {
        // Shares id 6 with the record whose callback is running. The removal that follows the
        // callback must therefore go by the record and not by its id, or it would take this one
        // out.
        auto second = std::make_shared<WaitUtil::ConditionEvent>(6);
        second->triggerCondition = [] { return true; };
        second->onTrigger = [&] { ++next; };
        second->Start();
    };
    first->Start();
    Steps(1);
    EXPECT_EQ(next, 0);  // first visited in the next tick
    Steps(1);
    EXPECT_EQ(next, 1);
    EXPECT_FALSE(listed());
}

TEST_F(HostTest, WaitTaskCallsBackOnMainThreadAfterCompletion) {
    // Holds the worker back, so the ticks before the release are certain to find the task
    // unfinished.
    std::atomic<bool> release{false};
    bool called = false;
    engine::Task task = engine::Task::Run([&] {
        while (!release) std::this_thread::yield();
    });
    WaitUtil::WaitTask(task, [&] { called = true; });
    Steps(2);
    // Keep this an EXPECT: an ASSERT would leave the test before the release, with the task still
    // spinning on a local that is gone.
    EXPECT_FALSE(called);
    release = true;
    // Without this wait the next tick might come before the worker has finished, and the result
    // would hang on thread timing.
    task.Wait();
    Steps(1);
    EXPECT_TRUE(called);
}

TEST_F(HostTest, UpdatersGetUnscaledTimeAndAreNotDuplicated) {
    auto up = std::make_shared<CountingUpdater>();
    WaitUtil::AddUpdate(up);
    Steps(1);  // the host has nothing else and would switch off without the updater
    CoroutineMediator::Instance()->SetEnabled(false);
    WaitUtil::AddUpdate(up);  // already held: no second entry, but the host is on again
    EXPECT_TRUE(CoroutineMediator::Instance()->enabled());
    EXPECT_EQ(CoroutineMediator::Instance()->updateList().size(), 1u);
    engine::Time::SetTimeScale(0.5f);
    Steps(1);
    // One entry for each of the two ticks; a duplicate registration would have made it three.
    ASSERT_EQ(up->seen.size(), 2u);
    // The full 0.1 s although the time scale is 0.5.
    EXPECT_FLOAT_EQ(up->seen[1], 0.1f);
    WaitUtil::RemoveUpdate(up);
    Steps(1);
    EXPECT_EQ(up->seen.size(), 2u);
}

TEST_F(HostTest, UpdaterRemovingAnotherDuringWalk) {
    auto a = std::make_shared<CountingUpdater>();
    auto b = std::make_shared<CountingUpdater>();
    auto c = std::make_shared<CountingUpdater>();
    WaitUtil::AddUpdate(a);
    WaitUtil::AddUpdate(b);
    WaitUtil::AddUpdate(c);
    // Captures c by reference on purpose: a copy of the shared pointer stored in c's own hook
    // would keep c alive forever. The local pointer keeps c alive while it removes itself.
    c->onUpdate = [&] {
        WaitUtil::RemoveUpdate(c);
        WaitUtil::RemoveUpdate(a);
    };
    // The walk goes c, b, a. Removing c and a moves b from index 1 to 0, and b must still get its
    // one call, while a gets none.
    Steps(1);
    EXPECT_EQ(c->seen.size(), 1u);
    EXPECT_EQ(b->seen.size(), 1u);
    EXPECT_EQ(a->seen.size(), 0u);
}

// A tick takes one entry from the queue, and the null one uses up a tick like the others, so three
// entries need three ticks.
TEST_F(HostTest, OneQueuedActionPerTickInOrder) {
    std::vector<int> ran;
    WaitUtil::Enqueue([&] { ran.push_back(1); });
    WaitUtil::Enqueue(nullptr);
    WaitUtil::Enqueue([&] { ran.push_back(2); });
    Steps(1);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    Steps(1);  // the null action is skipped and removed
    EXPECT_EQ(ran, (std::vector<int>{1}));
    Steps(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(HostTest, HostSwitchesOffWhenIdleAndOnWhenUsed) {
    WaitUtil::Start(0.0f, [](float) {});
    CoroutineMediator* host = CoroutineMediator::Instance();
    EXPECT_TRUE(host->enabled());
    // The only record fires and leaves in this tick, and the host is off by the end of it, without
    // a further idle tick.
    Steps(1);
    EXPECT_FALSE(host->enabled());
    WaitUtil::Enqueue([] {});
    EXPECT_TRUE(host->enabled());
    // Drops the queued action without running it and switches the host off at once.
    host->Clear();
    EXPECT_FALSE(host->enabled());
    EXPECT_EQ(host->queuedActionCount(), 0u);
}

TEST_F(HostTest, ThrowingCallbacksDoNotBlockLaterTicks) {
    engine::LogCapture log;
    int later = 0;
    // A failing queued action leaves the queue; the next one runs in the next tick.
    WaitUtil::Enqueue([] { throw std::runtime_error("queued boom"); });
    WaitUtil::Enqueue([&] { ++later; });
    // A failing countdown counts as fired and leaves instead of failing every frame.
    int fails = 0;
    WaitUtil::Start(0.0f, [&](float) {
        ++fails;
        throw std::runtime_error("countdown boom");
    });
    Steps(1);  // the countdown throws: the rest of this tick is skipped
    EXPECT_TRUE(log.Contains("countdown boom"));
    Steps(1);  // queued action throws
    EXPECT_TRUE(log.Contains("queued boom"));
    Steps(1);
    // The first tick was cut short by the countdown before it reached the queue and the second was
    // spent on the failing action, so this one runs in the third.
    EXPECT_EQ(later, 1);
    EXPECT_EQ(fails, 1);

    // A failing trigger leaves too.
    int triggerRuns = 0;
    WaitUtil::Start([] { return true; }, [&] {
        ++triggerRuns;
        throw std::runtime_error("trigger boom");
    });
    // A trigger that stayed listed after throwing would have run three times.
    Steps(3);
    EXPECT_EQ(triggerRuns, 1);
}

TEST_F(HostTest, CountdownRunRestartsAndReRegisters) {
    int fired = 0;
    auto rec = std::make_shared<WaitUtil::CountdownEvent>(4);
    rec->waitTime = 0.15f;
    rec->doSomething = [&](float) { ++fired; };
    rec->Run();
    // The wait of 0.15 is passed on the second tick, at 0.2.
    Steps(2);
    EXPECT_EQ(fired, 1);
    // The record left the list when it fired, so Run has to register it again as well as set its
    // clock to 0.
    rec->Run();
    EXPECT_EQ(rec->Elapsed(), 0.0f);
    Steps(2);
    EXPECT_EQ(fired, 2);

    WaitUtil::CountdownEvent copy;
    copy.autoRestart = true;
    copy.Set(*rec);
    EXPECT_EQ(copy.id, 4);
    EXPECT_TRUE(copy.autoRestart);  // Set leaves the restart flag alone
}

namespace {
// The routine keeps only the pointers, so the counter and the object must outlive it. It disables
// its caller before the first wait, so all three counted frames pass with the caller inactive.
engine::Routine CountFrames(int* frames, engine::GameObject* toDisable) {
    toDisable->SetActive(false);
    for (int i = 0; i < 3; ++i) {
        co_await engine::NextFrame();
        ++*frames;
    }
}
engine::Routine RealWait(bool* done, float t) {
    co_await CoroutineUtil::WaitForRealSeconds(t);
    *done = true;
}
}  // namespace

TEST_F(HostTest, RoutinesRunOnTheHostWhileCallerIsInactiveAndHostIsOff) {
    engine::GameObject* caller = engine::GameObject::Create("caller");
    int frames = 0;
    engine::Coroutine handle = CoroutineUtil::StartCoroutine(CountFrames(&frames, caller));
    EXPECT_TRUE(handle.IsRunning());
    Steps(1);
    // Routines don't keep the host enabled, yet this one goes on counting in the steps below.
    EXPECT_FALSE(CoroutineMediator::Instance()->enabled());
    Steps(3);
    EXPECT_EQ(frames, 3);

    CoroutineUtil::StopCoroutine(engine::Coroutine());  // empty handle: nothing
    bool doneNow = false, doneLater = false;
    CoroutineUtil::StartCoroutine(RealWait(&doneNow, 0.0f));
    // Checked without a step between: a wait of 0 lets the routine finish inside StartCoroutine.
    EXPECT_TRUE(doneNow);
    engine::Coroutine later = CoroutineUtil::StartCoroutine(RealWait(&doneLater, 0.25f));
    // 0.2 s have passed after two ticks, short of 0.25; the third brings 0.3.
    Steps(2);
    EXPECT_FALSE(doneLater);
    Steps(1);
    EXPECT_TRUE(doneLater);
}
