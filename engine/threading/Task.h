#pragma once
// Background work with a completion flag. Task::Run hands the work to a small shared pool of worker
// threads; the returned handle (cheap to copy) reports completion and a captured failure. An exception
// thrown by the work marks the task faulted, is kept for Exception() and is logged.
//
// Wait() never deadlocks on a task no worker has started yet: the waiting thread then runs it itself.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

namespace detail {

class TaskState {
public:
    TaskState(std::function<void()> work, bool logFault) : mWork(std::move(work)), mLogFault(logFault) {}
    // Runs the work unless another thread took it already.
    void RunIfUnclaimed();
    void Wait();
    bool WaitFor(std::chrono::nanoseconds timeout);
    bool Done() const;
    std::exception_ptr Error() const;
    void CompleteWith(std::exception_ptr error);

private:
    std::function<void()> mWork;
    bool mLogFault;
    std::atomic<bool> mClaimed{false};
    mutable std::mutex mMutex;
    std::condition_variable mDone;
    bool mFinished = false;
    std::exception_ptr mError;
};

// Queues a state on the worker pool (or runs it at once when the pool has shut down at exit).
void Schedule(const std::shared_ptr<TaskState>& state);
std::shared_ptr<TaskState> MakeTask(std::function<void()> work, bool logFault);

}  // namespace detail

class Task {
public:
    // A default task is already completed.
    Task() = default;

    // Starts `work` on a worker thread. Empty work gives a faulted task (and a logged error).
    static Task Run(std::function<void()> work);

    // True once the work has ended, normally or by an exception.
    bool IsCompleted() const;
    bool IsFaulted() const;
    bool IsCompletedSuccessfully() const { return IsCompleted() && !IsFaulted(); }
    // The exception of a faulted task, else null.
    std::exception_ptr Exception() const;
    // The exception's message ("" when not faulted).
    std::string ExceptionMessage() const;
    // Blocks until the task has completed. Never throws; check IsFaulted afterwards.
    void Wait() const;
    // False when the time ran out first.
    bool Wait(std::chrono::milliseconds timeout) const;

protected:
    explicit Task(std::shared_ptr<detail::TaskState> state) : mState(std::move(state)) {}
    std::shared_ptr<detail::TaskState> mState;  // null: completed
};

// A task with a result.
template <class T>
class TaskOf : public Task {
public:
    // A default one has no result: Result() throws std::logic_error.
    TaskOf() = default;

    static TaskOf Run(std::function<T()> work) {
        auto result = std::make_shared<std::optional<T>>();
        std::function<void()> body;
        if (work) body = [result, work = std::move(work)] { result->emplace(work()); };
        TaskOf task(Task::Run(std::move(body)));
        task.mResult = std::move(result);
        return task;
    }
    // Waits, then gives a copy of the result; a faulted task throws its exception here.
    T Result() const {
        Wait();
        if (auto error = Exception()) std::rethrow_exception(error);
        if (!mResult || !mResult->has_value()) throw std::logic_error("TaskOf.Result: the task has no result");
        return **mResult;
    }

private:
    explicit TaskOf(Task task) : Task(std::move(task)) {}
    std::shared_ptr<std::optional<T>> mResult;
};

}  // namespace engine
