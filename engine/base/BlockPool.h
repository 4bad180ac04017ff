#pragma once
// Free lists of blocks for records that a level makes and drops again and again while it plays (routine
// frames and their tasks, gameplay timers, tweens). Sizes are rounded up to steps of 16 bytes; each step
// has a list of its own, so a block freed by one record is handed to the next record of that size, and
// once a size has been used as many times at once as it ever is, nothing more comes from the heap. The
// blocks are never given back. Requests larger than kLargestBlock go to the heap every time.
//
// The lists belong to the first thread that uses them (the main thread: routines and tweens live
// there). Any other thread is served from the heap, and a block freed on another thread goes back to the
// heap, so records may still be made or dropped elsewhere.
//
// Under the address sanitizer a block waiting in a list is poisoned past its first word (the list's link,
// which the leak checker follows), as are the bytes past the size asked for, so a use after free (or past
// the end) of a pooled record is still reported.
#include <cstddef>
#include <cstdint>

namespace engine {

class BlockPool {
public:
    static constexpr std::size_t kStep = 16;
    static constexpr std::size_t kLargestBlock = 4096;

    // A block of at least `size` bytes, aligned to kStep.
    static void* Allocate(std::size_t size);
    // Gives back a block from Allocate; `size` is the size it was asked for.
    static void Free(void* block, std::size_t size) noexcept;

    // Blocks taken from the heap for the lists since the process began (first-time growth).
    static uint64_t GrowthCount();
    // Blocks waiting in the lists.
    static std::size_t FreeBlocks();
};

// For std::allocate_shared and containers: records and their control blocks come from the pool.
template <class T>
class PoolAllocator {
public:
    static_assert(alignof(T) <= BlockPool::kStep, "pooled blocks are aligned to 16 bytes");
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
