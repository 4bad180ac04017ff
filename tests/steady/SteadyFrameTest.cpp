// A steady frame makes no heap allocation. The program's operator new (and malloc, where no sanitizer
// owns it) counts the allocations of each frame of a level the autopilot plays. A steady frame is a
// frame of a level in mid-play with no scene load, no pool growth and no save; coin flights, breaks and
// hits (routines and tweens) begin in many of them (tests/support/SteadyFrame.h). Saves make no allocation
// of ours either.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>

#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

#include "app/lib/Runner.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Numbered.h"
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
    options.level = GetParam();
    std::string error;
    {
        // A first play of the level lets the process-wide lists and pools reach their size; the level is
        // then played again, from a fresh data folder, and measured.
        options.dataFolder = (mFolder / "warm-up").string();
        digger::GameRun warmUp;
        ASSERT_TRUE(warmUp.Start(options, error)) << error;
        while (warmUp.Step()) {
        }
        warmUp.Finish();
        digger::ResetForNextRun();
    }
    options.dataFolder = (mFolder / "measured").string();
    digger::GameRun run;
    ASSERT_TRUE(run.Start(options, error)) << error;
    steady::FrameWatch watch;
    // DIGGER_ALLOCATION_STACKS=<frame>[,<frame>...] prints where those frames allocate.
    std::set<int> stacksOfFrames;
    if (const char* stacks = std::getenv("DIGGER_ALLOCATION_STACKS")) {
        std::istringstream list(stacks);
        for (std::string frame; std::getline(list, frame, ',');) stacksOfFrames.insert(std::atoi(frame.c_str()));
    }
    int midPlayFrames = 0, steadyFrames = 0, beganFrames = 0, tweenFrames = 0, saveFrames = 0;
    // frame -> allocations: steady frames, and saves after the first (which adds the coin count's key to
    // the store), counting operator new only: SQLite allocates for each commit on its own.
    std::map<int, uint64_t> allocating, savesAllocating;
    for (bool more = true; more;) {
        watch.Before(run);
        alloccount::SetPrintStacks(stacksOfFrames.count(engine::Time::frameCount() + 1) != 0);
        alloccount::Start();
        more = run.Step();
        const uint64_t n = alloccount::Stop();
        if (watch.midPlay()) ++midPlayFrames;
        const steady::FrameKind kind = watch.After(run);
        if (kind == steady::FrameKind::Save && ++saveFrames > 1 && alloccount::NewCount() != 0)
            savesAllocating[engine::Time::frameCount()] = alloccount::NewCount();
        if (kind != steady::FrameKind::Steady) continue;
        ++steadyFrames;
        if (watch.Began()) ++beganFrames;
        if (watch.TweenBegan()) ++tweenFrames;
        if (n != 0) allocating[engine::Time::frameCount()] = n;
    }
    const digger::RunReport report = run.Finish();
    engine::Debug::SetSink({});
    ASSERT_FALSE(report.rounds.empty());
    EXPECT_EQ(report.rounds.back().result, "won");
    // Most of the play is steady, frames in which a routine or a tween begins included.
    EXPECT_GT(steadyFrames, midPlayFrames * 3 / 4);
    EXPECT_GT(beganFrames, 0);
    EXPECT_GT(tweenFrames, 0);
    EXPECT_GT(saveFrames, 1);
    auto listed = [](const std::map<int, uint64_t>& frames) {
        std::ostringstream counts, list;  // the first 20
        for (auto it = frames.begin(); it != frames.end() && std::distance(frames.begin(), it) < 20; ++it) {
            counts << ' ' << it->first << " (" << it->second << ')';
            list << (it == frames.begin() ? "" : ",") << it->first;
        }
        std::ostringstream text;
        text << frames.size() << "; frame (allocations):" << counts.str() << ". DIGGER_ALLOCATION_STACKS=" << list.str()
             << " prints where.";
        return text.str();
    };
    EXPECT_TRUE(allocating.empty()) << "Steady frames that allocated, of " << steadyFrames << ": " << listed(allocating);
    EXPECT_TRUE(savesAllocating.empty()) << "Save frames that allocated, of " << saveFrames << ": "
                                         << listed(savesAllocating);
}

INSTANTIATE_TEST_SUITE_P(Levels, SteadyFrameTest, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& info) { return Numbered("Level", info.param); });

}  // namespace
