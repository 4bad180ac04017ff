// Framework hot paths, each beside a hand-written loop that does the same work:
//  - a bus raise to 10 listeners (among 15 entries) against a loop over (command, callback) pairs that
//    calls the matching ones with the payload;
//  - a scheduler-host tick over 10,000 countdowns against a loop over shared countdown records that
//    adds the frame time to each, from the last to the first, and checks it against its wait time.
#include <benchmark/benchmark.h>

#include <any>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "bench/AllocsPerIter.h"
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
    alloccount::Start();
    for (auto _ : state) {
        distance += 0.1f;
        ManagerEvent::RaiseEvent(EventCMD::EVENT_UPDATE_TEXT_DISTANCE, distance);
    }
    ReportAllocsPerIter(state);
    benchmark::DoNotOptimize(receivers[0]->hits);
    state.SetItemsProcessed(state.iterations() * 10);
    engine::Engine::Reset();
}
BENCHMARK(BM_BusRaiseTo10Listeners);

static void BM_BusHandLoop(benchmark::State& state) {
    std::vector<std::shared_ptr<Receiver>> receivers;
    std::vector<std::pair<EventCMD, std::function<void(std::any)>>> entries;
    for (int i = 0; i < 10; ++i) {
        receivers.push_back(std::make_shared<Receiver>());
        Receiver* r = receivers.back().get();
        entries.emplace_back(EventCMD::EVENT_UPDATE_TEXT_DISTANCE, [r](std::any o) { r->OnEvent(std::move(o)); });
    }
    for (int i = 0; i < 5; ++i) {
        Receiver* r = receivers[static_cast<size_t>(i)].get();
        entries.emplace_back(EventCMD::EVENT_POPUP_WIN, [r](std::any o) { r->OnEvent(std::move(o)); });
    }
    float distance = 0.0f;
    for (auto _ : state) {
        distance += 0.1f;
        const std::any payload = distance;
        for (const auto& [cmd, fn] : entries)
            if (cmd == EventCMD::EVENT_UPDATE_TEXT_DISTANCE) fn(payload);
    }
    benchmark::DoNotOptimize(receivers[0]->hits);
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_BusHandLoop);

static void BM_HostTick10000Countdowns(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    engine::Engine::Reset();
    CoroutineMediator* host = CoroutineMediator::Instance();
    int fired = 0;
    for (int i = 0; i < 10000; ++i) WaitUtil::Start(1.0e9f, [&fired](float) { ++fired; });
    engine::Engine::Step(0.016f);  // lets the host start
    alloccount::Start();
    for (auto _ : state) {
        host->LateUpdate();
        benchmark::DoNotOptimize(fired);
    }
    ReportAllocsPerIter(state);
    state.SetItemsProcessed(state.iterations() * 10000);
    engine::Engine::Reset();
}
BENCHMARK(BM_HostTick10000Countdowns);

namespace {
struct HandCountdown {
    std::function<void(float)> action;
    std::function<bool()> breakCondition;
    float waitTime = 0.0f;
    float elapsed = 0.0f;
    bool unscaled = false;
};
}  // namespace

static void BM_CountdownHandLoop(benchmark::State& state) {
    int fired = 0;
    std::vector<std::shared_ptr<HandCountdown>> list;
    for (int i = 0; i < 10000; ++i) {
        auto c = std::make_shared<HandCountdown>();
        c->waitTime = 1.0e9f;
        c->action = [&fired](float) { ++fired; };
        list.push_back(std::move(c));
    }
    const float scaled = 0.016f, unscaled = 0.016f;
    for (auto _ : state) {
        for (size_t i = list.size(); i-- > 0;) {
            HandCountdown& c = *list[i];
            c.elapsed += c.unscaled ? unscaled : scaled;
            if (c.breakCondition && c.breakCondition()) continue;
            if (c.elapsed >= c.waitTime) c.action(c.elapsed - c.waitTime);
        }
        benchmark::DoNotOptimize(fired);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CountdownHandLoop);
