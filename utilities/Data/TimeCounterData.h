#pragma once
// A saved countdown: when it started (device clock and, where known, server time) and how long it
// lasts. The remaining time is always computed from the stored start, so it survives restarts; while
// the program runs a one-shot countdown on the scheduler host reports when the time is up.
#include <functional>
#include <memory>

#include "utilities/Common/WaitUtil.h"
#include "utilities/Data/DataGroup.h"
#include "utilities/Data/ValueData.h"

namespace Utilities::Pattern::Data {

class TimeCounterData : public DataGroup {
public:
    // Starts a server-time fetch at once.
    explicit TimeCounterData(int pId);

    void SetListener(std::function<void(double)> pOnFinished) { mOnFinished = std::move(pOnFinished); }
    void Start(int pSeconds);
    // Seconds left, negative once overdue; 0 when the counter never started and no server time is known.
    double GetRemainSeconds();
    bool IsRunning();
    // The finish report needs the counter to be owned by a shared pointer (as tree nodes are).
    void Register();
    void Stop();
    void Finish();

    void PostLoad() override;
    void OnApplicationPaused(bool pPaused) override;

    const std::shared_ptr<DateTimeData>& LocalStart() const { return mLocalStart; }
    const std::shared_ptr<DateTimeData>& ServerStart() const { return mServerStart; }
    const std::shared_ptr<LongData>& Duration() const { return mDuration; }
    const Utilities::Common::WaitUtil::CountdownPtr& Counter() const { return mCounter; }

private:
    std::shared_ptr<DateTimeData> mLocalStart;
    std::shared_ptr<DateTimeData> mServerStart;
    std::shared_ptr<LongData> mDuration;
    std::function<void(double)> mOnFinished;
    Utilities::Common::WaitUtil::CountdownPtr mCounter;
};

}  // namespace Utilities::Pattern::Data
