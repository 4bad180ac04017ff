#include "utilities/Common/CustomWait.h"

#include "engine/core/Time.h"
#include "utilities/Common/CoroutineUtil.h"

namespace Utilities::Common {

void CustomWait::Run() {
    // A second run replaces the first instead of counting the time twice.
    if (mCoroutine) CoroutineUtil::StopCoroutine(mCoroutine);
    mCoroutine = CoroutineUtil::StartCoroutine(Wait(this));
}

float CustomWait::GetProgress() const {
    if (!(waitTime > 0.0f)) return 0.0f;
    return 1.0f - mRemainTime / waitTime;
}

void CustomWait::Kill() {
    if (mCoroutine) CoroutineUtil::StopCoroutine(mCoroutine);
    mCoroutine = engine::Coroutine();
    mIsRunning = false;
}

engine::Routine CustomWait::Wait(CustomWait* self) {
    self->mIsRunning = true;
    if (self->onStart) self->onStart();
    self->mRemainTime = self->waitTime - self->offsetTime;
    while (true) {
        self->mRemainTime -= engine::Time::deltaTime();
        if (self->mRemainTime <= 0.0f) {
            self->mIsRunning = false;
            if (self->onComplete) self->onComplete();
            co_return;
        }
        if (self->breakCondition && self->breakCondition()) {
            if (self->onBreak) self->onBreak();
            self->mIsRunning = false;
            co_return;
        }
        co_await engine::NextFrame();
    }
}

}  // namespace Utilities::Common
