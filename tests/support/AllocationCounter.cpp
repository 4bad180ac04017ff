/*
 * Each form of operator new passes through Allocate or AllocateAligned, which report to Note
 * before taking memory; without a sanitizer, malloc, calloc and realloc report there too and then
 * forward to glibc. Note adds to counters of the calling thread, and only while Start has switched
 * counting on, so allocations of other threads don't disturb a measurement. Stop freezes the
 * totals, which stay readable until the next Start. Releases are not counted.
 */
#include "tests/support/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC tells of its sanitizers by these macros, Clang through __has_feature. That test sits in a
// nested #if because a preprocessor lacking __has_feature can't parse a call to it, even behind
// &&.
#define DIGGER_COUNT_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define DIGGER_COUNT_MALLOC 0
#endif
#endif
#ifndef DIGGER_COUNT_MALLOC
#define DIGGER_COUNT_MALLOC 1
#endif

namespace {
// Plain thread-locals without constructors: safe to touch from the first allocation on.
thread_local bool tCounting = false;
thread_local uint64_t tCount = 0;
// A part of tCount, so never larger than it.
thread_local uint64_t tNewCount = 0;
thread_local bool tPrintStacks = false;

// Clearing tCounting also prevents recursion: an allocation made while printing comes back to
// Note, which returns at once. Setting it again at the end is right because Note calls this only
// while counting.
void PrintStack() {
    // Not counted: printing may allocate.
    tCounting = false;
    void* frames[48];
    const int n = backtrace(frames, 48);
    constexpr char kHeader[] = "-- allocation:\n";
    (void)!write(STDERR_FILENO, kHeader, sizeof kHeader - 1);
    // Writes straight to the descriptor; backtrace_symbols would return an array from malloc.
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    tCounting = true;
}

inline void Note(bool viaNew) {
    if (!tCounting) return;
    ++tCount;
    if (viaNew) ++tNewCount;
    if (tPrintStacks) PrintStack();
}
}  // namespace

#if DIGGER_COUNT_MALLOC
extern "C" {
// glibc's allocator under names that are not replaced here. Calling malloc from the malloc below
// would recurse without end.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) {
    Note(false);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    Note(false);
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    // One per call, even for a call that shrinks the block.
    Note(false);
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
}

namespace {
// operator new counts itself, so it bypasses the counting malloc.
void* Raw(size_t size) { return __libc_malloc(size); }
void RawFree(void* p) { __libc_free(p); }
}  // namespace
#else
namespace {
// This malloc is the sanitizer's and doesn't reach Note, so operator new counts once here as well.
void* Raw(size_t size) { return std::malloc(size); }
void RawFree(void* p) { std::free(p); }
}  // namespace
#endif

namespace {
void* Allocate(size_t size) {
    Note(true);
    // malloc(0) may return null, which would look like a failure, while operator new must return a
    // pointer even for size 0.
    void* p = Raw(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void* AllocateAligned(size_t size, std::align_val_t align) {
    Note(true);
    const size_t a = static_cast<size_t>(align);
    // The size is rounded up to a multiple of the alignment: 20 bytes at 16 give (20 + 15) / 16 *
    // 16 = 32.
    void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
// The request is counted even if it fails and null is returned.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void* operator new(size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { RawFree(p); }
void operator delete[](void* p) noexcept { RawFree(p); }
void operator delete(void* p, size_t) noexcept { RawFree(p); }
void operator delete[](void* p, size_t) noexcept { RawFree(p); }
// Aligned blocks come from std::aligned_alloc, not from Raw, hence std::free.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }

namespace alloccount {

bool CountsMalloc() { return DIGGER_COUNT_MALLOC != 0; }

void SetPrintStacks(bool on) { tPrintStacks = on; }

// Measurements don't nest: a second Start drops what the first has counted. The stack printing
// flag is left as it was.
void Start() {
    tCount = 0;
    tNewCount = 0;
    tCounting = true;
}

uint64_t Stop() {
    tCounting = false;
    return tCount;
}

uint64_t NewCount() { return tNewCount; }

}  // namespace alloccount
