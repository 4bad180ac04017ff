/*
 * Runs work on a shared pool of threads and lets handles wait for its end. Task::Run wraps the
 * work in a TaskState, which the handle and the pool's queue share. Whichever thread claims the
 * state first, a worker or a waiter, runs the work, stores its exception if there was one and
 * wakes the waiters. Destroying a static object at program exit stops the pool, joins the workers
 * and finishes what is still queued.
 */
#include "engine/threading/Task.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace detail {
namespace {

// An exception_ptr cannot be inspected directly, so it is rethrown and caught to reach its text.
// Null gives "".
std::string MessageOf(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// mMutex guards the queue, the worker list and the stop flag. Work runs outside that lock, so a
// task may itself schedule more tasks.
class Pool {
public:
    void Push(std::shared_ptr<TaskState> state) {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (!mStopped) {
                if (mWorkers.empty()) StartWorkers();
                mQueue.push_back(std::move(state));
                mWake.notify_one();
                return;
            }
        }
        // After shutdown at program exit there are no workers: run it here.
        state->RunIfUnclaimed();
    }

    void Shutdown() {
        std::vector<std::thread> workers;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mStopped = true;
            workers.swap(mWorkers);
            mWake.notify_all();
        }
        // Joined without the lock, because a waking worker must take mMutex to see the stop flag.
        for (auto& w : workers) w.join();
        // Work nobody started still completes, so no waiter is left hanging.
        std::deque<std::shared_ptr<TaskState>> rest;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            rest.swap(mQueue);
        }
        for (auto& s : rest) s->RunIfUnclaimed();
    }

private:
    void StartWorkers() {
        // hardware_concurrency may return 0 when the count is unknown; the clamp then gives 2
        // workers, while 16 gives 8.
        unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
        for (unsigned i = 0; i < n; ++i) mWorkers.emplace_back([this] { WorkerLoop(); });
    }

    void WorkerLoop() {
        for (;;) {
            std::shared_ptr<TaskState> next;
            {
                std::unique_lock<std::mutex> lock(mMutex);
                mWake.wait(lock, [this] { return mStopped || !mQueue.empty(); });
                // Stopping takes priority over queued work; Shutdown runs what is left after the
                // joins.
                if (mStopped) return;
                next = std::move(mQueue.front());
                mQueue.pop_front();
            }
            next->RunIfUnclaimed();
        }
    }

    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<std::shared_ptr<TaskState>> mQueue;
    std::vector<std::thread> mWorkers;
    bool mStopped = false;
};

// The pool is never freed (late users at exit stay safe); its workers are joined at static destruction.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

struct PoolShutdown {
    ~PoolShutdown() { ThePool().Shutdown(); }
};

}  // namespace

void TaskState::RunIfUnclaimed() {
    // The atomic exchange lets one caller through. A state that a waiter has already run may still
    // sit in the queue; the worker that pops it returns here.
    if (mClaimed.exchange(true)) return;
    std::exception_ptr error;
    try {
        mWork();
    } catch (...) {
        error = std::current_exception();
    }
    mWork = nullptr;  // free captured state now, not when the last handle goes
    CompleteWith(error);
}

void TaskState::CompleteWith(std::exception_ptr error) {
    if (error && mLogFault) Debug::LogException("Task faulted: " + MessageOf(error));
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mError = std::move(error);
        // Set under the same lock as the error, so a thread that sees the task finished also sees
        // its error. Logging comes earlier, before waiters can wake.
        mFinished = true;
    }
    mDone.notify_all();
}

// Runs the work on this thread if nobody has claimed it; otherwise the claim fails at once and
// this blocks until the other thread finishes.
void TaskState::Wait() {
    RunIfUnclaimed();
    std::unique_lock<std::mutex> lock(mMutex);
    mDone.wait(lock, [this] { return mFinished; });
}

// Unlike Wait, this does not run unclaimed work itself, since that could overrun the timeout.
bool TaskState::WaitFor(std::chrono::nanoseconds timeout) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mDone.wait_for(lock, timeout, [this] { return mFinished; });
}

bool TaskState::Done() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mFinished;
}

std::exception_ptr TaskState::Error() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mError;
}

std::shared_ptr<TaskState> MakeTask(std::function<void()> work, bool logFault) {
    auto state = std::make_shared<TaskState>(std::move(work), logFault);
    return state;
}

void Schedule(const std::shared_ptr<TaskState>& state) {
    // Built on the first call, so a program that schedules nothing has no pool to shut down.
    static PoolShutdown shutdown;
    ThePool().Push(state);
}

}  // namespace detail

Task Task::Run(std::function<void()> work) {
    if (!work) {
        Debug::LogError("Task.Run: no work given");
        // The failure goes through the normal run path on the calling thread, so the returned task
        // is already faulted. Fault logging is off because the error was logged just above.
        auto state = detail::MakeTask([] { throw std::invalid_argument("Task.Run: no work given"); }, false);
        state->RunIfUnclaimed();
        return Task(std::move(state));
    }
    auto state = detail::MakeTask(std::move(work), true);
    detail::Schedule(state);
    return Task(std::move(state));
}

bool Task::IsCompleted() const { return !mState || mState->Done(); }
bool Task::IsFaulted() const { return mState && mState->Done() && mState->Error() != nullptr; }
std::exception_ptr Task::Exception() const { return mState && mState->Done() ? mState->Error() : nullptr; }
std::string Task::ExceptionMessage() const { return detail::MessageOf(Exception()); }

void Task::Wait() const {
    if (mState) mState->Wait();
}

bool Task::Wait(std::chrono::milliseconds timeout) const {
    return !mState || mState->WaitFor(timeout);
}

}  // namespace engine
