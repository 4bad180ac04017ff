#include "utilities/Common/CustomWait.h"

#include "engine/core/Time.h"
#include "utilities/Common/CoroutineUtil.h"

namespace Utilities::Common {

void CustomWait::Run() {
    // A second run replaces the first instead of counting the time twice.
    if (mCoroutine) CoroutineUtil::StopCoroutine(mCoroutine);
    mCoroutine = engine::Coroutine();
    mRun.Renew();
    std::shared_ptr<const bool> run = mRun.Watch();
    engine::Coroutine started = CoroutineUtil::StartCoroutine(Wait(this, run));
    // The first step ran already; its callbacks may have freed, killed or restarted this wait.
    if (*run) mCoroutine = started;
}

float CustomWait::GetProgress() const {
    if (!(waitTime > 0.0f)) return 0.0f;
    return 1.0f - mRemainTime / waitTime;
}

void CustomWait::Kill() {
    if (mCoroutine) CoroutineUtil::StopCoroutine(mCoroutine);
    mCoroutine = engine::Coroutine();
    mRun.Renew();
    mIsRunning = false;
}

// Callbacks are called from copies, so one that frees this wait still has its own captures.
engine::Routine CustomWait::Wait(CustomWait* self, std::shared_ptr<const bool> run) {
    self->mIsRunning = true;
    if (std::function<void()> start = self->onStart) {
        start();
        if (!*run) co_return;
    }
    self->mRemainTime = self->waitTime - self->offsetTime;
    while (true) {
        self->mRemainTime -= engine::Time::deltaTime();
        if (self->mRemainTime <= 0.0f) {
            self->mIsRunning = false;
            if (std::function<void()> complete = self->onComplete) complete();
            co_return;
        }
        const BreakCheck check = CheckBreak(self, run);
        if (check == BreakCheck::Ended) co_return;
        if (check == BreakCheck::Broken) {
            self->mIsRunning = false;
            co_return;
        }
        co_await engine::NextFrame();
    }
}

}  // namespace Utilities::Common
