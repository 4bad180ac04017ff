/*
 * Checks calendar arithmetic, formatting, parsing and time zone conversion of DateTime, and the
 * matching parts of TimeSpan. Most checks run through tables of inputs and expected results, with
 * the input streamed so that a failure names its case. Tests that depend on the current time or
 * zone first create a FakeClock, which then decides what Now, UtcNow and local conversions return.
 * Bad values throw, bad format strings fall back to the default text and log an error, and the Try
 * functions return false.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/text/DateTime.h"

namespace engine {
namespace {

TEST(DateTime, CalendarFieldsAndArithmetic) {
    DateTime d(2024, 2, 29, 13, 45, 30, 250);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 45);
    EXPECT_EQ(d.Second(), 30);
    EXPECT_EQ(d.Millisecond(), 250);
    EXPECT_EQ(d.DayOfWeek(), DayOfWeek::Thursday);
    // 31 days of January and 29 of February make the leap day number 60.
    EXPECT_EQ(d.DayOfYear(), 60);
    EXPECT_EQ(d.Date(), DateTime(2024, 2, 29));
    EXPECT_EQ(d.TimeOfDay(), TimeSpan(0, 13, 45, 30, 250));
    EXPECT_EQ(DateTime::MinValue.DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime::MaxValue.ToString("yyyy-MM-dd HH:mm:ss.fffffff"), "9999-12-31 23:59:59.9999999");

    struct MonthCase {
        DateTime from;
        int months;
        DateTime to;
    };
    // The day is cut down to the last one of the target month when that is shorter: 31 January
    // plus one month is 29 February in 2024 and 28 February in 2023. Negative counts cross year
    // boundaries too: January 2024 less 13 months is December 2022.
    const MonthCase months[] = {
        {DateTime(2024, 1, 31), 1, DateTime(2024, 2, 29)},
        {DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
        {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
        {DateTime(2024, 12, 15), 1, DateTime(2025, 1, 15)},
        {DateTime(2024, 1, 10), -13, DateTime(2022, 12, 10)},
        {DateTime(2024, 5, 31), 12, DateTime(2025, 5, 31)},
    };
    for (const MonthCase& c : months) EXPECT_EQ(c.from.AddMonths(c.months), c.to) << c.from.ToString();
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2024, 1, 31, 6, 7, 8).AddMonths(1).TimeOfDay(), TimeSpan(6, 7, 8));

    DateTime t(2024, 12, 31, 23, 59, 59);
    EXPECT_EQ(t.AddSeconds(1), DateTime(2025, 1, 1));
    EXPECT_EQ(t.AddMinutes(-60), DateTime(2024, 12, 31, 22, 59, 59));
    EXPECT_EQ(t.AddHours(0.5), DateTime(2025, 1, 1, 0, 29, 59));
    // 2024 has 366 days, so going back 365 from 31 December stays in the year and lands on 1
    // January.
    EXPECT_EQ(t.AddDays(-365), DateTime(2024, 1, 1, 23, 59, 59));
    EXPECT_EQ(t.AddMilliseconds(1500).Millisecond(), 500);
    // A tick is 100 nanoseconds, or 0.0000001 seconds, so this amount is exactly half of one.
    EXPECT_EQ(t.AddSeconds(0.00000005).Ticks() - t.Ticks(), 1);  // half a tick rounds up
    EXPECT_EQ((t + TimeSpan::FromDays(1)) - t, TimeSpan::FromHours(24));
    EXPECT_LT(t, t.AddTicks(1));
    EXPECT_EQ(DateTime(2025, 1, 1) - DateTime(2024, 1, 1), TimeSpan::FromDays(366));

    // Century years are leap years only when divisible by 400, which holds for 2000 and not for
    // 1900.
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
}

// The exception type tells the kind of failure. DateTime throws out_of_range, for bad fields,
// results beyond its limits and NaN alike. TimeSpan throws overflow_error for results too large,
// invalid_argument for NaN and domain_error for division by a zero span.
TEST(DateTime, OutOfRangeThrows) {
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime(-1), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue.AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue.AddSeconds(-1), std::out_of_range);
    // 1e300 days does not fit a 64-bit tick count, so the range has to be checked before the
    // number is converted to an integer.
    EXPECT_THROW(DateTime::MaxValue.AddDays(1e300), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue.AddSeconds(std::nan("")), std::out_of_range);
    EXPECT_THROW(DateTime(9999, 12, 1).AddMonths(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue.AddTicks(INT64_MIN), std::out_of_range);
    EXPECT_THROW(DateTime::DaysInMonth(2024, 0), std::out_of_range);
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), std::overflow_error);
    // The smallest 64-bit tick count has no positive counterpart, so it cannot be negated.
    EXPECT_THROW(TimeSpan::MinValue().Negate(), std::overflow_error);
    EXPECT_THROW(TimeSpan::FromDays(1e20), std::overflow_error);
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
    EXPECT_THROW(TimeSpan(1) / 0.0, std::overflow_error);
    EXPECT_THROW(TimeSpan(1) / TimeSpan(), std::domain_error);
}

TEST(DateTime, Texts) {
    DateTime d(2026, 12, 25, 13, 2, 3, 45);
    struct Case {
        const char* format;
        const char* text;
    };
    // A single letter selects a standard format, and an empty string acts as "G". Longer strings
    // are patterns in which quotes or a backslash mark literal text. The percent sign in "%d"
    // makes a lone letter a pattern field: it gives the day 25, where "d" gives the whole date. F
    // digits drop trailing zeros, so FFFF shows 045 and not 0450.
    const Case cases[] = {
        {"", "12/25/2026 13:02:03"},
        {"G", "12/25/2026 13:02:03"},
        {"d", "12/25/2026"},
        {"D", "Friday, 25 December 2026"},
        {"s", "2026-12-25T13:02:03"},
        {"o", "2026-12-25T13:02:03.0450000"},
        {"t", "13:02"},
        {"M", "December 25"},
        {"y", "2026 December"},
        {"r", "Fri, 25 Dec 2026 13:02:03 GMT"},
        {"MM/dd/yyyy hh:mm:ss tt", "12/25/2026 01:02:03 PM"},
        {"M/d/yy h:m:s t", "12/25/26 1:2:3 P"},
        {"ddd dd MMM yyyy", "Fri 25 Dec 2026"},
        {"HH:mm:ss.fff", "13:02:03.045"},
        {"HH:mm:ss.FFFF", "13:02:03.045"},
        {"'Day' d 'of' MMMM", "Day 25 of December"},
        {"yyyyMMdd\\THHmm", "20261225T1302"},
        {"%d", "25"},
    };
    for (const Case& c : cases) EXPECT_EQ(d.ToString(c.format), c.text) << c.format;
    EXPECT_EQ(d.ToString(), "12/25/2026 13:02:03");
    // Midnight is 12 on the twelve-hour clock. With no fraction to show, FFF writes nothing and
    // the point before it goes as well.
    EXPECT_EQ(DateTime(2026, 1, 5, 0, 0, 0).ToString("hh tt HH:mm:ss.FFF"), "12 AM 00:00:00");
    // The Z comes from the Utc kind; the same format left it out for the unspecified value above.
    EXPECT_EQ(DateTime(2026, 1, 5, 0, 0, 0, DateTimeKind::Utc).ToString("o"), "2026-01-05T00:00:00.0000000Z");

    // An unknown letter and an unclosed quote do not throw: each gives the default text and logs
    // one error.
    LogCapture log;
    EXPECT_EQ(d.ToString("Q"), "12/25/2026 13:02:03");
    EXPECT_EQ(d.ToString("HH 'unclosed"), "12/25/2026 13:02:03");
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

TEST(DateTime, ParseExactAndParse) {
    DateTime d;
    ASSERT_TRUE(DateTime::TryParseExact("12/25/2026 01:02:03 PM", "MM/dd/yyyy hh:mm:ss tt", d));
    EXPECT_EQ(d, DateTime(2026, 12, 25, 13, 2, 3));
    EXPECT_EQ(d.Kind(), DateTimeKind::Unspecified);
    // At twelve o'clock "am" means hour 0, and the designator is accepted in lower case.
    EXPECT_EQ(DateTime::ParseExact("12/25/2026 12:00:00 am", "MM/dd/yyyy hh:mm:ss tt"),
              DateTime(2026, 12, 25));
    EXPECT_EQ(DateTime::ParseExact("Fri, 25 Dec 2026", "ddd, dd MMM yyyy"), DateTime(2026, 12, 25));
    EXPECT_EQ(DateTime::ParseExact("2026-12-25 13:02:03.0450000", "yyyy-MM-dd HH:mm:ss.fffffff"),
              DateTime(2026, 12, 25, 13, 2, 3, 45));
    // Two-digit years split between 29 and 30: 29 becomes 2029 and 30 becomes 1930.
    EXPECT_EQ(DateTime::ParseExact("1/2/30", "M/d/yy"), DateTime(1930, 1, 2));
    EXPECT_EQ(DateTime::ParseExact("1/2/29", "M/d/yy"), DateTime(2029, 1, 2));

    const char* bad[][2] = {
        {"12/25/2026 01:02:03", "MM/dd/yyyy hh:mm:ss tt"},     // missing designator
        {"12/25/2026 13:02:03 PM", "MM/dd/yyyy hh:mm:ss tt"},  // 13 is no twelve-hour value
        {"2/30/2026", "M/d/yyyy"},                             // no such day
        {"12/25/2026x", "MM/dd/yyyy"},                         // trailing text
        {"1/25/2026", "MM/dd/yyyy"},                           // MM needs two digits
        {"Sat, 25 Dec 2026", "ddd, dd MMM yyyy"},              // wrong day of week
        {"", "MM/dd/yyyy"},
        {"12/25/2026", ""},
    };
    for (auto& b : bad) EXPECT_FALSE(DateTime::TryParseExact(b[0], b[1], d)) << b[0] << " / " << b[1];
    EXPECT_THROW(DateTime::ParseExact("nope", "yyyy"), FormatException);

    struct Case {
        const char* text;
        DateTime value;
    };
    // Without a pattern, dates with slashes are read month first, and ISO dates take either a T or
    // a space before the time. Spaces around the text are ignored.
    const Case parsed[] = {
        {"12/25/2026 1:02:03 PM", DateTime(2026, 12, 25, 13, 2, 3)},
        {" 1/5/2026 13:02:03 ", DateTime(2026, 1, 5, 13, 2, 3)},
        {"1/5/2026", DateTime(2026, 1, 5)},
        {"2026-01-05T13:02:03", DateTime(2026, 1, 5, 13, 2, 3)},
        {"2026-01-05T13:02:03.5", DateTime(2026, 1, 5, 13, 2, 3, 500)},
        {"2026-01-05 13:02:03", DateTime(2026, 1, 5, 13, 2, 3)},
        {"2026-01-05", DateTime(2026, 1, 5)},
    };
    for (const Case& c : parsed) {
        // ASSERT ends the test on a failed parse, so a value left in d by an earlier case is never
        // compared.
        ASSERT_TRUE(DateTime::TryParse(c.text, d)) << c.text;
        EXPECT_EQ(d, c.value) << c.text;
    }
    EXPECT_FALSE(DateTime::TryParse("yesterday", d));
    EXPECT_THROW(DateTime::Parse("13/45/2026"), FormatException);
}

// Pattern fields of any length read their digits without overflowing: a ten-digit year that would wrap
// round to 2024 in 32 bits is no year at all.
TEST(DateTime, LongPatternFieldsNeverWrapTheirValues) {
    DateTime d;
    // 4294969320 is 2^32 + 2024, so a 32-bit year would come out as a valid 2024.
    EXPECT_FALSE(DateTime::TryParseExact("4294969320-01-01", "yyyyyyyyyy-MM-dd", d));
    EXPECT_FALSE(DateTime::TryParseExact("12345678901", "yyyyyyyyyyy", d));
    // 400 digits exceed 64 bits as well, so a wider integer alone would not be enough.
    EXPECT_FALSE(DateTime::TryParseExact(std::string(400, '9'), std::string(400, 'y'), d));
    // The value counts, not the number of digits: leading zeros are accepted. Month and day are
    // not in the pattern and become 1 January.
    ASSERT_TRUE(DateTime::TryParseExact("00000002024", "yyyyyyyyyyy", d));
    EXPECT_EQ(d, DateTime(2024, 1, 1));
}

TEST(DateTime, ZonesUnixSecondsAndClocks) {
    // The second argument is the starting value of the boot counter in milliseconds. The local
    // offset is zero until it is set, so Now and UtcNow agree at first.
    FakeClock clock(DateTime(2024, 6, 1, 12, 0, 0, DateTimeKind::Utc), 5000);
    // Equality compares the time and ignores the kind: the value on the right is unspecified and
    // still matches. The kinds are therefore checked separately.
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 6, 1, 12, 0, 0));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 6, 1, 12, 0, 0));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(Clock::BootMilliseconds(), 5000);
    // Advancing moves the date and the boot counter together: 90 seconds take the counter from
    // 5000 to 95000.
    clock.Advance(TimeSpan::FromSeconds(90));
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 6, 1, 12, 1, 30));
    EXPECT_EQ(Clock::BootMilliseconds(), 95000);

    clock.SetLocalOffset(TimeSpan::FromHours(9));
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 6, 1, 21, 1, 30));
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 6, 1));
    DateTime local(2024, 6, 1, 9, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(local.ToUniversalTime(), DateTime(2024, 6, 1, 0, 0, 0));
    EXPECT_EQ(local.ToUniversalTime().ToLocalTime(), local);
    EXPECT_EQ(local.ToString("zzz K"), "+09:00 +09:00");
    EXPECT_EQ(local.ToUnixSeconds(), 1717200000);
    DateTime z;
    // Text with a zone is converted to local time: midnight UTC becomes 09:00 at the offset of +9
    // hours, with kind Local.
    ASSERT_TRUE(DateTime::TryParse("2024-06-01T00:00:00Z", z));
    EXPECT_EQ(z, local);
    EXPECT_EQ(z.Kind(), DateTimeKind::Local);
    // 02:00 at +02:00 is midnight UTC, so this is the same moment as above.
    ASSERT_TRUE(DateTime::TryParseExact("2024-06-01 02:00 +02:00", "yyyy-MM-dd HH:mm zzz", z));
    EXPECT_EQ(z, local);
    ASSERT_TRUE(DateTime::TryParseExact("07:30", "HH:mm", z));
    EXPECT_EQ(z, DateTime(2024, 6, 1, 7, 30, 0));  // today's date

    EXPECT_EQ(DateTime::FromUnixSeconds(0), DateTime::UnixEpoch);
    EXPECT_EQ(DateTime::FromUnixSeconds(1717200000).Kind(), DateTimeKind::Utc);
    // Half a second before the epoch is rounded down to -1; cutting off the fraction would give 0.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc).ToUnixSeconds(), -1);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1500).ToUnixMilliseconds(), 1500);
    EXPECT_THROW(DateTime::FromUnixSeconds(INT64_MAX), std::out_of_range);
}

// Central European rules: summer time from the last Sunday of March 01:00 UTC to the last Sunday of
// October 01:00 UTC.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST(DateTime, LocalTimeFollowsTheSystemZone) {
    // 00:30 UTC is half an hour before the switch to summer time, so one hour later the test is on
    // the other side of it.
    FakeClock clock(DateTime(2026, 3, 29, 0, 30, 0, DateTimeKind::Utc));
    // Offsets in a POSIX zone string count westwards, so "CET-1" is one hour ahead of UTC. M3.5.0
    // means the last Sunday of March, and "/3" puts the October switch at 03:00 local summer time,
    // which is 01:00 UTC.
    clock.SetTimeZone(kCentralEurope);
    EXPECT_EQ(DateTime::Now(), DateTime(2026, 3, 29, 1, 30, 0));
    EXPECT_EQ(Clock::LocalOffset(), TimeSpan::FromHours(1));
    clock.Advance(TimeSpan::FromHours(1));  // past the switch to summer time
    EXPECT_EQ(DateTime::Now(), DateTime(2026, 3, 29, 3, 30, 0));
    EXPECT_EQ(DateTime::Now().ToString("zzz"), "+02:00");

    struct Case {
        DateTime local;
        DateTime utc;
    };
    // The spring case takes 02:30 with the winter offset of +1 and gives 01:30 UTC, a moment local
    // clocks show as 03:30. In autumn 02:30 occurs at 00:30 UTC and again at 01:30 UTC, and the
    // later one is expected.
    const Case cases[] = {
        {DateTime(2026, 1, 15, 12, 0, 0, DateTimeKind::Local), DateTime(2026, 1, 15, 11, 0, 0)},
        {DateTime(2026, 7, 15, 12, 0, 0, DateTimeKind::Local), DateTime(2026, 7, 15, 10, 0, 0)},
        // Skipped by the spring change: read with the offset before it.
        {DateTime(2026, 3, 29, 2, 30, 0, DateTimeKind::Local), DateTime(2026, 3, 29, 1, 30, 0)},
        // Repeated by the autumn change: read as its second, standard-time, occurrence.
        {DateTime(2026, 10, 25, 2, 30, 0, DateTimeKind::Local), DateTime(2026, 10, 25, 1, 30, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.local.ToUniversalTime(), c.utc) << c.local.ToString();
        // The expected values in the table have no kind, so this one is marked as UTC before its
        // Unix seconds are taken.
        EXPECT_EQ(c.local.ToUnixSeconds(), DateTime::SpecifyKind(c.utc, DateTimeKind::Utc).ToUnixSeconds());
    }
    EXPECT_EQ(DateTime(2026, 7, 15, 10, 0, 0, DateTimeKind::Utc).ToLocalTime(), DateTime(2026, 7, 15, 12, 0, 0));
    EXPECT_EQ(DateTime(2026, 1, 15, 10, 0, 0, DateTimeKind::Utc).ToLocalTime(), DateTime(2026, 1, 15, 11, 0, 0));
    EXPECT_EQ(DateTime(2026, 1, 15, 12, 0, 0, DateTimeKind::Local).ToString("HH:mm K"), "12:00 +01:00");
    DateTime parsed;
    ASSERT_TRUE(DateTime::TryParse("2026-07-15T10:00:00Z", parsed));
    EXPECT_EQ(parsed, DateTime(2026, 7, 15, 12, 0, 0));

    clock.SetLocalOffset(TimeSpan::FromHours(-4));  // a fixed offset wins over the zone
    EXPECT_EQ(DateTime(2026, 7, 15, 10, 0, 0, DateTimeKind::Utc).ToLocalTime(), DateTime(2026, 7, 15, 6, 0, 0));
}

TEST(TimeSpan, PartsTotalsAndTexts) {
    TimeSpan s(1, 2, 3, 4, 567);
    EXPECT_EQ(s.Days(), 1);
    EXPECT_EQ(s.Hours(), 2);
    EXPECT_EQ(s.Minutes(), 3);
    EXPECT_EQ(s.Seconds(), 4);
    EXPECT_EQ(s.Milliseconds(), 567);
    EXPECT_DOUBLE_EQ(s.TotalHours(), 26.0 + 3 / 60.0 + 4.567 / 3600);
    EXPECT_EQ(TimeSpan::FromMinutes(1.5).TotalSeconds(), 90);
    // One millisecond is 10000 ticks, so half of one is 5000.
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.5).Ticks(), 5000);
    EXPECT_EQ((TimeSpan::FromSeconds(10) * 1.5).TotalSeconds(), 15);
    EXPECT_EQ(TimeSpan::FromSeconds(10) / TimeSpan::FromSeconds(4), 2.5);
    EXPECT_EQ((-s).Duration(), s);

    struct Case {
        TimeSpan span;
        const char* format;
        const char* text;
    };
    // The default text leaves out days and fraction when they are zero, while "G" writes both here
    // with padding. Patterns cut digits off without rounding: ff turns .567 into 56. The escaped
    // point before FFF is plain literal text, so it stays when the fraction is empty. The smallest
    // span must be written without negating it, because its magnitude does not fit.
    const Case cases[] = {
        {s, "", "1.02:03:04.5670000"},
        {TimeSpan(0, 0, 5), "", "00:00:05"},
        {-TimeSpan(0, 1, 0), "", "-00:01:00"},
        {TimeSpan::MinValue(), "", "-10675199.02:48:05.4775808"},
        {s, "g", "1:2:03:04.567"},
        {s, "G", "1:02:03:04.5670000"},
        {s, "hh\\:mm\\:ss", "02:03:04"},
        {s, "d\\.hh\\:mm", "1.02:03"},
        {s, "mm':'ss'.'ff", "03:04.56"},
        {TimeSpan(0, 0, 5), "m\\:ss\\.FFF", "0:05."},
    };
    for (const Case& c : cases) EXPECT_EQ(c.span.ToString(c.format), c.text) << c.format;

    LogCapture log;
    EXPECT_EQ(s.ToString("hh:mm"), "1.02:03:04.5670000");  // ':' must be escaped in span patterns
    EXPECT_EQ(log.Count(LogType::Error), 1u);

    TimeSpan p;
    ASSERT_TRUE(TimeSpan::TryParse("1.02:03:04.567", p));
    EXPECT_EQ(p, s);
    // Two parts are hours and minutes, so this is minus one minute, with the sign applied to the
    // whole span.
    ASSERT_TRUE(TimeSpan::TryParse(" -00:01 ", p));
    EXPECT_EQ(p, -TimeSpan(0, 1, 0));
    // A number on its own counts days.
    ASSERT_TRUE(TimeSpan::TryParse("3", p));
    EXPECT_EQ(p, TimeSpan::FromDays(3));
    // Hours end at 23, so a full day has to be written as days. Days are set off by a point, and
    // four parts joined by colons are refused.
    EXPECT_FALSE(TimeSpan::TryParse("24:00:00", p));
    EXPECT_FALSE(TimeSpan::TryParse("1:2:3:4", p));
    EXPECT_THROW(TimeSpan::Parse("x"), FormatException);
}

}  // namespace
}  // namespace engine
