#include "engine/threading/MainThreadQueue.h"

#include "engine/base/Log.h"

namespace engine {

void MainThreadQueue::Enqueue(std::function<void()> action) {
    if (!action) {
        Debug::LogError("MainThreadQueue: an empty action was not queued");
        return;
    }
    Lock guard(mLock);
    mQueue.push_back(std::move(action));
}

size_t MainThreadQueue::Drain() {
    Lock guard(mLock);
    size_t ran = 0;
    while (!mQueue.empty()) {
        // Taken out before the call, so an action that enqueues more cannot disturb it.
        std::function<void()> action = std::move(mQueue.front());
        mQueue.pop_front();
        ++ran;
        action();
    }
    return ran;
}

size_t MainThreadQueue::Count() const {
    Lock guard(mLock);
    return mQueue.size();
}

void MainThreadQueue::Clear() {
    Lock guard(mLock);
    mQueue.clear();
}

}  // namespace engine
