/*
 * Does calendar arithmetic, time spans, text formatting and parsing, and clock reading on a signed
 * 64-bit count of 100 ns ticks, with dates counted from 0001-01-01. Formatting turns ticks into a
 * civil date and walks a pattern. Parsing walks the same kind of pattern over the text, collects
 * fields in a ParseState and lets Finish check and combine them. Every zone conversion goes
 * through Clock::UtcOffset, which prefers a fixed offset to the system's zone. The clock overrides
 * and that offset are one process-wide state behind a mutex, and FakeClock replaces them for its
 * lifetime.
 */
#include "engine/text/DateTime.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Links the two day counts used here: ticks start at 0001-01-01, while DaysFromCivil and
// CivilFromDays count from 1970-01-01.
constexpr int64_t kDaysTo1970 = 719162;  // days from 0001-01-01 to 1970-01-01

constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
constexpr std::array<const char*, 12> kMonthAbbrev = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Sunday comes first because these tables are indexed with the number DateTime::DayOfWeek
// computes, where Sunday is 0.
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 7> kDayAbbrev = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the last months of the year before, which puts the leap day at
    // the very end of the shifted year.
    y -= m <= 2;
    // Integer division rounds toward zero, so negative years are moved down by 399 first to get
    // the floor. An era is 400 years, or 146097 days, after which the calendar repeats.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 gives the days before that month: 0 for March,
    // 31 for April, 61 for May.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01. For 1970-01-01 itself the year
    // is 1969, the era 4 and doe 135080, so 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int year, month, day;
};

// The inverse of DaysFromCivil: it finds the 400-year era, then the year, month and day inside a
// year that starts in March.
constexpr Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 gives the year of the era.
    // For the last day, 146096, this is (146096 - 100 + 4 - 1) / 365 = 399 and not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula of DaysFromCivil. Day 306 of the shifted year gives (5 * 306 + 2)
    // / 153 = 10, which is January, and the next line gives day 306 - 306 + 1 = 1.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the next calendar year, which undoes the shift at the start
    // of DaysFromCivil.
    return Civil{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// The division drops the time of day. It expects ticks that are not negative, which the range of
// DateTime ensures.
Civil CivilOf(int64_t ticks) {
    return CivilFromDays(ticks / TimeSpan::TicksPerDay - kDaysTo1970);
}

bool LeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
// The month must already be 1 to 12, as it indexes the table unchecked.
int MonthDays(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && LeapYear(y) ? 29 : days[m - 1];
}

// The order of the tests matters: MonthDays is reached only once the month is known to be 1 to 12.
bool ValidDate(int y, int m, int d) {
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= MonthDays(y, m);
}

// Midnight of the date in ticks since 0001-01-01. It checks nothing, so callers pass a date that
// is already valid.
int64_t DateTicks(int y, int m, int d) {
    return (DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) + kDaysTo1970) *
           TimeSpan::TicksPerDay;
}

int64_t TimeTicks(int h, int mi, int s) {
    return h * TimeSpan::TicksPerHour + mi * TimeSpan::TicksPerMinute + s * TimeSpan::TicksPerSecond;
}

[[noreturn]] void OutOfRange(const char* what) {
    throw std::out_of_range(std::string("DateTime: ") + what);
}

// Shared by the double-based factories, the scaling operators and the Add methods: scales, rounds
// to the nearest tick (halves away from zero) and throws when the result does not fit.
int64_t TicksFromDouble(double value, double scale, const char* what) {
    if (std::isnan(value)) throw std::invalid_argument(std::string(what) + ": value is NaN");
    double t = std::round(value * scale);
    // The upper bound is 2^63 and excluded, because INT64_MAX has no exact double. The test is
    // negated so that a NaN product, as from a NaN factor in TimeSpan::operator*, fails it too.
    if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0))
        throw std::overflow_error(std::string(what) + ": value is too large");
    return static_cast<int64_t>(t);
}

// The width counts digits without the sign and is a minimum: Pad(5, 2) is "05", Pad(-5, 2) is
// "-05" and Pad(12345, 4) stays "12345".
std::string Pad(int64_t v, int width) {
    std::string s = std::to_string(v < 0 ? -v : v);
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<size_t>(width - static_cast<int>(s.size())), '0');
    return v < 0 ? "-" + s : s;
}

// Length of the run of `c` starting at i.
size_t RunLength(std::string_view f, size_t i) {
    size_t n = 1;
    while (i + n < f.size() && f[i + n] == f[i]) ++n;
    return n;
}

// Reads a quoted literal starting at the quote; returns its text and moves i past the closing quote.
std::optional<std::string> QuotedLiteral(std::string_view f, size_t& i) {
    char q = f[i];
    std::string out;
    size_t j = i + 1;
    for (; j < f.size() && f[j] != q; ++j) {
        // A backslash takes the next character as it is, so a literal can contain its own quote
        // character.
        if (f[j] == '\\' && j + 1 < f.size()) ++j;
        out.push_back(f[j]);
    }
    // An unclosed quote returns nothing and leaves i where it was; the callers treat the whole
    // pattern as invalid.
    if (j >= f.size()) return std::nullopt;
    i = j + 1;
    return out;
}

// For +330 minutes, style 1 gives "+5", style 2 "+05" and style 3 "+05:30". Styles 1 and 2 drop
// the minutes.
std::string OffsetText(TimeSpan offset, int style) {
    int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
    // The sign comes from the total, because the hour part alone loses it: -30 minutes has hour 0
    // and must print "-00:30".
    char sign = minutes < 0 ? '-' : '+';
    if (minutes < 0) minutes = -minutes;
    int64_t h = minutes / 60, m = minutes % 60;
    if (style == 1) return std::string(1, sign) + std::to_string(h);
    if (style == 2) return std::string(1, sign) + Pad(h, 2);
    return std::string(1, sign) + Pad(h, 2) + ":" + Pad(m, 2);
}

// Expands a one-letter format into the pattern that both FormatCustom and ParseWith read. For an
// unknown letter it returns null, on which ToString falls back to "G" and TryParseExact fails.
const char* StandardPattern(char c) {
    switch (c) {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 'f':
            return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 'm':
        case 'M':
            return "MMMM dd";
        case 'o':
        case 'O':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r':
        case 'R':
            // GMT has to be quoted, as its M would otherwise be read as a month field.
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'U':
            // The same text as for 'F'. What sets 'U' apart is the conversion to universal time
            // that ToString makes before formatting.
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'y':
        case 'Y':
            return "yyyy MMMM";
        default:
            return nullptr;
    }
}

// Cuts the seven-digit fraction and does not round it. The padding keeps leading zeros: 50000
// ticks are "0050000", so three digits give "005".
std::string Fraction(int64_t ticks, size_t n) {
    int64_t frac = ticks % TimeSpan::TicksPerSecond;
    std::string s = Pad(frac, 7);
    return s.substr(0, std::min<size_t>(n, 7));
}

// Each turn handles one run of equal letters, whose length picks the form. On a bad pattern it
// returns false with out partly filled, and the caller drops that text.
bool FormatCustom(const DateTime& dt, std::string_view f, std::string& out) {
    Civil c = CivilOf(dt.Ticks());
    for (size_t i = 0; i < f.size();) {
        char ch = f[i];
        size_t n = RunLength(f, i);
        switch (ch) {
            case 'y':
                // One or two letters print the year within its century, so 2007 gives "7" or "07".
                // Three or more print the whole year, padded to that many digits.
                if (n <= 2)
                    out += Pad(c.year % 100, static_cast<int>(n));
                else
                    out += Pad(c.year, static_cast<int>(n));
                break;
            case 'M':
                if (n <= 2)
                    out += Pad(c.month, static_cast<int>(n));
                else
                    out += n == 3 ? kMonthAbbrev[c.month - 1] : kMonthNames[c.month - 1];
                break;
            case 'd':
                if (n <= 2)
                    out += Pad(c.day, static_cast<int>(n));
                else {
                    int dow = static_cast<int>(dt.DayOfWeek());
                    out += n == 3 ? kDayAbbrev[dow] : kDayNames[dow];
                }
                break;
            case 'H':
                out += Pad(dt.Hour(), n >= 2 ? 2 : 1);
                break;
            case 'h': {
                int h = dt.Hour() % 12;
                // The 12-hour clock has no zero: hours 0 and 12 both print as 12.
                out += Pad(h == 0 ? 12 : h, n >= 2 ? 2 : 1);
                break;
            }
            case 'm':
                out += Pad(dt.Minute(), n >= 2 ? 2 : 1);
                break;
            case 's':
                out += Pad(dt.Second(), n >= 2 ? 2 : 1);
                break;
            case 'f':
            case 'F': {
                // A tick is the seventh decimal of a second, so there are no further digits to
                // print.
                if (n > 7) return false;
                std::string frac = Fraction(dt.Ticks(), n);
                // 'F' drops trailing zeros, and when nothing is left it also takes back the dot
                // before it. With "ss.FFF", half a second past 7 prints "07.5" and exactly 7
                // prints "07".
                if (ch == 'F') {
                    while (!frac.empty() && frac.back() == '0') frac.pop_back();
                    if (frac.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += frac;
                break;
            }
            case 't': {
                const char* ampm = dt.Hour() < 12 ? "AM" : "PM";
                out += n == 1 ? std::string(1, ampm[0]) : std::string(ampm);
                break;
            }
            case 'K':
                // Each K stands for itself, so a run is not merged. A value of Unspecified kind
                // prints nothing here.
                n = 1;
                if (dt.Kind() == DateTimeKind::Utc)
                    out += "Z";
                else if (dt.Kind() == DateTimeKind::Local)
                    out += OffsetText(Clock::UtcOffset(dt), 3);
                break;
            case 'z':
                // Unlike K, this prints an offset for an Unspecified value too, taking it as a
                // local clock reading. Runs longer than three count as three.
                out += OffsetText(dt.Kind() == DateTimeKind::Utc ? TimeSpan() : Clock::UtcOffset(dt),
                                  static_cast<int>(std::min<size_t>(n, 3)));
                break;
            case 'g':
                out += "A.D.";
                break;
            case ':':
            case '/':
                // Separators are taken one at a time, so a doubled one prints twice.
                n = 1;
                out.push_back(ch);
                break;
            case '\'':
            case '"': {
                std::optional<std::string> lit = QuotedLiteral(f, i);
                if (!lit) return false;
                out += *lit;
                // QuotedLiteral has already moved i past the closing quote, so the step at the end
                // of the loop must be skipped.
                continue;
            }
            case '\\':
                if (i + 1 >= f.size()) return false;
                out.push_back(f[i + 1]);
                n = 2;
                break;
            case '%':
                // Prints nothing. It makes a lone letter a custom pattern: "d" is the standard
                // short date, but "%d" is two characters long and prints just the day.
                n = 1;
                break;
            default:
                n = 1;
                out.push_back(ch);
                break;
        }
        i += n;
    }
    return true;
}

// ---- parsing ----

struct ParseState {
    // -1 marks a field the pattern did not contain, which Finish fills in. The time fields start
    // at 0, so a date alone means midnight.
    int year = -1, month = -1, day = -1, hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;  // ticks
    int dayOfWeek = -1;
    int ampm = -1;  // 0 AM, 1 PM
    bool hasOffset = false;
    int64_t offsetMinutes = 0;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads between minDigits and maxDigits digits. A pattern field may ask for any number of digits; the
// value stops growing past every valid field value, so it never overflows (and then fails the range
// checks) while leading zeros still read as they should.
bool ReadNumber(std::string_view t, size_t& p, size_t minDigits, size_t maxDigits, int& out) {
    size_t start = p;
    int v = 0;
    while (p < t.size() && p - start < maxDigits && IsDigit(t[p])) {
        const int digit = t[p++] - '0';
        // The largest value reachable is 99999999 * 10 + 9 = 999999999, which fits an int.
        v = v > 99999999 ? v : v * 10 + digit;
    }
    if (p - start < minDigits) {
        // A failed read puts the position back to where it started.
        p = start;
        return false;
    }
    out = v;
    return true;
}

// Folds ASCII letters only, so matching does not depend on the process locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Ignores case and moves p only on a match, so callers can try one word after another at the same
// position.
bool MatchWord(std::string_view t, size_t& p, std::string_view word) {
    if (t.size() - p < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (Lower(t[p + i]) != Lower(word[i])) return false;
    p += word.size();
    return true;
}

// Returns the index of the first name that matches at p, or -1. Months need 1 added; weekdays fit
// the DayOfWeek numbers as they are.
template <size_t N>
int MatchName(std::string_view t, size_t& p, const std::array<const char*, N>& names) {
    for (size_t i = 0; i < N; ++i)
        if (MatchWord(t, p, names[i])) return static_cast<int>(i);
    return -1;
}

// Styles follow the length of the z run: 1 takes one or two hour digits, 2 takes exactly two, 3
// needs hours, colon and minutes. K uses style 3 as well.
bool ReadOffset(std::string_view t, size_t& p, size_t style, ParseState& st) {
    if (p >= t.size() || (t[p] != '+' && t[p] != '-')) return false;
    bool negative = t[p++] == '-';
    int h = 0, m = 0;
    if (!ReadNumber(t, p, style == 1 ? 1 : 2, 2, h)) return false;
    if (style >= 3) {
        if (p >= t.size() || t[p] != ':') return false;
        ++p;
        if (!ReadNumber(t, p, 2, 2, m)) return false;
    }
    if (h > 14 || m > 59) return false;
    st.hasOffset = true;
    // The sign applies to hours and minutes together: "-05:30" gives -330, not -270.
    st.offsetMinutes = (negative ? -1 : 1) * (h * 60 + m);
    return true;
}

// Walks pattern and text side by side without backtracking. It checks the form and simple ranges;
// whether the fields make a real date is left to Finish. After a failure st may be half filled and
// must not be used.
bool ParseWith(std::string_view t, std::string_view f, ParseState& st) {
    size_t p = 0;
    for (size_t i = 0; i < f.size();) {
        char ch = f[i];
        size_t n = RunLength(f, i);
        int v = 0;
        switch (ch) {
            case 'y':
                if (n <= 2) {
                    // A single letter accepts one or two digits, a double letter needs exactly
                    // two. The month, day and time fields below work the same way.
                    if (!ReadNumber(t, p, n, 2, v)) return false;
                    // Two-digit years pivot at 30: "29" is 2029 and "30" is 1930.
                    st.year = v < 30 ? 2000 + v : 1900 + v;
                } else {
                    // Three or more letters ask for exactly that many digits, so "yyyy" does not
                    // accept a three-digit year.
                    if (!ReadNumber(t, p, n, n, v)) return false;
                    st.year = v;
                }
                break;
            case 'M':
                if (n <= 2) {
                    if (!ReadNumber(t, p, n, 2, v)) return false;
                    st.month = v;
                } else {
                    int m = MatchName(t, p, n == 3 ? kMonthAbbrev : kMonthNames);
                    if (m < 0) return false;
                    st.month = m + 1;
                }
                break;
            case 'd':
                if (n <= 2) {
                    if (!ReadNumber(t, p, n, 2, v)) return false;
                    st.day = v;
                } else {
                    int d = MatchName(t, p, n == 3 ? kDayAbbrev : kDayNames);
                    if (d < 0) return false;
                    // The weekday cannot be checked yet, as the date may come later in the text.
                    // Finish compares it.
                    st.dayOfWeek = d;
                }
                break;
            case 'H':
            case 'h':
            case 'm':
            case 's': {
                if (n > 2 || !ReadNumber(t, p, n, 2, v)) return false;
                if (ch == 'H') {
                    if (v > 23) return false;
                    st.hour = v;
                } else if (ch == 'h') {
                    if (v < 1 || v > 12) return false;
                    // Stored as read; Finish applies AM or PM, since that mark usually follows the
                    // hour.
                    st.hour = v;
                } else if (v > 59) {
                    return false;
                } else if (ch == 'm') {
                    st.minute = v;
                } else {
                    st.second = v;
                }
                break;
            }
            case 'f':
            case 'F': {
                if (n > 7) return false;
                size_t start = p;
                int64_t frac = 0;
                while (p < t.size() && p - start < n && IsDigit(t[p])) frac = frac * 10 + (t[p++] - '0');
                size_t got = p - start;
                // 'f' needs all its digits, while 'F' accepts fewer or even none. A dot in front
                // of 'F' is an ordinary character, though, and has to be in the text.
                if (ch == 'f' && got != n) return false;
                // Scales what was read to ticks: "25" is followed by five multiplications by ten
                // and gives 2500000, a quarter of a second.
                for (size_t k = got; k < 7; ++k) frac *= 10;
                st.fraction = frac;
                break;
            }
            case 't':
                if (n == 1) {
                    if (p < t.size() && (Lower(t[p]) == 'a' || Lower(t[p]) == 'p')) {
                        st.ampm = Lower(t[p]) == 'p' ? 1 : 0;
                        ++p;
                    } else {
                        return false;
                    }
                } else {
                    if (MatchWord(t, p, "AM"))
                        st.ampm = 0;
                    else if (MatchWord(t, p, "PM"))
                        st.ampm = 1;
                    else
                        return false;
                }
                break;
            case 'K':
                // The zone mark is optional: when neither Z nor a sign follows, nothing is
                // consumed and hasOffset stays false.
                n = 1;
                if (p < t.size() && (t[p] == 'Z' || t[p] == 'z')) {
                    ++p;
                    st.hasOffset = true;
                    st.offsetMinutes = 0;
                } else if (p < t.size() && (t[p] == '+' || t[p] == '-')) {
                    if (!ReadOffset(t, p, 3, st)) return false;
                }
                break;
            case 'z':
                if (!ReadOffset(t, p, std::min<size_t>(n, 3), st)) return false;
                break;
            case '\'':
            case '"': {
                std::optional<std::string> lit = QuotedLiteral(f, i);
                // p never passes the end of the text, so substr cannot throw. When too little text
                // is left, the shorter piece simply fails the comparison.
                if (!lit || t.substr(p, lit->size()) != *lit) return false;
                p += lit->size();
                continue;
            }
            case '\\':
                if (i + 1 >= f.size() || p >= t.size() || t[p] != f[i + 1]) return false;
                ++p;
                n = 2;
                break;
            case '%':
                n = 1;
                break;
            default:
                n = 1;
                // Any other character, including spaces and separators, must match exactly and in
                // the same case.
                if (p >= t.size() || t[p] != ch) return false;
                ++p;
                break;
        }
        i += n;
    }
    // Text left over after the pattern is a failure. This lets TryParse try a short pattern before
    // a longer one without accepting half the input.
    return p == t.size();
}

// Turns the parsed fields into a DateTime: settles the hour, fills in missing date fields, checks
// the date and weekday, then applies a given offset. out is written only on success.
bool Finish(const ParseState& in, DateTime& out) {
    ParseState st = in;
    int hour = st.hour;
    if (st.ampm >= 0) {
        if (hour > 12) return false;
        // The remainder makes 12 count as 0 before the afternoon is added: 12 AM is 0, 12 PM is 12
        // and 3 PM is 15. Hours above 12 were refused just before, so "15 PM" fails.
        hour = hour % 12 + (st.ampm == 1 ? 12 : 0);
    }
    // With no date field at all, as with "H:mm", the time belongs to today's local date. If only
    // some are missing, the year becomes the current one and the month and day become 1.
    if (st.year < 0 && st.month < 0 && st.day < 0) {
        Civil today = CivilOf(DateTime::Now().Ticks());
        st.year = today.year;
        st.month = today.month;
        st.day = today.day;
    }
    if (st.year < 0) st.year = CivilOf(DateTime::Now().Ticks()).year;
    if (st.month < 0) st.month = 1;
    if (st.day < 0) st.day = 1;
    if (!ValidDate(st.year, st.month, st.day)) return false;
    int64_t ticks =
        DateTicks(st.year, st.month, st.day) + TimeTicks(hour, st.minute, st.second) + st.fraction;
    DateTime result(ticks, DateTimeKind::Unspecified);
    // A weekday in the text must agree with the date, otherwise the parse fails.
    if (st.dayOfWeek >= 0 && static_cast<int>(result.DayOfWeek()) != st.dayOfWeek) return false;
    if (st.hasOffset) {
        // Text with an offset names an instant and is returned as local time: "12:00+02:00" is
        // 10:00 UTC, which reads 13:00 in a zone three hours ahead.
        int64_t utc = ticks - st.offsetMinutes * TimeSpan::TicksPerMinute;
        // Tested before a DateTime is made from it, as the constructor throws outside the range
        // and a parse has to return false.
        if (utc < 0 || utc > DateTime::MaxTicks) return false;
        int64_t local = utc + Clock::UtcOffset(DateTime(utc, DateTimeKind::Utc)).Ticks();
        if (local < 0 || local > DateTime::MaxTicks) return false;
        result = DateTime(local, DateTimeKind::Local);
    }
    out = result;
    return true;
}

// ---- clocks ----

struct ClockState {
    // Guards the three members below.
    std::mutex mutex;
    std::function<DateTime()> utcNow;
    std::function<int64_t()> boot;
    std::optional<TimeSpan> localOffset;  // none: the system's zone
};

// The function-local static is built on first use, so clocks already work while other static
// objects are being constructed.
ClockState& Clocks() {
    static ClockState state;
    return state;
}

// Offset in seconds of the system's zone (TZ, else /etc/localtime) at a UTC instant; 0 where the C
// library cannot tell.
int64_t SystemOffsetSeconds(int64_t utcTicks) {
    static std::once_flag zoneRead;
    // localtime_r need not read TZ by itself, so the zone is loaded once here. Code that changes
    // TZ later must call tzset again, as FakeClock does.
    std::call_once(zoneRead, [] { tzset(); });
    int64_t seconds = (utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    // Rounds down for instants before 1970: one tick before the epoch belongs to second -1, not to
    // second 0.
    if ((utcTicks - DateTime::UnixEpochTicks) % TimeSpan::TicksPerSecond < 0) --seconds;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (localtime_r(&t, &parts) == nullptr) return 0;
    return parts.tm_gmtoff;
}

// The system zone's offset for a local clock reading. A reading inside a skipped hour takes the offset
// in force before the skip; a repeated hour reads as its second (standard-time) occurrence.
int64_t SystemOffsetSecondsOfLocal(int64_t localTicks) {
    // The offset depends on the instant, which is not known yet. The reading is first looked up as
    // if it were UTC, and the lookup is then repeated with the offset found.
    const int64_t first = SystemOffsetSeconds(localTicks);
    const int64_t second = SystemOffsetSeconds(localTicks - first * TimeSpan::TicksPerSecond);
    if (first == second) return first;
    const int64_t third = SystemOffsetSeconds(localTicks - second * TimeSpan::TicksPerSecond);
    // An offset that reproduces itself is consistent with the reading and is taken.
    if (third == second) return second;
    // Neither offset fits, as in a skipped hour. In a zone going from +1 to +2 at 02:00, the
    // reading 02:30 yields +2, +1, +2, and the smaller, +1, is the one in force before the skip.
    return std::min(first, second);
}

}  // namespace

// ---- TimeSpan ----

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

// The parts need not lie in their usual ranges and may be negative: 25 hours make one day and one
// hour.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // The parts are 32-bit, so their sum in milliseconds fits easily; only the tick product can overflow.
    int64_t ms = (static_cast<int64_t>(days) * 86400 + static_cast<int64_t>(hours) * 3600 +
                  static_cast<int64_t>(minutes) * 60 + seconds) *
                     1000 +
                 milliseconds;
    // Compares against the divided limits before multiplying, since a signed overflow is undefined
    // and could not be detected afterwards.
    if (ms > INT64_MAX / TicksPerMillisecond || ms < INT64_MIN / TicksPerMillisecond)
        throw std::overflow_error("TimeSpan: too long");
    mTicks = ms * TicksPerMillisecond;
}

// This and the From functions below round to the nearest tick. They throw invalid_argument for NaN
// and overflow_error for a value that does not fit.
TimeSpan TimeSpan::FromMilliseconds(double v) {
    return TimeSpan(TicksFromDouble(v, TicksPerMillisecond, "TimeSpan"));
}
TimeSpan TimeSpan::FromSeconds(double v) {
    return TimeSpan(TicksFromDouble(v, TicksPerSecond, "TimeSpan"));
}
TimeSpan TimeSpan::FromMinutes(double v) {
    return TimeSpan(TicksFromDouble(v, TicksPerMinute, "TimeSpan"));
}
TimeSpan TimeSpan::FromHours(double v) {
    return TimeSpan(TicksFromDouble(v, TicksPerHour, "TimeSpan"));
}
TimeSpan TimeSpan::FromDays(double v) {
    return TimeSpan(TicksFromDouble(v, static_cast<double>(TicksPerDay), "TimeSpan"));
}

TimeSpan TimeSpan::Duration() const {
    // The most negative count has no positive counterpart in 64 bits, so negating it would
    // overflow. Negate has the same exception.
    if (mTicks == INT64_MIN) throw std::overflow_error("TimeSpan: the duration of MinValue is too long");
    return TimeSpan(mTicks < 0 ? -mTicks : mTicks);
}
TimeSpan TimeSpan::Negate() const {
    if (mTicks == INT64_MIN) throw std::overflow_error("TimeSpan: MinValue cannot be negated");
    return TimeSpan(-mTicks);
}
TimeSpan TimeSpan::operator+(TimeSpan o) const {
    int64_t r = 0;
    // Overflow throws instead of wrapping to a span of the opposite sign.
    if (__builtin_add_overflow(mTicks, o.mTicks, &r)) throw std::overflow_error("TimeSpan: too long");
    return TimeSpan(r);
}
TimeSpan TimeSpan::operator-(TimeSpan o) const {
    int64_t r = 0;
    if (__builtin_sub_overflow(mTicks, o.mTicks, &r)) throw std::overflow_error("TimeSpan: too long");
    return TimeSpan(r);
}
TimeSpan TimeSpan::operator*(double factor) const {
    // The product is computed in double, so spans above 2^53 ticks, about 28 years, may lose their
    // last ticks.
    return TimeSpan(TicksFromDouble(static_cast<double>(mTicks), factor, "TimeSpan"));
}
TimeSpan TimeSpan::operator/(double divisor) const {
    // Caught here so that every zero divisor throws the same type: 0 / 0 would reach
    // TicksFromDouble as NaN and throw invalid_argument.
    if (divisor == 0) throw std::overflow_error("TimeSpan: division by zero");
    return TimeSpan(TicksFromDouble(static_cast<double>(mTicks) / divisor, 1.0, "TimeSpan"));
}
double TimeSpan::operator/(TimeSpan o) const {
    if (o.mTicks == 0) throw std::domain_error("TimeSpan: division by a zero span");
    return static_cast<double>(mTicks) / static_cast<double>(o.mTicks);
}

std::string TimeSpan::ToString() const {
    return ToString("c");
}

// Splits the magnitude into days, hours, minutes, seconds and ticks once, then prints one of the
// fixed forms or walks a custom pattern.
std::string TimeSpan::ToString(std::string_view f) const {
    bool negative = mTicks < 0;
    // Negated as unsigned, which is well defined even for the most negative count, whose magnitude
    // 2^63 does not fit int64_t.
    uint64_t mag = negative ? 0 - static_cast<uint64_t>(mTicks) : static_cast<uint64_t>(mTicks);
    int64_t days = static_cast<int64_t>(mag / TicksPerDay);
    int64_t rest = static_cast<int64_t>(mag % TicksPerDay);
    int64_t hours = rest / TicksPerHour, minutes = rest / TicksPerMinute % 60,
            seconds = rest / TicksPerSecond % 60;
    int64_t frac = rest % TicksPerSecond;
    std::string sign = negative ? "-" : "";
    // The constant form shows days only when there are any, and the fraction with all seven digits
    // or not at all: "1.02:03:04.0500000".
    if (f.empty() || f == "c" || f == "t" || f == "T") {
        std::string out = sign;
        if (days != 0) out += std::to_string(days) + ".";
        out += Pad(hours, 2) + ":" + Pad(minutes, 2) + ":" + Pad(seconds, 2);
        if (frac != 0) out += "." + Pad(frac, 7);
        return out;
    }
    // The short form of the same span is "1:2:03:04.05": a colon after the days, hours without
    // padding and no trailing zeros.
    if (f == "g") {
        std::string out = sign;
        if (days != 0) out += std::to_string(days) + ":";
        out += std::to_string(hours) + ":" + Pad(minutes, 2) + ":" + Pad(seconds, 2);
        std::string fr = Pad(frac, 7);
        while (!fr.empty() && fr.back() == '0') fr.pop_back();
        if (!fr.empty()) out += "." + fr;
        return out;
    }
    if (f == "G")
        return sign + std::to_string(days) + ":" + Pad(hours, 2) + ":" + Pad(minutes, 2) + ":" +
               Pad(seconds, 2) + "." + Pad(frac, 7);
    // The custom form does not print the sign, so -1 hour with "hh" gives "01".
    std::string out;
    bool ok = true;
    for (size_t i = 0; i < f.size() && ok;) {
        char ch = f[i];
        size_t n = RunLength(f, i);
        switch (ch) {
            case 'd':
                if (n > 8)
                    ok = false;
                else
                    out += Pad(days, static_cast<int>(n));
                break;
            case 'h':
            case 'm':
            case 's': {
                if (n > 2) {
                    ok = false;
                    break;
                }
                int64_t v = ch == 'h' ? hours : ch == 'm' ? minutes : seconds;
                out += Pad(v, static_cast<int>(n));
                break;
            }
            case 'f':
            case 'F': {
                if (n > 7) {
                    ok = false;
                    break;
                }
                std::string fr = Pad(frac, 7).substr(0, n);
                if (ch == 'F')
                    while (!fr.empty() && fr.back() == '0') fr.pop_back();
                out += fr;
                break;
            }
            case '\'':
            case '"': {
                std::optional<std::string> lit = QuotedLiteral(f, i);
                if (!lit) {
                    ok = false;
                    break;
                }
                out += *lit;
                // QuotedLiteral has already moved i past the literal.
                continue;
            }
            case '\\':
                if (i + 1 >= f.size()) {
                    ok = false;
                    break;
                }
                out.push_back(f[i + 1]);
                n = 2;
                break;
            case '%':
                n = 1;
                break;
            default:
                // Stricter than FormatCustom: a separator must be quoted or escaped, so "h:mm" is
                // refused while "h':'mm" works.
                ok = false;
                break;
        }
        i += n;
    }
    if (!ok) {
        Debug::LogError("TimeSpan: \"" + std::string(f) + "\" is not a valid time span format");
        // Falls back to the "c" form, which is handled before any custom pattern, so this cannot
        // recurse again.
        return ToString();
    }
    return out;
}

// Accepts a plain number of days, or hours and minutes with optional days before them and seconds
// and fraction after them. out is written only on success.
bool TimeSpan::TryParse(std::string_view text, TimeSpan& out) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    std::string_view t = text.substr(b, e - b);
    size_t p = 0;
    bool negative = false;
    if (p < t.size() && t[p] == '-') {
        negative = true;
        ++p;
    }
    // Reads at most maxDigits digits and fails when there are none. Surplus digits stay in the
    // text and make the next check fail; the limit also keeps v from overflowing.
    auto number = [&](int64_t& v, size_t maxDigits) {
        size_t start = p;
        v = 0;
        while (p < t.size() && IsDigit(t[p]) && p - start < maxDigits) v = v * 10 + (t[p++] - '0');
        return p > start;
    };
    int64_t first = 0, days = 0, hours = 0, minutes = 0, seconds = 0, frac = 0;
    if (!number(first, 8)) return false;
    // A number alone means days: "5" is five days, not five hours.
    if (p == t.size()) {
        days = first;
    } else {
        // What follows the first number tells its meaning: a dot makes it days, as in "1.02:03",
        // and a colon makes it hours, as in "02:03".
        if (t[p] == '.') {
            days = first;
            ++p;
            if (!number(hours, 2)) return false;
        } else {
            hours = first;
        }
        if (p >= t.size() || t[p] != ':') return false;
        ++p;
        if (!number(minutes, 2)) return false;
        if (p < t.size() && t[p] == ':') {
            ++p;
            if (!number(seconds, 2)) return false;
            if (p < t.size() && t[p] == '.') {
                ++p;
                size_t start = p;
                if (!number(frac, 7)) return false;
                // Scales to ticks by the digits actually read: ".5" is multiplied by ten six times
                // and gives 5000000.
                for (size_t k = p - start; k < 7; ++k) frac *= 10;
            }
        }
        // Hours do not carry into days: "25:00" is refused and has to be written "1.01:00".
        if (p != t.size() || hours > 23 || minutes > 59 || seconds > 59) return false;
    }
    if (days > 10675199) return false;
    int64_t ticks = days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                    seconds * TicksPerSecond + frac;
    out = TimeSpan(negative ? -ticks : ticks);
    return true;
}

TimeSpan TimeSpan::Parse(std::string_view text) {
    TimeSpan v;
    if (!TryParse(text, v))
        throw FormatException("TimeSpan: \"" + std::string(text) + "\" is not a time span");
    return v;
}

// ---- DateTime ----

DateTime DateTime::Checked(int64_t ticks, DateTimeKind kind) {
    // AddTicks and Subtract end here, so leaving the calendar is reported as a bad result and not
    // as a bad argument.
    if (ticks < 0 || ticks > MaxTicks) OutOfRange("the result is outside 0001-01-01..9999-12-31");
    return DateTime(ticks, kind, 0);
}

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : mTicks(ticks), mKind(kind) {
    if (ticks < 0 || ticks > MaxTicks) OutOfRange("ticks out of range");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : mKind(kind) {
    // The date must be checked before DateTicks, which trusts its arguments. The time check after
    // it admits no leap second: second 60 is refused.
    if (!ValidDate(year, month, day)) OutOfRange("year, month or day out of range");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        OutOfRange("hour, minute, second or millisecond out of range");
    mTicks = DateTicks(year, month, day) + TimeTicks(hour, minute, second) +
             millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::Now() {
    return Clock::Now();
}
DateTime DateTime::UtcNow() {
    return Clock::UtcNow();
}
DateTime DateTime::Today() {
    return Now().Date();
}

bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999) OutOfRange("year out of range");
    return LeapYear(year);
}

int DateTime::DaysInMonth(int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) OutOfRange("year or month out of range");
    return MonthDays(year, month);
}

int DateTime::Year() const {
    return CivilOf(mTicks).year;
}
int DateTime::Month() const {
    return CivilOf(mTicks).month;
}
int DateTime::Day() const {
    return CivilOf(mTicks).day;
}
engine::DayOfWeek DateTime::DayOfWeek() const {
    // Day 0, 0001-01-01, is a Monday, hence the 1 added to have Sunday as 0. For 1970-01-01,
    // (719162 + 1) % 7 = 4, a Thursday.
    return static_cast<engine::DayOfWeek>((mTicks / TimeSpan::TicksPerDay + 1) % 7);
}
int DateTime::DayOfYear() const {
    Civil c = CivilOf(mTicks);
    return static_cast<int>((mTicks - DateTicks(c.year, 1, 1)) / TimeSpan::TicksPerDay) + 1;
}
DateTime DateTime::Date() const {
    return DateTime(mTicks - mTicks % TimeSpan::TicksPerDay, mKind, 0);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    int64_t r = 0;
    // The sum is checked for overflow first, because the range test in Checked needs a value that
    // has not wrapped.
    if (__builtin_add_overflow(mTicks, ticks, &r)) OutOfRange("the result is outside 0001-01-01..9999-12-31");
    return Checked(r, mKind);
}
DateTime DateTime::Subtract(TimeSpan span) const {
    int64_t r = 0;
    // Subtracts directly instead of adding the negated span, as the most negative span cannot be
    // negated.
    if (__builtin_sub_overflow(mTicks, span.Ticks(), &r))
        OutOfRange("the result is outside 0001-01-01..9999-12-31");
    return Checked(r, mKind);
}

namespace {
// Turns both errors of TicksFromDouble into out_of_range, the type the other range checks of
// DateTime throw. OutOfRange does not return, so the handlers need no return value.
int64_t AddTicksFor(double value, double scale) {
    try {
        return TicksFromDouble(value, scale, "DateTime");
    } catch (const std::overflow_error&) {
        OutOfRange("the value to add is too large");
    } catch (const std::invalid_argument&) {
        OutOfRange("the value to add is NaN");
    }
}
}  // namespace

// Fractions count, here and in the methods below: AddSeconds(0.5) adds 5000000 ticks.
DateTime DateTime::AddMilliseconds(double v) const {
    return AddTicks(AddTicksFor(v, TimeSpan::TicksPerMillisecond));
}
DateTime DateTime::AddSeconds(double v) const {
    return AddTicks(AddTicksFor(v, TimeSpan::TicksPerSecond));
}
DateTime DateTime::AddMinutes(double v) const {
    return AddTicks(AddTicksFor(v, TimeSpan::TicksPerMinute));
}
DateTime DateTime::AddHours(double v) const {
    return AddTicks(AddTicksFor(v, TimeSpan::TicksPerHour));
}
DateTime DateTime::AddDays(double v) const {
    return AddTicks(AddTicksFor(v, static_cast<double>(TimeSpan::TicksPerDay)));
}

DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000) OutOfRange("months out of range");
    Civil c = CivilOf(mTicks);
    // Counts months from year 0 so that carries come out of one division. For 2024-01-31 plus one
    // month, 2024 * 12 + 0 + 1 = 24289 gives year 2024 and month 2.
    int64_t total = static_cast<int64_t>(c.year) * 12 + (c.month - 1) + months;
    int64_t year = total / 12, month = total % 12 + 1;
    // A negative total may round toward year 0, which is refused as well, so the month computed
    // from it is never used.
    if (year < 1 || year > 9999) OutOfRange("the result is outside 0001-01-01..9999-12-31");
    int y = static_cast<int>(year), m = static_cast<int>(month);
    // A day the target month lacks becomes its last day: January 31 plus one month is February 29
    // in 2024. Going back a month then gives January 29, so the step cannot always be undone.
    int d = std::min(c.day, MonthDays(y, m));
    return DateTime(DateTicks(y, m, d) + mTicks % TimeSpan::TicksPerDay, mKind, 0);
}

DateTime DateTime::AddYears(int years) const {
    // Checked before the multiplication, which could overflow an int. 10000 * 12 is exactly the
    // limit of AddMonths.
    if (years < -10000 || years > 10000) OutOfRange("years out of range");
    return AddMonths(years * 12);
}

DateTime DateTime::ToUniversalTime() const {
    if (mKind == DateTimeKind::Utc) return *this;
    // An Unspecified value is taken as local time here, whereas ToLocalTime takes it as universal
    // time.
    int64_t t = mTicks - Clock::UtcOffset(*this).Ticks();
    // Near either end of the calendar the shifted time is held at the limit instead of throwing.
    return DateTime(std::clamp<int64_t>(t, 0, MaxTicks), DateTimeKind::Utc, 0);
}

DateTime DateTime::ToLocalTime() const {
    if (mKind == DateTimeKind::Local) return *this;
    // The value is passed on marked as Utc so that UtcOffset looks up this instant and does not
    // treat it as a local clock reading.
    int64_t t = mTicks + Clock::UtcOffset(DateTime(mTicks, DateTimeKind::Utc, 0)).Ticks();
    return DateTime(std::clamp<int64_t>(t, 0, MaxTicks), DateTimeKind::Local, 0);
}

int64_t DateTime::ToUnixMilliseconds() const {
    int64_t t = ToUniversalTime().mTicks - UnixEpochTicks;
    int64_t q = t / TimeSpan::TicksPerMillisecond;
    // Rounds down, so that times before 1970 fall into the right millisecond: one tick before the
    // epoch is -1, not 0. ToUnixSeconds does the same.
    if (t % TimeSpan::TicksPerMillisecond < 0) --q;
    return q;
}
int64_t DateTime::ToUnixSeconds() const {
    int64_t t = ToUniversalTime().mTicks - UnixEpochTicks;
    int64_t q = t / TimeSpan::TicksPerSecond;
    if (t % TimeSpan::TicksPerSecond < 0) --q;
    return q;
}
DateTime DateTime::FromUnixSeconds(int64_t s) {
    constexpr int64_t minS = -UnixEpochTicks / TimeSpan::TicksPerSecond;
    constexpr int64_t maxS = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
    // Testing against limits in seconds comes first, so the multiplication below cannot overflow.
    // FromUnixMilliseconds follows the same order.
    if (s < minS || s > maxS) OutOfRange("Unix seconds out of range");
    return DateTime(UnixEpochTicks + s * TimeSpan::TicksPerSecond, DateTimeKind::Utc, 0);
}
DateTime DateTime::FromUnixMilliseconds(int64_t ms) {
    constexpr int64_t minMs = -UnixEpochTicks / TimeSpan::TicksPerMillisecond;
    constexpr int64_t maxMs = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    if (ms < minMs || ms > maxMs) OutOfRange("Unix milliseconds out of range");
    return DateTime(UnixEpochTicks + ms * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc, 0);
}

std::string DateTime::ToString() const {
    return ToString("G");
}

std::string DateTime::ToString(std::string_view format) const {
    if (format.empty()) format = "G";
    DateTime value = *this;
    // One character is a standard format; anything longer is a custom pattern.
    if (format.size() == 1) {
        const char* pattern = StandardPattern(format[0]);
        if (!pattern) {
            Debug::LogError("DateTime: \"" + std::string(format) + "\" is not a valid date format");
            // The fallback uses "G", which is a known format, so the recursion ends there.
            return ToString();
        }
        // "U" shows the universal time; "r" prints the clock reading as it stands, as the class library does.
        if (format[0] == 'U' && mKind != DateTimeKind::Utc) value = ToUniversalTime();
        format = pattern;
    }
    std::string out;
    if (!FormatCustom(value, format, out)) {
        Debug::LogError("DateTime: \"" + std::string(format) + "\" is not a valid date format");
        return ToString();
    }
    return out;
}

bool DateTime::TryParseExact(std::string_view text, std::string_view format, DateTime& out) {
    if (format.size() == 1) {
        // The quoted 'GMT' of "r" and 'Z' of "u" are plain text to the parser and set no offset,
        // so such dates come back with Unspecified kind.
        const char* pattern = StandardPattern(format[0]);
        if (!pattern) return false;
        format = pattern;
    }
    if (format.empty()) return false;
    ParseState st;
    if (!ParseWith(text, format, st)) return false;
    return Finish(st, out);
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format) {
    DateTime v;
    if (!TryParseExact(text, format, v))
        throw FormatException("String \"" + std::string(text) +
                              "\" was not recognized as a valid DateTime for \"" + std::string(format) +
                              "\"");
    return v;
}

bool DateTime::TryParse(std::string_view text, DateTime& out) {
    // The first pattern that fits the whole text wins. Slashed dates read month first: "3/4/2024"
    // is March 4. Patterns with and without a fraction are both listed because the dot before the
    // F digits is required.
    static constexpr const char* patterns[] = {
        "M/d/yyyy h:mm:ss tt",
        "M/d/yyyy h:mm tt",
        "M/d/yyyy H:mm:ss",
        "M/d/yyyy H:mm",
        "M/d/yyyy",
        "yyyy-MM-ddTHH:mm:ss.FFFFFFFK",
        "yyyy-MM-ddTHH:mm:ssK",
        "yyyy-MM-ddTHH:mmK",
        "yyyy-MM-dd HH:mm:ss.FFFFFFFK",
        "yyyy-MM-dd HH:mm:ssK",
        "yyyy-MM-dd HH:mm",
        "yyyy-MM-dd",
        "yyyy/M/d H:mm:ss",
        "yyyy/M/d",
        "h:mm:ss tt",
        "H:mm:ss",
        "H:mm",
    };
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    std::string_view t = text.substr(b, e - b);
    for (const char* p : patterns)
        if (TryParseExact(t, p, out)) return true;
    return false;
}

DateTime DateTime::Parse(std::string_view text) {
    DateTime v;
    if (!TryParse(text, v))
        throw FormatException("String \"" + std::string(text) + "\" was not recognized as a valid DateTime");
    return v;
}

// ---- Clock ----

DateTime Clock::UtcNow() {
    std::function<DateTime()> fn;
    {
        std::lock_guard<std::mutex> lock(Clocks().mutex);
        // The override is copied under the lock and called after it is released. It may then use
        // Clock itself without locking the same mutex twice.
        fn = Clocks().utcNow;
    }
    // Whatever kind the override returns, the reading is marked as Utc, so ToLocalTime always
    // applies the offset.
    if (fn) return DateTime::SpecifyKind(fn(), DateTimeKind::Utc);
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // A microsecond is 10 ticks.
    int64_t ticks = std::chrono::duration_cast<std::chrono::microseconds>(since).count() * 10;
    return DateTime(std::clamp<int64_t>(DateTime::UnixEpochTicks + ticks, 0, DateTime::MaxTicks),
                    DateTimeKind::Utc);
}

DateTime Clock::Now() {
    return UtcNow().ToLocalTime();
}

int64_t Clock::BootMilliseconds() {
    std::function<int64_t()> fn;
    {
        std::lock_guard<std::mutex> lock(Clocks().mutex);
        fn = Clocks().boot;
    }
    if (fn) return fn();
    // The steady clock does not jump when the wall clock is set. Its starting point is not defined
    // by the language, so use differences between readings.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TimeSpan Clock::LocalOffset() {
    return UtcOffset(UtcNow());
}

TimeSpan Clock::UtcOffset(DateTime value) {
    {
        std::lock_guard<std::mutex> lock(Clocks().mutex);
        // A fixed offset holds for every date, so there is no daylight saving while one is set.
        if (Clocks().localOffset) return *Clocks().localOffset;
    }
    // A Utc value names an instant and needs one lookup. Local and Unspecified values are clock
    // readings whose instant has to be worked out first.
    const int64_t seconds = value.Kind() == DateTimeKind::Utc ? SystemOffsetSeconds(value.Ticks())
                                                              : SystemOffsetSecondsOfLocal(value.Ticks());
    return TimeSpan(seconds * TimeSpan::TicksPerSecond);
}

void Clock::UseSystemTimeZone() {
    std::lock_guard<std::mutex> lock(Clocks().mutex);
    Clocks().localOffset.reset();
}

// An empty function brings the system clock back; FakeClock relies on that when it is destroyed.
void Clock::SetUtcNowOverride(std::function<DateTime()> now) {
    std::lock_guard<std::mutex> lock(Clocks().mutex);
    Clocks().utcNow = std::move(now);
}

void Clock::SetBootMillisecondsOverride(std::function<int64_t()> boot) {
    std::lock_guard<std::mutex> lock(Clocks().mutex);
    Clocks().boot = std::move(boot);
}

void Clock::SetLocalOffset(TimeSpan offset) {
    // An offset out of range is logged and replaced by zero, not thrown, so the call always ends
    // with a fixed offset in place.
    if (offset < TimeSpan::FromHours(-14) || offset > TimeSpan::FromHours(14)) {
        Debug::LogError("Clock: local offset " + offset.ToString() +
                        " is outside -14..+14 hours; using zero");
        offset = TimeSpan();
    }
    std::lock_guard<std::mutex> lock(Clocks().mutex);
    Clocks().localOffset = offset;
}

// Held by shared pointer by FakeClock and both overrides. A copy of an override that Clock took
// just before the FakeClock was destroyed still finds its state alive.
struct FakeClock::State {
    std::mutex mutex;
    DateTime utc;
    int64_t boot = 0;
    bool zoneSet = false;
    std::optional<std::string> savedTz;  // TZ before SetTimeZone, none when it was unset
};

FakeClock::FakeClock(DateTime utcNow, int64_t bootMilliseconds) : mState(std::make_shared<State>()) {
    // Local time equals universal time until SetTimeZone or another SetLocalOffset changes it.
    Clock::SetLocalOffset(TimeSpan());
    mState->utc = DateTime::SpecifyKind(utcNow, DateTimeKind::Utc);
    mState->boot = bootMilliseconds;
    // The overrides capture the shared state and not this, so they do not depend on the lifetime
    // of the FakeClock.
    std::shared_ptr<State> s = mState;
    Clock::SetUtcNowOverride([s] {
        std::lock_guard<std::mutex> lock(s->mutex);
        return s->utc;
    });
    Clock::SetBootMillisecondsOverride([s] {
        std::lock_guard<std::mutex> lock(s->mutex);
        return s->boot;
    });
}

FakeClock::~FakeClock() {
    Clock::SetUtcNowOverride({});
    Clock::SetBootMillisecondsOverride({});
    // TZ is touched only when SetTimeZone changed it: the old value is put back, or the variable
    // is removed if there was none.
    if (mState->zoneSet) {
        if (mState->savedTz)
            ::setenv("TZ", mState->savedTz->c_str(), 1);
        else
            ::unsetenv("TZ");
        // Needed because the C library keeps the zone it loaded, and SystemOffsetSeconds loads it
        // only once.
        tzset();
    }
    // Leaves the system's zone in force. A fixed offset set before the FakeClock was made is not
    // restored.
    Clock::UseSystemTimeZone();
}

void FakeClock::SetTimeZone(const std::string& posixTz) {
    // Only the first call saves TZ; a later one would save the value set by the call before and
    // lose the original.
    if (!mState->zoneSet) {
        mState->zoneSet = true;
        if (const char* tz = std::getenv("TZ")) mState->savedTz = tz;
    }
    ::setenv("TZ", posixTz.c_str(), 1);
    tzset();
    // Drops the fixed offset set by the constructor, which would otherwise hide the new zone. The
    // change to TZ affects the whole process.
    Clock::UseSystemTimeZone();
}

// Moves the wall clock alone and leaves the boot counter, as when the time of a device is changed.
// Use Advance to let time pass on both.
void FakeClock::SetUtcNow(DateTime utcNow) {
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->utc = DateTime::SpecifyKind(utcNow, DateTimeKind::Utc);
}

void FakeClock::SetBootMilliseconds(int64_t ms) {
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->boot = ms;
}

void FakeClock::Advance(TimeSpan span) {
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->utc = mState->utc.Add(span);
    // The boot counter takes whole milliseconds and drops the rest: advancing by 15000 ticks moves
    // the wall clock 1.5 ms but this counter by 1, so many small steps let the two drift apart.
    mState->boot += span.Ticks() / TimeSpan::TicksPerMillisecond;
}

DateTime FakeClock::UtcNow() const {
    std::lock_guard<std::mutex> lock(mState->mutex);
    return mState->utc;
}

int64_t FakeClock::BootMilliseconds() const {
    std::lock_guard<std::mutex> lock(mState->mutex);
    return mState->boot;
}

}  // namespace engine
