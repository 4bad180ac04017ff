/*
 * Formats numbers by standard letter formats and by custom patterns, rounds doubles, and fills
 * place holders in texts. The formatter works on a run of decimal digits without trailing zeros
 * plus a point position: 1250 is "125" with point 4, 0.05 is "5" with point -1, and an empty run
 * stands for zero. Callers wrap a value in a NumberSource, FormatNumber picks the layout, and the
 * layout asks for digits rounded to the place it needs. A binary value stays a double until that
 * place is known, so it is rounded once, from its own expansion.
 */
#include "engine/text/NumberFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace detail {
namespace {

// Enough precision for the exact decimal expansion of any double (at most 767 significant digits).
constexpr int kExactPrecision = 780;
// Digits generated beyond the rounding position; only an exact "5000..." tail needs the exact expansion.
constexpr int kGuardDigits = 20;

// The point stays while digits go, so "1200" with point 4 becomes "12" with point 4, still 1200.
// It is reset when nothing is left, which keeps zero in one form.
void StripTrailingZeros(DecimalDigits& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.point = 0;
}

// Rounds the digit run half away from zero keeping `keep` leading digits and drops trailing zeros;
// returns the new length. Works in place: a carry out of the first digit leaves just "1".
size_t RoundInPlace(char* digits, size_t size, int& point, int keep) {
    // With a negative keep the first digit lies at least one place below the rounding digit, so
    // the value is under half a unit: 0.09 to no decimals has keep -1 and gives zero. With keep 0
    // the first digit itself decides, and 0.5 becomes 1.
    if (keep < 0) {
        size = 0;
    } else if (static_cast<size_t>(keep) < size) {
        const bool up = digits[keep] >= '5';
        size = static_cast<size_t>(keep);
        if (up) {
            // The carry runs left through nines. 9.96 to one decimal is "996" with keep 2: both
            // nines turn to 0, the front is passed, and the run becomes "1" with point 2, which is
            // 10.
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits[0] = '1';
                size = 1;
                ++point;
            }
        }
    }
    while (size > 0 && digits[size - 1] == '0') --size;
    if (size == 0) point = 0;
    return size;
}

// Digits of a binary value worked on in place, with room for the exact expansion of any double.
struct DigitBuffer {
    // Scientific output has one digit before the point and up to kExactPrecision after it, so this
    // array holds the longest run requested.
    char digits[kExactPrecision + 2];
    size_t size = 0;
    int point = 0;
};

// Parses to_chars scientific output "d.ddde+XX" into digits and point.
void ParseScientific(const char* begin, const char* end, int shift, DigitBuffer& d) {
    d.size = 0;
    const char* p = begin;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.' && d.size < sizeof d.digits) d.digits[d.size++] = *p;
    int exponent = 0;
    if (p < end) {
        ++p;
        bool negative = false;
        // The sign is taken off by hand because std::from_chars does not accept a leading plus.
        if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
        std::from_chars(p, end, exponent);
        if (negative) exponent = -exponent;
    }
    // The text has its point after the first digit while point counts from before it, hence the 1:
    // "1.25e+02" gives "125" with point 3. Adding shift multiplies by a power of ten without a
    // rounding error.
    d.point = exponent + 1 + shift;
}

// The generated digits are themselves rounded, so "5" followed by zeros may be a true half or a
// value just below it. A true result asks the caller for the exact expansion.
bool IsAmbiguousTail(const DigitBuffer& d, int keep) {
    if (keep < 0 || static_cast<size_t>(keep) >= d.size || d.digits[keep] != '5') return false;
    for (size_t i = static_cast<size_t>(keep) + 1; i < d.size; ++i)
        if (d.digits[i] != '0') return false;
    return true;
}

std::string IntegerPart(const DecimalDigits& d, bool group) {
    std::string s;
    // A point at or left of the first digit means the value is below 1, so the integer part is a
    // single 0. Otherwise stripped zeros are put back: "12" with point 4 gives "1200".
    if (d.point <= 0 || d.digits.empty()) {
        s.push_back('0');
    } else {
        size_t n = static_cast<size_t>(d.point);
        s = d.digits.substr(0, std::min(n, d.digits.size()));
        if (n > s.size()) s.append(n - s.size(), '0');
    }
    if (group && s.size() > 3) {
        std::string g;
        g.reserve(s.size() + s.size() / 3);
        // The first group takes the remainder, so 1234567 starts with "1". A remainder of 0
        // becomes 3, as 123456 would otherwise begin with a comma.
        size_t lead = s.size() % 3;
        if (lead == 0) lead = 3;
        g.append(s, 0, lead);
        for (size_t i = lead; i < s.size(); i += 3) {
            g.push_back(',');
            g.append(s, i, 3);
        }
        s = std::move(g);
    }
    return s;
}

// Cuts without rounding, so the run must already be rounded to `decimals`. Indexes outside the run
// give zeros: "5" with point -1 and two decimals reads indexes -1 and 0 and yields "05".
std::string FractionPart(const DecimalDigits& d, int decimals) {
    std::string s;
    for (int i = 0; i < decimals; ++i) {
        long idx = static_cast<long>(d.point) + i;
        s.push_back(idx >= 0 && idx < static_cast<long>(d.digits.size()) ? d.digits[idx] : '0');
    }
    return s;
}

// Call it after rounding: -0.001 to two decimals has an empty run by then and prints without a
// minus.
std::string Sign(const DecimalDigits& d) {
    return d.negative && !d.digits.empty() ? "-" : "";
}

void AppendExponent(std::string& out, int exponent, int minDigits, bool alwaysSign) {
    if (exponent < 0)
        out.push_back('-');
    else if (alwaysSign)
        out.push_back('+');
    std::string e = std::to_string(exponent < 0 ? -static_cast<long>(exponent) : exponent);
    if (static_cast<int>(e.size()) < minDigits) out.append(minDigits - e.size(), '0');
    out += e;
}

// General layout: fixed unless the exponent is at least `threshold` or below -4.
std::string LayoutGeneral(const DecimalDigits& d, int threshold, char expChar) {
    if (d.digits.empty()) return "0";
    std::string out = Sign(d);
    // The point is the exponent plus 1, which is why -3 stands for the -4 limit. With threshold
    // 15, 1e14 is written out and 1e15 becomes "1E+15"; 0.0001 stays fixed and 0.00001 becomes
    // "1E-05".
    if (d.point > threshold || d.point < -3) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.push_back('.');
            out.append(d.digits, 1);
        }
        out.push_back(expChar);
        AppendExponent(out, d.point - 1, 2, true);
    } else if (d.point <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-d.point), '0');
        out += d.digits;
    } else {
        out += IntegerPart(d, false);
        if (static_cast<int>(d.digits.size()) > d.point) {
            out.push_back('.');
            out.append(d.digits, static_cast<size_t>(d.point));
        }
    }
    return out;
}

// A float must be narrowed again before the conversion: 0.1f held as a double has the shortest
// form 0.10000000149011612, as a float just 0.1.
DecimalDigits ShortestDigits(const NumberSource& s) {
    DecimalDigits d;
    d.negative = std::signbit(s.value);
    double a = std::fabs(s.value);
    if (a == 0) return d;
    char buf[64];
    std::to_chars_result r =
        s.isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(a), std::chars_format::scientific)
                  : std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    DigitBuffer digits;
    ParseScientific(buf, r.ptr, 0, digits);
    // Keeping the full size rounds nothing; the call is made for its removal of trailing zeros.
    digits.size = RoundInPlace(digits.digits, digits.size, digits.point, static_cast<int>(digits.size));
    d.digits.assign(digits.digits, digits.size);
    d.point = digits.point;
    return d;
}

// With fixed, n counts decimals, so the number of digits kept depends on the magnitude; otherwise
// n counts significant digits. The shift comes before rounding, because a percentage is rounded at
// its own decimals. Zero is not shifted, as its empty run has no place to move.
DecimalDigits Digits(const NumberSource& s, bool fixed, int n, int shift) {
    if (!s.exact) return RoundedDigits(s.value, fixed, n, shift);
    DecimalDigits d = s.digits;
    if (!d.digits.empty()) d.point += shift;
    RoundDigits(d, fixed ? d.point + n : n);
    return d;
}

// Looks at the value before rounding: 0.001 is not zero here even if the format prints it as 0.
// FormatCustom handles that case after the digits are rounded.
bool IsZero(const NumberSource& s) {
    return s.exact ? s.digits.digits.empty() : s.value == 0;
}
bool IsNegative(const NumberSource& s) {
    return s.exact ? s.digits.negative : std::signbit(s.value);
}

// Splits a custom format into its ';' sections, honouring quotes and escapes.
std::vector<std::string_view> SplitSections(std::string_view f) {
    // The result has at least one section, possibly empty, so index 0 is valid for an empty format
    // too. The views point into f. An unclosed quote takes the rest of the format, including its
    // semicolons.
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            size_t close = f.find(c, i + 1);
            i = close == std::string_view::npos ? f.size() : close;
        } else if (c == ';') {
            out.push_back(f.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(f.substr(std::min(start, f.size())));
    return out;
}

constexpr std::string_view kPerMille = "\xE2\x80\xB0";

// An E counts as an exponent when a zero follows, with or without a sign: "E0" and "e+00" do,
// while the E in "Em" is a plain letter.
bool ExponentFollows(std::string_view sec, size_t i) {
    if (i + 1 >= sec.size()) return false;
    char n = sec[i + 1];
    if (n == '0') return true;
    return (n == '+' || n == '-') && i + 2 < sec.size() && sec[i + 2] == '0';
}

// Applies one section of a custom format; `zero` tells whether the number rounded to zero.
std::string ApplySection(std::string_view sec, const NumberSource& src, bool& zero) {
    // The first pass measures the pattern, the second writes it. Positions count the place holders
    // to the left: "#,##0.00" has digitCount 6, decimalPos 4, firstDigit 3 and lastDigit 6. Both
    // passes must skip quotes, escapes and exponents alike, or their positions would drift apart.
    int digitCount = 0, decimalPos = -1, firstDigit = INT_MAX, lastDigit = 0, scaleAdjust = 0;
    int thousandPos = -1, thousandCount = 0;
    bool thousandSeps = false, scientific = false;
    for (size_t i = 0; i < sec.size(); ++i) {
        char ch = sec[i];
        switch (ch) {
            case '#':
                ++digitCount;
                break;
            case '0':
                if (firstDigit == INT_MAX) firstDigit = digitCount;
                ++digitCount;
                lastDigit = digitCount;
                break;
            case '.':
                if (decimalPos < 0) decimalPos = digitCount;
                break;
            case ',':
                if (digitCount > 0 && decimalPos < 0) {
                    // Commas in a row at one position are counted as possible scaling. A comma at
                    // a later position shows that the earlier one stood between digits, which
                    // means grouping.
                    if (thousandPos >= 0) {
                        if (thousandPos == digitCount) {
                            ++thousandCount;
                            break;
                        }
                        thousandSeps = true;
                    }
                    thousandPos = digitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                scaleAdjust += 2;
                break;
            case '\'':
            case '"': {
                size_t close = sec.find(ch, i + 1);
                i = close == std::string_view::npos ? sec.size() : close;
                break;
            }
            case '\\':
                ++i;
                break;
            case 'E':
            case 'e':
                if (ExponentFollows(sec, i)) {
                    scientific = true;
                    if (sec[i + 1] != '0') ++i;
                    while (i + 1 < sec.size() && sec[i + 1] == '0') ++i;
                }
                break;
            default:
                if (sec.substr(i, kPerMille.size()) == kPerMille) {
                    scaleAdjust += 3;
                    i += kPerMille.size() - 1;
                }
                break;
        }
    }
    // Without a point the decimal position is the end of the place holders. This must be settled
    // before the comma test below, which compares with it.
    if (decimalPos < 0) decimalPos = digitCount;
    if (thousandPos >= 0) {
        // Commas right before the decimal position divide by a thousand each: "0,," turns 12000000
        // into 12. Elsewhere, as in "#,##0", they ask for group separators.
        if (thousandPos == decimalPos)
            scaleAdjust -= thousandCount * 3;
        else
            thousandSeps = true;
    }

    // A pattern with an exponent keeps as many significant digits as it has place holders; a fixed
    // one keeps as many decimals as it has place holders after the point.
    DecimalDigits d = scientific ? Digits(src, false, digitCount, scaleAdjust)
                                 : Digits(src, true, digitCount - decimalPos, scaleAdjust);
    zero = d.digits.empty();
    if (zero) d.point = 0;

    // The limits are turned into distances from the decimal point, positive to its left.
    // "#,##0.00" gets firstDigit 1 and lastDigit -2, so zeros are forced from the units to the
    // second decimal. A pattern without '0' gets 0 for both.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos, adjust;
    if (scientific) {
        digPos = decimalPos;
        adjust = 0;
    } else {
        // adjust compares the integer digits with the places for them: 1234567 in "#,##0.00" has
        // point 7 against 4, so three digits are surplus. A negative value counts place holders
        // that come before the first digit. The exponent form instead fills its place holders
        // straight from the first digit.
        digPos = std::max(d.point, decimalPos);
        adjust = d.point - decimalPos;
    }

    std::string out;
    size_t di = 0;
    bool decimalWritten = false;
    auto groupAfter = [&](int pos) {
        // pos is the place of the digit just written, counted from the units as 1, so separators
        // follow places 4, 7 and so on.
        if (thousandSeps && pos > 1 && (pos - 1) % 3 == 0) out.push_back(',');
    };
    for (size_t i = 0; i < sec.size(); ++i) {
        char ch = sec[i];
        // Surplus digits go out at the first place holder or point, which leaves literals before
        // it in front of the number. Zeros stand in for stripped digits, so 1200 in "0" still
        // prints in full.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            while (adjust > 0) {
                out.push_back(di < d.digits.size() ? d.digits[di++] : '0');
                groupAfter(digPos);
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char c = 0;
                // The place lies before the first digit, so it prints a zero from the first '0' of
                // the pattern onwards. 5 in "000" gives "005", but in "##0" just "5".
                if (adjust < 0) {
                    ++adjust;
                    c = digPos <= firstDigit ? '0' : 0;
                } else {
                    // After the last digit zeros continue down to the last '0' of the pattern: 1.5
                    // gives "1.50" in "0.00#" and "1.5" in "0.0##".
                    c = di < d.digits.size() ? d.digits[di++] : (digPos > lastDigit ? '0' : 0);
                }
                if (c) {
                    out.push_back(c);
                    groupAfter(digPos);
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                // The point needs a forced decimal or a digit still to come: 3 in "0.##" gives
                // "3", without a trailing point.
                if (lastDigit < 0 || (decimalPos < digitCount && di < d.digits.size())) {
                    out.push_back('.');
                    decimalWritten = true;
                }
                break;
            case ',':
                break;
            case '%':
                out.push_back('%');
                break;
            case '\'':
            case '"': {
                size_t close = sec.find(ch, i + 1);
                size_t end = close == std::string_view::npos ? sec.size() : close;
                out.append(sec.substr(i + 1, end - i - 1));
                i = end;
                break;
            }
            case '\\':
                if (i + 1 < sec.size()) out.push_back(sec[++i]);
                break;
            case 'E':
            case 'e':
                if (ExponentFollows(sec, i)) {
                    bool alwaysSign = sec[i + 1] == '+';
                    if (sec[i + 1] != '0') ++i;
                    int minDigits = 0;
                    while (i + 1 < sec.size() && sec[i + 1] == '0') {
                        ++minDigits;
                        ++i;
                    }
                    out.push_back(ch);
                    // The exponent makes up for the digits placed before the point: 1234 in
                    // "0.0e0" is "12" with point 4, less one integer place, which gives "1.2e3".
                    AppendExponent(out, zero ? 0 : d.point - decimalPos, minDigits, alwaysSign);
                } else {
                    out.push_back(ch);
                }
                break;
            default:
                // The per mille sign passes here byte by byte and comes out whole; its scaling was
                // already applied in the first pass.
                out.push_back(ch);
                break;
        }
    }
    return out;
}

std::string FormatCustom(const NumberSource& src, std::string_view format) {
    std::vector<std::string_view> sections = SplitSections(format);
    bool negative = IsNegative(src) && !IsZero(src);
    // Sections are for positive, negative and zero values in that order. An empty or absent one
    // falls back to the first.
    size_t index = 0;
    if (IsZero(src) && sections.size() >= 3 && !sections[2].empty())
        index = 2;
    else if (negative && sections.size() >= 2 && !sections[1].empty())
        index = 1;
    bool zero = false;
    std::string body = ApplySection(sections[index], src, zero);
    // A value may become zero through rounding: -0.001 in "0.00;(0.00);none" first takes the
    // second section, then is laid out again by the third and gives "none".
    if (zero && index != 2 && sections.size() >= 3 && !sections[2].empty())
        return ApplySection(sections[2], src, zero);
    // The minus is added just for the first section, since a section for negatives brings its own
    // marks: -5 gives "-5" in "0" and "(5)" in "0;(0)". A value rounded to zero gets none.
    if (index == 0 && negative && !zero) return "-" + body;
    return body;
}

bool ParseStandard(std::string_view f, char& letter, int& precision) {
    if (f.empty()) {
        letter = 'G';
        precision = -1;
        return true;
    }
    // One letter with up to three digits is a standard format, even if the letter is unknown;
    // FormatNumber reports that later. Other texts, such as "0.00" or "F2x", are treated as custom
    // patterns.
    if (!((f[0] >= 'A' && f[0] <= 'Z') || (f[0] >= 'a' && f[0] <= 'z')) || f.size() > 4) return false;
    for (size_t i = 1; i < f.size(); ++i)
        if (f[i] < '0' || f[i] > '9') return false;
    letter = f[0];
    precision = -1;
    if (f.size() > 1) std::from_chars(f.data() + 1, f.data() + f.size(), precision);
    return true;
}

// The INT_MAX threshold keeps large exact values out of exponent form. Binary values are cut to
// their default precision, so a double 0.1 + 0.2 prints as 0.3.
std::string DefaultText(const NumberSource& s) {
    if (s.exact) return LayoutGeneral(s.digits, INT_MAX, 'E');
    return LayoutGeneral(RoundedDigits(s.value, false, s.defaultPrecision), s.defaultPrecision, 'E');
}

}  // namespace

DecimalDigits DigitsOfUnsigned(uint64_t v) {
    DecimalDigits d;
    if (v == 0) return d;
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    d.digits.assign(buf, r.ptr);
    // The point must be set before the zeros are stripped, while the run still has its full
    // length.
    d.point = static_cast<int>(d.digits.size());
    StripTrailingZeros(d);
    return d;
}

DecimalDigits DigitsOf(int64_t v) {
    // Negating in unsigned arithmetic also covers the lowest int64_t, whose magnitude
    // 9223372036854775808 has no signed counterpart.
    uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    DecimalDigits d = DigitsOfUnsigned(magnitude);
    d.negative = v < 0;
    return d;
}

void RoundDigits(DecimalDigits& d, int keep) {
    d.digits.resize(RoundInPlace(d.digits.data(), d.digits.size(), d.point, keep));
}

// The digits are worked out in a buffer on the stack: a short result (every text a HUD shows) then
// fits the string's own storage and formatting allocates nothing.
DecimalDigits RoundedDigits(double v, bool fixed, int n, int shift) {
    DecimalDigits d;
    d.negative = std::signbit(v);
    double a = std::fabs(v);
    // Infinities and NaN yield an empty run, which reads as zero, so FormatNumber must sort them
    // out first.
    if (a == 0 || !std::isfinite(a)) return d;
    char buf[kExactPrecision + 32];
    DigitBuffer digits;
    int precision = 40;
    auto generate = [&](int p) {
        precision = p;
        auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, p);
        ParseScientific(buf, r.ptr, shift, digits);
    };
    // Reads the point of the current digits, so it is valid after generate and must be asked again
    // after each new run: a shorter run may have been rounded up to the next power of ten.
    auto keepCount = [&] { return fixed ? digits.point + n : n; };
    generate(precision);
    int keep = keepCount();
    // 123.456 with two decimals keeps 5 digits and the first run suffices. With thirty decimals it
    // keeps 33, and 33 + 20 exceeds the 41 digits at hand, so a longer run is made.
    if (keep + kGuardDigits > precision + 1) {
        generate(std::min(kExactPrecision, keep + kGuardDigits));
        keep = keepCount();
    }
    // 0.125 to two decimals shows a tail of 5 and zeros; the exact expansion confirms the half and
    // it rounds to 0.13. 2.675 is stored slightly below that value, its tail starts with 4, and it
    // gives 2.67 without the second run.
    if (precision < kExactPrecision && IsAmbiguousTail(digits, keep)) {
        generate(kExactPrecision);
        keep = keepCount();
    }
    digits.size = RoundInPlace(digits.digits, digits.size, digits.point, keep);
    d.digits.assign(digits.digits, digits.size);
    d.point = digits.point;
    return d;
}

std::string FormatNumber(const NumberSource& s, std::string_view format) {
    // Must come before the format is looked at: these values have no digits to lay out, so their
    // names are returned whatever the format.
    if (!s.exact && !std::isfinite(s.value)) {
        if (std::isnan(s.value)) return "NaN";
        return s.value < 0 ? "-Infinity" : "Infinity";
    }
    char letter = 0;
    int precision = -1;
    if (!ParseStandard(format, letter, precision)) return FormatCustom(s, format);
    char upper = static_cast<char>(letter >= 'a' ? letter - 32 : letter);
    switch (upper) {
        case 'G': {
            // "G0" counts as "G". With a precision, the same number limits the digits and sets the
            // exponent threshold: 1234 in "G2" gives "1.2E+03".
            int p = precision > 0 ? precision : s.defaultPrecision;
            if (p <= 0)
                return s.exact ? LayoutGeneral(s.digits, INT_MAX, upper == letter ? 'E' : 'e')
                               : DefaultText(s);
            return LayoutGeneral(Digits(s, false, p, 0), p, upper == letter ? 'E' : 'e');
        }
        case 'F':
        case 'N': {
            int p = precision >= 0 ? precision : 2;
            DecimalDigits d = Digits(s, true, p, 0);
            std::string out = Sign(d) + IntegerPart(d, upper == 'N');
            if (p > 0) out += "." + FractionPart(d, p);
            return out;
        }
        case 'P': {
            int p = precision >= 0 ? precision : 2;
            // The shift of 2 multiplies by 100 on the digits, so 0.1234 with "P1" is rounded as
            // 12.34 and gives "12.3 %".
            DecimalDigits d = Digits(s, true, p, 2);
            std::string out = Sign(d) + IntegerPart(d, true);
            if (p > 0) out += "." + FractionPart(d, p);
            return out + " %";
        }
        case 'E': {
            int p = precision >= 0 ? precision : 6;
            // One digit more than the decimals, for the one before the point: 1234.5 in "E2" keeps
            // "123" and gives "1.23E+003".
            DecimalDigits d = Digits(s, false, p + 1, 0);
            std::string out = Sign(d);
            out.push_back(d.digits.empty() ? '0' : d.digits[0]);
            if (p > 0) {
                out.push_back('.');
                for (int i = 1; i <= p; ++i)
                    out.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0');
            }
            out.push_back(letter);
            AppendExponent(out, d.digits.empty() ? 0 : d.point - 1, 3, true);
            return out;
        }
        case 'R': {
            if (s.exact) return LayoutGeneral(s.digits, INT_MAX, 'E');
            // The 9 and 15 decide when the exponent form starts; they do not limit the digits,
            // since reading back exactly needs them all.
            return LayoutGeneral(ShortestDigits(s), s.isFloat ? 9 : 15, 'E');
        }
        case 'D':
            if (s.isInteger) {
                std::string digits = IntegerPart(s.digits, false);
                // Zeros are added before the sign is joined, so the precision counts digits alone:
                // -5 in "D3" gives "-005".
                if (precision > static_cast<int>(digits.size()))
                    digits.insert(0, precision - digits.size(), '0');
                return Sign(s.digits) + digits;
            }
            break;
        case 'X':
            if (s.isInteger) {
                // The mask cuts the bits to the width of the integer type, so -1 in 8 bits gives
                // "FF" and not sixteen digits. Width 64 is kept apart because shifting a 64-bit
                // value by 64 is undefined.
                uint64_t v = s.bits >= 64 ? s.hexValue : (s.hexValue & ((uint64_t{1} << s.bits) - 1));
                char buf[20];
                auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
                std::string hex(buf, r.ptr);
                if (letter == 'X')
                    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                if (precision > static_cast<int>(hex.size())) hex.insert(0, precision - hex.size(), '0');
                return hex;
            }
            break;
        default:
            break;
    }
    // Unknown letters end here, and so do D and X for a value that is no integer. The caller still
    // gets readable text after the logged error.
    Debug::LogError("Format: \"" + std::string(format) + "\" is not a valid format for this number");
    return DefaultText(s);
}

// Takes the number twice: v supplies the sign and decimal digits, twosComplement the bits that the
// X format prints.
std::string FormatInteger(int64_t v, uint64_t twosComplement, int bits, std::string_view format) {
    NumberSource s;
    s.digits = DigitsOf(v);
    s.isInteger = true;
    s.hexValue = twosComplement;
    s.bits = bits;
    return FormatNumber(s, format);
}

std::string FormatUnsigned(uint64_t v, int bits, std::string_view format) {
    NumberSource s;
    s.digits = DigitsOfUnsigned(v);
    s.isInteger = true;
    s.hexValue = v;
    s.bits = bits;
    return FormatNumber(s, format);
}

}  // namespace detail

namespace {
detail::NumberSource FloatSource(double v, bool isFloat) {
    detail::NumberSource s;
    s.exact = false;
    s.value = v;
    s.isFloat = isFloat;
    // Seven digits hide the error of a float widened to double: 0.1f is about 0.10000000149 and
    // prints as "0.1".
    s.defaultPrecision = isFloat ? 7 : 15;
    return s;
}

double RoundEven(double x) {
    double r = std::round(x);
    // std::round moves halves away from zero, so an exact half is redone through x / 2: 2.5
    // becomes 1.25, rounds to 1 and gives 2, while 3.5 becomes 1.75 and gives 4.
    if (std::fabs(x - std::trunc(x)) == 0.5) r = 2.0 * std::round(x / 2.0);
    return r;
}

// Use the returned value, not the argument: out-of-range counts are logged and clamped, so
// rounding goes on with 0 or 15 places.
int CheckDigits(int digits) {
    if (digits < 0 || digits > 15) {
        Debug::LogError("Round: decimal places must be from 0 to 15, got " + std::to_string(digits));
        return std::clamp(digits, 0, 15);
    }
    return digits;
}

// Moves the wanted place to the units, rounds there and divides back. 1.25 to one place is 12.5 in
// between, where the rounder decides between 1.2 and 1.3.
template <class F>
double RoundWith(double value, int digits, F&& rounder) {
    digits = CheckDigits(digits);
    if (!std::isfinite(value)) return value;
    if (digits == 0) return rounder(value);
    double power = std::pow(10.0, digits);
    double scaled = value * power;
    // Beyond 2^52 a double has no fraction left to round.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) return value;
    return rounder(scaled) / power;
}
}  // namespace

std::string ToString(float v) {
    return detail::FormatNumber(FloatSource(v, true), {});
}
std::string ToString(double v) {
    return detail::FormatNumber(FloatSource(v, false), {});
}
std::string ToString(bool v) {
    return v ? "True" : "False";
}
std::string ToStringInt64(int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
std::string ToStringUInt64(uint64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
std::string ToRoundTripString(float v) {
    return detail::FormatNumber(FloatSource(v, true), "R");
}
std::string ToRoundTripString(double v) {
    return detail::FormatNumber(FloatSource(v, false), "R");
}
std::string Format(float v, std::string_view format) {
    return detail::FormatNumber(FloatSource(v, true), format);
}
std::string Format(double v, std::string_view format) {
    return detail::FormatNumber(FloatSource(v, false), format);
}

// Ties go to the even digit, unlike in formatting: 0.125 to two places gives 0.12 here, whereas
// the "F2" format prints 0.13.
double Round(double value, int digits) {
    return RoundWith(value, digits, RoundEven);
}
double RoundHalfEven(double value, int digits) {
    return RoundWith(value, digits, RoundEven);
}
double RoundAwayFromZero(double value, int digits) {
    return RoundWith(value, digits, [](double x) { return std::round(x); });
}

std::string FormatArg::Text(std::string_view f) const {
    switch (mKind) {
        case Kind::Bool:
            return mUnsigned ? "True" : "False";
        case Kind::Float: {
            // Going back to float selects the float overloads, with their seven digits and shorter
            // round-trip text.
            float v = static_cast<float>(mDouble);
            return f.empty() ? ToString(v) : Format(v, f);
        }
        case Kind::Double:
            return f.empty() ? ToString(mDouble) : Format(mDouble, f);
        case Kind::Text:
            return mText;
        case Kind::Signed:
            // Without a format the digits are written directly, which skips the digit run. With
            // one, mUnsigned goes along as the bit pattern for X.
            return f.empty() ? ToStringInt64(mSigned) : detail::FormatInteger(mSigned, mUnsigned, mBits, f);
        case Kind::Unsigned:
            return f.empty() ? ToStringUInt64(mUnsigned) : detail::FormatUnsigned(mUnsigned, mBits, f);
        case Kind::Custom:
            return mCustom ? mCustom(f) : std::string();
    }
    return {};
}

namespace {
// Parses one place holder starting after '{'; returns false on a malformed one.
bool ParsePlaceHolder(std::string_view f, size_t& i, size_t& index, int& alignment, std::string_view& spec) {
    auto skipBlanks = [&] {
        while (i < f.size() && f[i] == ' ') ++i;
    };
    size_t start = i;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') ++i;
    // An index needs at least one digit, and the limit of six keeps the conversion below from
    // overflowing.
    if (i == start || i - start > 6) return false;
    index = 0;
    std::from_chars(f.data() + start, f.data() + i, index);
    skipBlanks();
    alignment = 0;
    if (i < f.size() && f[i] == ',') {
        ++i;
        skipBlanks();
        bool left = false;
        if (i < f.size() && f[i] == '-') {
            left = true;
            ++i;
        }
        size_t a = i;
        while (i < f.size() && f[i] >= '0' && f[i] <= '9') ++i;
        // Five digits bound the padding that one place holder can ask for to 99999 characters.
        if (i == a || i - a > 5) return false;
        std::from_chars(f.data() + a, f.data() + i, alignment);
        if (left) alignment = -alignment;
        skipBlanks();
    }
    spec = {};
    if (i < f.size() && f[i] == ':') {
        // The format runs to the next '}', so it cannot contain that character, not even in
        // quotes.
        size_t s = ++i;
        while (i < f.size() && f[i] != '}') ++i;
        spec = f.substr(s, i - s);
    }
    // On failure i may stand anywhere inside the place holder, so the caller has to set it again
    // from the opening brace.
    if (i >= f.size() || f[i] != '}') return false;
    ++i;
    return true;
}
}  // namespace

std::string StringFormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '{') {
            // The doubled brace is tested first, since otherwise it would be taken for a malformed
            // place holder.
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out.push_back('{');
                i += 2;
                continue;
            }
            size_t open = i++;
            size_t index = 0;
            int alignment = 0;
            std::string_view spec;
            if (!ParsePlaceHolder(format, i, index, alignment, spec) || index >= args.size()) {
                // A bad place holder or an index without an argument is copied as it stands, up to
                // its closing brace or the end of the text, and the rest is still filled in.
                size_t close = format.find('}', open);
                size_t end = close == std::string_view::npos ? format.size() : close + 1;
                Debug::LogError("StringFormat: bad place holder \"" +
                                std::string(format.substr(open, end - open)) + "\" in \"" +
                                std::string(format) + "\" (" + std::to_string(args.size()) + " arguments)");
                out.append(format.substr(open, end - open));
                i = end;
                continue;
            }
            std::string text = args[index].Text(spec);
            // The width counts bytes, so a two-byte UTF-8 character uses up two columns.
            // "{0,6:F1}" with 2.5 gets three blanks in front; a negative width puts them behind.
            // Longer text is not cut.
            size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
            if (text.size() < width) {
                if (alignment > 0)
                    text.insert(0, width - text.size(), ' ');
                else
                    text.append(width - text.size(), ' ');
            }
            out += text;
        } else if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                i += 2;
            } else {
                Debug::LogError("StringFormat: lone '}' in \"" + std::string(format) + "\"");
                ++i;
            }
            // Both cases write one brace: a doubled one is an escape, a lone one is kept after the
            // logged error.
            out.push_back('}');
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

}  // namespace engine
