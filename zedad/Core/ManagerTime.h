#pragma once
// Network time: asks a web time endpoint for the current date and time and reports it through a done
// or a fail callback; also the system's millisecond tick count.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/text/DateTime.h"

namespace Zedad {

class ManagerTime {
public:
    // The last time obtained; the default date until a request has succeeded.
    static inline engine::DateTime currentTime;
    static inline std::function<void(engine::DateTime)> onDone;
    static inline std::function<void()> onFail;

    // The time endpoint (an HTTPS address, set by the project); the zone query is appended to it.
    static inline std::string TimeEndpoint;
    static inline const std::string TimeZoneQuery = "tz=Iceland";

    // Stores both callbacks and queues the request on the pump (it starts on the pump's next pass).
    static void GetTime(std::function<void(engine::DateTime)> onD, std::function<void()> onF);
    // Milliseconds since the system started, as a wrapping signed 32-bit count.
    static int32_t SystemCount() { return systemCount(); }
    static int32_t systemCount();

    // Reads the endpoint's reply: a JSON object with a date-time text field, or a bare date-time text.
    static bool TryReadTime(const std::string& reply, engine::DateTime& out);

private:
    static engine::Routine Request();
};

}  // namespace Zedad
