/*
 * Timers that count elapsed time up to a target and call onFinished once it is passed. The owner
 * calls Start and then Update with each step; a stopped or finished timer ignores updates until it
 * is started again. The job variant passes its state through a shared two-float array, which must
 * exist before its first active update.
 */
#include "utilities/Common/MiscTimer.h"

#include "engine/base/Log.h"
#include "engine/core/Time.h"

namespace Utilities::Common {

void MiscTimer::Start(float pTagetTime) {
    if (pTagetTime > 0.0f) {
        mElapsedTime = 0.0f;
        timeTarget = pTagetTime;
        mActive = true;
        mFinished = false;
    } else {
        mActive = false;
        mFinished = true;
    }
}

void MiscTimer::Update(float pElapsedTime) {
    if (!mActive) return;
    mElapsedTime += pElapsedTime;
    // The target must be passed, not just reached: with target 1 and steps of 0.5, the third step
    // finishes, and the clamp then makes the remaining time 0.
    if (mElapsedTime > timeTarget) {
        mElapsedTime = timeTarget;
        mActive = false;
        mFinished = true;
        // Called last, so a callback that starts the timer again keeps its new state.
        if (onFinished) onFinished();
    }
}

void MiscTimer::UpdateWithTimeScale(float pElapsedTime) { Update(pElapsedTime * engine::Time::timeScale()); }

// Runs the callback even when the timer is not running.
void MiscTimer::Finish() {
    mActive = false;
    mFinished = true;
    mElapsedTime = timeTarget;
    if (onFinished) onFinished();
}

// Leaves the timer neither running nor finished, and keeps the target.
void MiscTimer::Stop() {
    mElapsedTime = 0.0f;
    mActive = false;
    mFinished = false;
}

void MiscTimerJob::CountdownJob::Execute() const {
    Results& r = *results;
    r[0] += deltaTime;
    if (r[0] > timeTarget) {
        r[0] = timeTarget;
        r[1] = 1.0f;
    } else {
        // Written on each step so that an old finished flag cannot survive.
        r[1] = 0.0f;
    }
}

void MiscTimerJob::Init() { mResults = std::make_shared<Results>(Results{0.0f, 0.0f}); }

void MiscTimerJob::Destroy() {
    mResults.reset();
    // The job holds its own share of the array, so both must be let go.
    mJob.results.reset();
}

void MiscTimerJob::Start(float pTagetTime) {
    if (pTagetTime > 0.0f) {
        mElapsedTime = 0.0f;
        timeTarget = pTagetTime;
        mActive = true;
        mFinished = false;
    } else {
        mActive = false;
        mFinished = true;
    }
}

void MiscTimerJob::Update(float) {
    if (!mActive) return;
    if (!mResults) {
        engine::Debug::LogError("MiscTimerJob.Update: Init was not called");
        return;
    }
    (*mResults)[0] = mElapsedTime;
    mJob.deltaTime = engine::Time::deltaTime();
    mJob.timeTarget = timeTarget;
    mJob.results = mResults;
    const CountdownJob job = mJob;
    mJobHandle = engine::JobSystem::Schedule([job] { job.Execute(); });
    // Results may be read only after this wait. On failure the elapsed time and active flag stay
    // as they were, so the next Update repeats the step.
    if (!mJobHandle.Complete()) return;  // a failed step is logged by the job system
    mElapsedTime = (*mResults)[0];
    if ((*mResults)[1] == 1.0f) {
        mActive = false;
        mFinished = true;
        mElapsedTime = timeTarget;
        if (onFinished) onFinished();
    }
}

void MiscTimerJob::Finish() {
    mActive = false;
    mFinished = true;
    mElapsedTime = timeTarget;
    if (onFinished) onFinished();
}

void MiscTimerJob::Stop() {
    mElapsedTime = 0.0f;
    mActive = false;
    mFinished = false;
}

}  // namespace Utilities::Common
