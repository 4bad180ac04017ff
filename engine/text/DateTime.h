#pragma once
// Civil date-time and time span in 100 ns ticks, with the invariant English texts of the class library
// the game code was written against, exact-pattern parsing and injectable clocks.
//
// Time zone: local time follows the system's zone (TZ, else /etc/localtime), daylight saving included,
// unless a fixed offset is set (Clock::SetLocalOffset). Unspecified values count as local when converted
// to UTC and as UTC when converted to local.
// Arithmetic beyond the representable range throws std::out_of_range (dates) or std::overflow_error
// (time spans); texts that do not parse give false (Try*) or engine::FormatException.
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/text/NumberFormat.h"

namespace engine {

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() = default;
    explicit constexpr TimeSpan(int64_t ticks) : mTicks(ticks) {}
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    // Rounded to the nearest tick; NaN throws std::invalid_argument, out of range std::overflow_error.
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);
    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }

    constexpr int64_t Ticks() const { return mTicks; }
    constexpr int Days() const { return static_cast<int>(mTicks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(mTicks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(mTicks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(mTicks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(mTicks / TicksPerMillisecond % 1000); }
    double TotalDays() const { return static_cast<double>(mTicks) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(mTicks) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(mTicks) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(mTicks) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(mTicks) / TicksPerMillisecond; }

    TimeSpan Duration() const;
    TimeSpan Negate() const;
    TimeSpan operator-() const { return Negate(); }
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator*(double factor) const;
    TimeSpan operator/(double divisor) const;  // dividing by zero throws std::overflow_error
    double operator/(TimeSpan other) const;    // dividing by a zero span throws std::domain_error
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]".
    std::string ToString() const;
    // "c"/"t"/"T" (the default), "g" ("[-][d:]h:mm:ss[.FFFFFFF]"), "G" ("[-]d:hh:mm:ss.fffffff") or a custom
    // pattern of d h hh m mm s ss f F, quoted or '\'-escaped literals ("hh\:mm\:ss"). A bad pattern logs an
    // error and gives the default text.
    std::string ToString(std::string_view format) const;
    // Reads "[-][d.]h:mm[:ss[.fffffff]]" or "[-]d" with blanks around.
    static bool TryParse(std::string_view text, TimeSpan& out);
    static TimeSpan Parse(std::string_view text);

private:
    int64_t mTicks = 0;
};

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static const DateTime MinValue;
    static const DateTime MaxValue;
    static const DateTime UnixEpoch;  // 1970-01-01 UTC

    constexpr DateTime() = default;
    // Ticks outside 0..MaxTicks or fields outside the calendar throw std::out_of_range.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime Now();                        // Clock::UtcNow() in local time, kind Local
    static DateTime UtcNow();                     // Clock::UtcNow(), kind Utc
    static DateTime Today();                      // Now().Date()
    static bool IsLeapYear(int year);             // year 1..9999, else std::out_of_range
    static int DaysInMonth(int year, int month);  // std::out_of_range for a bad year or month
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.mTicks, kind, 0); }

    constexpr int64_t Ticks() const { return mTicks; }
    constexpr DateTimeKind Kind() const { return mKind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(mTicks / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(mTicks / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(mTicks / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(mTicks / TimeSpan::TicksPerMillisecond % 1000); }
    engine::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    DateTime Date() const;
    TimeSpan TimeOfDay() const { return TimeSpan(mTicks % TimeSpan::TicksPerDay); }

    DateTime AddTicks(int64_t ticks) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime Subtract(TimeSpan span) const;
    TimeSpan Subtract(DateTime other) const { return TimeSpan(mTicks - other.mTicks); }
    // Fractions are kept to the nearest tick.
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // Keeps the time of day; a day past the end of the new month becomes its last day.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    // Seconds / milliseconds since 1970-01-01 UTC (rounded down), after converting to UTC.
    int64_t ToUnixSeconds() const;
    int64_t ToUnixMilliseconds() const;
    static DateTime FromUnixSeconds(int64_t seconds);  // kind Utc
    static DateTime FromUnixMilliseconds(int64_t milliseconds);

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Subtract(span); }
    TimeSpan operator-(DateTime other) const { return Subtract(other); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Subtract(span); }
    // Comparisons look at the ticks only, not the kind.
    constexpr bool operator==(const DateTime& o) const { return mTicks == o.mTicks; }
    constexpr std::strong_ordering operator<=>(const DateTime& o) const { return mTicks <=> o.mTicks; }

    // "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;
    // One-letter standard formats (d D f F g G M o r s t T u U y) or a custom pattern: yyyy yy y MM M MMM
    // MMMM dd d ddd dddd HH H hh h mm m ss s f.. F.. tt t K z zz zzz, quoted or '\'-escaped literals.
    std::string ToString(std::string_view format) const;
    // The whole text must match the pattern. A parsed offset or "Z" gives local time (kind Local); a
    // pattern without date parts takes today's date.
    static bool TryParseExact(std::string_view text, std::string_view format, DateTime& out);
    static DateTime ParseExact(std::string_view text, std::string_view format);
    // The common en-US and ISO forms: "M/d/yyyy h:mm:ss tt", "M/d/yyyy H:mm:ss", "M/d/yyyy",
    // "yyyy-MM-ddTHH:mm:ss[.fffffff][Z|+hh:mm]", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", blanks around.
    static bool TryParse(std::string_view text, DateTime& out);
    static DateTime Parse(std::string_view text);

private:
    constexpr DateTime(int64_t ticks, DateTimeKind kind, int) : mTicks(ticks), mKind(kind) {}
    static DateTime Checked(int64_t ticks, DateTimeKind kind);

    int64_t mTicks = 0;
    DateTimeKind mKind = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks, DateTimeKind::Unspecified, 0};
inline constexpr DateTime DateTime::UnixEpoch{DateTime::UnixEpochTicks, DateTimeKind::Utc, 0};

// The clocks every time source goes through. Tests replace them; an empty function restores the system
// clock.
class Clock {
public:
    static DateTime UtcNow();
    static DateTime Now();
    // Milliseconds of a monotonic clock that starts at boot.
    static int64_t BootMilliseconds();
    // The local zone's offset from UTC now.
    static TimeSpan LocalOffset();
    // The local zone's offset from UTC at the instant `value` names: a UTC value as it is, a local or
    // unspecified one as a local clock reading.
    static TimeSpan UtcOffset(DateTime value);

    static void SetUtcNowOverride(std::function<DateTime()> now);
    static void SetBootMillisecondsOverride(std::function<int64_t()> boot);
    // A fixed local offset in place of the system's zone.
    static void SetLocalOffset(TimeSpan offset);
    static void UseSystemTimeZone();
};

// A settable clock for tests: installs itself as the UTC clock and the boot clock, with local time equal
// to UTC unless a zone or an offset is set, while it lives; restores the system clocks, zone and TZ when
// it ends.
class FakeClock {
public:
    explicit FakeClock(DateTime utcNow = DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc),
                       int64_t bootMilliseconds = 0);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void SetUtcNow(DateTime utcNow);
    void SetBootMilliseconds(int64_t ms);
    // Moves both clocks forward.
    void Advance(TimeSpan span);
    void SetLocalOffset(TimeSpan offset) { Clock::SetLocalOffset(offset); }
    // Sets TZ (a zone name or a POSIX rule such as "CET-1CEST,M3.5.0,M10.5.0/3") and follows it.
    void SetTimeZone(const std::string& posixTz);
    DateTime UtcNow() const;
    int64_t BootMilliseconds() const;

private:
    struct State;
    std::shared_ptr<State> mState;
};

}  // namespace engine
