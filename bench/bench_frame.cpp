// Cost of one frame with many script components (update + late update).
#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScriptBehaviour.h"

namespace {
class Spinner : public engine::ScriptBehaviour {
public:
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
    // Keeps the angle bounded: it levels off near 999, where adding 1 and scaling by 0.999 cancel
    // out.
    void LateUpdate() override { angle *= 0.999f; }
};

void BM_FrameWithBehaviours(benchmark::State& state) {
    engine::Engine::Reset();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine::GameObject::Create("b")->AddComponent<Spinner>();
    // One untimed frame, so first-frame work stays out of the measurement.
    engine::Engine::Step(0.016f);
    for (auto _ : state) engine::Engine::Step(0.016f);
    // Counts components, not frames: 1000 items per iteration here.
    state.SetItemsProcessed(state.iterations() * count);
    engine::Engine::Reset();
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(1000);
}  // namespace
