#pragma once
// Routines across frames run on the scheduler host, so they go on while the caller's object is off.
#include "engine/core/Routine.h"

namespace Utilities::Common {

class CoroutineMediator;

class CoroutineUtil {
public:
    static CoroutineMediator* mMediator();
    static engine::Coroutine StartCoroutine(engine::Routine pCoroutine);
    // An empty handle is ignored.
    static void StopCoroutine(const engine::Coroutine& pCoroutine);
    // Waits frame by frame until `time` seconds of real time have passed; 0 or less ends at once.
    static engine::Routine WaitForRealSeconds(float time);
};

}  // namespace Utilities::Common
