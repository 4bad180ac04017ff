// Plays levels headless from the start scene with the built-in autopilot, each run in a new data folder on
// the disk, and reports the average cost of one frame, the frames per second the run reaches, and what
// the saves of one level cost: transactions, writes that waited for the disk and their share of the
// level's wall time. A second pair of benchmarks writes the coin saves of a level by hand: each one
// committed and synced at once, against the store's once-per-frame commits with one sync at the end.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <time.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/lib/Runner.h"
#include "engine/base/Log.h"
#include "engine/base/FrameHooks.h"
#include "engine/core/Engine.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SaveGame.h"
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
    const int rounds = static_cast<int>(state.range(1));
    int64_t frames = 0;
    int64_t levels = 0;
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
        options.rounds = rounds;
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
        levels += static_cast<int64_t>(report.rounds.size());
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
    if (levels > 0) {
        state.counters["commits_per_level"] = static_cast<double>(storeEnd.commits - storeStart.commits) / levels;
        state.counters["syncs_per_level"] = static_cast<double>(storeEnd.syncs - storeStart.syncs) / levels;
        state.counters["wall_s_per_level"] = wall / static_cast<double>(levels);
    }
    if (wall > 0) state.counters["save_share"] = (storeEnd.seconds - storeStart.seconds) / wall;
    if (!allWon) state.SetLabel("a run did not end in a win");
    engine::Debug::SetEchoToStderr(true);
}

}  // namespace

// Wall-clock time: the run includes the save store's writes of the coins and the level. Arguments: the
// first level and the number of levels played in one run.
BENCHMARK(BM_PlayLevel)->Args({1, 1})->Args({6, 1})->Args({1, 6})->Args({1, 12})->Unit(benchmark::kMillisecond)->UseRealTime();

// The coin saves of a level (150 changes) in a data folder on the disk.
constexpr int kCoinSaves = 150;

struct SaveFolder {
    std::string path;
    SaveFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "digger-bench-XXXXXX").string();
        if (const char* made = ::mkdtemp(tmpl.data())) path = made;
        engine::SaveGame::ResetForTests();
        engine::DataFolder::SetPath(path);
    }
    ~SaveFolder() {
        engine::SaveGame::ResetForTests();
        engine::DataFolder::SetPath({});
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The hand loop: every change committed and synced at once, as each coin was saved before.
void BM_CoinSavesCommittedEach(benchmark::State& state) {
    SaveFolder folder;
    int coins = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCoinSaves; ++i) {
            engine::SaveGame::SaveInt("CurrencyCurrent", ++coins);
            engine::SaveGame::Flush();
        }
    }
    state.SetItemsProcessed(state.iterations() * kCoinSaves);
}
BENCHMARK(BM_CoinSavesCommittedEach)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game's way: one change per frame, written when the frame is over, one sync at the round's end.
void BM_CoinSavesOncePerFrame(benchmark::State& state) {
    SaveFolder folder;
    engine::Engine::Reset();
    int coins = 0;
    const int hook = engine::AddFrameHook(engine::FrameHookPoint::Tweens,
                                          [&coins](float) { engine::SaveGame::SaveInt("CurrencyCurrent", ++coins); });
    for (auto _ : state) {
        for (int i = 0; i < kCoinSaves; ++i) engine::Engine::Step(0.02f);
        engine::SaveGame::Flush();
    }
    engine::RemoveFrameHook(hook);
    engine::Engine::Reset();
    state.SetItemsProcessed(state.iterations() * kCoinSaves);
}
BENCHMARK(BM_CoinSavesOncePerFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
