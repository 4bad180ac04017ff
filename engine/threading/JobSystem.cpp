#include "engine/threading/JobSystem.h"

namespace engine {

JobHandle JobSystem::Schedule(std::function<void()> job) {
    // Empty work gives a faulted task, so Complete reports the failure.
    return JobHandle(Task::Run(std::move(job)));
}

bool JobSystem::ScheduleAndComplete(std::function<void()> job) { return Schedule(std::move(job)).Complete(); }

bool JobHandle::Complete() {
    mTask.Wait();
    return !mTask.IsFaulted();
}

}  // namespace engine
