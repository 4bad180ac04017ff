/*
 * Runs a saved countdown on two clocks. Start stores the duration and start times, and Register
 * turns the remaining seconds into a one-shot countdown that calls the listener. The remaining
 * time comes from server time when it is known, otherwise from the local start through
 * PassedSeconds. Asking for it can write saved data, because a missing server start is filled in
 * on the way.
 */
#include "utilities/Data/TimeCounterData.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/text/DateTime.h"
#include "utilities/Common/TimeHelper.h"

namespace Utilities::Pattern::Data {

using Utilities::Common::TimeHelper;
using Utilities::Common::WaitUtil;

TimeCounterData::TimeCounterData(int pId) : DataGroup(pId) {
    mLocalStart = AddData(std::make_shared<DateTimeData>(0, std::nullopt));
    mServerStart = AddData(std::make_shared<DateTimeData>(1, std::nullopt));
    mDuration = AddData(std::make_shared<LongData>(2, 0));
    mStopped = AddData(std::make_shared<BoolData>(3, false));
    TimeHelper::CheckServerTime(nullptr);
}

double TimeCounterData::PassedSeconds() {
    const std::optional<engine::DateTime>& start = mLocalStart->Value();
    if (!start) return 0.0;
    const int64_t boot = engine::Clock::BootMilliseconds();
    // A start not measured yet, as after a load, is read once against the wall clock. If 100 s had
    // passed at boot reading 5000, a call at 8000 returns 100 + 3 = 103.
    if (mMeasuredStart != start) {
        // Compared in UTC, so a change of zone or summer time between the start and now counts right.
        const double wall = (engine::DateTime::UtcNow() - start->ToUniversalTime()).TotalSeconds();
        mMeasuredStart = start;
        mPassedAtMeasure = std::max(0.0, wall);
        mBootAtMeasure = boot;
    }
    return mPassedAtMeasure + static_cast<double>(boot - mBootAtMeasure) / 1000.0;
}

double TimeCounterData::GetRemainSeconds() {
    const double duration = static_cast<double>(mDuration->Value());
    if (std::optional<engine::DateTime> now = TimeHelper::GetServerTime()) {
        // With 20 of 60 seconds passed locally, the server start becomes now minus 20 s, so 40
        // remain and the switch of clocks causes no jump.
        if (!mServerStart->Value()) mServerStart->SetValue(now->AddSeconds(-PassedSeconds()));
        return duration - (*now - *mServerStart->Value()).TotalSeconds();
    }
    // PassedSeconds gives 0 without a start, so the full duration would be returned here without
    // this test.
    if (!mLocalStart->Value()) return 0.0;
    return duration - PassedSeconds();
}

bool TimeCounterData::IsRunning() {
    return mLocalStart->Value().has_value() && GetRemainSeconds() > 0.0;
}

void TimeCounterData::Start(int pSeconds) {
    mDuration->SetValue(pSeconds);
    const engine::DateTime now = engine::DateTime::Now();
    mLocalStart->SetValue(now);
    // Measuring from this moment keeps PassedSeconds from taking a wall clock reading for the new
    // start.
    mMeasuredStart = now;
    mPassedAtMeasure = 0.0;
    mBootAtMeasure = engine::Clock::BootMilliseconds();
    mServerStart->SetValue(TimeHelper::GetServerTime());
    Register();
}

void TimeCounterData::Register() {
    mStopped->SetValue(false);
    // The previous countdown goes first, or a restarted counter would report twice.
    if (mCounter) WaitUtil::RemoveCountdownEvent(mCounter);
    auto event = std::make_shared<WaitUtil::CountdownEvent>(0);
    event->waitTime = static_cast<float>(GetRemainSeconds());
    event->unscaledTime = true;
    // The callback holds a weak pointer, so a pending countdown does not keep the counter alive.
    // The listener is looked up when time is up, so one set after Register is still called.
    std::weak_ptr<FunData> weak = weak_from_this();
    if (weak.expired())
        engine::Debug::LogError("A time counter that is not held by a shared pointer cannot report its finish");
    event->doSomething = [weak](float) {
        if (auto self = std::static_pointer_cast<TimeCounterData>(weak.lock()))
            if (self->mOnFinished) self->mOnFinished(self->GetRemainSeconds());
    };
    mCounter = WaitUtil::Start(event);
}

void TimeCounterData::Stop() {
    if (mCounter) WaitUtil::RemoveCountdownEvent(mCounter);
    mStopped->SetValue(true);
}

void TimeCounterData::Finish() {
    Stop();
    // The listener gets the seconds that were left, which is a positive number when the counter is
    // finished early.
    if (mOnFinished) mOnFinished(GetRemainSeconds());
}

void TimeCounterData::PostLoad() {
    DataGroup::PostLoad();
    // Needs the loaded values. A counter that ran out in the meantime is not registered, so its
    // listener is not called from here.
    if (!mStopped->Value() && IsRunning()) Register();
}

void TimeCounterData::OnApplicationPaused(bool pPaused) {
    DataGroup::OnApplicationPaused(pPaused);
    TimeHelper::CheckServerTime(nullptr);
}

}  // namespace Utilities::Pattern::Data
