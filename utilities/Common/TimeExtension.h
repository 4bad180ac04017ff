#pragma once
// Date-time to Unix timestamp.
#include <cstdint>

#include "engine/text/DateTime.h"

namespace Utilities::Common {

class TimeExtension {
public:
    // 1970-01-01 00:00:00, kind Utc.
    static constexpr engine::DateTime Epoch = engine::DateTime::UnixEpoch;

    // Whole seconds from Epoch to `value`, cut toward zero. The clock reading is taken as it stands,
    // whatever its kind (no zone conversion).
    static int64_t ConvertToTimestamp(engine::DateTime value);
};

}  // namespace Utilities::Common
