/*
 * Keeps a server clock, and offers stateless helpers that format durations and do calendar sums.
 * CheckServerTime posts a request whose completion stores the parsed time and the app time;
 * GetServerTime adds the app time passed since, so it has no value until a check has succeeded.
 * The formatters split seconds through ToSpan and write into one builder per thread. The calendar
 * helpers mostly move dates through AddWholeDays, which clamps at the ends of the calendar.
 */
#include "utilities/Common/TimeHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"
#include "utilities/Common/WaitUtil.h"

namespace Utilities::Common {

namespace {

// All the state of the server clock; ResetForTests restores these defaults, the host included,
// with a single assignment.
struct ServerTimeState {
    bool mCheckingTime = false;                        // a request is in flight
    std::optional<engine::DateTime> mStartServerTime;  // the last server time parsed from a reply
    float mAppTimeWhenGetServerTime = 0.0f;            // unscaled time of the last good reply
    bool replied = false;
    std::string host = "localhost";
};

ServerTimeState& State() {
    static ServerTimeState state;
    return state;
}

}  // namespace

bool TimeHelper::SetServerHost(const std::string& host) {
    // These characters would end the host part of the URL or break it up, so such a host is
    // refused and the old one stays. A port may be given: "localhost:8080" passes.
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
    return State().mCheckingTime;
}

void TimeHelper::ResetForTests() {
    State() = ServerTimeState{};
}

void TimeHelper::CheckServerTime(std::function<void(bool)> pOnFinished) {
    ServerTimeState& s = State();
    // One request at a time: a call made meanwhile returns without sending and without calling
    // pOnFinished.
    if (s.mCheckingTime) return;
    std::shared_ptr<engine::HttpRequest> request = engine::Http::Post(ServerUrl(), {});
    request->Send();
    s.mCheckingTime = true;
    const float sentAt = engine::Time::unscaledTime();
    // Both lambdas hold the request by shared pointer, which keeps it alive until the wait ends.
    WaitUtil::Start(
        [request, sentAt]() {
            // Also ended here once its time-out has passed, whatever the transport does, so a
            // silent server cannot block later fetches.
            if (!request->IsDone() && request->Timeout() > 0.0f &&
                engine::Time::unscaledTime() - sentAt > request->Timeout())
                request->Abort();
            return request->IsDone();
        },
        [request, pOnFinished]() {
            ServerTimeState& st = State();
            // Cleared before pOnFinished runs, so the callback may start a new check at once.
            st.mCheckingTime = false;
            if (request->IsNetworkError() || request->ResponseCode() != 200) {
                if (pOnFinished) pOnFinished(false);
                return;
            }
            engine::DateTime parsed;
            if (TryParse(request->Text(), parsed)) st.mStartServerTime = parsed;
            st.mAppTimeWhenGetServerTime = engine::Time::unscaledTime();
            st.replied = true;
            if (pOnFinished) pOnFinished(true);
        });
}

std::optional<engine::DateTime> TimeHelper::GetServerTime() {
    const ServerTimeState& s = State();
    if (!s.mStartServerTime || !s.replied) return std::nullopt;
    // Seconds since the reply: one received at app time 100 and read at 130 gives 30 to add to the
    // server time.
    const double passed = static_cast<double>(engine::Time::unscaledTime()) - s.mAppTimeWhenGetServerTime;
    try {
        return s.mStartServerTime->AddSeconds(passed);
    } catch (const std::out_of_range&) {
        // A reply at the edge of the calendar must not throw out of every later read.
        engine::Debug::LogError("Server time runs past the last representable date; using the last date");
        return engine::DateTime(engine::DateTime::MaxTicks, s.mStartServerTime->Kind());
    }
}

bool TimeHelper::TryParse(std::string_view pServerTime, engine::DateTime& pTime) {
    static const char* const formats[] = {"MM/dd/yyyy hh:mm:ss",    "MM/dd/yyyy HH:mm:ss",
                                          "MM/dd/yyyy hh:mm:ss tt", "MM/dd/yyyy hh:mm:ss tt zzz",
                                          "MM/dd/yyyy hh:mm",       "MM/dd/yyyy HH:mm"};
    // The first pattern that matches wins, so the order of the list decides how a text that fits
    // several is read.
    for (const char* format : formats)
        if (engine::DateTime::TryParseExact(pServerTime, format, pTime)) return true;
    // Overwrites whatever a failed attempt left in pTime.
    pTime = engine::DateTime::MinValue;
    return false;
}

// ---- duration texts ----

namespace {

constexpr int64_t MS_PER_SECOND = 1000;
constexpr int64_t MS_PER_MINUTE = 60 * MS_PER_SECOND;
constexpr int64_t MS_PER_HOUR = 60 * MS_PER_MINUTE;
constexpr int64_t MS_PER_DAY = 24 * MS_PER_HOUR;
// The longest span a time span of ticks holds, in whole milliseconds.
constexpr int64_t MAX_SPAN_MS = INT64_MAX / engine::TimeSpan::TicksPerMillisecond;

struct Span {
    int64_t total = 0;  // whole milliseconds
    int64_t days = 0;
    int64_t hours = 0;  // of the day
    int64_t minutes = 0;
    int64_t seconds = 0;
    int64_t milliseconds = 0;
    bool AtLeastDay() const { return total >= MS_PER_DAY; }
    bool AtLeastHour() const { return total >= MS_PER_HOUR; }
    bool AtLeastMinute() const { return total >= MS_PER_MINUTE; }
};

// False for zero or less (the caller's "nothing left" text). NaN and spans too long to hold are logged
// and treated the same way.
bool ToSpan(double seconds, const char* caller, Span& out) {
    if (seconds <= 0.0) return false;
    // Whole milliseconds, halves rounded up.
    const double ms = std::floor(seconds * 1000.0 + 0.5);
    // Written as a negation so that NaN, which also gets past the zero test above, fails here. The
    // test must come before the cast, because converting an oversized double to int64_t is
    // undefined.
    if (!(ms < static_cast<double>(MAX_SPAN_MS))) {
        engine::Debug::LogError(std::string("TimeHelper.") + caller + ": cannot show " +
                                std::to_string(seconds) + " seconds as a time span");
        return false;
    }
    // For example, 90061.5 seconds is 90061500 ms and splits into 1 day, 1 hour, 1 minute, 1
    // second and 500 ms. A tiny input such as 0.0001 rounds to a total of 0 and still returns
    // true.
    out.total = static_cast<int64_t>(ms);
    out.days = out.total / MS_PER_DAY;
    out.hours = out.total / MS_PER_HOUR % 24;
    out.minutes = out.total / MS_PER_MINUTE % 60;
    out.seconds = out.total / MS_PER_SECOND % 60;
    out.milliseconds = out.total % MS_PER_SECOND;
    return true;
}

// One text builder per thread, cleared by each formatter.
std::string& Builder() {
    // The returned reference is shared on the thread, so a formatter must not call another one
    // while building its text. Formatters return a copy, which the next clear does not touch.
    thread_local std::string builder;
    builder.clear();
    return builder;
}

// Zero-padded to at least `width` digits (values are never negative here).
void Pad(std::string& b, int64_t value, size_t width = 2) {
    // Longer values are kept whole: 5 becomes 05, 125 stays 125.
    std::string digits = std::to_string(value);
    if (digits.size() < width) b.append(width - digits.size(), '0');
    b += digits;
}

void Num(std::string& b, int64_t value) {
    b += std::to_string(value);
}

void MinutesSecondsWords(std::string& b, const Span& t, bool withMinutes) {
    if (withMinutes) {
        Num(b, t.minutes);
        b += t.minutes == 1 ? " Minute " : " Minutes ";
    }
    // Zero seconds are left out, so a whole minute shows its minutes only.
    if (t.seconds > 0) {
        Num(b, t.seconds);
        b += t.seconds == 1 ? " Second" : " Seconds";
    }
}

}  // namespace

// Without showFull, leading parts that are zero are dropped: 75 seconds gives 01:15 and 5 seconds
// gives 05.
std::string TimeHelper::FormatHHMMss(double seconds, bool showFull) {
    Span t;
    if (!ToSpan(seconds, "FormatHHMMss", t)) return showFull ? "00:00:00" : "";
    std::string& b = Builder();
    if (showFull || t.AtLeastHour()) {
        // Days are folded into the hours, so 90061 seconds gives 25:01:01.
        Pad(b, t.days * 24 + t.hours);
        b += ':';
        Pad(b, t.minutes);
        b += ':';
    } else if (t.AtLeastMinute()) {
        Pad(b, t.minutes);
        b += ':';
    }
    Pad(b, t.seconds);
    return b;
}

std::string TimeHelper::FormatMMss(double seconds, bool showFull) {
    Span t;
    if (!ToSpan(seconds, "FormatMMss", t)) return showFull ? "00:00" : "";
    std::string& b = Builder();
    if (showFull || t.AtLeastMinute()) {
        // Hours are counted as minutes: 3700 seconds gives 61:40.
        Pad(b, t.hours * 60 + t.minutes);
        b += ':';
    }
    Pad(b, t.seconds);
    return b;
}

std::string TimeHelper::FormatHHMMssMs(double seconds, bool showFull) {
    Span t;
    if (!ToSpan(seconds, "FormatHHMMssMs", t)) return showFull ? "00:00:00:000" : "";
    std::string& b = Builder();
    if (showFull || t.AtLeastHour()) {
        Pad(b, t.hours);
        b += ':';
    }
    // AtLeastMinute tests the total, not the minutes field, so 3605 seconds keeps its zero minutes
    // and gives 01:00:05:000.
    if (showFull || t.AtLeastMinute()) {
        Pad(b, t.minutes);
        b += ':';
    }
    Pad(b, t.seconds);
    b += ':';
    Pad(b, t.milliseconds, 3);
    return b;
}

std::string TimeHelper::FormatDayHHMMss(double seconds, bool showFull) {
    Span t;
    // Nothing left gives an empty text even with showFull, unlike the three formats above.
    if (!ToSpan(seconds, "FormatDayHHMMss", t)) return "";
    std::string& b = Builder();
    if (t.days > 0) {
        Num(b, t.days);
        b += t.days == 1 ? " day " : " days ";
    }
    // A span of days passes this test too, so 86405 seconds gives "1 day 00:00:05".
    if (showFull || t.AtLeastHour()) {
        Pad(b, t.hours);
        b += ':';
    }
    Pad(b, t.minutes);
    b += ':';
    Pad(b, t.seconds);
    return b;
}

std::string TimeHelper::FormatHMs(double seconds, bool showFull) {
    Span t;
    if (!ToSpan(seconds, "FormatHMs", t)) return "";
    std::string& b = Builder();
    // Parts are not padded: 3605 seconds gives 1h0m5s.
    if (showFull || t.AtLeastHour()) {
        Num(b, t.hours);
        b += 'h';
    }
    if (showFull || t.AtLeastMinute()) {
        Num(b, t.minutes);
        b += 'm';
    }
    Num(b, t.seconds);
    b += 's';
    return b;
}

std::string TimeHelper::FormatHMsFull(double seconds, bool showFull) {
    Span t;
    if (!ToSpan(seconds, "FormatHMsFull", t)) return "";
    std::string& b = Builder();
    if (showFull || t.AtLeastHour()) {
        Num(b, t.hours);
        b += t.hours < 2 ? " Hour " : " Hours ";
        // Zero minutes are skipped after the hours: 3605 seconds gives "1 Hour 5 Seconds".
        MinutesSecondsWords(b, t, t.minutes > 0);
    } else if (t.AtLeastMinute()) {
        MinutesSecondsWords(b, t, true);
    } else if (t.seconds > 0) {
        Num(b, t.seconds);
        b += t.seconds < 2 ? " Second" : " Seconds";
    }
    return b;
}

// ---- calendar ----

namespace {

using engine::DateTime;
using engine::TimeSpan;

// `value` moved by whole days (a small count), clamped to the calendar with a logged error.
DateTime AddWholeDays(const DateTime& value, int64_t days, const char* caller) {
    const int64_t ticks = value.Ticks() + days * TimeSpan::TicksPerDay;
    // Checked on the raw ticks, before a DateTime is built from them.
    if (ticks < 0 || ticks > DateTime::MaxTicks) {
        engine::Debug::LogError(std::string("TimeHelper.") + caller +
                                ": the date lies outside the calendar; using its nearest end");
        return DateTime(ticks < 0 ? 0 : DateTime::MaxTicks, value.Kind());
    }
    return DateTime(ticks, value.Kind());
}

// An enum can hold a number outside its named values through a cast, so the range has to be
// tested.
bool ValidDay(engine::DayOfWeek day) {
    const int n = static_cast<int>(day);
    return n >= 0 && n <= 6;
}

// Seconds from `pNow` to 00:00 of the day (`day`'s number + `shift`) - (`pNow`'s number) ahead, moved a
// week on when that is not ahead.
double SecondsTillDayNumber(engine::DayOfWeek day, int shift, const DateTime& pNow, const char* caller) {
    int d = 7;
    if (ValidDay(day)) {
        // The result is 1 to 7 days. On a Wednesday (3) with shift 0, Friday (5) is 2 ahead,
        // Monday (1) gives -2 and then 5, and Wednesday itself gives 0 and then 7.
        d = static_cast<int>(day) + shift - static_cast<int>(pNow.DayOfWeek());
        if (d <= 0) d += 7;
    } else {
        engine::Debug::LogError(std::string("TimeHelper.") + caller + ": day of week " +
                                std::to_string(static_cast<int>(day)) +
                                " is not Sunday..Saturday; counting a week");
    }
    // Counts from 00:00 of pNow's day, then takes off the part of the day already gone.
    return (AddWholeDays(pNow.Date(), d, caller) - pNow).TotalSeconds();
}

}  // namespace

double TimeHelper::GetSecondsTillMindNight(DateTime pFrom) {
    // The midnight follows the clock's current day, not pFrom's date; a pFrom of 22:00 today gives
    // 7200.
    const DateTime tomorrow = AddWholeDays(DateTime::Today(), 1, "GetSecondsTillMindNight");
    return (tomorrow - pFrom).TotalSeconds();
}

DateTime TimeHelper::ConvertToLocalTime(DateTime pVietNamTime) {
    // The input is read as UTC+7 whatever its kind: 07:00 is 00:00 UTC, which becomes 02:00 in a
    // zone two hours ahead.
    const int64_t utc = pVietNamTime.Ticks() - 7 * TimeSpan::TicksPerHour;
    // The zone's offset at that instant (daylight saving included).
    const int64_t offset =
        engine::Clock::UtcOffset(DateTime(std::clamp<int64_t>(utc, 0, DateTime::MaxTicks), engine::DateTimeKind::Utc))
            .Ticks();
    // utc can be negative in the first seven hours of the calendar. Only the lookup above is
    // clamped, so the sum can still land back in range.
    int64_t ticks = 0;
    const bool overflow = __builtin_add_overflow(utc, offset, &ticks);
    if (overflow || ticks < 0 || ticks > DateTime::MaxTicks) {
        // After an overflow the wrapped sum no longer shows which end was passed, so the offset's
        // sign decides it.
        if (overflow) ticks = offset < 0 ? -1 : INT64_MAX;
        engine::Debug::LogError(
            "TimeHelper.ConvertToLocalTime: the time lies outside the calendar; using its "
            "nearest end");
        return DateTime(ticks < 0 ? 0 : DateTime::MaxTicks, engine::DateTimeKind::Local);
    }
    return DateTime(ticks, engine::DateTimeKind::Local);
}

// Weeks run Monday to Sunday: for a date on a Wednesday (2), Sunday (6) is 4 days ahead, not 3
// days back.
DateTime TimeHelper::GetStartTimeOfWeekDay(DateTime pDate, engine::DayOfWeek pDay) {
    // Days after Monday: Monday 0 .. Saturday 5, Sunday 6.
    const auto fromMonday = [](engine::DayOfWeek day) { return (static_cast<int>(day) + 6) % 7; };
    int offset = 0;
    if (ValidDay(pDay)) {
        offset = fromMonday(pDay);
    } else {
        engine::Debug::LogError("TimeHelper.GetStartTimeOfWeekDay: day of week " +
                                std::to_string(static_cast<int>(pDay)) +
                                " is not Sunday..Saturday; using Monday");
    }
    return AddWholeDays(pDate.Date(), offset - fromMonday(pDate.DayOfWeek()), "GetStartTimeOfWeekDay");
}

DateTime TimeHelper::GetEndTimeOfWeekDay(DateTime pDate, engine::DayOfWeek pDay) {
    // An exclusive end: 00:00 of the following day.
    return AddWholeDays(GetStartTimeOfWeekDay(pDate, pDay), 1, "GetEndTimeOfWeekDay");
}

DateTime TimeHelper::GetStartTimeOfMonth(DateTime pDate) {
    // On the 15th this moves back 14 days.
    return AddWholeDays(pDate.Date(), 1 - pDate.Day(), "GetStartTimeOfMonth");
}

DateTime TimeHelper::GetEndTimeOfMonth(DateTime pDate) {
    // Starting from the first keeps the day valid in any following month. The end is exclusive: a
    // date in January gives 1 February 00:00.
    const DateTime start = GetStartTimeOfMonth(pDate);
    if (start.Year() == 9999 && start.Month() == 12) {
        engine::Debug::LogError(
            "TimeHelper.GetEndTimeOfMonth: no month follows December 9999; using the last date");
        return DateTime(DateTime::MaxTicks, pDate.Kind());
    }
    return start.AddMonths(1);
}

double TimeHelper::GetSecondsTillDayOfWeek(engine::DayOfWeek pDayOfWeek, DateTime pNow) {
    return SecondsTillDayNumber(pDayOfWeek, 0, pNow, "GetSecondsTillDayOfWeek");
}

double TimeHelper::GetSecondsTillEndDayOfWeek(engine::DayOfWeek pDayOfWeek, DateTime pNow) {
    // The shift of 1 aims at the midnight after the day, so asking for today's weekday gives the
    // time left today instead of a full week.
    return SecondsTillDayNumber(pDayOfWeek, 1, pNow, "GetSecondsTillEndDayOfWeek");
}

int TimeHelper::CalcTimeStepsPassed(int64_t pPassedSeconds, int64_t pIntervalInSeconds,
                                    int64_t& pModSeconds) {
    if (pIntervalInSeconds <= 0) {
        engine::Debug::LogError("TimeHelper.CalcTimeStepsPassed: the interval must be positive, got " +
                                std::to_string(pIntervalInSeconds));
        pModSeconds = 0;
        return 0;
    }
    // With no time passed there are no steps, and pModSeconds is the whole interval, not 0.
    if (pPassedSeconds <= 0) {
        pModSeconds = pIntervalInSeconds;
        return 0;
    }
    // Counted exactly: a count through single precision goes wrong past 2^24 steps.
    const int64_t steps = pPassedSeconds / pIntervalInSeconds;
    // 125 seconds at an interval of 60 give 2 steps and 5 left over. The remainder is set before
    // the cap below, so it stays exact when the step count is cut.
    pModSeconds = pPassedSeconds % pIntervalInSeconds;
    if (steps > std::numeric_limits<int>::max()) {
        engine::Debug::LogError("TimeHelper.CalcTimeStepsPassed: " + std::to_string(steps) +
                                " steps do not fit an int; counting the most that do");
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(steps);
}

}  // namespace Utilities::Common
