/*
 * Keeps the list of awake script components and runs their per-frame callbacks and their delayed
 * calls by name. A component joins the list in InternalAwake and leaves it in InternalDestroy or
 * its destructor, and the update phases pass over it until RunStarts has marked it started. List
 * slots and delayed calls are blanked rather than erased, because a walk by index may be under
 * way; Compact and the end of RunInvokes sweep them out. A std::exception thrown by a callback the
 * loop runs is logged, and the walk goes on with the next component.
 */
#include "engine/core/ScriptBehaviour.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Never freed: components kept alive by routine frames or delegates may unregister during exit.
std::vector<ScriptBehaviour*>& gList = *new std::vector<ScriptBehaviour*>;
// Count of null slots in gList, so Compact can return at once when nothing was removed.
size_t gDead = 0;

// One pending call. A null raw marks it as cancelled or finished until RunInvokes erases it. The
// owner is weak, so a pending call does not keep its component alive.
struct InvokeEntry {
    std::weak_ptr<Object> owner;
    ScriptBehaviour* raw;
    std::string name;
    double due;
    float repeat;
    int frame;
};
std::vector<InvokeEntry>& gInvokes = *new std::vector<InvokeEntry>;

void LogError(const std::exception& e, const char* phase, ScriptBehaviour* b) {
    std::string where = std::string(phase) + " of " + b->TypeName();
    if (GameObject* go = b->gameObjectOrNull()) where += " on '" + go->name() + "'";
    Debug::LogException(e, where);
}

template <class F>
void Guarded(ScriptBehaviour* b, const char* phase, F&& f) {
    // A callback may drop the last other reference to its own component; this one keeps it valid
    // for LogError.
    auto keep = b->shared_from_this();
    try {
        f();
    } catch (const std::exception& e) {
        LogError(e, phase, b);
    }
}
}  // namespace

std::vector<ScriptBehaviour*>& FrameLoop::List() { return gList; }

ScriptBehaviour::ScriptBehaviour() = default;
// Takes over the name table but not mStarted or mLoopIndex, so a copy is unstarted and outside the
// list.
ScriptBehaviour::ScriptBehaviour(const ScriptBehaviour& other) : Behaviour(other), mMethods(other.mMethods) {}
ScriptBehaviour::~ScriptBehaviour() {
    // The list holds raw pointers, so a component freed without InternalDestroy must still clear
    // its slot.
    if (mLoopIndex >= 0) FrameLoop::Remove(this);
}

void ScriptBehaviour::InternalAwake() {
    // Joining before Awake gives components woken from inside Awake later slots than this one.
    FrameLoop::Add(this);
    Awake();
}
void ScriptBehaviour::InternalEnable() { OnEnable(); }
void ScriptBehaviour::InternalDisable(bool) { OnDisable(); }
// Routines end with their object's deactivation, not with the component's.
void ScriptBehaviour::InternalOwnerDeactivated() { StopAllCoroutines(); }

void ScriptBehaviour::InternalDestroy() {
    StopAllCoroutines();
    CancelInvoke();
    try {
        OnDestroy();
    } catch (...) {
        // The slot has to be cleared on the throwing path too, before the exception goes on to the
        // caller.
        FrameLoop::Remove(this);
        throw;
    }
    FrameLoop::Remove(this);
}

Coroutine ScriptBehaviour::StartCoroutine(Routine routine) {
    GameObject* go = gameObjectOrNull();
    if (go == nullptr || !go->activeInHierarchy() || IsDestroyed()) {
        Debug::LogError("Coroutine '" + TypeName() + "' couldn't be started because the object '" +
                        (go ? go->name() : std::string("?")) + "' is inactive or destroyed.");
        return Coroutine();
    }
    return detail::StartRoutine(this, std::move(routine));
}

void ScriptBehaviour::StopCoroutine(const Coroutine& routine) { detail::StopRoutine(routine); }
void ScriptBehaviour::StopAllCoroutines() { detail::StopRoutinesOf(this); }

void ScriptBehaviour::Invoke(const std::string& methodName, float delay) { InvokeRepeating(methodName, delay, 0.0f); }

void ScriptBehaviour::InvokeRepeating(const std::string& methodName, float delay, float repeatRate) {
    if (mMethods.find(methodName) == mMethods.end()) {
        Debug::LogWarning("Trying to invoke method " + TypeName() + "." + methodName + " which is not registered.");
        return;
    }
    // Negative delays and rates become 0, and rate 0 means a single call. At time 10, delay 2 and
    // rate 0.5 give due times 12, 12.5, 13 and so on. The frame number keeps even a zero delay
    // from firing in the frame that asked for it.
    gInvokes.push_back({weak_from_this(), this, methodName, Time::timeAsDouble() + std::max(0.0f, delay),
                        std::max(0.0f, repeatRate), Time::frameCount()});
}

void ScriptBehaviour::CancelInvoke() {
    // Blanked, not erased: a method run by RunInvokes may cancel calls, and erasing would shift
    // the entries under its index.
    for (auto& e : gInvokes)
        if (e.raw == this) e.raw = nullptr;
}

void ScriptBehaviour::CancelInvoke(const std::string& methodName) {
    for (auto& e : gInvokes)
        if (e.raw == this && e.name == methodName) e.raw = nullptr;
}

bool ScriptBehaviour::IsInvoking() const {
    for (auto& e : gInvokes)
        if (e.raw == this) return true;
    return false;
}

bool ScriptBehaviour::IsInvoking(const std::string& methodName) const {
    for (auto& e : gInvokes)
        if (e.raw == this && e.name == methodName) return true;
    return false;
}

bool ScriptBehaviour::CallMethod(const std::string& methodName) {
    auto it = mMethods.find(methodName);
    if (it == mMethods.end()) return false;
    // Runs a copy, since the method may register its own name again and overwrite the stored
    // function while it executes.
    auto fn = it->second;
    fn(this);
    return true;
}

// ---- frame loop ----

void FrameLoop::Add(ScriptBehaviour* b) {
    // The index doubles as the membership mark, so adding twice leaves one slot.
    if (b->mLoopIndex >= 0) return;
    b->mLoopIndex = static_cast<int>(gList.size());
    gList.push_back(b);
}

void FrameLoop::Remove(ScriptBehaviour* b) {
    if (b->mLoopIndex < 0) return;
    if (static_cast<size_t>(b->mLoopIndex) < gList.size() && gList[static_cast<size_t>(b->mLoopIndex)] == b) {
        gList[static_cast<size_t>(b->mLoopIndex)] = nullptr;
        ++gDead;
    }
    b->mLoopIndex = -1;
}

// Moves the remaining entries down in order and rewrites their indexes: [A, null, B] becomes [A,
// B], and B goes from index 2 to 1. Calling it from inside a phase would make the walk skip
// entries.
void FrameLoop::Compact() {
    if (gDead == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < gList.size(); ++r) {
        if (gList[r] == nullptr) continue;
        gList[r]->mLoopIndex = static_cast<int>(w);
        gList[w++] = gList[r];
    }
    gList.resize(w);
    gDead = 0;
}

void FrameLoop::RunStarts() {
    // The list may grow while starts run: objects made in a start also start this frame.
    for (size_t i = 0; i < gList.size(); ++i) {
        ScriptBehaviour* b = gList[i];
        // A component that is not live is passed over unmarked, so its Start is still due on a
        // later pass.
        if (b == nullptr || b->mStarted || !b->isLive() || b->IsDestroyed()) continue;
        // Marked before the call, so a Start that throws is not repeated and the update phases
        // still run.
        b->mStarted = true;
        Guarded(b, "Start", [b] { b->Start(); });
    }
}

// The count is fixed before the walk, so components added during a phase wait for the next one.
// The second bound covers a list emptied by Reset during a callback.
#define ENGINE_RUN_PHASE(PHASE, CALL)                                               \
    const size_t count = gList.size();                                              \
    for (size_t i = 0; i < count && i < gList.size(); ++i) {                        \
        ScriptBehaviour* b = gList[i];                                              \
        if (b == nullptr || !b->mStarted || !b->isLive() || b->IsDestroyed()) continue; \
        Guarded(b, PHASE, [b] { b->CALL(); });                                      \
    }

void FrameLoop::RunFixedUpdates() { ENGINE_RUN_PHASE("FixedUpdate", FixedUpdate) }
void FrameLoop::RunUpdates() { ENGINE_RUN_PHASE("Update", Update) }
void FrameLoop::RunLateUpdates() { ENGINE_RUN_PHASE("LateUpdate", LateUpdate) }

#undef ENGINE_RUN_PHASE

void FrameLoop::RunInvokes() {
    const double now = Time::timeAsDouble();
    const int frame = Time::frameCount();
    // Calls scheduled by the methods run here land past this count and wait for the next pass.
    const size_t count = gInvokes.size();
    for (size_t i = 0; i < count && i < gInvokes.size(); ++i) {
        InvokeEntry& e = gInvokes[i];
        if (e.raw == nullptr) continue;
        auto owner = e.owner.lock();
        if (!owner || owner->IsDestroyed()) {
            e.raw = nullptr;
            continue;
        }
        if (e.frame >= frame || now + 1e-6 < e.due) continue;
        ScriptBehaviour* b = e.raw;
        // The name is copied and the entry updated before the call, because the method may add
        // entries and reallocate gInvokes, leaving e dangling.
        std::string name = e.name;
        if (e.repeat > 0.0f) {
            // Counts from the old due time, not from now, so late frames add no drift: due 12 at
            // rate 0.5, run at 12.1, is next due at 12.5. An entry fires at most once per pass.
            e.due += e.repeat;
        } else {
            e.raw = nullptr;
        }
        auto it = b->mMethods.find(name);
        if (it == b->mMethods.end()) continue;
        auto fn = it->second;
        Guarded(b, "Invoke", [&] { fn(b); });
    }
    gInvokes.erase(std::remove_if(gInvokes.begin(), gInvokes.end(), [](const InvokeEntry& e) { return e.raw == nullptr; }),
                   gInvokes.end());
}

void FrameLoop::Reset() {
    // With the indexes reset, a later Remove from a destructor returns early instead of looking
    // into the cleared list.
    for (ScriptBehaviour* b : gList)
        if (b) b->mLoopIndex = -1;
    gList.clear();
    gDead = 0;
    gInvokes.clear();
}

}  // namespace engine
