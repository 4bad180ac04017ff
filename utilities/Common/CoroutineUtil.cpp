/*
 * Forwards starts and stops to the shared CoroutineMediator and offers a wait that polls the
 * real-time clock once per frame.
 */
#include "utilities/Common/CoroutineUtil.h"

#include "engine/core/Time.h"
#include "utilities/Common/CoroutineMediator.h"

namespace Utilities::Common {

CoroutineMediator* CoroutineUtil::mMediator() { return CoroutineMediator::Instance(); }

engine::Coroutine CoroutineUtil::StartCoroutine(engine::Routine pCoroutine) {
    return CoroutineMediator::Instance()->StartCoroutine(std::move(pCoroutine));
}

void CoroutineUtil::StopCoroutine(const engine::Coroutine& pCoroutine) {
    if (!pCoroutine) return;
    CoroutineMediator::Instance()->StopCoroutine(pCoroutine);
}

engine::Routine CoroutineUtil::WaitForRealSeconds(float time) {
    if (time <= 0.0f) co_return;
    // The wait compares with a fixed start instead of adding up frame times, so it ends on the
    // first frame at or past the mark.
    const float start = engine::Time::realtimeSinceStartup();
    while (engine::Time::realtimeSinceStartup() < start + time) co_await engine::NextFrame();
}

}  // namespace Utilities::Common
