#pragma once
// Counts heap allocations made through operator new, so a benchmark can report how many one iteration
// makes. Include it in exactly one source file of a benchmark program: it replaces the global operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_alloc {
inline std::atomic<long long> count{0};

// Allocations made between construction and Report(), per benchmark iteration.
class Scope {
public:
    Scope() : mStart(count.load(std::memory_order_relaxed)) {}
    void Report(benchmark::State& state) const {
        const double made = static_cast<double>(count.load(std::memory_order_relaxed) - mStart);
        state.counters["allocs_per_iter"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
    }

private:
    long long mStart;
};
}  // namespace bench_alloc

// The compiler cannot see that these deletes pair with the news above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    bench_alloc::count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    bench_alloc::count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
