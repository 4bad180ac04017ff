/*
 * Serves small blocks from per-size free lists and passes everything else to the heap. Allocate
 * turns the size into a class index, pops that list's head or takes a new heap block; Free pushes
 * the block back using the same index. The lists have no lock: the first thread to reach
 * OnOwnerThread claims them for good, and other threads bypass them. Blocks carry no header, so
 * Free depends on being given the size that was passed to Allocate.
 */
#include "engine/base/BlockPool.h"

#include <atomic>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// This test is nested because a preprocessor without __has_feature could not parse it as part of
// the condition above.
#define ENGINE_POOL_POISONS 1
#endif
#endif

#ifdef ENGINE_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

// List blocks come from plain operator new, so its default alignment has to cover the step that
// PoolAllocator promises.
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= BlockPool::kStep, "heap blocks carry the pool's alignment");

constexpr std::size_t kClasses = BlockPool::kLargestBlock / BlockPool::kStep;

// The link is stored in the free block's own first bytes, so waiting blocks need no extra memory.
struct FreeBlock {
    FreeBlock* next;
};

// Touched by the owning thread only.
FreeBlock* gHeads[kClasses + 1] = {};
std::size_t gFreeBlocks = 0;
// Atomic, unlike the counter above, because GrowthCount may be read from any thread.
std::atomic<uint64_t> gGrowth{0};

std::atomic<bool> gClaimed{false};
// 0 not asked yet, 1 the lists' owner, -1 another thread.
thread_local signed char tRole = 0;

// The exchange succeeds for one thread in the whole process. The answer is cached per thread, so
// later calls only test tRole.
bool OnOwnerThread() {
    if (tRole == 0) {
        bool expected = false;
        tRole = gClaimed.compare_exchange_strong(expected, true) ? 1 : -1;
    }
    return tRole > 0;
}

// Rounds up to whole steps: 1 and 16 bytes give class 1, 17 gives 2, and 4096 gives 256. Size 0
// also maps to class 1, so index 0 of gHeads stays unused.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 1 : (size + BlockPool::kStep - 1) / BlockPool::kStep; }

void Poison(void* p, std::size_t n) {
#ifdef ENGINE_POOL_POISONS
    __asan_poison_memory_region(p, n);
#else
    (void)p;
    (void)n;
#endif
}

void Unpoison(void* p, std::size_t n) {
#ifdef ENGINE_POOL_POISONS
    __asan_unpoison_memory_region(p, n);
#else
    (void)p;
    (void)n;
#endif
}

// The block is `capacity` bytes; what lies past `size` must not be touched.
void* HandOut(void* block, std::size_t size, std::size_t capacity) {
    Unpoison(block, capacity);
    if (size < capacity) Poison(static_cast<char*>(block) + size, capacity - size);
    return block;
}

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
    if (size > kLargestBlock) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    const std::size_t capacity = c * kStep;
    if (OnOwnerThread()) {
        if (FreeBlock* b = gHeads[c]) {
            Unpoison(b, sizeof(FreeBlock));
            gHeads[c] = b->next;
            --gFreeBlocks;
            return HandOut(b, size, capacity);
        }
        gGrowth.fetch_add(1, std::memory_order_relaxed);
    }
    return HandOut(::operator new(capacity), size, capacity);
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (size > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = ClassOf(size);
    if (!OnOwnerThread()) {
        // The tail past the requested size may still be poisoned, so the whole block is opened
        // before the heap gets it back.
        Unpoison(block, c * kStep);
        ::operator delete(block);
        return;
    }
    // A 1-byte request left bytes 1 to 15 poisoned, and the link written next needs some of them.
    Unpoison(block, sizeof(FreeBlock));
    auto* b = static_cast<FreeBlock*>(block);
    b->next = gHeads[c];
    gHeads[c] = b;
    ++gFreeBlocks;
    // The link stays readable: the leak checker finds the blocks of a list through it.
    Poison(static_cast<char*>(block) + sizeof(FreeBlock), c * kStep - sizeof(FreeBlock));
}

uint64_t BlockPool::GrowthCount() { return gGrowth.load(std::memory_order_relaxed); }

// The count is not atomic, so other threads get 0 instead of reading it. Calling this before any
// pooled use makes the caller the owner.
std::size_t BlockPool::FreeBlocks() { return OnOwnerThread() ? gFreeBlocks : 0; }

}  // namespace engine
