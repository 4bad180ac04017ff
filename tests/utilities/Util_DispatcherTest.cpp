// The main-thread dispatcher: queued from any thread, drained once per frame.
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "UtilitiesTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "utilities/Common/DevoruMainThreadDispatcher.h"

using engine::GameObject;

namespace {
// The fixture creates dispatchers on objects of their own. The queue belongs to the class and not
// to an instance, so QueuedCount is read without one and entries can outlive the dispatcher that
// took them.
class UtilDispatcherTest : public UtilitiesTest {
protected:
    DevoruMainThreadDispatcher* Make(const char* name = "Dispatcher") {
        return GameObject::Create(name)->AddComponent<DevoruMainThreadDispatcher>();
    }
};
}  // namespace

TEST_F(UtilDispatcherTest, PlainActionsRunTwoFramesAfterTheDrain) {
    DevoruMainThreadDispatcher* d = Make();
    std::vector<int> calledAt;
    // The action captures locals by reference, so it has to run before the test returns.
    d->Enqueue([&] { calledAt.push_back(engine::Time::frameCount()); });
    const int queuedAt = engine::Time::frameCount();
    EXPECT_EQ(DevoruMainThreadDispatcher::QueuedCount(), 1u);
    Steps(1);  // drained: the routine starts
    EXPECT_EQ(DevoruMainThreadDispatcher::QueuedCount(), 0u);
    EXPECT_TRUE(calledAt.empty());
    Steps(1);
    EXPECT_TRUE(calledAt.empty());
    Steps(1);
    ASSERT_EQ(calledAt.size(), 1u);
    // Queued in frame N, drained in N+1, run in N+3: the drain only starts a routine, which then
    // waits two more frames.
    EXPECT_EQ(calledAt[0] - queuedAt, 3);

    std::vector<std::string> got;
    // The spelled-out std::function type selects the overload that stores an argument next to the
    // action. Both calls arrive in the order they were queued.
    d->Enqueue(std::function<void(bool)>([&](bool v) { got.push_back(v ? "true" : "false"); }), true);
    d->Enqueue(std::function<void(std::string)>([&](std::string s) { got.push_back(s); }), std::string("text"));
    Steps(3);
    EXPECT_EQ(got, (std::vector<std::string>{"true", "text"}));
}

TEST_F(UtilDispatcherTest, TimedActionsWaitScaledGameTime) {
    DevoruMainThreadDispatcher* d = Make();
    int one = 0, two = 0;
    d->EnqueueTime1([&] { ++one; });
    d->EnqueueTime2([&] { ++two; });
    // The wait starts when the entry is drained, not when it is queued, so this step does not
    // count toward the second.
    Steps(1, 0.1f);  // drained
    Steps(9, 0.1f);
    EXPECT_EQ(one, 0);
    Steps(1, 0.1f);
    EXPECT_EQ(one, 1);
    Steps(9, 0.1f);
    EXPECT_EQ(two, 0);
    // Nineteen steps after the drain make 1.9 s. Two more carry the sum past 2 s without depending
    // on how 0.1f adds up.
    Steps(2, 0.1f);
    EXPECT_EQ(two, 1);

    // At time scale 0 the wait makes no progress, however many frames pass. The scale is global
    // and is set back at the end.
    engine::Time::SetTimeScale(0.0f);
    d->EnqueueTime2([&] { ++two; });
    Steps(50, 0.1f);
    EXPECT_EQ(two, 1);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(UtilDispatcherTest, WorkerThreadsQueueAndTheMainThreadRuns) {
    DevoruMainThreadDispatcher* d = Make();
    const std::thread::id mainId = std::this_thread::get_id();
    // The counter goes up only when an action runs on the main thread, so 100 proves both that
    // nothing was lost and where it ran.
    std::atomic<int> onMain{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            for (int i = 0; i < 25; ++i)
                d->Enqueue([&] {
                    if (std::this_thread::get_id() == mainId) ++onMain;
                });
        });
    // Joining first makes the count exact: 4 workers times 25 entries are queued before the first
    // frame drains them.
    for (auto& t : workers) t.join();
    EXPECT_EQ(DevoruMainThreadDispatcher::QueuedCount(), 100u);
    // Three steps are enough for 100 entries, because one drain empties the whole queue instead of
    // taking one per frame.
    Steps(3);
    EXPECT_EQ(onMain.load(), 100);
}

TEST_F(UtilDispatcherTest, AFailingActionDoesNotStopTheOthers) {
    DevoruMainThreadDispatcher* d = Make();
    std::vector<int> ran;
    d->Enqueue(engine::Routine());  // an empty routine is harmless
    Steps(1);
    engine::LogCapture log;
    d->Enqueue([&] {
        // The entry is recorded before the throw, so the expected {1, 2} also shows that the
        // failing action is not run a second time.
        ran.push_back(1);
        throw std::runtime_error("boom");
    });
    d->Enqueue([&] { ran.push_back(2); });
    Steps(4);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(UtilDispatcherTest, RegistrationFollowsTheFirstLiveDispatcher) {
    EXPECT_FALSE(DevoruMainThreadDispatcher::Exists());
    EXPECT_THROW(DevoruMainThreadDispatcher::Instance(), std::runtime_error);
    DevoruMainThreadDispatcher* first = Make("First");
    DevoruMainThreadDispatcher* second = Make("Second");
    // The second dispatcher does not take over the registration while the first is alive.
    EXPECT_EQ(DevoruMainThreadDispatcher::Instance(), first);
    // A duplicate going away leaves the registered one in place.
    engine::Object::Destroy(second->gameObject());
    // The step lets the destruction finish before the registration is looked at.
    Steps(1);
    EXPECT_EQ(DevoruMainThreadDispatcher::Instance(), first);
    engine::Object::Destroy(first->gameObject());
    Steps(1);
    EXPECT_FALSE(DevoruMainThreadDispatcher::Exists());
    // A plain try block is used because the message is checked too. FAIL catches the case where
    // nothing is thrown.
    try {
        DevoruMainThreadDispatcher::Instance();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Please ensure you have added the MainThreadExecutor Prefab"),
                  std::string::npos);
    }

    // Work queued while no dispatcher exists waits for the next one.
    int ran = 0;
    DevoruMainThreadDispatcher* third = Make("Third");
    third->Enqueue([&] { ++ran; });
    // Immediate destruction, before any frame has run, leaves the entry in the shared queue
    // undrained.
    engine::Object::DestroyImmediate(third->gameObject());
    EXPECT_EQ(DevoruMainThreadDispatcher::QueuedCount(), 1u);
    Steps(3);
    Make("Fourth");
    // The fourth dispatcher drains the old entry, which empties the queue, but the action does not
    // run.
    Steps(3);
    EXPECT_EQ(ran, 0);  // its routine belonged to the dispatcher that went away
    EXPECT_EQ(DevoruMainThreadDispatcher::QueuedCount(), 0u);
}
