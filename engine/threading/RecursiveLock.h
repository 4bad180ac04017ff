#pragma once
// A re-entrant lock: the thread that holds it may take it again (it is freed after as many releases).
// Scoped use, as a lock block: `{ Lock guard(mLock); ... }`. Also meets the standard lockable
// requirements, so std::unique_lock and std::condition_variable_any work with it.
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

class RecursiveLock {
public:
    RecursiveLock() = default;
    RecursiveLock(const RecursiveLock&) = delete;
    RecursiveLock& operator=(const RecursiveLock&) = delete;

    void Enter() {
        mMutex.lock();
        Acquired();
    }
    bool TryEnter() {
        if (!mMutex.try_lock()) return false;
        Acquired();
        return true;
    }
    // Only the holding thread may release.
    void Exit() {
        if (--mDepth == 0) mOwner.store(std::thread::id(), std::memory_order_relaxed);
        mMutex.unlock();
    }
    bool IsHeldByCurrentThread() const {
        return mOwner.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }

    void lock() { Enter(); }
    bool try_lock() { return TryEnter(); }
    void unlock() { Exit(); }

private:
    void Acquired() {
        if (mDepth++ == 0) mOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }

    std::recursive_mutex mMutex;
    std::atomic<std::thread::id> mOwner{};
    int mDepth = 0;  // touched only by the holder
};

// Holds a RecursiveLock for its scope.
class Lock {
public:
    explicit Lock(RecursiveLock& lock) : mLock(lock) { mLock.Enter(); }
    ~Lock() { mLock.Exit(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    RecursiveLock& mLock;
};

// Runs `f` while holding `lock` and returns its result.
template <class F>
decltype(auto) Locked(RecursiveLock& lock, F&& f) {
    Lock guard(lock);
    return std::forward<F>(f)();
}

}  // namespace engine
