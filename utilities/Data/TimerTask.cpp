#include "utilities/Data/TimerTask.h"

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
    manager.SyncTimeLocal();
    const int64_t localMs = manager.GetLocalMillisSeconds();
    mTaskDurationSeconds->SetValue(d);
    mRemainSeconds->SetValue(d);
    if (mOnlineOnly) {
        mServerRemainSeconds->SetValue(0);
        mServerSeconds->SetValue(0);
        mLocalSeconds->SetValue(0);
    } else {
        mServerRemainSeconds->SetValue(d);
        mServerSeconds->SetValue(0);
        mLocalSeconds->SetValue((localMs + manager.LocalTimeOffset()) / 1000);
    }
    ListWithManager();
}

void TimerTask::Stop() {
    mRemainSeconds->SetValue(0);
    mLocalSeconds->SetValue(0);
    mServerRemainSeconds->SetValue(0);
    mServerSeconds->SetValue(0);
}

void TimerTask::Finished() {
    const int64_t remain = mRemainSeconds->Value();
    Stop();
    if (mOnCompleted) mOnCompleted(*this, remain);
}

void TimerTask::PassSeconds(int64_t p) {
    if (mRemainSeconds->Value() <= 0 || p == 0) return;
    mRemainSeconds->SetValue(mRemainSeconds->Value() - p);
    mServerRemainSeconds->SetValue(mServerRemainSeconds->Value() - p);
    if (mRemainSeconds->Value() <= 0) Finished();
}

void TimerTask::AddSeconds(int64_t p) {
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
        if (mServerSeconds->Value() > 0 && S - mServerSeconds->Value() > 0) {
            mServerRemainSeconds->SetValue(mServerRemainSeconds->Value() - (S - mServerSeconds->Value()));
            mServerSeconds->SetValue(S);
            mLocalSeconds->SetValue(L);
            mRemainSeconds->SetValue(mServerRemainSeconds->Value());
        } else {
            mServerSeconds->SetValue(S);
            mServerRemainSeconds->SetValue(mRemainSeconds->Value());
        }
    }
    if (mLocalSeconds->Value() <= 0) mLocalSeconds->SetValue(L);
    int64_t elapsed = L - mLocalSeconds->Value();
    if (elapsed < 0) elapsed = L;  // the boot clock restarted
    if (elapsed > 0) {
        mLocalSeconds->SetValue(L);
        mRemainSeconds->SetValue(mRemainSeconds->Value() - elapsed);
    }
    if (mRemainSeconds->Value() <= 0) Finished();
}

void TimerTask::Load(const std::string& pBaseKey, const std::string& pSaverIdString) {
    DataGroup::Load(pBaseKey, pSaverIdString);
    if (mRemainSeconds->Value() > 0) ListWithManager();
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
    mTimerTasks.push_back(pTimer);
}

int64_t TimerTaskManager::GetLocalMillisSeconds() const {
    return (engine::DateTime::Now().Ticks() - mDayZero.Ticks()) / engine::TimeSpan::TicksPerMillisecond;
}

void TimerTaskManager::SyncTimeLocal() {
    if (mLocalTimeSynced) return;
    mLocalTimeSynced = true;
    mLocalTimeOffset = Utilities::Common::ZuzUrezur::getMillisSinceBoot() - GetLocalMillisSeconds();
}

int64_t TimerTaskManager::GetMillisSinceBoot() {
    SyncTimeLocal();
    return GetLocalMillisSeconds() + mLocalTimeOffset;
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
        mLocalTimeSynced = false;
        mTimeServerFetched = false;
    }
}

void TimerTaskManager::Update(float pUnscaledDetalTime) {
    if (mTimerTasks.empty()) return;
    mSecondsElapsed += pUnscaledDetalTime;
    if (mSecondsElapsed > 3600.0f) mSecondsElapsed = 1.0f;
    if (mSecondsElapsed < 1.0f) return;
    mSecondsElapsed -= 1.0f;

    const int64_t s = GetSecondsSinceBoot();
    if (!isActiveCheckC) {
        if (++countUpdateFrame >= 10) isActiveCheckC = true;
    } else if (currentLocalSeconds > 0 && s - currentLocalSeconds > 3600) {
        return;
    }
    currentLocalSeconds = s;
    // Backwards, by index: a completion callback may append tasks, which this walk then leaves alone.
    for (size_t i = mTimerTasks.size(); i-- > 0;) {
        if (i >= mTimerTasks.size()) continue;
        std::shared_ptr<TimerTask> task = mTimerTasks[i].lock();
        if (!task) {
            mTimerTasks.erase(mTimerTasks.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (task->RemainSeconds() <= 0) {
            mTimerTasks.erase(mTimerTasks.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        task->Update(0, currentLocalSeconds, 1);
    }
}

}  // namespace Utilities::Pattern::Data
