// Interval loops, countdown objects (plain and job-stepped) and the frame counter.
#include <memory>
#include <vector>

#include "UtilitiesTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "utilities/Common/CustomUpdate.h"
#include "utilities/Common/FPSCounter.h"
#include "utilities/Common/MiscTimer.h"

using namespace Utilities::Common;

namespace {
// Steps interval loops, countdown timers and a frame counter by known amounts of time and checks
// on which step their callbacks fire. The interval loop advances by itself with the stepped frames
// once it is run, while the timers and the counter move only when a test calls their update. Much
// of the checking concerns edges: reaching the target exactly, passing it, stopping early, and
// callbacks that end the very loop calling them.
class UtilTimersTest : public UtilitiesTest {};
}  // namespace

TEST_F(UtilTimersTest, IntervalLoopCyclesFromItsOffset) {
    CustomUpdate loop;
    std::vector<int> firsts, lates;
    loop.onFirstUpdate = [&] { firsts.push_back(engine::Time::frameCount()); };
    loop.onLateUpdate = [&] { lates.push_back(engine::Time::frameCount()); };
    loop.interval = 1.0f;
    loop.timeOffset = 0.5f;
    loop.Run();
    EXPECT_TRUE(loop.isWorking());
    // Run calls the first-update callback straight away, before any frame is stepped.
    EXPECT_EQ(firsts.size(), 1u);
    Steps(4, 0.1f);
    EXPECT_TRUE(lates.empty());
    // The offset counts as time already spent: 0.5 + 4 x 0.1 = 0.9 of a 1 s cycle.
    EXPECT_NEAR(loop.progress(), 0.9f, 1e-4f);
    Steps(2, 0.1f);  // past 1 s of the cycle: it ends and the next one starts in the same frame
    ASSERT_EQ(lates.size(), 1u);
    ASSERT_EQ(firsts.size(), 2u);
    EXPECT_EQ(firsts[1], lates[0]);
    // The offset applies to every cycle, not just the first: 0.5 + 0.6 passes 1 s, whereas 0.6 s
    // alone would not complete the second cycle.
    Steps(6, 0.1f);
    EXPECT_EQ(lates.size(), 2u);

    loop.Kill();
    EXPECT_FALSE(loop.isWorking());
    Steps(20, 0.1f);
    EXPECT_EQ(lates.size(), 2u);
}

TEST_F(UtilTimersTest, IntervalLoopBreaksAndZeroIntervalRunsEveryFrame) {
    CustomUpdate loop;
    bool stop = false;
    int breaks = 0, lates = 0;
    loop.interval = 1.0f;
    loop.breakCondition = [&] { return stop; };
    loop.onBreak = [&] { ++breaks; };
    loop.onLateUpdate = [&] { ++lates; };
    loop.Run();
    // Only 0.3 s of the 1 s cycle has passed when the condition turns true, so the loop is broken
    // off midway and the late-update callback must not run.
    Steps(3, 0.1f);
    stop = true;
    Steps(1, 0.1f);
    EXPECT_EQ(breaks, 1);
    EXPECT_FALSE(loop.isWorking());
    EXPECT_EQ(lates, 0);

    for (float interval : {0.0f, -1.0f}) {  // a negative interval runs like 0, one cycle a frame
        CustomUpdate every;
        std::vector<char> calls;
        every.interval = interval;
        every.breakCondition = [] { return true; };  // not consulted without an interval
        every.onFirstUpdate = [&] { calls.push_back('F'); };
        every.onLateUpdate = [&] { calls.push_back('L'); };
        every.Run();
        Steps(3);
        // Run gives the first F, then each of the three frames closes a cycle and opens the next,
        // adding L and F: 1 + 3 x 2 = 7 calls.
        EXPECT_EQ(calls, (std::vector<char>{'F', 'L', 'F', 'L', 'F', 'L', 'F'}));
    }
}

TEST_F(UtilTimersTest, ACallbackMayFreeOrKillItsOwnLoop) {
    // Each callback frees the loop that runs it and goes on afterwards; neither the callback nor the
    // routine may touch the freed loop (the sanitizer build reports any access).
    enum class In { FirstUpdate, BreakCondition, Break, LateUpdate };
    for (In where : {In::FirstUpdate, In::BreakCondition, In::Break, In::LateUpdate}) {
        SCOPED_TRACE(static_cast<int>(where));
        auto loop = std::make_unique<CustomUpdate>();
        int after = 0;
        // The loop owns the stored callback, yet the count is raised after the loop has been
        // freed. The callable being run must therefore outlive the loop, or reading its captures
        // here would touch freed memory.
        auto freeIt = [&loop, &after] {
            loop.reset();
            ++after;
        };
        loop->interval = 0.25f;
        if (where == In::FirstUpdate) loop->onFirstUpdate = freeIt;
        // Returning false means "do not break", so the routine would carry on with the cycle
        // unless it notices that the loop is gone.
        if (where == In::BreakCondition) loop->breakCondition = [freeIt] {
            freeIt();
            return false;
        };
        if (where == In::Break) {
            loop->breakCondition = [] { return true; };
            loop->onBreak = freeIt;
        }
        if (where == In::LateUpdate) loop->onLateUpdate = freeIt;
        // In the first-update case the loop is freed inside this very call, so Run must not touch
        // its members once the callback returns.
        loop->Run();
        // The 0.5 s covers a whole 0.25 s cycle, so the late-update case is reached too.
        Steps(5, 0.1f);
        EXPECT_EQ(loop, nullptr);
        EXPECT_EQ(after, 1);
    }

    // Killed at the end of a cycle, the loop starts no further cycle.
    CustomUpdate loop;
    int firsts = 0;
    loop.onFirstUpdate = [&] { ++firsts; };
    loop.onLateUpdate = [&] { loop.Kill(); };
    loop.Run();
    Steps(3);
    EXPECT_EQ(firsts, 1);
    EXPECT_FALSE(loop.isWorking());
}

TEST_F(UtilTimersTest, MiscTimerCountsToItsTarget) {
    MiscTimer t;
    int finished = 0;
    t.onFinished = [&] { ++finished; };
    EXPECT_FALSE(t.IsRunning());
    // A zero duration does not start the timer, nor does it count as finishing.
    t.Start(0.0f);
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(finished, 0);

    t.Start(1.0f);
    t.Update(0.6f);
    EXPECT_TRUE(t.IsRunning());
    EXPECT_NEAR(t.RemainTime(), 0.4f, 1e-6f);
    // The sum would be 1.2, but elapsed time is clamped to the target of 1 and the callback fires
    // once.
    t.Update(0.6f);
    EXPECT_FALSE(t.IsRunning());
    EXPECT_FLOAT_EQ(t.GetElapsedTime(), 1.0f);
    EXPECT_EQ(finished, 1);
    t.Update(0.6f);  // inactive: nothing
    EXPECT_EQ(finished, 1);

    t.Start(1.0f);
    engine::Time::SetTimeScale(0.5f);
    // One second at a time scale of 0.5 counts as 0.5 s.
    t.UpdateWithTimeScale(1.0f);
    EXPECT_NEAR(t.GetElapsedTime(), 0.5f, 1e-6f);
    // The scale is global state, so it is put back before anything else depends on it.
    engine::Time::SetTimeScale(1.0f);
    t.Stop();
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(t.GetElapsedTime(), 0.0f);
    // Finish calls the callback even on a stopped timer, while Stop does not; hence 2 and not 3.
    t.Finish();
    EXPECT_EQ(finished, 2);
}

TEST_F(UtilTimersTest, JobTimerStepsByTheFrameTime) {
    MiscTimerJob t;
    int finished = 0;
    t.onFinished = [&] { ++finished; };
    t.Start(1.0f);
    {
        engine::LogCapture log;
        t.Update(0.0f);  // no Init yet
        EXPECT_TRUE(log.Contains("Init was not called"));
    }
    t.Init();
    // The step must come before the update, because this timer takes its time from the current
    // frame. Had the argument counted, 123 s would have finished it.
    Steps(1, 0.6f);
    t.Update(123.0f);  // the argument is not used
    EXPECT_NEAR(t.elapsedTime(), 0.6f, 1e-6f);
    EXPECT_TRUE(t.IsRunning());
    Steps(1, 0.6f);
    t.Update(0.0f);
    EXPECT_FALSE(t.IsRunning());
    EXPECT_TRUE(t.finished());
    EXPECT_FLOAT_EQ(t.elapsedTime(), 1.0f);
    EXPECT_EQ(finished, 1);
    t.Destroy();
}

TEST_F(UtilTimersTest, FrameCounterMeasuresOncePerSecond) {
    FPSCounter c;
    // 1/32 is exact in binary, so 31 updates add up to just 31/32 and the next one reaches 1
    // without rounding error.
    for (int i = 0; i < 31; ++i) c.Update(1.0f / 32.0f);
    EXPECT_FALSE(c.updated());
    c.Update(1.0f / 32.0f);  // reaches 1 s
    EXPECT_TRUE(c.updated());
    EXPECT_EQ(c.fps, 32);
    // The flag holds only for the update that completes a second, while the measured rate stays
    // until the next one.
    c.Update(1.0f / 32.0f);
    EXPECT_FALSE(c.updated());
    EXPECT_EQ(c.fps, 32);

    FPSCounter thirty;
    // 1/30 is not exact in binary, so thirty of them may miss 1 by a rounding error. The counter
    // must still close the second on the thirtieth frame and not on the one after.
    for (int i = 0; i < 29; ++i) thirty.Update(1.0f / 30.0f);
    EXPECT_FALSE(thirty.updated());
    thirty.Update(1.0f / 30.0f);
    EXPECT_TRUE(thirty.updated());
    EXPECT_EQ(thirty.fps, 30);
}
