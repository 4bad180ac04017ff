/*
 * Checks a queue that collects actions from several threads and runs them on the thread that calls
 * Drain, and the recursive lock that guards it. Actions run in the order queued, with the lock
 * held, so an action may queue more work from inside the drain. The tests follow both through
 * nesting, exceptions and contention, and probe from a second thread to see whether the lock is
 * really free.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/threading/MainThreadQueue.h"
#include "engine/threading/RecursiveLock.h"

using namespace engine;

TEST(MainThreadQueue, RunsWorkFromAnyThreadOnTheDrainingThreadInOrder) {
    MainThreadQueue queue;
    std::vector<std::pair<int, int>> seen;  // touched only by the draining thread
    const auto mainId = std::this_thread::get_id();
    std::atomic<bool> allOnMain{true};
    std::vector<std::thread> producers;
    for (int p = 0; p < 4; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < 100; ++i) {
                // The action runs later, in Drain, so p and i are copied. The captured references
                // stay valid because the queue is drained before the test body ends.
                queue.Enqueue([&, p, i] {
                    if (std::this_thread::get_id() != mainId) allOnMain = false;
                    seen.emplace_back(p, i);
                });
            }
        });
    }
    size_t ran = 0;
    // Joining first means the single drain below finds all 400 actions, which makes its count
    // exact.
    for (auto& t : producers) t.join();
    ran += queue.Drain();
    EXPECT_EQ(ran, 400u);
    EXPECT_TRUE(allOnMain);
    // Holds the index expected next from each producer. Actions of different producers may
    // interleave freely.
    int next[4] = {0, 0, 0, 0};
    for (auto [p, i] : seen) EXPECT_EQ(i, next[p]++);  // each producer's order is kept
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainThreadQueue, WorkQueuedDuringTheDrainRunsInTheSameDrain) {
    MainThreadQueue queue;
    std::vector<int> order;
    queue.Enqueue([&] {
        order.push_back(1);
        // Action 3 goes behind action 2, which is already waiting, hence the order 1, 2, 3 and a
        // count of three for one drain.
        queue.Enqueue([&] { order.push_back(3); });  // re-enters the held lock
    });
    queue.Enqueue([&] { order.push_back(2); });
    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadQueue, AFailingActionEndsTheDrainAndLeavesTheRestQueued) {
    MainThreadQueue queue;
    std::vector<int> order;
    queue.Enqueue([&] { order.push_back(1); });
    queue.Enqueue([] { throw std::runtime_error("bad action"); });
    queue.Enqueue([&] { order.push_back(2); });
    EXPECT_THROW(queue.Drain(), std::runtime_error);
    EXPECT_EQ(order, (std::vector<int>{1}));
    // The throwing action was taken off the queue before it ran, so it is not retried and one
    // action is left.
    EXPECT_EQ(queue.Count(), 1u);
    // The lock was released: another thread can take it.
    EXPECT_TRUE(std::async(std::launch::async, [&] {
                    // Trying from the test's own thread would prove nothing, since a recursive
                    // lock lets its holder in again.
                    bool got = queue.SyncRoot().TryEnter();
                    if (got) queue.SyncRoot().Exit();
                    return got;
                }).get());
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    LogCapture log;
    // An empty action is logged and dropped at once instead of failing later in the drain.
    queue.Enqueue(nullptr);
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_TRUE(log.Contains(LogType::Error, "empty action"));
    queue.Enqueue([] {});
    queue.Clear();
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST(RecursiveLock, ReentersOnTheHoldingThreadAndExcludesOthers) {
    RecursiveLock lock;
    // Probes from a fresh thread and waits for the answer. It gives back what it took, so the lock
    // is left as it was found.
    auto otherCanTake = [&] {
        return std::async(std::launch::async, [&] {
                   bool got = lock.TryEnter();
                   if (got) lock.Exit();
                   return got;
               }).get();
    };
    EXPECT_FALSE(lock.IsHeldByCurrentThread());
    {
        Lock outer(lock);
        {
            Lock inner(lock);
            EXPECT_TRUE(lock.IsHeldByCurrentThread());
            EXPECT_FALSE(otherCanTake());
        }
        EXPECT_TRUE(lock.IsHeldByCurrentThread());  // still held by the outer scope
        EXPECT_FALSE(otherCanTake());
    }
    EXPECT_FALSE(lock.IsHeldByCurrentThread());
    EXPECT_TRUE(otherCanTake());

    int counter = 0;  // guarded by the lock only
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) {
                std::unique_lock<RecursiveLock> g(lock);
                // Takes the lock a second time on the same thread, inside the guard above. Without
                // exclusion between threads, increments would be lost and the total would fall
                // short of 4 x 1000.
                Locked(lock, [&] { ++counter; });
            }
        });
    }
    for (auto& t : threads) t.join();
    // Locked hands back what the callable returns.
    EXPECT_EQ(Locked(lock, [&] { return counter; }), 4000);
}
