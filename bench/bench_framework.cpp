// Framework hot paths: a bus raise to 10 listeners and a scheduler-host tick over 10,000 countdowns.
#include <benchmark/benchmark.h>

#include <any>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "utilities/Common/CoroutineMediator.h"
#include "utilities/Common/WaitUtil.h"

using namespace Utilities::Common;

static void BM_HostTick10000Countdowns(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    engine::Engine::Reset();
    CoroutineMediator* host = CoroutineMediator::Instance();
    int fired = 0;
    for (int i = 0; i < 10000; ++i) WaitUtil::Start(1.0e9f, [&fired](float) { ++fired; });
    engine::Engine::Step(0.016f);  // lets the host start
    for (auto _ : state) {
        host->LateUpdate();
        benchmark::DoNotOptimize(fired);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    engine::Engine::Reset();
}
BENCHMARK(BM_HostTick10000Countdowns);
