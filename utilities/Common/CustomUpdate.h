#pragma once
// A repeating interval loop with a start and an end callback per cycle, a progress fraction and a break
// condition. Its routine runs on the scheduler host, so it keeps going whatever object created it.
#include <functional>

#include <memory>

#include "engine/core/Routine.h"
#include "utilities/Common/LifeToken.h"
#include "utilities/Common/WaitUtil.h"

namespace Utilities::Common {

class CustomUpdate {
public:
    std::function<void()> onFirstUpdate;
    std::function<void()> onLateUpdate;
    ConditionalDelegate breakCondition;
    std::function<void()> onBreak;
    // Seconds of one cycle; 0 (or less) runs one cycle per frame.
    float interval = 0.0f;
    // Seconds already counted at the start of each cycle.
    float timeOffset = 0.0f;
    engine::Coroutine mCoroutine;

    CustomUpdate() = default;
    // The running routine points at this object, so it is neither copied nor moved.
    CustomUpdate(const CustomUpdate&) = delete;
    CustomUpdate& operator=(const CustomUpdate&) = delete;
    ~CustomUpdate() { Dispose(); }

    float progress() const { return mProgress; }
    bool isWorking() const { return mIsWorking; }

    // Starts (or restarts) the loop on the scheduler host.
    void Run();
    // Stops the loop; no callback is called.
    void Kill();
    void Dispose() { Kill(); }

private:
    // `run` reads false once this loop is destroyed, killed or run again: a callback may do any of
    // those, and the routine then leaves the loop alone.
    static engine::Routine Loop(CustomUpdate* self, std::shared_ptr<const bool> run);

    float mProgress = 0.0f;
    bool mIsWorking = false;
    LifeToken mRun;
};

}  // namespace Utilities::Common
