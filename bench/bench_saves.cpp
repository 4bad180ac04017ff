// What saving costs a level when the data folder is on the disk. BM_PlayLevels plays 1, 6 or 12 levels
// in one run of the program, each run in a new folder, and reports per level the wall time, the save
// store's transactions, the writes that waited for the disk, and the share of the wall time spent
// writing (one-time costs of a run, such as making the file and the final flush, spread over its
// levels). The pair below writes a level's 150 coin saves by hand: the hand loop commits and syncs each
// one, as every coin was saved before; the game's way writes one per frame and syncs once at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/lib/Runner.h"
#include "bench/TempFolder.h"
#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SaveGame.h"
#include "engine/storage/SqliteStore.h"

namespace {

void BM_PlayLevels(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    const int rounds = static_cast<int>(state.range(0));
    int64_t levels = 0;
    double wall = 0;
    bool allWon = true;
    const engine::StoreStats start = engine::SqliteStore::Stats();
    for (auto _ : state) {
        state.PauseTiming();
        TempFolder folder(kDisk);
        digger::ResetForNextRun();
        digger::Options options;
        options.dataFolder = folder.path();
        options.level = 1;
        options.rounds = rounds;
        digger::RunReport report;
        std::string error;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = digger::PlayGame(options, report, error);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        if (!ok) {
            state.SkipWithError(error.c_str());
            break;
        }
        levels += static_cast<int64_t>(report.rounds.size());
        for (const digger::RoundReport& r : report.rounds) allWon = allWon && r.result == "won";
        digger::ResetForNextRun();
        state.ResumeTiming();
    }
    const engine::StoreStats end = engine::SqliteStore::Stats();
    if (levels > 0) {
        const double n = static_cast<double>(levels);
        state.counters["wall_s_per_level"] = wall / n;
        state.counters["commits_per_level"] = static_cast<double>(end.commits - start.commits) / n;
        state.counters["syncs_per_level"] = static_cast<double>(end.syncs - start.syncs) / n;
        state.counters["save_s_per_level"] = (end.seconds - start.seconds) / n;
    }
    if (wall > 0) state.counters["save_share"] = (end.seconds - start.seconds) / wall;
    if (!allWon) state.SetLabel("a level was not won");
    engine::Debug::SetEchoToStderr(true);
}
BENCHMARK(BM_PlayLevels)->ArgName("levels")->Arg(1)->Arg(6)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kCoinSaves = 150;

// The save store in a new folder on the disk.
struct SaveFolder {
    TempFolder folder{kDisk};
    SaveFolder() {
        engine::SaveGame::ResetForTests();
        engine::DataFolder::SetPath(folder.path());
    }
    ~SaveFolder() {
        engine::SaveGame::ResetForTests();
        engine::DataFolder::SetPath({});
    }
};

void BM_CoinSavesSyncedEach(benchmark::State& state) {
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
BENCHMARK(BM_CoinSavesSyncedEach)->Unit(benchmark::kMillisecond)->UseRealTime();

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

}  // namespace
