#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/base/FrameHooks.h"

namespace {
// Hooks stay registered for the life of the process, so what they touch must too.
std::atomic<int> gRan{0};
std::atomic<int> gInner{0};
}  // namespace

// A module's first use may be on a worker thread (a background search) while the main thread makes
// another module's first use: both register their reset hooks at once.
TEST(ResetHookTest, HooksAddedFromSeveralThreadsAtOnceAllRun) {
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kEach; ++i) engine::AddResetHook([] { ++gRan; });
        });
    go = true;
    for (int i = 0; i < kEach; ++i) engine::AddResetHook([] { ++gRan; });
    for (auto& w : workers) w.join();

    gRan = 0;
    engine::RunResetHooks();
    EXPECT_EQ(gRan.load(), (kThreads + 1) * kEach);
}

TEST(ResetHookTest, AHookMayAddAnotherThatRunsInTheSamePass) {
    gInner = 0;
    engine::AddResetHook([] {
        static bool added = false;
        if (!added) engine::AddResetHook([] { ++gInner; });
        added = true;
    });
    engine::RunResetHooks();
    EXPECT_EQ(gInner.load(), 1);
}
