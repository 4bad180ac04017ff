// Memory over many rounds in one process: the resident size and the engine's object count after the
// first six levels and after 60, and the growth per round between them (flat once every level has been
// seen: what a level builds is freed when it is unloaded).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/lib/Runner.h"
#include "bench/TempFolder.h"
#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace {

double ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024.0;
}

size_t LiveObjects() {
    size_t n = 0;
    for (engine::Object* o : engine::Object::AllObjects()) n += o->IsDestroyed() ? 0 : 1;
    return n;
}

void BM_RoundsMemory(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    constexpr int kEarly = 6, kLate = 60;
    for (auto _ : state) {
        TempFolder folder(kDisk);
        if (folder.path().empty()) {
            state.SkipWithError("no temporary folder");
            break;
        }
        digger::ResetForNextRun();
        digger::Options options;
        options.dataFolder = folder.path();
        options.level = 1;
        options.rounds = kLate + 1;
        options.maxFrames = 10000000;
        digger::GameRun run;
        std::string error;
        if (!run.Start(options, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        int loads = 0, handle = 0;
        while (run.Step()) {
            engine::Scene* scene = engine::SceneManager::GetActiveScene();
            if (scene == nullptr || scene->handle() == handle) continue;
            handle = scene->handle();
            // Level loads after the splash: the 7th starts round 7, the 61st round 61.
            if (scene->name().rfind("TunnelScene_Level_", 0) != 0) continue;
            ++loads;
            if (loads == kEarly + 1) {
                state.counters["rss_kb_after_6"] = ResidentKb();
                state.counters["objects_after_6"] = static_cast<double>(LiveObjects());
            } else if (loads == kLate + 1) {
                const double early = state.counters["rss_kb_after_6"];
                state.counters["rss_kb_after_60"] = ResidentKb();
                state.counters["objects_after_60"] = static_cast<double>(LiveObjects());
                state.counters["rss_kb_per_round"] = (ResidentKb() - early) / (kLate - kEarly);
            }
        }
        run.Finish();
        digger::ResetForNextRun();
    }
    engine::Debug::SetEchoToStderr(true);
}
BENCHMARK(BM_RoundsMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
