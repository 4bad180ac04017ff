#include "utilities/Common/TimeHelper.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"
#include "utilities/Common/WaitUtil.h"

namespace Utilities::Common {

namespace {

struct ServerTimeState {
    bool checking = false;
    std::optional<engine::DateTime> startServerTime;
    float appTimeWhenGetServerTime = 0.0f;
    bool replied = false;
    std::string host = "localhost";
};

ServerTimeState& State() {
    static ServerTimeState state;
    return state;
}

}  // namespace

bool TimeHelper::SetServerHost(const std::string& host) {
    if (host.empty() || host.find_first_of("/?#@ \t\r\n\\") != std::string::npos) {
        engine::Debug::LogError("Refused time service host \"" + host + "\"");
        return false;
    }
    State().host = host;
    return true;
}

std::string TimeHelper::ServerUrl() {
    return "http://" + State().host + SERVER_TIME_PATH;
}

bool TimeHelper::IsChecking() {
    return State().checking;
}

void TimeHelper::ResetForTests() {
    State() = ServerTimeState{};
}

void TimeHelper::CheckServerTime(std::function<void(bool)> pOnFinished) {
    ServerTimeState& s = State();
    if (s.checking) return;
    std::shared_ptr<engine::HttpRequest> request = engine::Http::Post(ServerUrl(), {});
    request->Send();
    s.checking = true;
    const float sentAt = engine::Time::unscaledTime();
    WaitUtil::Start([request, sentAt]() {
                        // Also ended here once its time-out has passed, whatever the transport does, so a
                        // silent server cannot block later fetches.
                        if (!request->IsDone() && request->Timeout() > 0.0f &&
                            engine::Time::unscaledTime() - sentAt > request->Timeout())
                            request->Abort();
                        return request->IsDone();
                    },
                    [request, pOnFinished]() {
                        ServerTimeState& st = State();
                        st.checking = false;
                        if (request->IsNetworkError() || request->ResponseCode() != 200) {
                            if (pOnFinished) pOnFinished(false);
                            return;
                        }
                        engine::DateTime parsed;
                        if (TryParse(request->Text(), parsed)) st.startServerTime = parsed;
                        st.appTimeWhenGetServerTime = engine::Time::unscaledTime();
                        st.replied = true;
                        if (pOnFinished) pOnFinished(true);
                    });
}

std::optional<engine::DateTime> TimeHelper::GetServerTime() {
    const ServerTimeState& s = State();
    if (!s.startServerTime || !s.replied) return std::nullopt;
    const double passed = static_cast<double>(engine::Time::unscaledTime()) - s.appTimeWhenGetServerTime;
    return s.startServerTime->AddSeconds(passed);
}

bool TimeHelper::TryParse(std::string_view pServerTime, engine::DateTime& pTime) {
    static const char* const formats[] = {"MM/dd/yyyy hh:mm:ss",    "MM/dd/yyyy HH:mm:ss",
                                          "MM/dd/yyyy hh:mm:ss tt", "MM/dd/yyyy hh:mm:ss tt zzz",
                                          "MM/dd/yyyy hh:mm",       "MM/dd/yyyy HH:mm"};
    for (const char* format : formats)
        if (engine::DateTime::TryParseExact(pServerTime, format, pTime)) return true;
    pTime = engine::DateTime::MinValue;
    return false;
}

}  // namespace Utilities::Common
