#pragma once
// Server time: a fetch from the time service, the reply parser, and the last server time kept together
// with the unscaled application time of its arrival, so the current server time is known without
// asking again.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text/DateTime.h"

namespace Utilities::Common {

class TimeHelper {
public:
    static constexpr const char* SERVER_TIME_PATH = "/api/rudided/time.php";

    // Starts a fetch unless one runs (then `pOnFinished` is never called). `pOnFinished` gets false for a
    // network error or a status other than 200, true otherwise. A request without a reply ends as a
    // failure after the network layer's default time-out (30 s), so a silent server cannot block later
    // fetches for ever.
    static void CheckServerTime(std::function<void(bool)> pOnFinished);
    // Nothing until a reply with a readable time has arrived.
    static std::optional<engine::DateTime> GetServerTime();
    // Exact "en-US" forms, tried in order; false (and DateTime::MinValue) when none fits.
    static bool TryParse(std::string_view pServerTime, engine::DateTime& pTime);

    // The time service's host (a setting; "localhost" until the program sets it). A host with a
    // scheme, path, user part or blanks is refused.
    static bool SetServerHost(const std::string& host);
    static std::string ServerUrl();
    static bool IsChecking();
    static void ResetForTests();
};

}  // namespace Utilities::Common
