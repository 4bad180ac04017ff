#include "utilities/Common/CustomUpdate.h"

#include "engine/core/Time.h"
#include "utilities/Common/CoroutineUtil.h"

namespace Utilities::Common {

void CustomUpdate::Run() {
    if (mCoroutine) CoroutineUtil::StopCoroutine(mCoroutine);
    mCoroutine = engine::Coroutine();
    mRun.Renew();
    std::shared_ptr<const bool> run = mRun.Watch();
    engine::Coroutine started = CoroutineUtil::StartCoroutine(Loop(this, run));
    // The first cycle has started already; its callback may have freed, killed or restarted this loop.
    if (*run) mCoroutine = started;
}

void CustomUpdate::Kill() {
    if (mCoroutine) CoroutineUtil::StopCoroutine(mCoroutine);
    mCoroutine = engine::Coroutine();
    mRun.Renew();
    mIsWorking = false;
}

// Callbacks are called from copies, so one that frees this loop still has its own captures.
engine::Routine CustomUpdate::Loop(CustomUpdate* self, std::shared_ptr<const bool> run) {
    while (true) {
        self->mIsWorking = true;
        if (std::function<void()> first = self->onFirstUpdate) {
            first();
            if (!*run) co_return;
        }
        self->mProgress = 0.0f;
        float elapsed = self->timeOffset;
        if (self->interval > 0.0f) {
            while (true) {
                const BreakCheck check = CheckBreak(self, run);
                if (check == BreakCheck::Ended) co_return;
                if (check == BreakCheck::Broken) {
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
        if (std::function<void()> late = self->onLateUpdate) {
            late();
            if (!*run) co_return;
        }
    }
}

}  // namespace Utilities::Common
