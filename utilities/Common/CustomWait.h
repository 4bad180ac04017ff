#pragma once
// A timed wait with start, completion and break callbacks. Its routine runs on the scheduler host, so
// it keeps going whatever object created it.
#include <functional>

#include <memory>

#include "engine/core/Routine.h"
#include "utilities/Common/LifeToken.h"
#include "utilities/Common/WaitUtil.h"

namespace Utilities::Common {

class CustomWait {
public:
    std::function<void()> onStart;
    std::function<void()> onComplete;
    ConditionalDelegate breakCondition;
    std::function<void()> onBreak;
    float waitTime = 0.0f;
    // Seconds already counted when the wait starts.
    float offsetTime = 0.0f;
    engine::Coroutine mCoroutine;

    CustomWait() = default;
    // The running routine points at this object, so it is neither copied nor moved.
    CustomWait(const CustomWait&) = delete;
    CustomWait& operator=(const CustomWait&) = delete;
    // Stops the routine, so it never outlives the wait.
    ~CustomWait() { Dispose(); }

    float progress() const { return mProgress; }
    void SetProgress(float v) { mProgress = v; }
    bool isRunning() const { return mIsRunning; }
    float remainTime() const { return mRemainTime; }

    // Starts (or restarts, from the full wait) the routine on the scheduler host.
    void Run();
    // 1 - remainTime / waitTime; 0 for a wait time of 0 or less.
    float GetProgress() const;
    // Stops the routine; no callback is called.
    void Kill();
    void Dispose() { Kill(); }

private:
    // `run` reads false once this wait is destroyed, killed or run again: a callback may do any of
    // those, and the routine then leaves the wait alone.
    static engine::Routine Wait(CustomWait* self, std::shared_ptr<const bool> run);

    float mProgress = 0.0f;
    bool mIsRunning = false;
    float mRemainTime = 0.0f;
    LifeToken mRun;
};

}  // namespace Utilities::Common
