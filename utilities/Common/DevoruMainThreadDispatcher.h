#pragma once
// Hands work from any thread to the main thread: callers queue actions under a lock, and the dispatcher
// drains the queue once per frame. Plain actions run as routines on the dispatcher's object, after two
// frames or one or two seconds of game time.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/threading/RecursiveLock.h"

class DevoruMainThreadDispatcher : public engine::ScriptBehaviour {
public:
    DevoruMainThreadDispatcher() = default;
    DevoruMainThreadDispatcher(const DevoruMainThreadDispatcher&) = default;

    // Main thread only: whether a registered dispatcher is alive, and that dispatcher.
    static bool Exists();
    // Throws std::runtime_error without a registered dispatcher.
    static DevoruMainThreadDispatcher* Instance();

    // Callable from any thread.
    void Enqueue(engine::Routine action);
    void Enqueue(std::function<void()> action);
    void EnqueueTime1(std::function<void()> action);
    void EnqueueTime2(std::function<void()> action);
    void Enqueue(std::function<void(bool)> action, bool value);
    void Enqueue(std::function<void(std::string)> action, std::string value);

    // Actions waiting for a drain (all dispatchers share one queue).
    static size_t QueuedCount();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    engine::WaitForSeconds timeWait1s{1.0f};
    engine::WaitForSeconds timeWait2s{2.0f};

private:
    engine::Routine ActionWrapper(std::function<void()> a);
    engine::Routine ActionWrapper(std::function<void(bool)> a, bool value);
    engine::Routine ActionWrapper(std::function<void(std::string)> a, std::string value);
    engine::Routine ActionWrapperTime1(std::function<void()> a);
    engine::Routine ActionWrapperTime2(std::function<void()> a);

    static std::deque<std::function<void()>>& _executionQueue();
    static engine::RecursiveLock& QueueLock();
    static engine::Ref<DevoruMainThreadDispatcher>& _instance();
};
