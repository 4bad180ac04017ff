/*
 * Exercises the per-frame pump that a live CoreGame drives: each step runs the queued main-thread
 * actions, ticks the registered timer sets and updates the spines. The queues, the lists and the
 * time scale are static state of ManagerGame, so they exist without a CoreGame, but nothing is
 * processed until one is there. The tests first build a core, then queue or register work, then
 * advance frames with Steps and look at what ran. They also cover changes made while a walk is
 * under way: actions queued by actions or by other threads, exceptions, and timer sets freed by a
 * callback.
 */
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ZedadTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "zedad/Core/CoreGame.h"
#include "zedad/Core/ManagerEvent.h"
#include "zedad/Core/ManagerGame.h"
#include "zedad/Core/ManagerSpine.h"
#include "zedad/Core/ManagerTimer.h"

using namespace Zedad;

namespace {
class PumpTest : public ZedadTest {
protected:
    // The scope ends when the function returns, after dev has been assigned, so awake already sees
    // the requested value. Setting dev on the returned core would come after awake.
    CoreGame* MakeCore(bool devFlag = false) {
        engine::BuildScope scope;  // fields are set before awake, as an editor would
        auto* core = engine::GameObject::Create("Core")->AddComponent<CoreGame>();
        core->dev = devFlag;
        return core;
    }
};
}  // namespace

TEST_F(PumpTest, FirstInstanceSurvivesLoadsAndDuplicatesDestroyThemselves) {
    // The two scenes give dev opposite values, so a duplicate that applied its own settings before
    // leaving would show up in DEV.
    engine::SceneManager::Register("One", [](engine::Scene&) {
        auto* c = engine::GameObject::Create("Core1")->AddComponent<CoreGame>();
        c->dev = false;
    });
    engine::SceneManager::Register("Two", [](engine::Scene&) {
        auto* c = engine::GameObject::Create("Core2")->AddComponent<CoreGame>();
        c->dev = true;
    });
    // DEV is true before any core exists; the false seen after loading can only come from the
    // first core's dev field.
    EXPECT_TRUE(CoreGame::DEV);
    engine::SceneManager::LoadSceneNow("One");
    CoreGame* first = CoreGame::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(CoreGame::DEV);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_TRUE(ManagerGame::IsInitialized);

    int pumps = 0;
    // Queued before the scene change, so the surviving core still has to deliver it across the
    // load.
    CoreGame::RunOnMainThread([&] { ++pumps; });
    engine::SceneManager::LoadScene("Two");
    Steps(1);
    EXPECT_EQ(pumps, 1);  // the duplicate did not pump a second time
    EXPECT_EQ(CoreGame::Instance(), first);
    EXPECT_FALSE(CoreGame::DEV);
    EXPECT_EQ(engine::FindObjectsOfType<CoreGame>().size(), 1u);
    // The duplicate takes its whole game object with it, not just the component.
    EXPECT_EQ(engine::GameObject::Find("Core2"), nullptr);
}

TEST_F(PumpTest, QueuedActionsRunInOrderIncludingOnesQueuedDuringTheWalk) {
    MakeCore();
    std::vector<int> ran;
    CoreGame::RunOnMainThread([&] {
        ran.push_back(1);
        // Queued while the walk is running, this lands behind the action that pushes 2. The walk
        // continues to the new end of the list, so 3 runs last but still in the same step.
        CoreGame::RunOnMainThread([&] { ran.push_back(3); });
    });
    // An empty action is tolerated and must not keep the one after it from running.
    CoreGame::RunOnMainThread(nullptr);
    CoreGame::RunOnMainThread([&] { ran.push_back(2); });
    Steps(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    // A further step must find nothing left, which shows that finished actions were taken out of
    // the list.
    Steps(1);
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_TRUE(ManagerGame::ListAction().empty());
}

TEST_F(PumpTest, ActionsFromWorkerThreadsRunOnTheMainThreadEachExactlyOnce) {
    MakeCore();
    constexpr int kThreads = 4;
    constexpr int kMaxEach = 100000;
    const std::thread::id mainThread = std::this_thread::get_id();
    // One counter per possible action, at index t x kMaxEach + i: action 7 of thread 2 uses slot
    // 200007. The vector has its full size before any worker starts, so it never reallocates under
    // a running action.
    std::vector<int> runs(kThreads * kMaxEach, 0);  // touched by the main thread only
    int offMainThread = 0;
    std::atomic<bool> stop{false};
    std::atomic<int> queued{0};
    // Each worker writes only its own element, once, as it finishes; the main thread reads them
    // after the join.
    std::vector<int> queuedBy(kThreads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&, t] {
            int i = 0;
            for (; i < kMaxEach && !stop.load(); ++i) {
                // The slot is captured by value because i has usually moved on by the time the
                // action runs.
                CoreGame::RunOnMainThread([&, slot = t * kMaxEach + i] {
                    ++runs[static_cast<size_t>(slot)];
                    if (std::this_thread::get_id() != mainThread) ++offMainThread;
                });
                ++queued;
                // A steady trickle, so that many of the pump's walks end while queueing goes on.
                const auto next = std::chrono::steady_clock::now() + std::chrono::microseconds(5);
                // Spinning keeps the gap near the intended few microseconds, where a sleep could
                // last far longer.
                while (std::chrono::steady_clock::now() < next) {
                }
            }
            queuedBy[static_cast<size_t>(t)] = i;
        });
    // The main thread pumps while the workers are queueing.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < end) Steps(1);
    // The order matters: stop the workers, join them so that nothing more is queued, then pump
    // once to drain what is left. Pumping before the join could leave late actions behind, and
    // they would be counted as lost.
    stop = true;
    for (auto& w : workers) w.join();
    Steps(1);

    int lost = 0;
    int repeated = 0;
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kMaxEach; ++i) {
            const int r = runs[static_cast<size_t>(t * kMaxEach + i)];
            // Slots beyond a worker's own count were never queued and are not losses. Repeats are
            // looked for in all slots.
            if (i < queuedBy[static_cast<size_t>(t)] && r == 0) ++lost;
            if (r > 1) ++repeated;
        }
    // Guards against an empty success: with few actions queued, the zero counts below would say
    // little about concurrent use.
    EXPECT_GT(queued.load(), 1000);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(repeated, 0);
    EXPECT_EQ(offMainThread, 0);
}

TEST_F(PumpTest, EveryEngineResetRestoresTheTimeScale) {
    // Nothing has touched the framework's lists in this process yet.
    ManagerGame::TIME_SCALE = 0.25f;
    // The time scale is the only framework state this test body has touched, so the reset has to
    // restore it without relying on earlier use of the lists.
    engine::Engine::Reset();
    EXPECT_EQ(ManagerGame::TIME_SCALE, 1.0f);
}

TEST_F(PumpTest, ThrowingActionIsNotRunAgainNorAreTheOnesBeforeIt) {
    MakeCore();
    engine::LogCapture log;
    std::vector<std::string> ran;
    CoreGame::RunOnMainThread([&] { ran.push_back("a"); });
    CoreGame::RunOnMainThread([&] {
        // Recorded before the throw, so a second run of the same action would leave a second
        // "boom".
        ran.push_back("boom");
        throw std::runtime_error("action failed");
    });
    CoreGame::RunOnMainThread([&] { ran.push_back("c"); });
    // The exception is logged and ends this step's walk after "a" and "boom". Both are already
    // spent, and "c" waits for the next step.
    Steps(1);
    EXPECT_TRUE(log.Contains("action failed"));
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "boom"}));
    Steps(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "boom", "c"}));
}

TEST_F(PumpTest, TimersTickOncePerFrameAndStopAfterClear) {
    MakeCore();
    auto set = std::make_shared<ManagerTimer>(false);
    int done = 0;
    // A duration of zero is due at the first tick. Set has already registered the set, which makes
    // the AddTimer call below a repeat.
    set->Set("k", 0.0f, [&] { ++done; });
    ManagerGame::AddTimer(set);  // a second registration is ignored
    EXPECT_EQ(ManagerGame::ListTimer().size(), 1u);
    Steps(1);
    EXPECT_EQ(done, 1);

    int events = 0;
    ManagerEvent::RegEvent(EventCMD::EVENT_POPUP_WIN, EventCallback([&](std::any) { ++events; }));
    ManagerGame::TIME_SCALE = 3.0f;
    // Clear puts the time scale back to 1, and the handler registered above is gone as well, so
    // raising its event leaves the count at 0.
    ManagerGame::Clear();
    EXPECT_EQ(ManagerGame::TIME_SCALE, 1.0f);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_WIN);
    EXPECT_EQ(events, 0);
    set->Set("k", 0.0f, [&] { ++done; });  // Set registers the set again
    Steps(1);
    EXPECT_EQ(done, 2);
}

TEST_F(PumpTest, DroppedTimerSetIsPrunedAndNeverTicked) {
    MakeCore();
    int done = 0;
    {
        auto set = std::make_shared<ManagerTimer>(false);
        set->Set("k", 0.0f, [&] { ++done; });
    }
    // The only owner went out of scope, so registration does not keep a set alive. The list is
    // already empty before any step has run.
    EXPECT_TRUE(ManagerGame::ListTimer().empty());
    Steps(2);
    EXPECT_EQ(done, 0);

    // A set dropped by a callback of another set during the pump's walk.
    auto a = std::make_shared<ManagerTimer>(false);
    auto b = std::make_shared<ManagerTimer>(false);
    auto c = std::make_shared<ManagerTimer>(false);
    int cDone = 0;
    // This frees b while the pump is walking the sets. The walk must cope with b vanishing and
    // still reach c exactly once, neither skipping it nor ticking it twice.
    a->Set("x", 0.0f, [&] { b.reset(); });
    b->Set("x", 0.0f, [] {});
    c->Set("x", 0.0f, [&] { ++cDone; });
    Steps(1);
    EXPECT_EQ(cDone, 1);
}

TEST_F(PumpTest, NoCoreGameMeansNothingIsPumped) {
    int ran = 0;
    // Queueing works without a core, but the action only waits; the timer set below shares the
    // counter and must stay idle too.
    CoreGame::RunOnMainThread([&] { ++ran; });
    auto set = std::make_shared<ManagerTimer>(false);
    set->Set("k", 0.0f, [&] { ++ran; });
    Steps(3);
    EXPECT_EQ(ran, 0);
}

TEST_F(PumpTest, SpineTimeScaleFollowsStandAlone) {
    MakeCore();
    auto* go = engine::GameObject::Create("spine");
    auto* plain = go->AddComponent<ManagerSpine>();
    auto* alone = go->AddComponent<ManagerSpine>();
    // The two components differ only in this flag: the plain one takes over the global 0.5 while
    // the other holds 1, even after an explicit SetTimeScale(3).
    alone->StandAlone = true;
    ManagerGame::TIME_SCALE = 0.5f;
    Steps(1);  // registered in their start; scale written by the next pass
    Steps(1);
    EXPECT_FLOAT_EQ(plain->TimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(alone->TimeScale(), 1.0f);
    alone->SetTimeScale(3.0f);
    EXPECT_FLOAT_EQ(alone->TimeScale(), 1.0f);
    alone->SetDoneEvent([] {}, 5);
    alone->SetDoneEvent([] {}, 2);
    // Slot 4 can be read and is empty, while slot 2 holds the callback passed with the number 2.
    EXPECT_FALSE(alone->doneCallback[4]);
    EXPECT_TRUE(alone->doneCallback[2]);
    EXPECT_FALSE(alone->CheckAnim("run"));
    // Registering a spine again adds no second entry; the count stays at the two from start.
    ManagerGame::AddSpine(plain);
    EXPECT_EQ(ManagerGame::ListSpine().size(), 2u);
    // Destroying the object removes both spines from the list immediately, with no step in
    // between.
    engine::Object::DestroyImmediate(go);
    EXPECT_TRUE(ManagerGame::ListSpine().empty());
}
