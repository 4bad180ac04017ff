// A steady frame makes no heap allocation. The program's operator new (and malloc, where no sanitizer
// owns it) counts the allocations of each frame of a level the autopilot plays. A steady frame is a
// frame of a level in mid-play in which nothing begins: no scene load, no pool growth, no save, no new
// tween or routine (tests/support/SteadyFrame.h).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>

#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "app/lib/Runner.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/SteadyFrame.h"

namespace {

namespace fs = std::filesystem;

class SteadyFrameTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "digger-steady-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        mFolder = tmpl;
        digger::ResetForNextRun();
    }
    void TearDown() override {
        digger::ResetForNextRun();
        std::error_code ec;
        fs::remove_all(mFolder, ec);
    }
    fs::path mFolder;
};

TEST_P(SteadyFrameTest, LevelInMidPlayAllocatesNothing) {
    // Log lines are dropped, as the program drops the game's own ones (a capture would allocate).
    engine::Debug::SetSink([](engine::LogType, const std::string&) {});
    digger::Options options;
    options.dataFolder = mFolder.string();
    options.level = GetParam();
    digger::GameRun run;
    std::string error;
    ASSERT_TRUE(run.Start(options, error)) << error;
    steady::FrameWatch watch;
    // DIGGER_ALLOCATION_STACKS=<frame> prints where that frame allocates.
    const char* stacks = std::getenv("DIGGER_ALLOCATION_STACKS");
    const int stacksOfFrame = stacks != nullptr ? std::atoi(stacks) : -1;
    int midPlayFrames = 0, steadyFrames = 0;
    std::map<int, uint64_t> allocating;  // frame -> allocations, steady frames only
    for (bool more = true; more;) {
        watch.Before(run);
        alloccount::SetPrintStacks(engine::Time::frameCount() + 1 == stacksOfFrame);
        alloccount::Start();
        more = run.Step();
        const uint64_t n = alloccount::Stop();
        if (watch.midPlay()) ++midPlayFrames;
        if (!watch.After(run)) continue;
        ++steadyFrames;
        if (n != 0) allocating[engine::Time::frameCount()] = n;
    }
    const digger::RunReport report = run.Finish();
    engine::Debug::SetSink({});
    ASSERT_FALSE(report.rounds.empty());
    EXPECT_EQ(report.rounds.back().result, "won");
    // Most of the play is steady: only the frames in which something begins are left out.
    EXPECT_GT(steadyFrames, midPlayFrames / 2);
    std::string first;
    for (auto it = allocating.begin(); it != allocating.end() && first.size() < 200; ++it)
        first += " frame " + std::to_string(it->first) + ": " + std::to_string(it->second) + ";";
    EXPECT_TRUE(allocating.empty()) << allocating.size() << " of " << steadyFrames
                                    << " steady frames allocated:" << first
                                    << " (DIGGER_ALLOCATION_STACKS=<frame> prints where)";
}

INSTANTIATE_TEST_SUITE_P(Levels, SteadyFrameTest, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
