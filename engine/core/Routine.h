#pragma once
// Routines across frames, written as C++ coroutines returning Routine:
//
//   Routine Blink() {
//       co_await WaitForSeconds(0.5f);
//       co_await NextFrame();
//       co_await Other();            // nested: runs at once, this one goes on when it ends
//   }
//
// Starting one (ScriptBehaviour::StartCoroutine) runs its body up to its first wait. A stopped or finished
// routine's frame is destroyed and never touches its owner again. Write routines as member functions or
// take parameters by value: a lambda coroutine's captures die with the lambda.
//
// Routine frames and their task records come from the engine's block pool (BlockPool.h): once a level
// has run a routine of some size, starting another one takes nothing from the heap.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "engine/base/BlockPool.h"

namespace engine {

class AsyncOperation;
class ScriptBehaviour;

namespace detail {
struct RoutineTask;
}

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;
        Handle parent;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception();

        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Free(frame, size); }
    };

    Routine() = default;
    explicit Routine(Handle h) : mHandle(h) {}
    Routine(Routine&& other) noexcept : mHandle(other.mHandle) { other.mHandle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(mHandle); }
    Handle handle() const { return mHandle; }
    Handle Release() {
        Handle h = mHandle;
        mHandle = {};
        return h;
    }

    // Awaiting a routine runs it as a nested routine.
    bool await_ready() const noexcept { return !mHandle || mHandle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle mHandle;
};

// Handle of a started routine; empty when the start failed. Tests false once the routine has ended.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<detail::RoutineTask> t) : mTask(std::move(t)) {}
    bool IsRunning() const;
    explicit operator bool() const { return !mTask.expired(); }
    bool operator==(const Coroutine& o) const { return !mTask.owner_before(o.mTask) && !o.mTask.owner_before(mTask); }
    std::shared_ptr<detail::RoutineTask> task() const { return mTask.lock(); }

    // Awaiting a started routine waits until it ends.
    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    std::weak_ptr<detail::RoutineTask> mTask;
};

// ---- waits ----

// One frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// N seconds of scaled game time: resumes in the first frame whose accumulated scaled time reaches N.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// N seconds of real (unscaled) time.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Until the condition holds (tested once a frame from the next frame on).
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
// While the condition holds.
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
// The end of the current frame, after late update.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// After the next fixed step.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Until an asynchronous operation is done.
struct WaitForOperation {
    std::shared_ptr<AsyncOperation> operation;
    explicit WaitForOperation(std::shared_ptr<AsyncOperation> op) : operation(std::move(op)) {}
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

namespace detail {
// Scheduler entry points used by the script base and the frame loop.
Coroutine StartRoutine(ScriptBehaviour* owner, Routine routine);
void StopRoutine(const Coroutine& c);
void StopRoutinesOf(const ScriptBehaviour* owner);
size_t RunningRoutineCount();
// How many routines have been started since the process began.
uint64_t StartedRoutineCount();
// Frame phases.
void ResumeFrameRoutines();
void ResumeFixedRoutines();
void ResumeEndOfFrameRoutines();
void ResetRoutines();
}  // namespace detail

}  // namespace engine
