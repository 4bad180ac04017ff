#include "utilities/Common/CustomUpdate.h"

#include "engine/core/Time.h"
#include "utilities/Common/CoroutineUtil.h"

namespace Utilities::Common {

void CustomUpdate::Run() {
    if (mCoroutine) CoroutineUtil::StopCoroutine(mCoroutine);
    mCoroutine = CoroutineUtil::StartCoroutine(Loop(this));
}

void CustomUpdate::Kill() {
    if (mCoroutine) CoroutineUtil::StopCoroutine(mCoroutine);
    mCoroutine = engine::Coroutine();
    mIsWorking = false;
}

engine::Routine CustomUpdate::Loop(CustomUpdate* self) {
    while (true) {
        self->mIsWorking = true;
        if (self->onFirstUpdate) self->onFirstUpdate();
        self->mProgress = 0.0f;
        float elapsed = self->timeOffset;
        if (self->interval > 0.0f) {
            while (true) {
                if (self->breakCondition && self->breakCondition()) {
                    if (self->onBreak) self->onBreak();
                    self->mIsWorking = false;
                    co_return;
                }
                co_await engine::NextFrame();
                elapsed += engine::Time::deltaTime();
                self->mProgress = elapsed / self->interval;
                if (elapsed > self->interval) break;
            }
        } else {
            // A negative interval counts as 0: one cycle per frame instead of endless cycles in one frame.
            co_await engine::NextFrame();
        }
        self->mProgress = 1.0f;
        if (self->onLateUpdate) self->onLateUpdate();
    }
}

}  // namespace Utilities::Common
