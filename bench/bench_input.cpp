// Input scripts from outside: reading a large file (good lines and bad ones) and playing many pending
// events. The memory counters are the peak of live heap bytes while a script is read, against the
// events it holds; the baseline only reads the file and counts its lines.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/input/RecordedInput.h"
#include "engine/input/ScriptedInput.h"

namespace {
std::atomic<int64_t> gLive{0};
std::atomic<int64_t> gPeak{0};

void* Allocate(size_t n) {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p == nullptr) throw std::bad_alloc();
    const int64_t live = gLive += static_cast<int64_t>(malloc_usable_size(p));
    int64_t peak = gPeak.load();
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
    return p;
}
void Release(void* p) {
    if (p == nullptr) return;
    gLive -= static_cast<int64_t>(malloc_usable_size(p));
    std::free(p);
}
}  // namespace

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }

namespace {

constexpr int kLines = 200000;

// A script of `kLines` lines, good ("<frame> move X Y") or bad, written once per kind.
std::string ScriptFile(bool good) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / (good ? "digger-bench-good.txt" : "digger-bench-bad.txt");
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < kLines; ++i) {
            if (good)
                out << (i / 4 + 1) << " move " << (i % 1080) << " " << (i % 1920) << "\n";
            else
                out << "x jump \x1b[" << i << "\n";
        }
    }
    return path.string();
}

void Load(benchmark::State& state, bool good) {
    engine::Debug::SetEchoToStderr(false);
    const std::string path = ScriptFile(good);
    const double textBytes = static_cast<double>(std::filesystem::file_size(path));
    int64_t peak = 0;
    int events = 0;
    for (auto _ : state) {
        const int64_t before = gLive.load();
        gPeak = before;
        engine::RecordedInput::ParseResult r = engine::RecordedInput::Load(path);
        peak = gPeak.load() - before;
        events = r.input ? r.input->eventCount() : 0;
        benchmark::DoNotOptimize(r);
    }
    engine::Debug::SetEchoToStderr(true);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(textBytes));
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_per_text_byte"] = static_cast<double>(peak) / textBytes;
    state.counters["events"] = events;
}

void BM_LoadGoodScript(benchmark::State& state) { Load(state, true); }
BENCHMARK(BM_LoadGoodScript)->Unit(benchmark::kMillisecond);

void BM_LoadBadScript(benchmark::State& state) { Load(state, false); }
BENCHMARK(BM_LoadBadScript)->Unit(benchmark::kMillisecond);

// The least any reader does: the file read in pieces and its lines counted.
void BM_ReadLinesBaseline(benchmark::State& state) {
    const std::string path = ScriptFile(true);
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        char chunk[64 * 1024];
        size_t lines = 0;
        while (in) {
            in.read(chunk, sizeof chunk);
            const char* p = chunk;
            const char* end = chunk + in.gcount();
            while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))) != nullptr) {
                ++lines;
                ++p;
            }
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReadLinesBaseline)->Unit(benchmark::kMillisecond);

// One snapshot with many events still to come: the cost should follow the events handed out.
void BM_PollWithManyPending(benchmark::State& state) {
    const int pending = static_cast<int>(state.range(0));
    engine::ScriptedInput script;
    for (int i = 0; i < pending; ++i) script.Add(i / 4 + 1, engine::InputEvent::PointerMove({1, 2}));
    std::vector<engine::InputEvent> out;
    int frame = 0;
    for (auto _ : state) {
        out.clear();
        ++frame;
        script.Poll(frame, frame * 0.02, out);
        if (script.pendingCount() == 0) {
            state.PauseTiming();
            for (int i = 0; i < pending; ++i) script.Add(frame + i / 4 + 1, engine::InputEvent::PointerMove({1, 2}));
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PollWithManyPending)->Arg(200000);

}  // namespace
