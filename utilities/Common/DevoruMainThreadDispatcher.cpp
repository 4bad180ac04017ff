/*
 * Carries work from any thread to the thread that runs Update. The Enqueue forms that take a
 * callback wrap it in a routine with a delay and pass it to the routine form, which queues a
 * closure; Update drains the queue and each closure starts its routine on the dispatcher that
 * queued it. Queue and lock are static and shared by all dispatchers, and one registered instance
 * has to exist before Instance can be used.
 */
#include "utilities/Common/DevoruMainThreadDispatcher.h"

#include <mutex>
#include <stdexcept>

#include "engine/base/FrameHooks.h"

std::deque<std::function<void()>>& DevoruMainThreadDispatcher::_executionQueue() {
    static std::deque<std::function<void()>> queue;
    return queue;
}

engine::RecursiveLock& DevoruMainThreadDispatcher::QueueLock() {
    static engine::RecursiveLock lock;
    return lock;
}

engine::Ref<DevoruMainThreadDispatcher>& DevoruMainThreadDispatcher::_instance() {
    static engine::Ref<DevoruMainThreadDispatcher> instance;
    // A fresh world starts with an empty queue.
    static const bool hooked = [] {
        // The hook is added in a static's initialiser, so it is registered once, on the first
        // access to the instance.
        engine::AddResetHook([] {
            std::lock_guard<engine::RecursiveLock> guard(QueueLock());
            _executionQueue().clear();
        });
        return true;
    }();
    (void)hooked;
    return instance;
}

bool DevoruMainThreadDispatcher::Exists() { return static_cast<bool>(_instance()); }

DevoruMainThreadDispatcher* DevoruMainThreadDispatcher::Instance() {
    if (!Exists())
        throw std::runtime_error(
            "DevoruMainThreadDispatcher could not find the DevoruMainThreadDispatcher object. Please ensure you have "
            "added the MainThreadExecutor Prefab to your scene.");
    return _instance().Get();
}

size_t DevoruMainThreadDispatcher::QueuedCount() {
    // Counts closures still to be drained; a routine that has started and is waiting out its delay
    // is no longer included.
    std::lock_guard<engine::RecursiveLock> guard(QueueLock());
    return _executionQueue().size();
}

void DevoruMainThreadDispatcher::Awake() {
    // The first dispatcher to wake stays registered, and later ones do not replace it.
    if (!_instance()) _instance() = this;
}

void DevoruMainThreadDispatcher::OnDestroy() {
    // Only the registered dispatcher unregisters: a duplicate going away leaves the live one in place.
    if (_instance().Get() == this) _instance() = nullptr;
}

void DevoruMainThreadDispatcher::Update() {
    std::lock_guard<engine::RecursiveLock> guard(QueueLock());
    auto& queue = _executionQueue();
    while (!queue.empty()) {
        // The action leaves the queue before it runs, so one that throws is not run again. The
        // lock is held meanwhile: an action may enqueue more on this thread because the lock is
        // recursive, and that entry is drained in the same pass, while other threads wait.
        std::function<void()> action = std::move(queue.front());
        queue.pop_front();
        action();  // a failure ends this drain; the rest waits for the next frame
    }
}

void DevoruMainThreadDispatcher::Enqueue(engine::Routine action) {
    // The routine starts on the main thread, and only while this dispatcher is alive. The weak handle is
    // safe to copy on any thread.
    std::weak_ptr<engine::Object> self = weak_from_this();
    // std::function needs a copyable closure, so the routine sits behind a shared pointer. It is
    // moved out when the closure runs, which therefore works once.
    auto holder = std::make_shared<engine::Routine>(std::move(action));
    std::lock_guard<engine::RecursiveLock> guard(QueueLock());
    _executionQueue().push_back([self, holder] {
        std::shared_ptr<engine::Object> strong = self.lock();
        if (!strong || strong->IsDestroyed()) return;
        static_cast<DevoruMainThreadDispatcher*>(strong.get())->StartCoroutine(std::move(*holder));
    });
}

void DevoruMainThreadDispatcher::Enqueue(std::function<void()> action) { Enqueue(ActionWrapper(std::move(action))); }

void DevoruMainThreadDispatcher::EnqueueTime1(std::function<void()> action) {
    Enqueue(ActionWrapperTime1(std::move(action)));
}

void DevoruMainThreadDispatcher::EnqueueTime2(std::function<void()> action) {
    Enqueue(ActionWrapperTime2(std::move(action)));
}

void DevoruMainThreadDispatcher::Enqueue(std::function<void(bool)> action, bool value) {
    Enqueue(ActionWrapper(std::move(action), value));
}

void DevoruMainThreadDispatcher::Enqueue(std::function<void(std::string)> action, std::string value) {
    Enqueue(ActionWrapper(std::move(action), std::move(value)));
}

engine::Routine DevoruMainThreadDispatcher::ActionWrapper(std::function<void()> a) {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (a) a();
}

engine::Routine DevoruMainThreadDispatcher::ActionWrapper(std::function<void(bool)> a, bool value) {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (a) a(value);
}

// Callback and value are taken by value because the routine keeps its parameters across the waits,
// when the caller's own variables may be gone. An empty callback still waits and then does
// nothing.
engine::Routine DevoruMainThreadDispatcher::ActionWrapper(std::function<void(std::string)> a, std::string value) {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (a) a(std::move(value));
}

engine::Routine DevoruMainThreadDispatcher::ActionWrapperTime1(std::function<void()> a) {
    co_await engine::WaitForSeconds(timeWait1s.seconds);
    if (a) a();
}

engine::Routine DevoruMainThreadDispatcher::ActionWrapperTime2(std::function<void()> a) {
    co_await engine::WaitForSeconds(timeWait2s.seconds);
    if (a) a();
}
