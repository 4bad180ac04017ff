// Per-frame cost of the tween pass: many running float tweens, and many transform moves.
#include <benchmark/benchmark.h>

#include <vector>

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
    std::vector<float> cells(static_cast<size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        float* cell = &cells[static_cast<size_t>(i)];
        Tweens::To([cell] { return *cell; }, [cell](float v) { *cell = v; }, 1.0f, 10.0f)
            ->SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) Tweens::Update(0.016f, 0.016f);
    benchmark::DoNotOptimize(cells.data());
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Reset();
}
BENCHMARK(BM_FloatTweens)->Arg(10000);

void BM_TransformMoves(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    Engine::Reset();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Transform* t = GameObject::Create("mover")->transform();
        TweenMove(t, Vector3(static_cast<float>(i), 1.0f, 2.0f), 10.0f)->SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) Tweens::Update(0.016f, 0.016f);
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Reset();
}
BENCHMARK(BM_TransformMoves)->Arg(10000);

// The same moves inside whole frames (the frame loop's other phases have nothing to do).
void BM_TransformMovesWholeFrame(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    Engine::Reset();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Transform* t = GameObject::Create("mover")->transform();
        TweenMove(t, Vector3(static_cast<float>(i), 1.0f, 2.0f), 10.0f)->SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) Engine::Step(0.016f);
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Reset();
}
BENCHMARK(BM_TransformMovesWholeFrame)->Arg(10000);

}  // namespace
