/*
 * Exercises background tasks and jobs from the caller's side: starting work, waiting for it,
 * reading its result and seeing its failure. An exception stays inside the task as a fault; Wait
 * returns normally, and Result throws it again. Jobs report failure through a bool instead. The
 * tests read plain variables after a wait, so they also depend on the wait making the worker's
 * writes visible.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/threading/JobSystem.h"
#include "engine/threading/Task.h"

using namespace engine;

TEST(Task, RunsInTheBackgroundAndReportsCompletion) {
    // A task made without work counts as finished and not faulted, so waiting on it need not
    // block.
    EXPECT_TRUE(Task().IsCompleted());
    EXPECT_FALSE(Task().IsFaulted());

    // The gate holds the task back until the test opens it, so the checks for an unfinished task
    // do not depend on timing.
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    std::thread::id ranOn;
    Task t = Task::Run([&] {
        open.wait();
        ranOn = std::this_thread::get_id();
    });
    EXPECT_FALSE(t.IsCompleted());
    EXPECT_FALSE(t.Wait(std::chrono::milliseconds(10)));
    gate.set_value();
    t.Wait();
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(t.Exception(), nullptr);
    // ranOn is a plain variable. Reading it is sound because Wait has returned and the task wrote
    // it before finishing.
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(t.Wait(std::chrono::milliseconds(0)));

    TaskOf<std::string> r = TaskOf<std::string>::Run([] { return std::string("forty-two"); });
    EXPECT_EQ(r.Result(), "forty-two");
    EXPECT_EQ(r.Result(), "forty-two");  // a result can be read again
}

TEST(Task, ExceptionsAreCapturedAsFaults) {
    LogCapture log;
    Task t = Task::Run([] { throw std::runtime_error("dig failed"); });
    t.Wait();
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_TRUE(t.IsFaulted());
    EXPECT_FALSE(t.IsCompletedSuccessfully());
    EXPECT_EQ(t.ExceptionMessage(), "dig failed");
    EXPECT_TRUE(log.Contains(LogType::Exception, "dig failed"));

    // An int carries no message, so a fixed text stands in for it.
    Task odd = Task::Run([] { throw 7; });
    odd.Wait();
    EXPECT_EQ(odd.ExceptionMessage(), "unknown exception");

    auto r = TaskOf<int>::Run([]() -> int { throw std::out_of_range("no level"); });
    // The original exception type comes through, not a wrapper.
    EXPECT_THROW(r.Result(), std::out_of_range);
    // Unlike a plain Task without work, asking one of these for a value is an error, as there is
    // none to give.
    EXPECT_THROW(TaskOf<int>().Result(), std::logic_error);

    // Missing work does not throw from Run. It gives a faulted task, and the exception appears
    // when the result is read.
    Task empty = Task::Run(nullptr);
    EXPECT_TRUE(empty.IsFaulted());
    empty.Wait();
    EXPECT_THROW(TaskOf<int>::Run(nullptr).Result(), std::invalid_argument);
    EXPECT_TRUE(log.Contains(LogType::Error, "no work given"));
}

// Tasks that wait for tasks they start never starve the pool, however many there are.
TEST(Task, NestedWaitsDoNotDeadlock) {
    std::atomic<int> leaves{0};
    // The tasks refer to this function by reference, so it must outlive them. Reading the result
    // of every root before the test ends ensures that.
    std::function<int(int)> chain = [&](int depth) -> int {
        if (depth == 0) {
            leaves.fetch_add(1);
            return 1;
        }
        auto left = TaskOf<int>::Run([&chain, depth] { return chain(depth - 1); });
        auto right = TaskOf<int>::Run([&chain, depth] { return chain(depth - 1); });
        // Blocks a running task on two others. From depth 6 one root makes 127 tasks, 63 of which
        // wait, so the 8 roots give 504 waiting tasks and 512 leaves.
        return left.Result() + right.Result();
    };
    std::vector<TaskOf<int>> roots;
    for (int i = 0; i < 8; ++i) roots.push_back(TaskOf<int>::Run([&chain] { return chain(6); }));
    int total = 0;
    for (auto& r : roots) total += r.Result();
    EXPECT_EQ(total, 8 * 64);
    EXPECT_EQ(leaves.load(), 8 * 64);
}

TEST(Task, ManyProducersAndWaiters) {
    std::atomic<int> sum{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < 4; ++p) {
        producers.emplace_back([&sum] {
            std::vector<Task> tasks;
            for (int i = 1; i <= 250; ++i) tasks.push_back(Task::Run([&sum, i] { sum.fetch_add(i); }));
            for (auto& t : tasks) t.Wait();
        });
    }
    for (auto& p : producers) p.join();
    // Each producer adds 1 to 250, which is 31375, so four of them give 125500.
    EXPECT_EQ(sum.load(), 4 * 250 * 251 / 2);
}

TEST(JobSystem, ScheduleAndCompleteReturnsAfterTheJob) {
    float results[2] = {0, 0};  // plain memory: the wait must order the job's writes before our reads
    for (int i = 1; i <= 100; ++i) {
        ASSERT_TRUE(JobSystem::ScheduleAndComplete([&results, i] {
            // 0.5 is exact in binary, so a hundred additions give exactly 50 and a lost or
            // repeated job would show.
            results[0] += 0.5f;
            results[1] = static_cast<float>(i);
        }));
    }
    EXPECT_EQ(results[0], 50.0f);
    EXPECT_EQ(results[1], 100.0f);

    LogCapture log;
    // The exception is logged and turned into false; it does not reach the caller.
    EXPECT_FALSE(JobSystem::ScheduleAndComplete([] { throw std::runtime_error("job broke"); }));
    EXPECT_TRUE(log.Contains("job broke"));
    EXPECT_FALSE(JobSystem::ScheduleAndComplete(nullptr));
    EXPECT_TRUE(log.Contains(LogType::Error, "no work given"));

    // The job writes to a local array by reference, so Complete must be called before that array
    // goes out of scope.
    JobHandle handle = JobSystem::Schedule([&results] { results[0] = -1; });
    EXPECT_TRUE(handle.Complete());
    EXPECT_TRUE(handle.IsCompleted());
    EXPECT_EQ(results[0], -1.0f);
}
