#pragma once
// The job system: a job runs as a task on the worker pool. The game's one use schedules a job and waits
// for it at once within the same call, so the job never runs alongside its caller's other work.
// A job that throws is logged and reported by a false result; nothing is thrown into the caller.
#include <functional>

#include "engine/threading/Task.h"

namespace engine {

class JobHandle {
public:
    JobHandle() = default;
    // Waits for the job; false when it failed.
    bool Complete();
    bool IsCompleted() const { return mTask.IsCompleted(); }

private:
    friend class JobSystem;
    explicit JobHandle(Task task) : mTask(std::move(task)) {}
    Task mTask;
};

class JobSystem {
public:
    static JobHandle Schedule(std::function<void()> job);
    // Schedule(job).Complete().
    static bool ScheduleAndComplete(std::function<void()> job);
};

}  // namespace engine
