#pragma once
// Static facade over the scheduler host: countdowns, condition events, per-frame updaters and queued
// one-shot actions for code that has no scene component of its own (or whose component may be off).
#include <functional>
#include <memory>

#include "engine/threading/Task.h"

namespace Utilities::Common {

class CoroutineMediator;
class CountdownEventsManager;
class ConditionEventsManager;

// A callback without arguments that returns a truth value (break and trigger conditions).
using ConditionalDelegate = std::function<bool()>;

// Something ticked once per frame with the unscaled frame time.
class IUpdate {
public:
    virtual ~IUpdate() = default;
    virtual void Update(float deltaTime) = 0;
};

class WaitUtil {
public:
    // A timed callback record. The host keeps the very record it is given (shared), so a caller that
    // keeps its own handle can inspect or remove it later.
    class CountdownEvent : public std::enable_shared_from_this<CountdownEvent> {
    public:
        int id = 0;
        std::function<void(float)> doSomething;
        ConditionalDelegate breakCondition;
        float waitTime = 0.0f;
        bool unscaledTime = false;
        bool autoRestart = false;

        CountdownEvent() = default;
        explicit CountdownEvent(int pId) : id(pId) {}

        float Elapsed() const { return mElapsed; }
        float ElapsedOffset() const { return mElapsedOffset; }
        bool IsTimeOut() const { return mElapsed >= waitTime; }
        float Remain() const { return waitTime - mElapsed > 0.0f ? waitTime - mElapsed : 0.0f; }

        // Copies everything but `autoRestart`.
        void Set(const CountdownEvent& other);
        void AddElapsedTime(float value) { mElapsed += value; }
        void Restart() {
            mElapsed = 0.0f;
            mElapsedOffset = 0.0f;
        }
        void SetElapsedOffset(float value) { mElapsedOffset = value; }
        void SetId(int pId) { id = pId; }
        // Counts again from 0 and registers with the host. The record must be owned by a shared_ptr.
        void Run();

    private:
        friend class Utilities::Common::CountdownEventsManager;
        float mElapsed = 0.0f;
        float mElapsedOffset = 0.0f;
    };

    // A condition-triggered callback record: `onTrigger` once when the condition holds, `onUpdate` on
    // every tick in which it does not.
    class ConditionEvent : public std::enable_shared_from_this<ConditionEvent> {
    public:
        int id = 0;
        ConditionalDelegate triggerCondition;
        std::function<void()> onTrigger;
        std::function<void()> onUpdate;

        ConditionEvent() = default;
        explicit ConditionEvent(int pId) : id(pId) {}
        void Set(const ConditionEvent& other);
        // Registers with the host. The record must be owned by a shared_ptr.
        void Start();
    };

    using CountdownPtr = std::shared_ptr<CountdownEvent>;
    using ConditionPtr = std::shared_ptr<ConditionEvent>;

    static CoroutineMediator* mMediator();

    static CountdownPtr Start(CountdownPtr pScheduleEvent);
    static CountdownPtr Start(float pTime, std::function<void(float)> pDoSomething);
    static CountdownPtr Start(float pTime, bool pUnscaledTime, std::function<void(float)> pDoSomething);
    static void RemoveCountdownEvent(int pId);
    static void RemoveCountdownEvent(const CountdownPtr& pEvent);

    static ConditionPtr Start(ConditionPtr pScheduleEvent);
    static ConditionPtr Start(ConditionalDelegate pTriggerCondition, std::function<void()> pDoSomething);
    static void RemoveConditionEvent(int pId);
    static void RemoveConditionEvent(const ConditionPtr& pEvent);

    static std::shared_ptr<IUpdate> AddUpdate(std::shared_ptr<IUpdate> pUpdate);
    static void RemoveUpdate(const std::shared_ptr<IUpdate>& pUpdate);
    static void Enqueue(std::function<void()> pDoSomething);
    // Calls `pOnTaskFinished` on the main thread in the first tick after the task has completed.
    static engine::Task WaitTask(engine::Task pTask, std::function<void()> pOnTaskFinished);
};

}  // namespace Utilities::Common
