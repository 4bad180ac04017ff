#pragma once
// Work handed to the main thread: any thread enqueues under the queue's lock; the main thread calls
// Drain() once per frame. The drain holds the (re-entrant) lock while it calls the actions, so an action
// that enqueues more work from the main thread re-enters the lock and that work runs in the same drain;
// other threads' enqueues wait for the drain to end and run in the next one.
#include <cstddef>
#include <deque>
#include <functional>

#include "engine/threading/RecursiveLock.h"

namespace engine {

class MainThreadQueue {
public:
    // An empty action is refused with a logged error.
    void Enqueue(std::function<void()> action);
    // Runs, in order, every action queued before or during the drain and returns how many ran. An action
    // that throws ends the drain: the exception passes on after the lock is released, and the actions
    // behind it stay queued for the next drain.
    size_t Drain();
    size_t Count() const;
    void Clear();
    // The lock guarding the queue.
    RecursiveLock& SyncRoot() { return mLock; }

private:
    mutable RecursiveLock mLock;
    std::deque<std::function<void()>> mQueue;
};

}  // namespace engine
