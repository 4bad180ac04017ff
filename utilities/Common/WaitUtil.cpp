/*
 * Builds countdown and condition records and passes them, along with updaters and queued actions,
 * to the CoroutineMediator instance, which does the scheduling. The overloads that take plain
 * callbacks fill a new record with id 0 and go on through the overload that takes a record, so
 * both forms reach the mediator by one path. A record's own Run or Start joins that path with a
 * shared handle to itself. No state is kept here, so removals go to the mediator as well, by id or
 * by handle.
 */
#include "utilities/Common/WaitUtil.h"

#include "engine/base/Log.h"
#include "utilities/Common/CoroutineMediator.h"

namespace Utilities::Common {

// Progress is copied along with the settings: set from a record 2 s into a 5 s wait, this one has
// 3 s left. The id is copied too, so both records then carry the same one.
void WaitUtil::CountdownEvent::Set(const CountdownEvent& other) {
    id = other.id;
    doSomething = other.doSomething;
    breakCondition = other.breakCondition;
    waitTime = other.waitTime;
    unscaledTime = other.unscaledTime;
    mElapsed = other.mElapsed;
    mElapsedOffset = other.mElapsedOffset;
}

void WaitUtil::CountdownEvent::Run() {
    mElapsed = 0.0f;
    mElapsedOffset = 0.0f;
    // For a record not owned by a shared_ptr, lock() gives null, where shared_from_this() would
    // throw. The elapsed times are already back at 0 when that error is logged.
    auto self = weak_from_this().lock();
    if (!self) {
        engine::Debug::LogError("CountdownEvent.Run: the record must be owned by a shared_ptr to be scheduled");
        return;
    }
    WaitUtil::Start(std::move(self));
}

void WaitUtil::ConditionEvent::Set(const ConditionEvent& other) {
    id = other.id;
    triggerCondition = other.triggerCondition;
    onTrigger = other.onTrigger;
    onUpdate = other.onUpdate;
}

void WaitUtil::ConditionEvent::Start() {
    auto self = weak_from_this().lock();
    if (!self) {
        engine::Debug::LogError("ConditionEvent.Start: the record must be owned by a shared_ptr to be scheduled");
        return;
    }
    // The qualification is needed: inside ConditionEvent a plain Start finds only the member
    // without parameters.
    WaitUtil::Start(std::move(self));
}

CoroutineMediator* WaitUtil::mMediator() { return CoroutineMediator::Instance(); }

WaitUtil::CountdownPtr WaitUtil::Start(CountdownPtr pScheduleEvent) {
    return CoroutineMediator::Instance()->WaitForSecond(std::move(pScheduleEvent));
}

WaitUtil::CountdownPtr WaitUtil::Start(float pTime, std::function<void(float)> pDoSomething) {
    return Start(pTime, false, std::move(pDoSomething));
}

WaitUtil::CountdownPtr WaitUtil::Start(float pTime, bool pUnscaledTime, std::function<void(float)> pDoSomething) {
    auto record = std::make_shared<CountdownEvent>(0);
    record->waitTime = pTime;
    record->unscaledTime = pUnscaledTime;
    record->doSomething = std::move(pDoSomething);
    return Start(std::move(record));
}

void WaitUtil::RemoveCountdownEvent(int pId) { CoroutineMediator::Instance()->RemoveTimeAction(pId); }
void WaitUtil::RemoveCountdownEvent(const CountdownPtr& pEvent) {
    CoroutineMediator::Instance()->RemoveTimeAction(pEvent);
}

WaitUtil::ConditionPtr WaitUtil::Start(ConditionPtr pScheduleEvent) {
    return CoroutineMediator::Instance()->WaitForCondition(std::move(pScheduleEvent));
}

WaitUtil::ConditionPtr WaitUtil::Start(ConditionalDelegate pTriggerCondition, std::function<void()> pDoSomething) {
    auto record = std::make_shared<ConditionEvent>(0);
    record->triggerCondition = std::move(pTriggerCondition);
    record->onTrigger = std::move(pDoSomething);
    return Start(std::move(record));
}

void WaitUtil::RemoveConditionEvent(int pId) { CoroutineMediator::Instance()->RemoveTriggerAction(pId); }
void WaitUtil::RemoveConditionEvent(const ConditionPtr& pEvent) {
    CoroutineMediator::Instance()->RemoveTriggerAction(pEvent);
}

std::shared_ptr<IUpdate> WaitUtil::AddUpdate(std::shared_ptr<IUpdate> pUpdate) {
    return CoroutineMediator::Instance()->AddUpdate(std::move(pUpdate));
}

void WaitUtil::RemoveUpdate(const std::shared_ptr<IUpdate>& pUpdate) {
    CoroutineMediator::Instance()->RemoveUpdate(pUpdate);
}

void WaitUtil::Enqueue(std::function<void()> pDoSomething) {
    CoroutineMediator::Instance()->Enqueue(std::move(pDoSomething));
}

engine::Task WaitUtil::WaitTask(engine::Task pTask, std::function<void()> pOnTaskFinished) {
    auto record = std::make_shared<ConditionEvent>(0);
    // The lambda holds its own copy of the task, so the condition can still be polled after this
    // function has returned. The callback receives no result; the caller reads that from the
    // returned task.
    record->triggerCondition = [pTask] { return pTask.IsCompleted(); };
    record->onTrigger = std::move(pOnTaskFinished);
    Start(std::move(record));
    return pTask;
}

}  // namespace Utilities::Common
