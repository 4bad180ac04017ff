#pragma once
// The heap allocations counted since alloccount::Start, reported per iteration as allocs_per_iter.
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

inline void ReportAllocsPerIter(benchmark::State& state) {
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(alloccount::Stop()), benchmark::Counter::kAvgIterations);
}
