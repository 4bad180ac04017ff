/*
 * Checks duration texts, calendar arithmetic, timestamps and the time fetched from a server.
 * Tables of inputs and expected values drive many of the checks. Unusable input is expected to
 * give a fallback and log an error, which a LogCapture created before the call counts. A FakeClock
 * fixes the device zone where results depend on it. Server tests set a reply on a fake transport,
 * start a check and then step the engine so that the reply arrives; the fetched time is kept
 * behind static functions, so the fixture resets it around every test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/Http.h"
#include "engine/text/DateTime.h"
#include "utilities/Common/TimeExtension.h"
#include "utilities/Common/TimeHelper.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::DayOfWeek;
using engine::TimeSpan;
using Utilities::Common::TimeExtension;
using Utilities::Common::TimeHelper;

// ---- duration texts ----

namespace {

using Formatter = std::string (*)(double, bool);

// One row of the formatter table. The function pointer lets a single loop run all the formatters,
// and the name is used only in the failure message.
struct FormatCase {
    const char* name;
    Formatter format;
    double seconds;
    // Asks for the leading zero parts too: FormatHHMMss turns 5 into "05" without it and
    // "00:00:05" with it.
    bool showFull;
    const char* expected;
};

constexpr double DAY = 86400, HOUR = 3600;

const FormatCase kFormatCases[] = {
    // FormatHHMMss: hours count whole days; shorter forms under an hour and a minute.
    {"HHMMss", &TimeHelper::FormatHHMMss, 5, false, "05"},
    {"HHMMss", &TimeHelper::FormatHHMMss, 65, false, "01:05"},
    {"HHMMss", &TimeHelper::FormatHHMMss, 90000, false, "25:00:00"},
    {"HHMMss", &TimeHelper::FormatHHMMss, 5, true, "00:00:05"},
    {"HHMMss", &TimeHelper::FormatHHMMss, 0, true, "00:00:00"},
    {"HHMMss", &TimeHelper::FormatHHMMss, -3, false, ""},
    {"HHMMss", &TimeHelper::FormatHHMMss, 59.9996, false, "01:00"},  // rounded to whole milliseconds
    {"HHMMss", &TimeHelper::FormatHHMMss, 59.9994, false, "59"},
    {"HHMMss", &TimeHelper::FormatHHMMss, 100 * HOUR + 1, false, "100:00:01"},
    // FormatMMss: minutes count hours, whole days dropped.
    {"MMss", &TimeHelper::FormatMMss, 0, true, "00:00"},
    {"MMss", &TimeHelper::FormatMMss, 0, false, ""},
    {"MMss", &TimeHelper::FormatMMss, 7, false, "07"},
    {"MMss", &TimeHelper::FormatMMss, 7, true, "00:07"},
    {"MMss", &TimeHelper::FormatMMss, 2 * HOUR + 3 * 60 + 4, false, "123:04"},
    {"MMss", &TimeHelper::FormatMMss, DAY + HOUR + 61, false, "61:01"},
    // FormatHHMMssMs: hours of the day.
    {"HHMMssMs", &TimeHelper::FormatHHMMssMs, 0, true, "00:00:00:000"},
    {"HHMMssMs", &TimeHelper::FormatHHMMssMs, 0.25, false, "00:250"},
    {"HHMMssMs", &TimeHelper::FormatHHMMssMs, 61.5, false, "01:01:500"},
    {"HHMMssMs", &TimeHelper::FormatHHMMssMs, 3723.045, false, "01:02:03:045"},
    {"HHMMssMs", &TimeHelper::FormatHHMMssMs, DAY + 3723.045, false, "01:02:03:045"},
    {"HHMMssMs", &TimeHelper::FormatHHMMssMs, 1.5, true, "00:00:01:500"},
    // FormatDayHHMMss
    {"DayHHMMss", &TimeHelper::FormatDayHHMMss, DAY + HOUR + 61, false, "1 day 01:01:01"},
    {"DayHHMMss", &TimeHelper::FormatDayHHMMss, 2 * DAY + 5, false, "2 days 00:00:05"},
    {"DayHHMMss", &TimeHelper::FormatDayHHMMss, 0, true, ""},
    {"DayHHMMss", &TimeHelper::FormatDayHHMMss, 5, true, "00:00:05"},
    {"DayHHMMss", &TimeHelper::FormatDayHHMMss, HOUR, false, "01:00:00"},
    {"DayHHMMss", &TimeHelper::FormatDayHHMMss, 5, false, "00:05"},
    // FormatHMs: plain numbers, whole days dropped.
    {"HMs", &TimeHelper::FormatHMs, 3725, false, "1h2m5s"},
    {"HMs", &TimeHelper::FormatHMs, 65, false, "1m5s"},
    {"HMs", &TimeHelper::FormatHMs, 5, false, "5s"},
    {"HMs", &TimeHelper::FormatHMs, 5, true, "0h0m5s"},
    {"HMs", &TimeHelper::FormatHMs, 0, true, ""},
    {"HMs", &TimeHelper::FormatHMs, DAY + 3725, false, "1h2m5s"},
    // FormatHMsFull: words, zero parts after the largest left out.
    {"HMsFull", &TimeHelper::FormatHMsFull, 3600, false, "1 Hour "},
    {"HMsFull", &TimeHelper::FormatHMsFull, 61, false, "1 Minute 1 Second"},
    {"HMsFull", &TimeHelper::FormatHMsFull, 0.4, false, ""},
    {"HMsFull", &TimeHelper::FormatHMsFull, 0, true, ""},
    {"HMsFull", &TimeHelper::FormatHMsFull, 2 * HOUR + 2 * 60 + 2, false, "2 Hours 2 Minutes 2 Seconds"},
    {"HMsFull", &TimeHelper::FormatHMsFull, HOUR + 1, false, "1 Hour 1 Second"},
    {"HMsFull", &TimeHelper::FormatHMsFull, 120, false, "2 Minutes "},
    {"HMsFull", &TimeHelper::FormatHMsFull, 1.2, false, "1 Second"},
    {"HMsFull", &TimeHelper::FormatHMsFull, 5, false, "5 Seconds"},
    {"HMsFull", &TimeHelper::FormatHMsFull, 5, true, "0 Hour 5 Seconds"},
};

}  // namespace

TEST(Time_Format, DurationTexts) {
    for (const FormatCase& c : kFormatCases)
        EXPECT_EQ(c.format(c.seconds, c.showFull), c.expected)
            << c.name << "(" << c.seconds << ", " << (c.showFull ? "true" : "false") << ")";
}

TEST(Time_Format, UnshowableSecondsAreLoggedAndShownAsNothingLeft) {
    // Three ways to be unusable: not a number, infinite, and finite but far too large for a 64-bit
    // tick count.
    const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(), 1e300};
    for (double seconds : bad) {
        // A new capture for each value keeps the expected count at two, one error from each
        // formatter call.
        engine::LogCapture log;
        EXPECT_EQ(TimeHelper::FormatHHMMss(seconds, true), "00:00:00") << seconds;
        EXPECT_EQ(TimeHelper::FormatHMsFull(seconds, false), "") << seconds;
        EXPECT_EQ(log.Count(engine::LogType::Error), 2u) << seconds;
    }
    // The longest span that still fits is shown.
    engine::LogCapture log;
    // 9e11 s is 250000000 hours, which is 10416666 whole days and 16 hours; the days are dropped.
    EXPECT_EQ(TimeHelper::FormatHMs(9e11, false), "16h0m0s");
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

// ---- calendar ----

TEST(Time_Calendar, WeekDayStartAndEndInAMondayToSundayWeek) {
    // Sunday is the edge case, as it closes the week: its Monday lies six days back on 5 January,
    // not one day ahead.
    const DateTime sunday(2026, 1, 11, 15, 30, 0);  // a Sunday
    const DateTime wednesday(2026, 1, 7, 8, 0, 0);
    ASSERT_EQ(sunday.DayOfWeek(), DayOfWeek::Sunday);
    struct Case {
        DateTime date;
        DayOfWeek day;
        DateTime start;
    } cases[] = {
        {sunday, DayOfWeek::Monday, DateTime(2026, 1, 5)},
        {sunday, DayOfWeek::Sunday, DateTime(2026, 1, 11)},
        {sunday, DayOfWeek::Saturday, DateTime(2026, 1, 10)},
        {wednesday, DayOfWeek::Monday, DateTime(2026, 1, 5)},
        {wednesday, DayOfWeek::Sunday, DateTime(2026, 1, 11)},
        {wednesday, DayOfWeek::Wednesday, DateTime(2026, 1, 7)},
        {DateTime(2025, 12, 31), DayOfWeek::Friday, DateTime(2026, 1, 2)},  // across a year
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeHelper::GetStartTimeOfWeekDay(c.date, c.day), c.start) << c.date.ToString();
        // The end is exclusive: it is midnight at the start of the following day, not the last
        // moment of the day asked for.
        EXPECT_EQ(TimeHelper::GetEndTimeOfWeekDay(c.date, c.day), c.start.AddDays(1)) << c.date.ToString();
    }
    // The kind is checked separately, so that a UTC date does not lose its zone when the time of
    // day is cut off.
    EXPECT_EQ(
        TimeHelper::GetStartTimeOfWeekDay(DateTime(2026, 1, 7, 0, 0, 0, DateTimeKind::Utc), DayOfWeek::Monday)
            .Kind(),
        DateTimeKind::Utc);
}

TEST(Time_Calendar, MonthStartAndEnd) {
    struct Case {
        DateTime date, start, end;
    } cases[] = {
        {DateTime(2026, 1, 17, 13, 5, 6), DateTime(2026, 1, 1), DateTime(2026, 2, 1)},
        {DateTime(2025, 12, 31, 23, 59, 59), DateTime(2025, 12, 1), DateTime(2026, 1, 1)},
        {DateTime(2024, 2, 29), DateTime(2024, 2, 1), DateTime(2024, 3, 1)},
        {DateTime(2026, 3, 1), DateTime(2026, 3, 1), DateTime(2026, 4, 1)},
    };
    // The end of a month is the first moment of the next one. The rows cover a year change, a leap
    // day and a date that already is the start.
    for (const Case& c : cases) {
        EXPECT_EQ(TimeHelper::GetStartTimeOfMonth(c.date), c.start) << c.date.ToString();
        EXPECT_EQ(TimeHelper::GetEndTimeOfMonth(c.date), c.end) << c.date.ToString();
    }
}

TEST(Time_Calendar, SecondsTillDayOfWeekAndItsEnd) {
    const DateTime sunday(2026, 1, 11, 18, 0, 0);  // 6 h before its end
    struct Case {
        DayOfWeek day;
        double tillStart, tillEnd;
    } cases[] = {
        {DayOfWeek::Sunday, 6 * HOUR + 6 * DAY, 6 * HOUR},  // today: a week ahead / the end of today
        {DayOfWeek::Monday, 6 * HOUR, 6 * HOUR + DAY},
        {DayOfWeek::Saturday, 6 * HOUR + 5 * DAY, 6 * HOUR + 6 * DAY},
    };
    // The start asked for is the next one still ahead, while the end may be today's. From Sunday
    // 18:00 the next Sunday starts in 6 hours and 6 days, but this Sunday ends in 6 hours.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(TimeHelper::GetSecondsTillDayOfWeek(c.day, sunday), c.tillStart) << int(c.day);
        EXPECT_DOUBLE_EQ(TimeHelper::GetSecondsTillEndDayOfWeek(c.day, sunday), c.tillEnd) << int(c.day);
    }
    const DateTime saturday(2026, 1, 10, 12, 0, 0);
    // The same rule on another weekday: Saturday noon is 12 hours from Saturday's end, and
    // Sunday's end is one day later.
    EXPECT_DOUBLE_EQ(TimeHelper::GetSecondsTillEndDayOfWeek(DayOfWeek::Saturday, saturday), 12 * HOUR);
    EXPECT_DOUBLE_EQ(TimeHelper::GetSecondsTillEndDayOfWeek(DayOfWeek::Sunday, saturday), 12 * HOUR + DAY);

    engine::LogCapture log;
    // A value outside the enum must still give a usable result. Both second counts fall back to
    // the span up to the next Sunday midnight, and the week day lookup falls back to Monday; each
    // call logs one error.
    const auto notADay = static_cast<DayOfWeek>(9);
    EXPECT_DOUBLE_EQ(TimeHelper::GetSecondsTillDayOfWeek(notADay, sunday), 6 * HOUR + 6 * DAY);
    EXPECT_DOUBLE_EQ(TimeHelper::GetSecondsTillEndDayOfWeek(notADay, sunday), 6 * HOUR + 6 * DAY);
    EXPECT_EQ(TimeHelper::GetStartTimeOfWeekDay(sunday, notADay), DateTime(2026, 1, 5));
    EXPECT_EQ(log.Count(engine::LogType::Error), 3u);
}

TEST(Time_Calendar, MidnightAndVietNamTimeFollowTheDeviceZone) {
    // The clock is set in UTC and the local time follows from the offset, so 22:00 plus 3 hours is
    // already the next date.
    engine::FakeClock clock(DateTime(2026, 1, 10, 22, 0, 0, DateTimeKind::Utc));
    clock.SetLocalOffset(TimeSpan(3, 0, 0));  // local 2026-01-11 01:00
    // The distance is measured to the coming midnight: from 01:00 that is 23 hours.
    EXPECT_DOUBLE_EQ(TimeHelper::GetSecondsTillMindNight(DateTime(2026, 1, 11, 1, 0, 0)), 23 * HOUR);
    EXPECT_DOUBLE_EQ(TimeHelper::GetSecondsTillMindNight(DateTime(2026, 1, 11, 23, 59, 0)), 60.0);

    // 12:00 at UTC+7 is 05:00 UTC, 08:00 at UTC+3.
    const DateTime local = TimeHelper::ConvertToLocalTime(DateTime(2026, 1, 11, 12, 0, 0));
    EXPECT_EQ(local, DateTime(2026, 1, 11, 8, 0, 0));
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    clock.SetLocalOffset(TimeSpan(-5, 0, 0));
    // 03:00 at UTC+7 is 20:00 UTC on the day before, and 15:00 at UTC-5, so the date steps back as
    // well.
    EXPECT_EQ(TimeHelper::ConvertToLocalTime(DateTime(2026, 1, 11, 3, 0, 0)),
              DateTime(2026, 1, 10, 15, 0, 0));
}

TEST(Time_Calendar, MidnightAndVietNamTimeFollowTheSystemZone) {
    engine::FakeClock clock(DateTime(2026, 1, 10, 22, 0, 0, DateTimeKind::Utc));
    // In a POSIX zone string the sign counts hours west of Greenwich, so "XYZ-3" means UTC+3.
    clock.SetTimeZone("XYZ-3");  // local 2026-01-11 01:00
    EXPECT_DOUBLE_EQ(TimeHelper::GetSecondsTillMindNight(DateTime(2026, 1, 11, 1, 0, 0)), 23 * HOUR);

    // Central European time, with summer time: 12:00 at UTC+7 is 05:00 UTC.
    clock.SetTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(TimeHelper::ConvertToLocalTime(DateTime(2026, 1, 11, 12, 0, 0)), DateTime(2026, 1, 11, 6, 0, 0));
    // The offset has to be looked up for the converted date, not for the clock's current date:
    // 05:00 UTC is 06:00 in January but 07:00 in July.
    EXPECT_EQ(TimeHelper::ConvertToLocalTime(DateTime(2026, 7, 11, 12, 0, 0)), DateTime(2026, 7, 11, 7, 0, 0));
}

TEST(Time_Calendar, EdgesOfTheCalendarAreClampedNotThrown) {
    engine::FakeClock clock;  // local time is UTC
    engine::LogCapture log;
    const DateTime last(DateTime::MaxTicks);  // Friday 9999-12-31
    // The true end would be the first day of year 10000, which a DateTime cannot hold, so the last
    // value is returned instead.
    EXPECT_EQ(TimeHelper::GetEndTimeOfMonth(DateTime(9999, 12, 15)), DateTime::MaxValue);
    // This Sunday would fall two days after the last Friday, again past the calendar.
    EXPECT_EQ(TimeHelper::GetStartTimeOfWeekDay(last, DayOfWeek::Sunday), DateTime::MaxValue);
    EXPECT_EQ(TimeHelper::GetEndTimeOfWeekDay(last, DayOfWeek::Friday), DateTime::MaxValue);
    // Only the sign is fixed here: a start date beyond the calendar must not turn into a negative
    // wait.
    EXPECT_GE(TimeHelper::GetSecondsTillDayOfWeek(DayOfWeek::Monday, last), 0.0);
    // Two ticks after the first date, taking off the seven hours to reach UTC would go below the
    // minimum.
    EXPECT_EQ(TimeHelper::ConvertToLocalTime(DateTime(2)), DateTime::MinValue);
    // One error for each of the five clamped calls above.
    EXPECT_EQ(log.Count(engine::LogType::Error), 5u);
    // 0001-01-01 is a Monday, so the first week starts on the first date.
    EXPECT_EQ(TimeHelper::GetStartTimeOfWeekDay(DateTime(1, 1, 3), DayOfWeek::Monday), DateTime::MinValue);
}

TEST(Time_Calendar, TimeStepsPassed) {
    struct Case {
        int64_t passed, interval;
        int steps;
        int64_t mod;
    } cases[] = {
        {0, 60, 0, 60},  {-5, 60, 0, 60}, {125, 60, 2, 5},
        {120, 60, 2, 0}, {59, 60, 0, 59}, {16777217, 1, 16777217, 0},  // beyond single precision: still exact
    };
    // With nothing passed, or a negative span, the remainder is the full interval, 60, but after
    // exactly two steps it is 0. 16777217 is 2^24 + 1, the first whole number a float cannot hold,
    // so it exposes any detour through float.
    for (const Case& c : cases) {
        // Starting from -1, which no row expects, shows whether the call really wrote the
        // remainder.
        int64_t mod = -1;
        EXPECT_EQ(TimeHelper::CalcTimeStepsPassed(c.passed, c.interval, mod), c.steps)
            << c.passed << "/" << c.interval;
        EXPECT_EQ(mod, c.mod) << c.passed << "/" << c.interval;
    }
    engine::LogCapture log;
    int64_t mod = -1;
    // A zero interval must be caught before the division; it gives no steps and a remainder of 0.
    EXPECT_EQ(TimeHelper::CalcTimeStepsPassed(100, 0, mod), 0);
    EXPECT_EQ(mod, 0);
    EXPECT_EQ(TimeHelper::CalcTimeStepsPassed(100, -10, mod), 0);
    // The step count is an int, so a 64-bit quotient that does not fit is held at the largest int
    // instead of wrapping.
    EXPECT_EQ(TimeHelper::CalcTimeStepsPassed(INT64_MAX, 1, mod), std::numeric_limits<int>::max());
    EXPECT_EQ(log.Count(engine::LogType::Error), 3u);
}

TEST(Time_Extension, TimestampCountsWholeSecondsFromTheEpoch) {
    EXPECT_EQ(TimeExtension::Epoch, DateTime(1970, 1, 1));
    EXPECT_EQ(TimeExtension::Epoch.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(TimeExtension::ConvertToTimestamp(TimeExtension::Epoch), 0);
    // The 999 milliseconds are dropped, not rounded up to the next second.
    EXPECT_EQ(TimeExtension::ConvertToTimestamp(DateTime(2021, 1, 1, 0, 0, 0, 999, DateTimeKind::Utc)),
              1609459200);
    // The reading is used as it stands, whatever the zone.
    engine::FakeClock clock;
    clock.SetLocalOffset(TimeSpan(5, 0, 0));
    // With a UTC+5 device the result equals that of the UTC reading above; no offset is taken off.
    EXPECT_EQ(TimeExtension::ConvertToTimestamp(DateTime(2021, 1, 1, 0, 0, 0, DateTimeKind::Local)),
              1609459200);
    // Cut toward zero before the epoch.
    EXPECT_EQ(TimeExtension::ConvertToTimestamp(DateTime(1969, 12, 31, 23, 59, 58, 500)), -1);
    // The earliest date needs far more than 32 bits, so the timestamp has to be a 64-bit value.
    EXPECT_EQ(TimeExtension::ConvertToTimestamp(DateTime::MinValue), -62135596800);
}

// ---- server time ----

namespace {

// Runs the server time code against a scripted transport, with no real network.
class Time_ServerTest : public ::testing::Test {
protected:
    // Shared with the Http layer, so that a test can still change replies and count requests after
    // handing it over.
    std::shared_ptr<engine::FakeHttpTransport> http = std::make_shared<engine::FakeHttpTransport>();

    void SetUp() override {
        engine::Engine::Reset();
        // An address without a scripted reply fails, so a test cannot succeed on a response it did
        // not set.
        http->SetDefaultResponse(engine::FakeHttpResponse::Failure());
        engine::Http::SetTransport(http);
        // The fetched time outlives a single test, so it is cleared here and again in TearDown.
        TimeHelper::ResetForTests();
    }
    void TearDown() override {
        TimeHelper::ResetForTests();
        engine::Engine::Reset();
        engine::Http::SetTransport(nullptr);
    }
    // One step is one second by default, so step counts read directly as elapsed seconds.
    void Steps(int n, float dt = 1.0f) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
    }
    void Replies(engine::FakeHttpResponse response) { http->SetResponse(TimeHelper::ServerUrl(), response); }
};

}  // namespace

TEST_F(Time_ServerTest, UnreadableReplyKeepsTheTimeButMovesItsArrival) {
    std::vector<bool> results;
    Replies(engine::FakeHttpResponse::Ok("01/10/2026 12:00:00"));
    TimeHelper::CheckServerTime([&](bool ok) { results.push_back(ok); });
    Steps(1);
    ASSERT_TRUE(TimeHelper::GetServerTime());
    Steps(5);
    // The reply arrived in the first step; five more steps of one second put the server time five
    // seconds on.
    EXPECT_NEAR((*TimeHelper::GetServerTime() - DateTime(2026, 1, 10, 12, 0, 0)).TotalSeconds(), 5.0, 1e-3);

    // A failed request changes nothing stored.
    Replies(engine::FakeHttpResponse::Status(404, "01/10/2026 18:00:00"));
    // The body of this reply is readable, but the 404 status decides: the callback gets false and
    // the time keeps counting from the first arrival, now six seconds ago.
    TimeHelper::CheckServerTime([&](bool ok) { results.push_back(ok); });
    Steps(1);
    EXPECT_NEAR((*TimeHelper::GetServerTime() - DateTime(2026, 1, 10, 12, 0, 0)).TotalSeconds(), 6.0, 1e-3);

    // A good status with an unreadable body: the old time now counts from this arrival.
    Replies(engine::FakeHttpResponse::Ok("not a time"));
    TimeHelper::CheckServerTime([&](bool ok) { results.push_back(ok); });
    Steps(1);
    // The difference falls from 6 to 0 because the arrival moment was replaced while the stored
    // time stayed at 12:00:00.
    EXPECT_NEAR((*TimeHelper::GetServerTime() - DateTime(2026, 1, 10, 12, 0, 0)).TotalSeconds(), 0.0, 1e-3);
    // The flag reports the request, not the parsing, so the unreadable body still counts as true.
    EXPECT_EQ(results, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(TimeHelper::IsChecking());
}

TEST_F(Time_ServerTest, NoTimeUntilAReplyParses) {
    // The result is an optional, empty until a time has been read.
    EXPECT_FALSE(TimeHelper::GetServerTime());
    // A good status with an unreadable body reports success but stores no time.
    Replies(engine::FakeHttpResponse::Ok("not a time"));
    std::vector<bool> results;
    TimeHelper::CheckServerTime([&](bool ok) { results.push_back(ok); });
    Steps(1);
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_FALSE(TimeHelper::GetServerTime());
    // A readable reply: ten seconds of unscaled time later the server time is ten seconds on.
    Replies(engine::FakeHttpResponse::Ok("01/10/2026 12:00:00"));
    TimeHelper::CheckServerTime(nullptr);
    Steps(1);
    // A time scale of 0 freezes scaled time, as in a paused game; the server time must go on
    // regardless.
    engine::Time::SetTimeScale(0.0f);
    Steps(10);
    engine::Time::SetTimeScale(1.0f);
    ASSERT_TRUE(TimeHelper::GetServerTime());
    EXPECT_NEAR((*TimeHelper::GetServerTime() - DateTime(2026, 1, 10, 12, 0, 0)).TotalSeconds(), 10.0, 1e-3);
}

TEST_F(Time_ServerTest, OnlyTheFirstOfOverlappingFetchesIsAnswered) {
    Replies(engine::FakeHttpResponse::Ok("01/10/2026 12:00:00", 3));
    int first = 0, second = 0;
    TimeHelper::CheckServerTime([&](bool) { ++first; });
    Steps(1);
    // The reply is still outstanding after one step, so the next two calls overlap with this
    // fetch.
    EXPECT_TRUE(TimeHelper::IsChecking());
    TimeHelper::CheckServerTime([&](bool) { ++second; });
    TimeHelper::CheckServerTime(nullptr);
    Steps(6);
    EXPECT_EQ(first, 1);
    // The second callback is dropped, not queued for the shared reply, so a caller must not wait
    // for it while a check is running.
    EXPECT_EQ(second, 0);
    // The overlapping calls joined no queue and sent no request of their own.
    EXPECT_EQ(http->RequestCount(), 1u);
    EXPECT_TRUE(TimeHelper::GetServerTime());
}

TEST_F(Time_ServerTest, ATimeAtTheEndOfTheCalendarDoesNotThrowLater) {
    Replies(engine::FakeHttpResponse::Ok("12/31/9999 23:59:59"));
    TimeHelper::CheckServerTime(nullptr);
    Steps(1);
    // Three seconds on from 23:59:59 on the last date, the sum no longer fits a DateTime.
    Steps(3);
    engine::LogCapture log;
    // Declared outside the assertion macro because the value is needed after the guarded
    // statement.
    std::optional<DateTime> now;
    EXPECT_NO_THROW(now = TimeHelper::GetServerTime());
    ASSERT_TRUE(now);
    // The result is held at the maximum and an error is logged, so reading the time stays possible
    // for the rest of the session.
    EXPECT_EQ(*now, DateTime::MaxValue);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Server time"));
}
