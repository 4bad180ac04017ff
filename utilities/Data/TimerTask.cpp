/*
 * Counts saved tasks down in whole seconds and calls back when they run out. Start, or Load for a
 * task with time left, lists the task with the single manager, whose Update ticks the listed tasks
 * about once a second. An online-only task loses the tick's own seconds, while other tasks lose
 * the time measured between two clock readings, so time spent closed or paused counts for them. A
 * remaining time of 0 or below means idle, and the manager drops such a task on a later tick.
 */
#include "utilities/Data/TimerTask.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "utilities/Common/ZuzUrezur.h"

namespace Utilities::Pattern::Data {

// ---- TimerTask ----

TimerTask::TimerTask(int pId, bool pOnlineOnly) : DataGroup(pId), mOnlineOnly(pOnlineOnly) {
    mRemainSeconds = AddData(std::make_shared<LongData>(0, 0));
    mLocalSeconds = AddData(std::make_shared<LongData>(1, 0));
    mServerRemainSeconds = AddData(std::make_shared<LongData>(2, 0));
    mServerSeconds = AddData(std::make_shared<LongData>(3, 0));
    mTaskDurationSeconds = AddData(std::make_shared<LongData>(4, 0));
    mWallSeconds = AddData(std::make_shared<LongData>(5, 0));
}

namespace {
int64_t WallSecondsNow() {
    return engine::DateTime::UtcNow().ToUnixSeconds();
}
}  // namespace

// Within a run the boot clock is compared with the last reading: 130 after 100 gives 30. After a
// load that reading may predate a device restart, so stored wall time is preferred.
int64_t TimerTask::LocalElapsed(int64_t L) const {
    if (mReadThisRun) return std::max<int64_t>(0, L - mLocalSeconds->Value());
    // First accounting after a load: the wall time passed, none when the clock went backwards.
    if (mWallSeconds->Value() > 0) return std::max<int64_t>(0, WallSecondsNow() - mWallSeconds->Value());
    // Stored without wall time: the boot clock's, or its whole reading when it restarted.
    const int64_t elapsed = L - mLocalSeconds->Value();
    // A stored reading of 500 and a current one of 40 differ by -460, which shows a restart, so 40
    // is returned.
    return elapsed < 0 ? L : elapsed;
}

// Both clocks are stored together because the next accounting may happen in this run, which uses
// the boot reading, or after a load, which uses the wall time.
void TimerTask::MarkLocalAccounting(int64_t L) {
    mLocalSeconds->SetValue(L);
    mWallSeconds->SetValue(WallSecondsNow());
    mReadThisRun = true;
}

void TimerTask::ListWithManager() {
    auto self = std::static_pointer_cast<TimerTask>(weak_from_this().lock());
    if (!self) {
        engine::Debug::LogError("A timer task must be owned by a shared pointer to be ticked");
        return;
    }
    TimerTaskManager::instance().AddTimerTask(self);
}

void TimerTask::Start(int64_t d) {
    TimerTaskManager& manager = TimerTaskManager::instance();
    const int64_t bootSeconds = manager.GetSecondsSinceBoot();
    mTaskDurationSeconds->SetValue(d);
    mRemainSeconds->SetValue(d);
    if (mOnlineOnly) {
        // Online-only tasks are counted by ticks alone, so their clock fields stay at 0.
        mServerRemainSeconds->SetValue(0);
        mServerSeconds->SetValue(0);
        mLocalSeconds->SetValue(0);
        mWallSeconds->SetValue(0);
    } else {
        mServerRemainSeconds->SetValue(d);
        mServerSeconds->SetValue(0);
        MarkLocalAccounting(bootSeconds);
    }
    ListWithManager();
}

// The task stays in the manager's list until a tick finds no time left. The duration is kept.
void TimerTask::Stop() {
    mRemainSeconds->SetValue(0);
    mLocalSeconds->SetValue(0);
    mServerRemainSeconds->SetValue(0);
    mServerSeconds->SetValue(0);
    mWallSeconds->SetValue(0);
}

void TimerTask::Finished() {
    // Read before Stop clears it; it is 0 or negative when time ran out, showing by how much the
    // task is overdue. The callback comes after Stop, so a Start made inside it is not wiped.
    const int64_t remain = mRemainSeconds->Value();
    Stop();
    if (mOnCompleted) mOnCompleted(*this, remain);
}

// With 10 seconds left, passing 15 leaves -5, and the completion callback receives that -5.
void TimerTask::PassSeconds(int64_t p) {
    if (mRemainSeconds->Value() <= 0 || p == 0) return;
    mRemainSeconds->SetValue(mRemainSeconds->Value() - p);
    mServerRemainSeconds->SetValue(mServerRemainSeconds->Value() - p);
    if (mRemainSeconds->Value() <= 0) Finished();
}

void TimerTask::AddSeconds(int64_t p) {
    // An idle task cannot be revived by adding time; it needs Start.
    if (mRemainSeconds->Value() <= 0 || p == 0) return;
    mRemainSeconds->SetValue(mRemainSeconds->Value() + p);
    mServerRemainSeconds->SetValue(mServerRemainSeconds->Value() + p);
}

void TimerTask::Update(int64_t S, int64_t L, int64_t D) {
    if (mRemainSeconds->Value() <= 0) return;
    if (mOnlineOnly) {
        if (D == 0) return;
        mRemainSeconds->SetValue(mRemainSeconds->Value() - D);
        if (mRemainSeconds->Value() <= 0) Finished();
        return;
    }
    if (S > 0) {
        // With 50 seconds left at server second 1000, a reading of 1010 leaves 40. Marking the
        // local clock as well makes the elapsed time below 0, so the same ten seconds are not
        // charged twice.
        if (mServerSeconds->Value() > 0 && S - mServerSeconds->Value() > 0) {
            mServerRemainSeconds->SetValue(mServerRemainSeconds->Value() - (S - mServerSeconds->Value()));
            mServerSeconds->SetValue(S);
            MarkLocalAccounting(L);
            mRemainSeconds->SetValue(mServerRemainSeconds->Value());
        } else {
            mServerSeconds->SetValue(S);
            mServerRemainSeconds->SetValue(mRemainSeconds->Value());
        }
    }
    // Without an earlier reading there is nothing to measure from, so the count begins here and
    // this call charges nothing.
    if (mLocalSeconds->Value() <= 0) MarkLocalAccounting(L);
    // Must come before the marking, which overwrites the readings it subtracts.
    const int64_t elapsed = LocalElapsed(L);
    MarkLocalAccounting(L);
    if (elapsed > 0) mRemainSeconds->SetValue(mRemainSeconds->Value() - elapsed);
    if (mRemainSeconds->Value() <= 0) Finished();
}

void TimerTask::Load(const std::string& pBaseKey, const std::string& pSaverIdString) {
    DataGroup::Load(pBaseKey, pSaverIdString);
    // Makes the next accounting use the stored wall time. Time that passed while the program was
    // closed is therefore charged at the first Update, which is also where an overdue task
    // completes.
    mReadThisRun = false;
    if (mRemainSeconds->Value() > 0) ListWithManager();
}

void TimerTask::Reload(bool pClearIndex) {
    DataGroup::Reload(pClearIndex);
    mReadThisRun = false;
}

// ---- TimerTaskManager ----

namespace {
std::shared_ptr<TimerTaskManager>& Instance() {
    static std::shared_ptr<TimerTaskManager> instance;
    return instance;
}
}  // namespace

TimerTaskManager::TimerTaskManager() = default;

TimerTaskManager& TimerTaskManager::instance() {
    std::shared_ptr<TimerTaskManager>& inst = Instance();
    if (!inst) {
        inst = std::make_shared<TimerTaskManager>();
        inst->SyncTimeLocal();
        inst->SyncTimeServer();
        Utilities::Common::WaitUtil::AddUpdate(inst);
    }
    return *inst;
}

void TimerTaskManager::ResetForTests() {
    Instance().reset();
}

void TimerTaskManager::AddTimerTask(const std::shared_ptr<TimerTask>& pTimer) {
    // A task listed twice would be ticked twice, so starting a listed task again leaves the list
    // as it is.
    if (!pTimer || std::find(mTimerTasks.begin(), mTimerTasks.end(), pTimer) != mTimerTasks.end()) return;
    mTimerTasks.push_back(pTimer);
}

int64_t TimerTaskManager::GetLocalMillisSeconds() const {
    return (engine::DateTime::Now().Ticks() - mDayZero.Ticks()) / engine::TimeSpan::TicksPerMillisecond;
}

void TimerTaskManager::SyncTimeLocal() {
    if (mLocalTimeSynced) return;
    mLocalTimeSynced = true;
    // If the helper reads 5000 and the engine clock 4200, the offset is 800, and an engine reading
    // of 4700 later gives 5500.
    mLocalTimeOffset = Utilities::Common::ZuzUrezur::getMillisSinceBoot() - engine::Clock::BootMilliseconds();
}

int64_t TimerTaskManager::GetMillisSinceBoot() {
    SyncTimeLocal();
    return engine::Clock::BootMilliseconds() + mLocalTimeOffset;
}

int64_t TimerTaskManager::GetSecondsSinceBoot() {
    return GetMillisSinceBoot() / 1000;
}

engine::DateTime TimerTaskManager::GetNow() const {
    return engine::DateTime::Now().AddMilliseconds(static_cast<double>(mServerTimeOffset));
}

void TimerTaskManager::OnApplicationFocus(bool pFocus) {
    if (pFocus) {
        SyncTimeLocal();
        SyncTimeServer();
    } else {
        // Clearing the flag makes the next boot time request measure the offset anew.
        mLocalTimeSynced = false;
        mTimeServerFetched = false;
    }
}

void TimerTaskManager::Update(float pUnscaledDetalTime) {
    if (mTimerTasks.empty()) return;
    mSecondsElapsed += pUnscaledDetalTime;
    // Seconds beyond one are carried over: 2.5 gives a tick now and one on the next call, leaving
    // about 0.5. A backlog above 3600 is cut to a single tick.
    if (mSecondsElapsed > 3600.0f) mSecondsElapsed = 1.0f;
    if (mSecondsElapsed < 1.0f) return;
    mSecondsElapsed -= 1.0f;

    // The boot clock only moves forward, so every reading is accepted: a jump is time the program
    // spent paused, which passed for the tasks too.
    currentLocalSeconds = GetSecondsSinceBoot();
    // Backwards, by index: a completion callback may append tasks, which this walk then leaves alone.
    for (size_t i = mTimerTasks.size(); i-- > 0;) {
        // A completion callback may also have shortened the list, so the index is tested again.
        if (i >= mTimerTasks.size()) continue;
        // The copy keeps the task alive through its own callback, even if the list changes
        // meanwhile.
        std::shared_ptr<TimerTask> task = mTimerTasks[i];
        // A task that finished in the previous tick is removed only now, so one restarted by its
        // callback simply stays listed.
        if (task->RemainSeconds() <= 0) {
            mTimerTasks.erase(mTimerTasks.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        task->Update(0, currentLocalSeconds, 1);
    }
}

}  // namespace Utilities::Pattern::Data
