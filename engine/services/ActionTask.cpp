/*
 * Moves an action between states: Execute sets Running, then EndAction or Stop leaves it, and only
 * EndAction calls the ended handler.
 */
#include "engine/services/ActionTask.h"

#include "engine/base/Log.h"

namespace engine {

TaskStatus ActionTaskBase::Execute(Component* agent) {
    if (mStatus == TaskStatus::Running) return mStatus;
    mAgent = agent;
    // Set before OnExecute, because EndAction called inside it is ignored unless the status is
    // Running.
    mStatus = TaskStatus::Running;
    OnExecute();
    return mStatus;
}

void ActionTaskBase::Stop() {
    if (mStatus != TaskStatus::Running) return;
    mStatus = TaskStatus::Resting;
    OnStop();
}

void ActionTaskBase::EndAction(bool success) {
    if (mStatus != TaskStatus::Running) return;
    mStatus = success ? TaskStatus::Success : TaskStatus::Failure;
    if (mOnEnded) {
        auto handler = mOnEnded;  // the handler may replace itself
        handler(success);
    }
}

}  // namespace engine
