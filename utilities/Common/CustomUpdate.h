#pragma once
// A repeating interval loop with a start and an end callback per cycle, a progress fraction and a break
// condition. Its routine runs on the scheduler host, so it keeps going whatever object created it.
#include <functional>

#include "engine/core/Routine.h"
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
    static engine::Routine Loop(CustomUpdate* self);

    float mProgress = 0.0f;
    bool mIsWorking = false;
};

}  // namespace Utilities::Common
