// Whole levels played headless by the built-in autopilot, from the start scene to the level's popup:
// the processor time of a frame, what the saves cost when the data folder is on a disk, and the heap
// allocations of a frame (the program counts them with a replaced operator new and malloc).
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/lib/Runner.h"
#include "bench/TempFolder.h"
#include "engine/base/Log.h"
#include "engine/storage/SqliteStore.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/SteadyFrame.h"

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One autopilot run of a level in a fresh data folder.
class LevelRun {
public:
    LevelRun(int level, Storage storage) : mFolder(storage) {
        digger::ResetForNextRun();
        digger::Options options;
        if (!mFolder.path().empty()) options.dataFolder = mFolder.path();
        options.level = level;
        mStarted = mRun.Start(options, mError);
    }
    ~LevelRun() {
        if (mStarted) mReport = mRun.Finish();
        digger::ResetForNextRun();
    }
    bool started() const { return mStarted; }
    const std::string& error() const { return mError; }
    digger::GameRun& run() { return mRun; }
    digger::RunReport Finish() {
        mStarted = false;
        mReport = mRun.Finish();
        return mReport;
    }

private:
    TempFolder mFolder;
    digger::GameRun mRun;
    bool mStarted = false;
    std::string mError;
    digger::RunReport mReport;
};

bool Won(const digger::RunReport& r) { return !r.rounds.empty() && r.rounds.back().result == "won"; }

// The whole level, load and popup included: wall time per frame, processor time per frame, and the
// level's saves.
void BM_PlayLevel(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    const int level = static_cast<int>(state.range(0));
    const auto storage = static_cast<Storage>(state.range(1));
    int64_t frames = 0;
    double cpu = 0;
    double wall = 0;
    const engine::StoreStats storeStart = engine::SqliteStore::Stats();
    bool allWon = true;
    for (auto _ : state) {
        state.PauseTiming();
        LevelRun level_run(level, storage);
        if (!level_run.started()) {
            state.SkipWithError(level_run.error().c_str());
            break;
        }
        state.ResumeTiming();
        const double cpuStart = CpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        while (level_run.run().Step()) {
        }
        const digger::RunReport report = level_run.Finish();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        cpu += CpuSeconds() - cpuStart;
        state.PauseTiming();
        frames += report.frames;
        allWon = allWon && Won(report);
        state.ResumeTiming();
    }
    state.counters["frames_per_run"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["s_per_frame"] = benchmark::Counter(static_cast<double>(frames),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (frames > 0 && cpu > 0) state.counters["cpu_s_per_frame"] = cpu / static_cast<double>(frames);
    // The saves of a level: transactions, the writes that waited for the disk, and the share of the
    // level's wall time spent writing.
    const engine::StoreStats storeEnd = engine::SqliteStore::Stats();
    state.counters["commits_per_level"] = benchmark::Counter(
        static_cast<double>(storeEnd.commits - storeStart.commits), benchmark::Counter::kAvgIterations);
    state.counters["syncs_per_level"] = benchmark::Counter(static_cast<double>(storeEnd.syncs - storeStart.syncs),
                                                           benchmark::Counter::kAvgIterations);
    if (wall > 0) state.counters["save_share"] = (storeEnd.seconds - storeStart.seconds) / wall;
    if (!allWon) state.SetLabel("a run did not end in a win");
    engine::Debug::SetEchoToStderr(true);
}

// One steady frame of the level (see tests/support/SteadyFrame.h) per iteration, timed on the
// processor's clock; the other frames are played between iterations, untimed.
void BM_SteadyFrame(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    const int level = static_cast<int>(state.range(0));
    auto current = std::make_unique<LevelRun>(level, kMemory);
    steady::FrameWatch watch;
    for (auto _ : state) {
        if (!current->started()) {
            state.SkipWithError(current->error().c_str());
            break;
        }
        double spent = 0;
        for (;;) {
            watch.Before(current->run());
            const double t0 = CpuSeconds();
            const bool more = current->run().Step();
            const double t1 = CpuSeconds();
            const bool steadyFrame = watch.After(current->run()) == steady::FrameKind::Steady;
            if (!more) {
                current.reset();
                current = std::make_unique<LevelRun>(level, kMemory);
                if (!current->started()) break;
            }
            if (steadyFrame) {
                spent = t1 - t0;
                break;
            }
        }
        state.SetIterationTime(spent);
    }
    current.reset();
    engine::Debug::SetEchoToStderr(true);
}

// Heap allocations per frame over a whole level played after a warm-up play, by kind of frame
// (tests/support/SteadyFrame.h): steady frames, among them those in which a routine or a tween begins (a
// coin's flight, a break, a hit, a gameplay timer) and those in which a tween begins; frames in which a
// coin arrives and is saved; frames in which a pool grows; and every frame, loads included.
void BM_FrameAllocations(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    const int level = static_cast<int>(state.range(0));
    struct Tally {
        uint64_t allocs = 0;
        int64_t frames = 0;
        void Add(uint64_t n) {
            allocs += n;
            ++frames;
        }
        double PerFrame() const { return frames > 0 ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0; }
    };
    Tally steadyFrames, eventFrames, coinFrames, growthFrames, tweenFrames, allFrames;
    {
        // Process-wide lists and pools reach their size in a first play, not counted.
        LevelRun warmUp(level, kMemory);
        while (warmUp.started() && warmUp.run().Step()) {
        }
    }
    for (auto _ : state) {
        LevelRun level_run(level, kMemory);
        if (!level_run.started()) {
            state.SkipWithError(level_run.error().c_str());
            break;
        }
        steady::FrameWatch watch;
        bool more = true;
        while (more) {
            watch.Before(level_run.run());
            alloccount::Start();
            more = level_run.run().Step();
            const uint64_t n = alloccount::Stop();
            allFrames.Add(n);
            switch (watch.After(level_run.run())) {
                case steady::FrameKind::Steady:
                    steadyFrames.Add(n);
                    if (watch.Began()) eventFrames.Add(n);
                    if (watch.TweenBegan()) tweenFrames.Add(n);
                    break;
                case steady::FrameKind::Save: coinFrames.Add(n); break;
                case steady::FrameKind::Growth: growthFrames.Add(n); break;
                case steady::FrameKind::Load:
                case steady::FrameKind::Outside: break;
            }
        }
    }
    auto perRun = [](const Tally& t) {
        return benchmark::Counter(static_cast<double>(t.frames), benchmark::Counter::kAvgIterations);
    };
    state.counters["allocs_per_steady_frame"] = steadyFrames.PerFrame();
    state.counters["allocs_per_event_frame"] = eventFrames.PerFrame();
    state.counters["allocs_per_coin_frame"] = coinFrames.PerFrame();
    state.counters["allocs_per_growth_frame"] = growthFrames.PerFrame();
    state.counters["allocs_per_tween_frame"] = tweenFrames.PerFrame();
    state.counters["allocs_per_frame"] = allFrames.PerFrame();
    state.counters["steady_frames"] = perRun(steadyFrames);
    state.counters["event_frames"] = perRun(eventFrames);
    state.counters["coin_frames"] = perRun(coinFrames);
    state.counters["growth_frames"] = perRun(growthFrames);
    state.counters["tween_frames"] = perRun(tweenFrames);
    state.SetLabel(alloccount::CountsMalloc() ? "operator new and malloc" : "operator new only");
    engine::Debug::SetEchoToStderr(true);
}

}  // namespace

// Wall-clock time: with the data folder on a disk, the run waits for the save store's durable writes.
BENCHMARK(BM_PlayLevel)
    ->ArgNames({"level", "disk"})
    ->Args({1, kMemory})
    ->Args({6, kMemory})
    ->Args({6, kDisk})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SteadyFrame)->ArgName("level")->Arg(6)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameAllocations)->ArgName("level")->Arg(1)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond);
