#pragma once
// Saved timer tasks counting whole seconds, and the process-wide manager that ticks them about once a
// second with the boot clock. Within a run the time passed is read on that monotonic clock, so setting
// the device clock moves nothing; after a restart it is the device's (UTC) wall time passed since the
// last accounting, none when the clock went backwards. An online-only task loses one second per tick
// instead, so it only runs down while the program runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/text/DateTime.h"
#include "utilities/Common/WaitUtil.h"
#include "utilities/Data/DataGroup.h"
#include "utilities/Data/ValueData.h"

namespace Utilities::Pattern::Data {

class TimerTask : public DataGroup {
public:
    using OnComplete = std::function<void(TimerTask&, int64_t)>;

    TimerTask(int pId, bool pOnlineOnly);

    int64_t RemainSeconds() const { return mRemainSeconds->Value(); }
    int64_t Seconds() const { return mLocalSeconds->Value(); }
    int64_t TaskDurationSeconds() const { return mTaskDurationSeconds->Value(); }
    int64_t ServerRemainSeconds() const { return mServerRemainSeconds->Value(); }
    int64_t ServerSeconds() const { return mServerSeconds->Value(); }
    // UTC Unix seconds at the last local accounting; 0 when not known.
    int64_t WallSeconds() const { return mWallSeconds->Value(); }
    bool IsRunning() const { return mRemainSeconds->Value() > 0; }
    bool OnlineOnly() const { return mOnlineOnly; }

    void SetOnComplete(OnComplete pAction) { mOnCompleted = std::move(pAction); }
    // Lists the task with the manager; the task must be owned by a shared pointer.
    void Start(int64_t pSecondsDurations);
    void Stop();
    void Finished();
    void PassSeconds(int64_t pPassSeconds);
    void AddSeconds(int64_t pSeconds);
    void Update(int64_t pCurServerSeconds, int64_t pCurLocalSeconds, int64_t pDeltaOnlineSeconds);

    void Load(const std::string& pBaseKey, const std::string& pSaverIdString) override;
    void Reload(bool pClearIndex) override;

private:
    void ListWithManager();
    // Seconds passed since the last local accounting, given the boot-clock seconds now.
    int64_t LocalElapsed(int64_t pCurLocalSeconds) const;
    void MarkLocalAccounting(int64_t pCurLocalSeconds);

    std::shared_ptr<LongData> mRemainSeconds;
    std::shared_ptr<LongData> mLocalSeconds;
    std::shared_ptr<LongData> mServerRemainSeconds;
    std::shared_ptr<LongData> mServerSeconds;
    std::shared_ptr<LongData> mTaskDurationSeconds;
    std::shared_ptr<LongData> mWallSeconds;
    bool mOnlineOnly;
    // mLocalSeconds was read on this run's boot clock (else it came from storage).
    bool mReadThisRun = false;
    OnComplete mOnCompleted;
};

class TimerTaskManager : public Utilities::Common::IUpdate {
public:
    static constexpr int MONTHS_PER_YEAR = 12;
    static constexpr int DAYS_PER_WEEK = 7;
    static constexpr int DAYS_PER_MONTH = 30;
    static constexpr int HOURS_PER_DAY = 24;
    static constexpr int MINUTES_PER_HOUR = 60;
    static constexpr int MILLISECONDS_PER_SECOND = 1000;
    static constexpr int MICROSECONDS_PER_SECOND = 1000000;
    static constexpr int64_t NANOSECONDS_PER_SECOND = 1000000000;
    static constexpr int64_t MICROSECONDS_PER_MILLISECOND = 1000;
    static constexpr int64_t NANOSECONDS_PER_MICROSECOND = 1000;
    static constexpr int64_t NANOSECONDS_PER_MILLISECOND = 1000000;
    static constexpr float SECONDS_PER_NANOSECOND = 1e-9f;
    static constexpr float MICROSECONDS_PER_NANOSECOND = 0.001f;
    static constexpr float MILLISECONDS_PER_NANOSECOND = 1e-6f;
    static constexpr float SECONDS_PER_MICROSECOND = 1e-6f;
    static constexpr float MILLISECONDS_PER_MICROSECOND = 0.001f;
    static constexpr float SECONDS_PER_MILLISECOND = 0.001f;
    static constexpr int SECONDS_PER_MINUTE = 60;
    static constexpr int SECONDS_PER_HOUR = 3600;
    static constexpr int SECONDS_PER_DAY = 86400;
    static constexpr int SECONDS_PER_WEEK = 604800;
    static constexpr int SECONDS_PER_MONTH = 2592000;
    static constexpr int SECONDS_PER_YEAR = 31104000;

    // The single manager, made (and made an updater of the scheduler host) on first use.
    static TimerTaskManager& instance();
    // Forgets the manager (tests: the scheduler host it was registered with is gone after a reset).
    static void ResetForTests();

    // Keeps the task until it stops; a task already listed is not listed again.
    void AddTimerTask(const std::shared_ptr<TimerTask>& pTimer);
    void Update(float pUnscaledDetalTime) override;

    int64_t GetLocalMillisSeconds() const;
    // The boot clock: read from the device once per sync and carried on by the engine's monotonic
    // clock, so the device clock's setting does not move it.
    int64_t GetMillisSinceBoot();
    int64_t GetSecondsSinceBoot();
    engine::DateTime GetNow() const;
    int64_t GetCurrentServerSeconds() const { return 0; }
    void SyncTimeLocal();
    // Reserved: the server-time sync does nothing.
    void SyncTimeServer() {}
    void SyncTimers() {
        SyncTimeLocal();
        SyncTimeServer();
    }
    void OnApplicationFocus(bool pFocus);

    int64_t LocalTimeOffset() const { return mLocalTimeOffset; }
    size_t TaskCount() const { return mTimerTasks.size(); }

    int id = 0;
    int64_t currentLocalSeconds = 0;

    TimerTaskManager();

private:
    engine::DateTime mDayZero{2017, 1, 1};
    bool mLocalTimeSynced = false;
    int64_t mLocalTimeOffset = 0;  // device boot clock minus the engine's monotonic clock, at the sync
    int64_t mServerTimeOffset = 0;
    bool mTimeServerFetched = false;
    [[maybe_unused]] bool mFetchingTimeServer = false;  // no request is ever started
    float mSecondsElapsed = 0.0f;
    std::vector<std::shared_ptr<TimerTask>> mTimerTasks;
};

}  // namespace Utilities::Pattern::Data
