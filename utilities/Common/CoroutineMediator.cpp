/*
 * Drives deferred work from one scene component: callers register countdowns, conditions, updaters
 * or queued actions, which switches the component on, and LateUpdate runs them until nothing is
 * left and it switches itself off. Lists are walked from the last index down, and each walk
 * registers its index so that a removal made by a callback can correct it. Entries appended during
 * a walk lie behind it and wait for the next one. The two managers hold a recursive mutex for
 * their whole tick, so callbacks on the same thread can register and remove freely. Clear swaps in
 * new managers instead of emptying those a tick may still be using.
 */
#include "utilities/Common/CoroutineMediator.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Utilities::Common {

namespace {
// Keeps a walk position registered for the length of one walk, also when a callback throws.
class WalkGuard {
public:
    // The cursor is held by address, so the index must outlive the guard; callers declare it just
    // before the guard.
    WalkGuard(detail::WalkCursors& walks, std::ptrdiff_t* cursor) : mWalks(walks) { mWalks.Push(cursor); }
    // Pop takes the newest cursor, which is the right one because a walk started inside a callback
    // ends before the outer walk resumes.
    ~WalkGuard() { mWalks.Pop(); }
    // A copy would pop a second time and unregister another walk's cursor.
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    detail::WalkCursors& mWalks;
};

// Finds the first match or -1. A record listed twice is therefore removed one slot at a time.
template <class List, class Ptr>
std::ptrdiff_t IndexOf(const List& list, const Ptr& p) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == p) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

// Empty slots are skipped, so a null entry never matches an id.
template <class List>
std::ptrdiff_t IndexOfId(const List& list, int id) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->id == id) return static_cast<std::ptrdiff_t>(i);
    return -1;
}
}  // namespace

// ---- countdowns ----

void CountdownEventsManager::Register(RecordPtr record) {
    // A null handle is ignored, so the list gains no empty slot from here.
    if (!record) return;
    std::lock_guard lock(mLock);
    if (record->id != 0) {
        std::ptrdiff_t at = IndexOfId(mCountdownEvents, record->id);
        if (at >= 0) {
            // Replacing in place moves no index, so the walks need no correction. If the old
            // record is replaced from its own callback, Retire no longer finds it and the new one
            // stays.
            mCountdownEvents[static_cast<size_t>(at)] = std::move(record);
            return;
        }
    }
    // This may reallocate the vector during a tick, which is harmless to the walk because it keeps
    // an index and its own handle rather than an iterator.
    mCountdownEvents.push_back(std::move(record));
}

void CountdownEventsManager::RemoveAt(std::ptrdiff_t index) {
    mCountdownEvents.erase(mCountdownEvents.begin() + index);
    // Walks standing above the removed index step down with their entry. With a walk at 3 and
    // index 1 removed, the cursor becomes 2, still on the same record, and the next step goes to
    // 1. Removing the walked index itself needs no shift, as what slides into it was already
    // visited.
    mWalks.OnRemoved(index);
}

void CountdownEventsManager::Remove(int id) {
    std::lock_guard lock(mLock);
    std::ptrdiff_t at = IndexOfId(mCountdownEvents, id);
    if (at >= 0) RemoveAt(at);
}

void CountdownEventsManager::Remove(const RecordPtr& record) {
    std::lock_guard lock(mLock);
    std::ptrdiff_t at = IndexOf(mCountdownEvents, record);
    if (at >= 0) RemoveAt(at);
}

// Expects the lock to be held by Tick. The position is a hint that saves a search when no callback
// has moved the record.
void CountdownEventsManager::Retire(const RecordPtr& record, bool restart, std::ptrdiff_t at) {
    if (restart) {
        // A restarted record keeps its slot and is counted again from the next tick.
        record->Restart();
        return;
    }
    // The slot being walked, unless a callback moved things; then the record's first slot.
    if (at < 0 || at >= static_cast<std::ptrdiff_t>(mCountdownEvents.size()) ||
        mCountdownEvents[static_cast<size_t>(at)] != record)
        at = IndexOf(mCountdownEvents, record);
    // Nothing is found when a callback has already removed the record, and then there is nothing
    // left to do.
    if (at >= 0) RemoveAt(at);
}

void CountdownEventsManager::Tick(float scaledDelta, float unscaledDelta, float unscaledNow) {
    float gap = 0.0f;
    if (mTimeBeforePause > 0.0f) {
        gap = unscaledNow - mTimeBeforePause;
        mTimeBeforePause = 0.0f;
    }
    // Held across the callbacks as well, so another thread that registers or removes waits until
    // the tick ends.
    std::lock_guard lock(mLock);
    std::ptrdiff_t i = static_cast<std::ptrdiff_t>(mCountdownEvents.size()) - 1;
    // Declared after the lock and the index, so it is destroyed first and unregisters the cursor
    // while both still exist.
    WalkGuard walk(mWalks, &i);
    const float unscaledStep = gap + unscaledDelta;
    for (; i >= 0; --i) {
        // The index can lie past the end once a callback has shrunk the list; stepping down brings
        // it back into range.
        if (i >= static_cast<std::ptrdiff_t>(mCountdownEvents.size())) continue;
        Record* counting = mCountdownEvents[static_cast<size_t>(i)].get();
        // The list is a public member, so an empty slot can appear without going through Register.
        if (counting == nullptr) {
            RemoveAt(i);
            continue;
        }
        // Each record picks its own clock: unscaled ones keep counting while scaled time is slowed
        // or stopped.
        counting->mElapsed += counting->unscaledTime ? unscaledStep : scaledDelta;
        // Most records only count: nothing of theirs runs this tick.
        if (!counting->breakCondition && !(counting->mElapsed >= counting->waitTime)) continue;
        // A copy of the handle keeps the record alive while its callbacks run.
        RecordPtr record = mCountdownEvents[static_cast<size_t>(i)];

        bool broken = false;
        // Evaluated before the elapsed time is looked at, so a record that breaks on the very tick
        // it falls due does not fire.
        if (record->breakCondition) {
            try {
                broken = record->breakCondition();
            } catch (...) {
                // A condition that cannot be evaluated would fail every frame: the record leaves.
                Retire(record, false, i);
                throw;
            }
        }
        if (broken) {
            // Breaking skips doSomething but still honours autoRestart, so such a record starts
            // over instead of leaving.
            Retire(record, record->autoRestart, i);
            continue;
        }
        // Tested again because a record with a break condition gets this far before it is due, and
        // the condition may have changed its fields.
        if (record->mElapsed >= record->waitTime) {
            if (record->doSomething) {
                try {
                    // The callback receives the overshoot: a wait of 2 seconds reached at 2.05
                    // passes 0.05.
                    record->doSomething(record->mElapsed - record->waitTime);
                } catch (...) {
                    // Counted as fired, so it does not fire (and fail) again on every later tick.
                    Retire(record, record->autoRestart, i);
                    throw;
                }
            }
            // Runs after the callback, so a record that removes itself there is simply not found,
            // and a change it makes to autoRestart takes effect.
            Retire(record, record->autoRestart, i);
        }
    }
}

// ---- condition events ----

void ConditionEventsManager::Register(RecordPtr record) {
    if (!record) return;
    std::lock_guard lock(mLock);
    if (record->id != 0) {
        std::ptrdiff_t at = IndexOfId(mConditionEvents, record->id);
        if (at >= 0) {
            // As with countdowns, a non-zero id keeps at most one record per id registered this
            // way, and the newcomer inherits the slot.
            mConditionEvents[static_cast<size_t>(at)] = std::move(record);
            return;
        }
    }
    mConditionEvents.push_back(std::move(record));
}

void ConditionEventsManager::RemoveAt(std::ptrdiff_t index) {
    mConditionEvents.erase(mConditionEvents.begin() + index);
    mWalks.OnRemoved(index);
}

void ConditionEventsManager::RemoveRecord(const RecordPtr& record) {
    std::ptrdiff_t at = IndexOf(mConditionEvents, record);
    if (at >= 0) RemoveAt(at);
}

void ConditionEventsManager::Remove(int id) {
    std::lock_guard lock(mLock);
    std::ptrdiff_t at = IndexOfId(mConditionEvents, id);
    if (at >= 0) RemoveAt(at);
}

void ConditionEventsManager::Remove(const RecordPtr& record) {
    std::lock_guard lock(mLock);
    RemoveRecord(record);
}

// Each record leaves once its condition holds; until then it stays and its onUpdate runs every
// tick.
void ConditionEventsManager::Tick() {
    std::lock_guard lock(mLock);
    std::ptrdiff_t i = static_cast<std::ptrdiff_t>(mConditionEvents.size()) - 1;
    WalkGuard walk(mWalks, &i);
    for (; i >= 0; --i) {
        if (i >= static_cast<std::ptrdiff_t>(mConditionEvents.size())) continue;
        // The copied handle keeps the record alive if its own callback removes it from the list.
        RecordPtr record = mConditionEvents[static_cast<size_t>(i)];
        // Calling an empty std::function throws, so a record without a condition is taken out
        // before it is called.
        if (!record || !record->triggerCondition) {
            engine::Debug::LogError("ConditionEvent without a trigger condition was dropped");
            RemoveAt(i);
            continue;
        }
        // The slot being walked, unless a callback moved things; then the record's first slot. A record
        // that took its slot under the same id stays.
        auto leave = [&] {
            if (i >= 0 && i < static_cast<std::ptrdiff_t>(mConditionEvents.size()) &&
                mConditionEvents[static_cast<size_t>(i)] == record)
                RemoveAt(i);
            else
                RemoveRecord(record);
        };
        try {
            if (record->triggerCondition()) {
                // Still listed while its action runs; a copy, as the action may overwrite the record.
                if (const std::function<void()> onTrigger = record->onTrigger) onTrigger();
                // The index is captured by reference, so the removal uses the position as
                // corrected by whatever the action removed.
                leave();
            } else if (record->onUpdate) {
                record->onUpdate();
            }
        } catch (...) {
            // A record whose callbacks fail would fail on every tick: it leaves.
            leave();
            throw;
        }
    }
}

// ---- the host ----

engine::Ref<CoroutineMediator>& CoroutineMediator::mInstance() {
    // Built on first call, so it is ready even when the host is requested during static
    // initialisation.
    static engine::Ref<CoroutineMediator> instance;
    return instance;
}

CoroutineMediator::CoroutineMediator()
    : mCountdownEventsManager(std::make_shared<CountdownEventsManager>()),
      mConditionEventsManager(std::make_shared<ConditionEventsManager>()),
      mListQueueActions(std::make_shared<std::deque<std::function<void()>>>()),
      mUpdateWalks(std::make_shared<detail::WalkCursors>()) {}

CoroutineMediator* CoroutineMediator::Existing() { return mInstance().Get(); }

CoroutineMediator* CoroutineMediator::Instance() {
    if (CoroutineMediator* host = mInstance().Get()) return host;
    return CreatInstance();
}

// Always makes a new object and overwrites the stored handle; Instance is the entry that reuses a
// live host.
CoroutineMediator* CoroutineMediator::CreatInstance() {
    engine::GameObject* go = engine::GameObject::Create("CoroutineMedator");
    auto* host = go->AddComponent<CoroutineMediator>();
    mInstance() = host;
    // Hidden and never saved: survives single scene loads without being kept explicitly.
    go->SetHideFlags(engine::HideFlags_HideAndDontSave);
    return host;
}

WaitUtil::CountdownPtr CoroutineMediator::WaitForSecond(WaitUtil::CountdownPtr pEvent) {
    mCountdownEventsManager->Register(pEvent);
    // Needed on each registration, because LateUpdate disables the component when it runs out of
    // work.
    SwitchOn();
    // The same handle comes back so that the caller can cancel with RemoveTimeAction later.
    return pEvent;
}

WaitUtil::ConditionPtr CoroutineMediator::WaitForCondition(WaitUtil::ConditionPtr pEvent) {
    mConditionEventsManager->Register(pEvent);
    SwitchOn();
    return pEvent;
}

std::shared_ptr<IUpdate> CoroutineMediator::AddUpdate(std::shared_ptr<IUpdate> pUpdater) {
    // An updater already listed is not added again, so it runs once per frame however often it is
    // registered.
    if (pUpdater && std::find(mUpdateList.begin(), mUpdateList.end(), pUpdater) == mUpdateList.end())
        mUpdateList.push_back(pUpdater);
    SwitchOn();
    return pUpdater;
}

void CoroutineMediator::Enqueue(std::function<void()> pDoSomething) {
    mListQueueActions->push_back(std::move(pDoSomething));
    SwitchOn();
}

void CoroutineMediator::Clear() {
    // A tick under way holds the old manager and finishes on it, while anything registered from
    // now on goes to the new one.
    mCountdownEventsManager = std::make_shared<CountdownEventsManager>();
    mConditionEventsManager = std::make_shared<ConditionEventsManager>();
    mUpdateList.clear();
    mListQueueActions = std::make_shared<std::deque<std::function<void()>>>();
    SetEnabled(false);
}

void CoroutineMediator::RemoveTimeAction(int id) { mCountdownEventsManager->Remove(id); }
void CoroutineMediator::RemoveTimeAction(const WaitUtil::CountdownPtr& pCounter) {
    mCountdownEventsManager->Remove(pCounter);
}
void CoroutineMediator::RemoveTriggerAction(int id) { mConditionEventsManager->Remove(id); }
void CoroutineMediator::RemoveTriggerAction(const WaitUtil::ConditionPtr& pCounter) {
    mConditionEventsManager->Remove(pCounter);
}

void CoroutineMediator::RemoveUpdate(const std::shared_ptr<IUpdate>& pUpdate) {
    std::ptrdiff_t at = IndexOf(mUpdateList, pUpdate);
    if (at < 0) return;
    mUpdateList.erase(mUpdateList.begin() + at);
    // Keeps TickUpdaters from skipping or repeating an entry when an updater removes itself or
    // another.
    mUpdateWalks->OnRemoved(at);
}

void CoroutineMediator::TickUpdaters() {
    const float dt = engine::Time::unscaledDeltaTime();
    // Held so that a Clear from inside an updater cannot pull the cursor list away mid-walk.
    std::shared_ptr<detail::WalkCursors> walks = mUpdateWalks;
    std::ptrdiff_t i = static_cast<std::ptrdiff_t>(mUpdateList.size()) - 1;
    WalkGuard walk(*walks, &i);
    for (; i >= 0; --i) {
        // Clear empties this list without correcting the cursors, so the walk may have to step
        // down through indices that are gone.
        if (i >= static_cast<std::ptrdiff_t>(mUpdateList.size())) continue;
        std::shared_ptr<IUpdate> updater = mUpdateList[static_cast<size_t>(i)];
        if (updater) updater->Update(dt);
    }
}

// Runs at most one action per frame in the order queued, so three actions take three frames.
void CoroutineMediator::TickQueue() {
    auto queue = mListQueueActions;
    if (queue->empty()) return;
    // Taken out before it runs: an action that throws must not stay at the head and block the queue.
    std::function<void()> action = std::move(queue->front());
    queue->pop_front();
    // An empty function uses up its turn without being called.
    if (action) action();
}

void CoroutineMediator::LateUpdate() {
    // The managers are held for the tick so that Clear from a callback cannot free them mid-walk.
    auto countdowns = mCountdownEventsManager;
    auto conditions = mConditionEventsManager;
    // Countdowns go first, so a condition registered by a countdown callback can be tested in this
    // same frame.
    countdowns->Tick(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime(), engine::Time::unscaledTime());
    conditions->Tick();
    TickUpdaters();
    TickQueue();
    // Asks the members and not the held copies: a callback may have called Clear and then
    // registered new work, which must keep the host on.
    if (mCountdownEventsManager->IsEmpty() && mConditionEventsManager->IsEmpty() && mUpdateList.empty() &&
        mListQueueActions->empty())
        SetEnabled(false);
}

void CoroutineMediator::OnApplicationPause(bool paused) {
    if (!paused) mCountdownEventsManager->mTimeBeforePause = engine::Time::unscaledTime();
}

}  // namespace Utilities::Common
