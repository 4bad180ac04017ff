#include "utilities/Common/TimeExtension.h"

namespace Utilities::Common {

int64_t TimeExtension::ConvertToTimestamp(engine::DateTime value) {
    // Both tick counts lie within the calendar, so the difference cannot overflow.
    return (value.Ticks() - Epoch.Ticks()) / engine::TimeSpan::TicksPerSecond;
}

}  // namespace Utilities::Common
