// Per-frame cost of the tween pass: many running float tweens, and many transform moves, each beside a
// hand-written loop that does the same work: advances the time of each value, eases it (out-quad, yoyo)
// and calls the same kind of setter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <vector>

#include "bench/AllocsPerIter.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace {

using namespace engine;

// Long, endlessly looping tweens so every iteration measures the same number of running tweens.
void BM_FloatTweens(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    Engine::Reset();
    const int count = static_cast<int>(state.range(0));
    // Sized once, before any address is taken: the lambdas below keep raw pointers into this
    // vector, so growing it later would leave them dangling.
    std::vector<float> cells(static_cast<size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        float* cell = &cells[static_cast<size_t>(i)];
        Tweens::To([cell] { return *cell; }, [cell](float v) { *cell = v; }, 1.0f, 10.0f)
            ->SetLoops(-1, LoopType::Yoyo);
    }
    // One update runs before the counter and the timed loop start, so work done only on the first
    // pass stays out of both figures.
    Tweens::Update(0.016f, 0.016f);
    alloccount::Start();
    for (auto _ : state) Tweens::Update(0.016f, 0.016f);
    ReportAllocsPerIter(state);
    benchmark::DoNotOptimize(cells.data());
    // Counting one item per tween per iteration makes the reported rate comparable between 1,000
    // and 10,000 tweens.
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Reset();
}
BENCHMARK(BM_FloatTweens)->Arg(1000)->Arg(10000);

// What one running value costs when written by hand.
struct HandTween {
    // Total time since the start, never wrapped back; HandProgress works out the current loop from
    // it on every call.
    double elapsed = 0.0;
    double duration = 10.0;
    float from = 0.0f;
    float to = 1.0f;
};

// Advances one value and returns its eased position from 0 to 1. The whole number of durations
// passed is the loop index, and odd loops run backwards. With a duration of 10 and elapsed
// reaching 12.5, n is 1, t is 0.25, the yoyo turns it into 0.75, and the easing gives 0.9375. The
// duration must not be zero, since it is a divisor.
float HandProgress(HandTween& h, double dt) {
    h.elapsed += dt;
    const double n = std::floor(h.elapsed / h.duration);
    double t = (h.elapsed - n * h.duration) / h.duration;
    if (static_cast<int64_t>(n) % 2 != 0) t = 1.0 - t;  // yoyo
    const float x = static_cast<float>(t);
    return -x * (x - 2.0f);  // out-quad
}

void BM_FloatTweensHandLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<float> cells(static_cast<size_t>(count), 0.0f);
    std::vector<HandTween> tweens(static_cast<size_t>(count));
    // Calling through std::function gives the hand loop an indirect call per value, as a tween
    // with a stored setter has, instead of a plain store.
    std::vector<std::function<void(float)>> setters;
    for (int i = 0; i < count; ++i) {
        float* cell = &cells[static_cast<size_t>(i)];
        setters.emplace_back([cell](float v) { *cell = v; });
    }
    for (auto _ : state) {
        for (size_t i = 0; i < tweens.size(); ++i) {
            HandTween& h = tweens[i];
            const float p = HandProgress(h, 0.016);
            setters[i](h.from + (h.to - h.from) * p);
        }
    }
    benchmark::DoNotOptimize(cells.data());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FloatTweensHandLoop)->Arg(1000)->Arg(10000);

void BM_TransformMoves(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    Engine::Reset();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Transform* t = GameObject::Create("mover")->transform();
        // A 10 second leg takes 625 updates of 0.016 s before the yoyo turns it back. Each mover
        // gets its own end point, with x equal to its index.
        TweenMove(t, Vector3(static_cast<float>(i), 1.0f, 2.0f), 10.0f)->SetLoops(-1, LoopType::Yoyo);
    }
    Tweens::Update(0.016f, 0.016f);
    alloccount::Start();
    for (auto _ : state) Tweens::Update(0.016f, 0.016f);
    ReportAllocsPerIter(state);
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Reset();
}
BENCHMARK(BM_TransformMoves)->Arg(10000);

void BM_TransformMovesHandLoop(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    Engine::Reset();
    const int count = static_cast<int>(state.range(0));
    std::vector<HandTween> tweens(static_cast<size_t>(count));
    std::vector<std::function<void(const Vector3&)>> setters;
    std::vector<Vector3> ends;
    for (int i = 0; i < count; ++i) {
        Transform* t = GameObject::Create("mover")->transform();
        // The setter holds a plain Transform pointer, so the movers must stay alive until the
        // timed loop has finished; the engine is reset only after it.
        setters.emplace_back([t](const Vector3& v) { t->SetPosition(v); });
        ends.emplace_back(static_cast<float>(i), 1.0f, 2.0f);
    }
    for (auto _ : state) {
        for (size_t i = 0; i < tweens.size(); ++i) {
            const float p = HandProgress(tweens[i], 0.016);
            // Only the timing half of HandTween is used here; the end points come from the ends
            // vector. For index 3 at p = 0.75 the position set is (2.25, 0.75, 1.5).
            setters[i](Vector3::LerpUnclamped(Vector3::Zero(), ends[i], p));
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Reset();
}
BENCHMARK(BM_TransformMovesHandLoop)->Arg(10000);

// The same moves inside whole frames (the frame loop's other phases have nothing to do).
void BM_TransformMovesWholeFrame(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    Engine::Reset();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Transform* t = GameObject::Create("mover")->transform();
        TweenMove(t, Vector3(static_cast<float>(i), 1.0f, 2.0f), 10.0f)->SetLoops(-1, LoopType::Yoyo);
    }
    // No warm-up frame comes first, so one-time work of the first step is part of this time,
    // unlike in BM_TransformMoves.
    for (auto _ : state) Engine::Step(0.016f);
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Reset();
}
BENCHMARK(BM_TransformMovesWholeFrame)->Arg(10000);

}  // namespace
