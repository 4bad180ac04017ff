#pragma once
// A first-in first-out queue in one ring of slots: taking from the front and adding at the back move no
// storage, so a pool that is emptied and refilled again and again allocates only when it holds more than
// ever before (the ring then doubles). T must be default-constructible; a free slot holds a T{}.
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class RingQueue {
public:
    bool empty() const { return mCount == 0; }
    std::size_t size() const { return mCount; }
    std::size_t capacity() const { return mSlots.size(); }

    T& front() { return mSlots[mHead]; }
    const T& front() const { return mSlots[mHead]; }

    template <class... A>
    T& emplace_back(A&&... args) {
        if (mCount == mSlots.size()) Grow(mSlots.empty() ? 8 : mSlots.size() * 2);
        T& slot = mSlots[(mHead + mCount) % mSlots.size()];
        slot = T(std::forward<A>(args)...);
        ++mCount;
        return slot;
    }
    void push_back(T value) { emplace_back(std::move(value)); }

    void pop_front() {
        mSlots[mHead] = T{};
        mHead = (mHead + 1) % mSlots.size();
        --mCount;
    }

    void clear() {
        while (!empty()) pop_front();
        mHead = 0;
    }

    void reserve(std::size_t n) {
        if (n > mSlots.size()) Grow(n);
    }

private:
    // Lays the queue out from slot 0 in a ring of `n` slots.
    void Grow(std::size_t n) {
        std::vector<T> slots(n);
        for (std::size_t i = 0; i < mCount; ++i) slots[i] = std::move(mSlots[(mHead + i) % mSlots.size()]);
        mSlots.swap(slots);
        mHead = 0;
    }

    std::vector<T> mSlots;
    std::size_t mHead = 0;
    std::size_t mCount = 0;
};

}  // namespace engine
