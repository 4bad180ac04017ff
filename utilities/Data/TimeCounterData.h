#pragma once
// A saved countdown: when it started (device clock and, where known, server time) and how long it
// lasts. The remaining time is computed from the stored start, so it survives restarts: after a load
// the device clock tells the time passed since the start (none when it went backwards), and from then
// on the monotonic boot clock does, so setting the device clock moves nothing. While the program runs a
// one-shot countdown on the scheduler host reports when the time is up.
#include <functional>
#include <memory>
#include <optional>

#include "engine/text/DateTime.h"

#include "utilities/Common/WaitUtil.h"
#include "utilities/Data/DataGroup.h"
#include "utilities/Data/ValueData.h"

namespace Utilities::Pattern::Data {

class TimeCounterData : public DataGroup {
public:
    // Starts a server-time fetch at once.
    explicit TimeCounterData(int pId);

    void SetListener(std::function<void(double)> pOnFinished) { mOnFinished = std::move(pOnFinished); }
    // Without a server time now, a server start stored by an earlier start is dropped (it belongs to
    // that start) and is derived from this one once a server time is known.
    void Start(int pSeconds);
    // Seconds left, negative once overdue; 0 when the counter never started and no server time is known.
    double GetRemainSeconds();
    bool IsRunning();
    // The finish report needs the counter to be owned by a shared pointer (as tree nodes are).
    void Register();
    // Stays stopped after a restart: the loaded counter does not register again.
    void Stop();
    void Finish();

    // Registers a running counter again, unless it was stopped.
    void PostLoad() override;
    void OnApplicationPaused(bool pPaused) override;

    const std::shared_ptr<DateTimeData>& LocalStart() const { return mLocalStart; }
    const std::shared_ptr<DateTimeData>& ServerStart() const { return mServerStart; }
    const std::shared_ptr<LongData>& Duration() const { return mDuration; }
    const std::shared_ptr<BoolData>& Stopped() const { return mStopped; }
    const Utilities::Common::WaitUtil::CountdownPtr& Counter() const { return mCounter; }

private:
    // Seconds since the local start: the wall time passed when the start was taken from storage, then
    // the boot clock.
    double PassedSeconds();

    std::shared_ptr<DateTimeData> mLocalStart;
    std::shared_ptr<DateTimeData> mServerStart;
    std::shared_ptr<LongData> mDuration;
    std::shared_ptr<BoolData> mStopped;
    // The local start the passed time is measured from, the seconds passed at that reading and the boot
    // clock then.
    std::optional<engine::DateTime> mMeasuredStart;
    double mPassedAtMeasure = 0.0;
    int64_t mBootAtMeasure = 0;
    std::function<void(double)> mOnFinished;
    Utilities::Common::WaitUtil::CountdownPtr mCounter;
};

}  // namespace Utilities::Pattern::Data
