#pragma once
// Time helpers: duration texts for the UI, calendar questions (week days, months, midnight), and the
// server time: a fetch from the time service, the reply parser, and the last server time kept together
// with the unscaled application time of its arrival, so the current server time is known without
// asking again.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text/DateTime.h"

namespace Utilities::Common {

class TimeHelper {
public:
    static constexpr const char* SERVER_TIME_PATH = "/api/rudided/time.php";

    // ---- duration texts ----
    // The seconds are rounded to whole milliseconds. Zero or less gives the all-zero text with
    // `showFull` (empty otherwise; always empty for FormatDayHHMMss, FormatHMs and FormatHMsFull).
    // NaN or a span too long to represent is logged and treated like zero.
    // "HH:mm:ss" with HH counting all hours; "mm:ss" under an hour, "ss" under a minute.
    static std::string FormatHHMMss(double seconds, bool showFull);
    // "MM:ss" with MM = hours * 60 + minutes (whole days dropped); "ss" under a minute.
    static std::string FormatMMss(double seconds, bool showFull);
    // "HH:mm:ss:fff" (hours of the day); "mm:ss:fff" under an hour, "ss:fff" under a minute.
    static std::string FormatHHMMssMs(double seconds, bool showFull);
    // "N day(s) HH:mm:ss" (the days part only with whole days); "HH:mm:ss" under a day, "mm:ss" under
    // an hour.
    static std::string FormatDayHHMMss(double seconds, bool showFull);
    // "1h2m5s" (whole days dropped); "2m5s" under an hour, "5s" under a minute.
    static std::string FormatHMs(double seconds, bool showFull);
    // "1 Hour 2 Minutes 5 Seconds" and the like (whole days dropped); zero parts after the largest are
    // left out.
    static std::string FormatHMsFull(double seconds, bool showFull);

    // ---- calendar ----
    // Results that would fall outside the representable dates are logged and clamped to the first or
    // last date.
    // Seconds from `pFrom` to the next local midnight (start of tomorrow by the device's date).
    static double GetSecondsTillMindNight(engine::DateTime pFrom);
    // `pVietNamTime` is a clock reading in UTC+7; gives the device's local reading of that instant.
    static engine::DateTime ConvertToLocalTime(engine::DateTime pVietNamTime);
    // 00:00 of `pDay` in `pDate`'s Monday-to-Sunday week.
    static engine::DateTime GetStartTimeOfWeekDay(engine::DateTime pDate, engine::DayOfWeek pDay);
    // The midnight that ends that day.
    static engine::DateTime GetEndTimeOfWeekDay(engine::DateTime pDate, engine::DayOfWeek pDay);
    static engine::DateTime GetStartTimeOfMonth(engine::DateTime pDate);
    // The first day of the following month, 00:00.
    static engine::DateTime GetEndTimeOfMonth(engine::DateTime pDate);
    // Seconds to the start of the next `pDayOfWeek`; today never counts (same day: a week ahead). A day
    // outside Sunday..Saturday counts as a week ahead.
    static double GetSecondsTillDayOfWeek(engine::DayOfWeek pDayOfWeek, engine::DateTime pNow);
    // Seconds to the end of the next `pDayOfWeek`, today included.
    static double GetSecondsTillEndDayOfWeek(engine::DayOfWeek pDayOfWeek, engine::DateTime pNow);
    // Whole intervals in the passed seconds, with the remainder in `pModSeconds`. Nothing passed gives 0
    // with a full interval left. A non-positive interval is logged and gives 0 with no remainder; a
    // count beyond int is logged and clamped.
    static int CalcTimeStepsPassed(int64_t pPassedSeconds, int64_t pIntervalInSeconds, int64_t& pModSeconds);

    // ---- server time ----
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
