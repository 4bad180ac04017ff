// Plays level 1 headless from the start scene to its win popup, with the built-in autopilot, and
// reports the average cost of one frame and the frames per second the run reaches.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <time.h>

#include <filesystem>
#include <string>

#include "app/lib/Runner.h"
#include "engine/base/Log.h"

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
        const bool ok = digger::PlayGame(options, report, error);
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
    if (!allWon) state.SetLabel("a run did not end in a win");
    engine::Debug::SetEchoToStderr(true);
}

}  // namespace

// Wall-clock time: the run includes the save store's durable writes of every coin and the level.
BENCHMARK(BM_PlayLevel)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();
