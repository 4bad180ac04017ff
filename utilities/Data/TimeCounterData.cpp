#include "utilities/Data/TimeCounterData.h"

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
    TimeHelper::CheckServerTime(nullptr);
}

double TimeCounterData::GetRemainSeconds() {
    const double duration = static_cast<double>(mDuration->Value());
    const engine::DateTime localNow = engine::DateTime::Now();
    if (std::optional<engine::DateTime> now = TimeHelper::GetServerTime()) {
        if (!mServerStart->Value()) {
            const double passed = mLocalStart->Value() ? (localNow - *mLocalStart->Value()).TotalSeconds() : 0.0;
            mServerStart->SetValue(now->AddSeconds(-passed));
        }
        return duration - (*now - *mServerStart->Value()).TotalSeconds();
    }
    if (!mLocalStart->Value()) return 0.0;
    return duration - (localNow - *mLocalStart->Value()).TotalSeconds();
}

bool TimeCounterData::IsRunning() {
    return mLocalStart->Value().has_value() && GetRemainSeconds() > 0.0;
}

void TimeCounterData::Start(int pSeconds) {
    mDuration->SetValue(pSeconds);
    mLocalStart->SetValue(engine::DateTime::Now());
    if (std::optional<engine::DateTime> server = TimeHelper::GetServerTime()) mServerStart->SetValue(server);
    Register();
}

void TimeCounterData::Register() {
    if (mCounter) WaitUtil::RemoveCountdownEvent(mCounter);
    auto event = std::make_shared<WaitUtil::CountdownEvent>(0);
    event->waitTime = static_cast<float>(GetRemainSeconds());
    event->unscaledTime = true;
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
}

void TimeCounterData::Finish() {
    Stop();
    if (mOnFinished) mOnFinished(GetRemainSeconds());
}

void TimeCounterData::PostLoad() {
    DataGroup::PostLoad();
    if (IsRunning()) Register();
}

void TimeCounterData::OnApplicationPaused(bool pPaused) {
    DataGroup::OnApplicationPaused(pPaused);
    TimeHelper::CheckServerTime(nullptr);
}

}  // namespace Utilities::Pattern::Data
