// The block pool, callables kept in place and the ring queue: once warmed up they take nothing from the
// heap, a freed block is poisoned under the address sanitizer, and other threads never touch the lists.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/BlockPool.h"
#include "engine/base/InlineFunction.h"
#include "engine/base/RingQueue.h"
#include "tests/support/AllocationCounter.h"

#if defined(__SANITIZE_ADDRESS__)
#define POOL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POOL_TEST_ASAN 1
#endif
#endif
#ifdef POOL_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

using engine::BlockPool;

namespace {

TEST(BlockPool, AFreedBlockServesTheNextRequestOfItsSizeOnly) {
    // Sizes at and around the steps, the smallest and the largest pooled size.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{100},
                             std::size_t{1000}, BlockPool::kLargestBlock}) {
        SCOPED_TRACE(size);
        void* first = BlockPool::Allocate(size);
        BlockPool::Free(first, size);
        const uint64_t grown = BlockPool::GrowthCount();
        alloccount::Scope heap;
        void* again = BlockPool::Allocate(size);
        EXPECT_EQ(heap.Stop(), 0u);
        EXPECT_EQ(again, first);
        EXPECT_EQ(BlockPool::GrowthCount(), grown);
        // A block of another step is not handed out for it.
        void* other = BlockPool::Allocate(size + BlockPool::kStep);
        EXPECT_NE(other, first);
        BlockPool::Free(other, size + BlockPool::kStep);
        BlockPool::Free(again, size);
    }
}

TEST(BlockPool, LargerRequestsGoToTheHeapEveryTime) {
    const std::size_t size = BlockPool::kLargestBlock + 1;
    const uint64_t grown = BlockPool::GrowthCount();
    const std::size_t waiting = BlockPool::FreeBlocks();
    alloccount::Scope heap;
    void* p = BlockPool::Allocate(size);
    BlockPool::Free(p, size);
    EXPECT_EQ(heap.Stop(), 1u);
    EXPECT_EQ(BlockPool::GrowthCount(), grown);
    EXPECT_EQ(BlockPool::FreeBlocks(), waiting);
}

TEST(BlockPool, OtherThreadsUseTheHeapAndLeaveTheListsAlone) {
    void* mine = BlockPool::Allocate(48);  // this thread owns the lists from its first use on
    const std::size_t waiting = BlockPool::FreeBlocks();
    const uint64_t grown = BlockPool::GrowthCount();
    void* theirs = nullptr;
    std::thread([&] {
        theirs = BlockPool::Allocate(48);
        BlockPool::Free(mine, 48);  // a pooled block freed elsewhere goes back to the heap
    }).join();
    EXPECT_EQ(BlockPool::FreeBlocks(), waiting);
    EXPECT_EQ(BlockPool::GrowthCount(), grown);
    BlockPool::Free(theirs, 48);  // and a heap block freed here joins the list
    EXPECT_EQ(BlockPool::FreeBlocks(), waiting + 1);
}

TEST(BlockPool, SharedRecordsAndTheirControlBlocksAreReused) {
    struct Record {
        std::string name;
        int value = 0;
    };
    engine::PoolAllocator<Record> allocator;
    std::weak_ptr<Record> old;
    {
        auto r = std::allocate_shared<Record>(allocator);
        old = r;
    }
    EXPECT_TRUE(old.expired());
    old.reset();  // the last weak reference gives the block back
    alloccount::Scope heap;
    auto again = std::allocate_shared<Record>(allocator, Record{"short", 2});
    EXPECT_EQ(heap.Stop(), 0u);
    EXPECT_EQ(again->value, 2);
}

#ifdef POOL_TEST_ASAN
TEST(BlockPool, FreeBlocksAndBytesPastTheSizeArePoisoned) {
    auto* p = static_cast<char*>(BlockPool::Allocate(24));
    EXPECT_FALSE(__asan_address_is_poisoned(p));
    EXPECT_FALSE(__asan_address_is_poisoned(p + 23));
    EXPECT_TRUE(__asan_address_is_poisoned(p + 24));  // the block is 32 bytes
    BlockPool::Free(p, 24);
    // All but the list's link, which the leak checker reads.
    EXPECT_TRUE(__asan_address_is_poisoned(p + 8));
    EXPECT_TRUE(__asan_address_is_poisoned(p + 31));
    EXPECT_DEATH((void)*static_cast<volatile char*>(p + 8), "use-after-poison");
}
#endif

// Counts the copies alive, to show what a kept callable owns.
struct Tracked {
    static int alive;
    Tracked() { ++alive; }
    Tracked(const Tracked&) { ++alive; }
    Tracked(Tracked&&) noexcept { ++alive; }
    ~Tracked() { --alive; }
};
int Tracked::alive = 0;

TEST(InlineFunction, KeepsItsCallableInPlace) {
    using Fn = engine::InlineFunction<int(int), 48>;
    {
        Tracked t;
        auto shared = std::make_shared<int>(1);
        int calls = 0;
        // Captures std::function would put on the heap: more than two pointers, not trivially copied.
        alloccount::Scope heap;
        Fn f([t, shared, calls](int x) mutable { return x + *shared + ++calls; });
        Fn copy = f;
        Fn moved = std::move(f);
        EXPECT_EQ(heap.Stop(), 0u);
        EXPECT_FALSE(f);
        EXPECT_EQ(moved(10), 12);
        EXPECT_EQ(moved(10), 13);  // state kept between calls
        EXPECT_EQ(copy(10), 12);   // the copy has its own
        EXPECT_EQ(Tracked::alive, 3);
        EXPECT_EQ(shared.use_count(), 3);
        copy = nullptr;
        EXPECT_EQ(Tracked::alive, 2);
        EXPECT_THROW(copy(1), std::bad_function_call);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(InlineFunction, EmptyCallablesStayEmpty) {
    using Fn = engine::InlineFunction<void()>;
    void (*none)() = nullptr;
    EXPECT_FALSE(Fn());
    EXPECT_FALSE(Fn(nullptr));
    EXPECT_FALSE(Fn(none));
    EXPECT_FALSE(Fn(std::function<void()>()));
    EXPECT_TRUE(Fn([] {}));
}

TEST(RingQueue, KeepsOrderAcrossTheWrapAndGrowsOnlyWhenFull) {
    engine::RingQueue<std::unique_ptr<int>> q;
    q.reserve(4);
    std::vector<int> out;
    out.reserve(64);
    int next = 0;
    alloccount::Scope heap;
    for (int round = 0; round < 10; ++round) {
        // Three in, two out: the front moves round the ring.
        while (q.size() < 3) q.emplace_back(new int(next++));
        for (int k = 0; k < 2; ++k) {
            out.push_back(*q.front());
            q.pop_front();
        }
    }
    EXPECT_EQ(q.capacity(), 4u);
    for (int k = 0; k < 4; ++k) q.emplace_back(new int(next++));  // five: the ring doubles
    EXPECT_EQ(q.capacity(), 8u);
    while (!q.empty()) {
        out.push_back(*q.front());
        q.pop_front();
    }
    EXPECT_EQ(heap.Stop(), static_cast<uint64_t>(next) + 1);  // the ints and one new ring
    std::vector<int> expected;
    for (int i = 0; i < next; ++i) expected.push_back(i);
    EXPECT_EQ(out, expected);
}

}  // namespace
