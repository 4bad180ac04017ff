#pragma once
// The scheduler host: one hidden scene component, made on first use, that ticks countdowns, condition
// events, updaters and queued actions once per frame after every update, and owns the routines started
// through CoroutineUtil so they run on while their caller's object is inactive.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "utilities/Common/WaitUtil.h"

namespace Utilities::Common {

namespace detail {
// Positions of the walks in progress over one list (each walk goes from the last index down to 0), so
// removals during a walk keep every walk on the entries it has not visited yet.
class WalkCursors {
public:
    void Push(std::ptrdiff_t* cursor) { mCursors.push_back(cursor); }
    void Pop() { mCursors.pop_back(); }
    // An entry at `index` left the list.
    void OnRemoved(std::ptrdiff_t index) {
        for (std::ptrdiff_t* c : mCursors)
            if (index < *c) --*c;
    }

private:
    std::vector<std::ptrdiff_t*> mCursors;
};
}  // namespace detail

class CountdownEventsManager {
public:
    using Record = WaitUtil::CountdownEvent;
    using RecordPtr = WaitUtil::CountdownPtr;

    std::vector<RecordPtr> mCountdownEvents;
    // Unscaled time recorded at the last resume; 0 when nothing is recorded.
    float mTimeBeforePause = 0.0f;

    bool IsEmpty() const { return mCountdownEvents.empty(); }
    // A record with a non-zero id takes the slot of the first record with that id; else it is appended.
    void Register(RecordPtr record);
    void Remove(int id);
    void Remove(const RecordPtr& record);
    // Walks the records from the last to the first. `unscaledNow` measures the gap after a resume.
    void Tick(float scaledDelta, float unscaledDelta, float unscaledNow);

private:
    void RemoveAt(std::ptrdiff_t index);
    // After a record fired (or failed): restart it or take it out.
    void Retire(const RecordPtr& record, bool restart, std::ptrdiff_t at);

    std::recursive_mutex mLock;
    detail::WalkCursors mWalks;
};

class ConditionEventsManager {
public:
    using Record = WaitUtil::ConditionEvent;
    using RecordPtr = WaitUtil::ConditionPtr;

    std::vector<RecordPtr> mConditionEvents;

    bool IsEmpty() const { return mConditionEvents.empty(); }
    void Register(RecordPtr record);
    void Remove(int id);
    void Remove(const RecordPtr& record);
    void Tick();

private:
    void RemoveAt(std::ptrdiff_t index);
    void RemoveRecord(const RecordPtr& record);

    std::recursive_mutex mLock;
    detail::WalkCursors mWalks;
};

class CoroutineMediator : public engine::ScriptBehaviour {
public:
    CoroutineMediator();

    // The host; made when none exists or the stored one has been destroyed.
    static CoroutineMediator* Instance();
    static CoroutineMediator* CreatInstance();
    // The stored host without making one (null when none).
    static CoroutineMediator* Existing();

    WaitUtil::CountdownPtr WaitForSecond(WaitUtil::CountdownPtr pEvent);
    WaitUtil::ConditionPtr WaitForCondition(WaitUtil::ConditionPtr pEvent);
    std::shared_ptr<IUpdate> AddUpdate(std::shared_ptr<IUpdate> pUpdater);
    void Enqueue(std::function<void()> pDoSomething);
    // Drops everything registered and switches the host off.
    void Clear();

    void RemoveTimeAction(int id);
    void RemoveTimeAction(const WaitUtil::CountdownPtr& pCounter);
    void RemoveTriggerAction(int id);
    void RemoveTriggerAction(const WaitUtil::ConditionPtr& pCounter);
    void RemoveUpdate(const std::shared_ptr<IUpdate>& pUpdate);

    // Runs the scheduled work of this frame (the engine calls it after every update).
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;

    CountdownEventsManager& countdownEventsManager() { return *mCountdownEventsManager; }
    ConditionEventsManager& conditionEventsManager() { return *mConditionEventsManager; }
    const std::vector<std::shared_ptr<IUpdate>>& updateList() const { return mUpdateList; }
    size_t queuedActionCount() const { return mListQueueActions->size(); }

private:
    void SwitchOn() { SetEnabled(true); }
    void TickUpdaters();
    void TickQueue();

    static engine::Ref<CoroutineMediator>& mInstance();

    std::shared_ptr<CountdownEventsManager> mCountdownEventsManager;
    std::shared_ptr<ConditionEventsManager> mConditionEventsManager;
    std::vector<std::shared_ptr<IUpdate>> mUpdateList;
    std::shared_ptr<std::deque<std::function<void()>>> mListQueueActions;
    std::shared_ptr<detail::WalkCursors> mUpdateWalks;
};

}  // namespace Utilities::Common
