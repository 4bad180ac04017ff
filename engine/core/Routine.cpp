/*
 * Runs coroutines across frames by recording what each waits for and testing that record in every
 * frame phase. StartRoutine wraps a Routine in a RoutineTask and runs it to its first wait, where
 * the awaiter's await_suspend stores the handle to resume and the wait's data in the task. The
 * phase functions go through ResumeReady, which asks Ready and then calls Resume. Nested routines
 * share one task, whose current handle moves to the child and back to the parent. Stopping only
 * sets a flag; Cleanup destroys the frames once they are not executing.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <vector>

#include "engine/base/AsyncOperation.h"
#include "engine/base/Log.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {

enum class WaitKind { None, Frame, Seconds, Realtime, Until, While, EndOfFrame, Fixed, Operation, Task };

// One started routine with its nested ones. The task owns the outermost frame through root, while
// current is a non-owning handle to the innermost frame, the one to resume next.
struct RoutineTask {
    std::weak_ptr<Object> owner;
    const ScriptBehaviour* ownerRaw = nullptr;
    Routine root;
    Routine::Handle current;
    WaitKind kind = WaitKind::None;
    double until = 0.0;
    int frame = 0;
    std::function<bool()> condition;
    std::shared_ptr<AsyncOperation> operation;
    std::weak_ptr<RoutineTask> other;
    // True while a frame of this task is executing. Destroying the frames then would pull them
    // from under the code that runs, so Cleanup and ResetRoutines leave such a task's frames
    // alone.
    bool running = false;
    bool done = false;
    bool stopped = false;
};

namespace {
// Never freed, like the other process-wide tables (no destruction-order hazards at exit).
std::vector<std::shared_ptr<RoutineTask>>& gTasks = *new std::vector<std::shared_ptr<RoutineTask>>;
RoutineTask* gCurrentTask = nullptr;

RoutineTask* TaskOf(Routine::Handle h) { return h.promise().task; }

// Stamps the wait with the current frame. Ready asks for a later one, so a wait begun in frame 10
// resumes in frame 11 at the earliest, even WaitForSeconds(0).
void SetWait(Routine::Handle h, WaitKind kind) {
    RoutineTask* t = TaskOf(h);
    t->current = h;
    t->kind = kind;
    t->frame = Time::frameCount();
}

bool IsFinished(const RoutineTask& t) { return t.done || t.stopped; }

void Resume(const std::shared_ptr<RoutineTask>& t) {
    if (IsFinished(*t)) return;
    // The locked pointer lives until this function returns, so the owner's memory stays valid
    // while the body runs, even if the body drops the last other reference.
    auto owner = t->owner.lock();
    if (!owner || owner->IsDestroyed()) {
        t->stopped = true;
        return;
    }
    // The old wait is cleared before resuming because the body records its next wait inside
    // resume(); clearing afterwards would wipe that one.
    t->kind = WaitKind::None;
    t->condition = nullptr;
    t->operation.reset();
    RoutineTask* prev = gCurrentTask;
    gCurrentTask = t.get();
    t->running = true;
    t->current.resume();
    t->running = false;
    gCurrentTask = prev;
}

void Cleanup() {
    for (size_t i = 0; i < gTasks.size();) {
        auto& t = gTasks[i];
        if (IsFinished(*t) && !t->running) {
            // The task leaves the list before its frames are destroyed, since destructors of the
            // routine's locals may start or stop routines and so change the list.
            auto dead = std::move(t);
            gTasks.erase(gTasks.begin() + static_cast<std::ptrdiff_t>(i));
            dead->root = Routine();  // destroys the frames (outer first, which ends any nested one)
        } else {
            ++i;
        }
    }
}

bool Ready(RoutineTask& t, int frame, WaitKind phase) {
    switch (t.kind) {
        case WaitKind::Frame:
            return phase == WaitKind::Frame && frame > t.frame;
        case WaitKind::Seconds:
            // The tolerance absorbs rounding in accumulated time: a 0.5 s wait begun at 2.0 has
            // until = 2.5, and a frame at 2.4999995 already counts.
            return phase == WaitKind::Frame && frame > t.frame && Time::timeAsDouble() + 1e-6 >= t.until;
        case WaitKind::Realtime:
            return phase == WaitKind::Frame && frame > t.frame &&
                   Time::realtimeSinceStartupAsDouble() + 1e-6 >= t.until;
        case WaitKind::Until:
            // An empty condition never becomes ready here, whereas WaitWhile treats an empty one
            // as false and goes on in the next frame.
            return phase == WaitKind::Frame && frame > t.frame && t.condition && t.condition();
        case WaitKind::While:
            return phase == WaitKind::Frame && frame > t.frame && !(t.condition && t.condition());
        case WaitKind::Operation:
            return phase == WaitKind::Frame && (!t.operation || t.operation->IsDone());
        case WaitKind::Task: {
            auto other = t.other.lock();
            // A task that no longer exists counts as ended, so waiting on a cleaned-up routine
            // cannot hang.
            return phase == WaitKind::Frame && (!other || IsFinished(*other));
        }
        case WaitKind::EndOfFrame:
            return phase == WaitKind::EndOfFrame;
        case WaitKind::Fixed:
            return phase == WaitKind::Fixed;
        case WaitKind::None:
            return false;
    }
    return false;
}

void ResumeReady(WaitKind phase) {
    const int frame = Time::frameCount();
    // The count is fixed up front so that routines appended during this pass are not tested in it.
    // The loop also checks the live size because a Cleanup inside a resumed body can shrink the
    // list.
    const size_t count = gTasks.size();
    for (size_t i = 0; i < count && i < gTasks.size(); ++i) {
        // A copy, not a reference: the body may start routines, and the growing vector would move
        // its elements.
        auto t = gTasks[i];
        if (IsFinished(*t) || t->running) continue;
        bool ready = false;
        try {
            ready = Ready(*t, frame, phase);
        } catch (const std::exception& e) {
            Debug::LogException(e, "Wait condition of a routine");
            t->stopped = true;
            continue;
        }
        if (ready) Resume(t);
    }
    Cleanup();
}
}  // namespace

namespace {
uint64_t gStartedRoutines = 0;
}

uint64_t StartedRoutineCount() { return gStartedRoutines; }

Coroutine StartRoutine(ScriptBehaviour* owner, Routine routine) {
    if (!routine.valid()) return Coroutine();
    ++gStartedRoutines;
    auto t = std::allocate_shared<RoutineTask>(PoolAllocator<RoutineTask>());
    t->owner = owner->weak_from_this();
    t->ownerRaw = owner;
    Routine::Handle h = routine.handle();
    h.promise().task = t.get();
    t->current = h;
    t->root = std::move(routine);
    // Listed before its first run, so that a stop of all the owner's routines from within the body
    // finds it too.
    gTasks.push_back(t);
    Resume(t);
    // The handle is weak. If the body ended in its first run, Cleanup drops the task and the
    // returned handle tests false.
    Coroutine handle(t);
    Cleanup();
    return handle;
}

void StopRoutine(const Coroutine& c) {
    if (auto t = c.task()) {
        t->stopped = true;
        // A routine that stops itself is still executing here; its frames go in the Cleanup that
        // follows its return to the scheduler.
        if (!t->running) Cleanup();
    }
}

void StopRoutinesOf(const ScriptBehaviour* owner) {
    bool any = false;
    for (auto& t : gTasks) {
        if (t->ownerRaw == owner && !IsFinished(*t)) {
            t->stopped = true;
            any = true;
        }
    }
    if (any) Cleanup();
}

size_t RunningRoutineCount() {
    size_t n = 0;
    for (auto& t : gTasks)
        if (!IsFinished(*t)) ++n;
    return n;
}

void ResumeFrameRoutines() { ResumeReady(WaitKind::Frame); }
void ResumeFixedRoutines() { ResumeReady(WaitKind::Fixed); }
void ResumeEndOfFrameRoutines() { ResumeReady(WaitKind::EndOfFrame); }

void ResetRoutines() {
    for (auto& t : gTasks) t->stopped = true;
    // The list is emptied first, so code run by frame destructors sees no old tasks. The frames of
    // a running task go when its last shared pointer is released.
    auto tasks = std::move(gTasks);
    gTasks.clear();
    for (auto& t : tasks)
        if (!t->running) t->root = Routine();
}

}  // namespace detail

// ---- routine object ----

void Routine::promise_type::unhandled_exception() {
    // An exception in a nested routine ends the whole task: it is logged here, and the stopped
    // flag keeps FinalAwaiter from resuming the parent.
    detail::RoutineTask* t = task;
    try {
        throw;
    } catch (const std::exception& e) {
        std::string where = "Routine";
        if (t && t->ownerRaw) where += " of " + t->ownerRaw->TypeName();
        Debug::LogException(e, where);
    } catch (...) {
        Debug::LogException("Routine ended by an unknown exception");
    }
    if (t) t->stopped = true;
}

// Returning the parent's handle continues it directly, without another trip through the scheduler.
// Only the end of the outermost routine marks the task done.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    detail::RoutineTask* t = p.task;
    if (p.parent && t && !t->stopped) {
        t->current = p.parent;
        return p.parent;
    }
    if (t && !p.parent) t->done = true;
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (mHandle) mHandle.destroy();
        mHandle = other.mHandle;
        other.mHandle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (mHandle) mHandle.destroy();
}

// The child joins the parent's task and becomes its current frame, so later waits and resumes
// reach the child. Returning its handle starts it at once.
std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    promise_type& child = mHandle.promise();
    child.task = parent.promise().task;
    child.parent = parent;
    if (child.task) child.task->current = mHandle;
    return mHandle;
}

// Stricter than the bool test: a routine that has just stopped itself is no longer running, though
// its task may still exist.
bool Coroutine::IsRunning() const {
    auto t = mTask.lock();
    return t && !t->done && !t->stopped;
}

void Coroutine::await_suspend(Routine::Handle h) const {
    detail::SetWait(h, detail::WaitKind::Task);
    h.promise().task->other = mTask;
}

void NextFrame::await_suspend(Routine::Handle h) const { detail::SetWait(h, detail::WaitKind::Frame); }

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    detail::SetWait(h, detail::WaitKind::Seconds);
    h.promise().task->until = Time::timeAsDouble() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    detail::SetWait(h, detail::WaitKind::Realtime);
    h.promise().task->until = Time::realtimeSinceStartupAsDouble() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    detail::SetWait(h, detail::WaitKind::Until);
    h.promise().task->condition = condition;
}

void WaitWhile::await_suspend(Routine::Handle h) {
    detail::SetWait(h, detail::WaitKind::While);
    h.promise().task->condition = condition;
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const { detail::SetWait(h, detail::WaitKind::EndOfFrame); }

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const { detail::SetWait(h, detail::WaitKind::Fixed); }

bool WaitForOperation::await_ready() const noexcept { return !operation || operation->IsDone(); }

void WaitForOperation::await_suspend(Routine::Handle h) {
    detail::SetWait(h, detail::WaitKind::Operation);
    h.promise().task->operation = operation;
}

}  // namespace engine
