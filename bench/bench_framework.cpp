// Framework hot paths: a bus raise to 10 listeners and a scheduler-host tick over 10,000 countdowns.
#include <benchmark/benchmark.h>

#include <any>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "utilities/Common/CoroutineMediator.h"
#include "utilities/Common/WaitUtil.h"
#include "zedad/Core/ManagerEvent.h"

using namespace Utilities::Common;
using namespace Zedad;

namespace {
struct Receiver {
    int hits = 0;
    void OnEvent(std::any) { ++hits; }
};
}  // namespace

static void BM_BusRaiseTo10Listeners(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    engine::Engine::Reset();
    std::vector<std::shared_ptr<Receiver>> receivers;
    for (int i = 0; i < 10; ++i) {
        receivers.push_back(std::make_shared<Receiver>());
        ManagerEvent::RegEvent(EventCMD::EVENT_UPDATE_TEXT_DISTANCE,
                               EventCallback::Bind(receivers.back(), &Receiver::OnEvent));
    }
    // Other commands on the list, as in a level: the raise walks past them.
    for (int i = 0; i < 5; ++i)
        ManagerEvent::RegEvent(EventCMD::EVENT_POPUP_WIN, EventCallback::Bind(receivers[static_cast<size_t>(i)], &Receiver::OnEvent));
    float distance = 0.0f;
    for (auto _ : state) {
        distance += 0.1f;
        ManagerEvent::RaiseEvent(EventCMD::EVENT_UPDATE_TEXT_DISTANCE, distance);
    }
    benchmark::DoNotOptimize(receivers[0]->hits);
    state.SetItemsProcessed(state.iterations() * 10);
    engine::Engine::Reset();
}
BENCHMARK(BM_BusRaiseTo10Listeners);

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
