// Plays level 1 headless from the start scene to its win popup, with the built-in autopilot, and
// reports the average cost of one frame and the frames per second the run reaches.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <time.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/lib/Runner.h"
#include "engine/base/Log.h"
#include "engine/storage/SqliteStore.h"

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_PlayLevel(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    const int level = static_cast<int>(state.range(0));
    int64_t frames = 0;
    double cpu = 0;
    double wall = 0;
    const engine::StoreStats storeStart = engine::SqliteStore::Stats();
    bool allWon = true;
    for (auto _ : state) {
        state.PauseTiming();
        std::string tmpl = (std::filesystem::temp_directory_path() / "digger-bench-XXXXXX").string();
        const char* made = ::mkdtemp(tmpl.data());
        digger::ResetForNextRun();
        digger::Options options;
        if (made != nullptr) options.dataFolder = std::string(made);
        options.level = level;
        digger::RunReport report;
        std::string error;
        state.ResumeTiming();

        const double cpuStart = CpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        const bool ok = digger::PlayGame(options, report, error);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        cpu += CpuSeconds() - cpuStart;

        state.PauseTiming();
        if (!ok) {
            state.SkipWithError(error.c_str());
            break;
        }
        frames += report.frames;
        allWon = allWon && !report.rounds.empty() && report.rounds.back().result == "won";
        digger::ResetForNextRun();
        std::error_code ec;
        if (made != nullptr) std::filesystem::remove_all(made, ec);
        state.ResumeTiming();
    }
    state.counters["frames_per_run"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["s_per_frame"] = benchmark::Counter(static_cast<double>(frames),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The same figures on the processor's time alone, without waiting for the disk.
    if (frames > 0 && cpu > 0) {
        state.counters["cpu_s_per_frame"] = cpu / static_cast<double>(frames);
        state.counters["cpu_fps"] = static_cast<double>(frames) / cpu;
    }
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

}  // namespace

// Wall-clock time: the run includes the save store's durable writes of every coin and the level.
BENCHMARK(BM_PlayLevel)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();
