/*
 * Turns text into integers, floating values and booleans, reporting failure either by a false
 * return or by a FormatException. The integer parsers share one digit loop that works on an
 * unsigned magnitude with a separate limit for each sign, and then apply the sign themselves.
 * Floating text is first checked and rewritten into a form std::from_chars accepts, then
 * converted. The throwing functions are thin wrappers over the Try functions, so both accept the
 * same input. A Try function writes its output only on success, so a caller's previous value
 * survives a failed parse.
 */
#include "engine/text/NumberParse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

// Folds ASCII letters only, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// Reads [sign]digits into a magnitude; false on anything else or when the magnitude passes `limit`.
bool ParseMagnitude(std::string_view text, NumberStyle style, bool& negative, uint64_t& magnitude,
                    uint64_t limitPositive, uint64_t limitNegative) {
    std::string_view s = TrimBlanks(text);
    negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // Empty or blank text and a lone sign end here. A second sign, or a blank after the sign,
    // fails in the digit loop instead.
    if (s.empty()) return false;
    uint64_t limit = negative ? limitNegative : limitPositive;
    uint64_t value = 0;
    bool anyDigit = false;
    for (char c : s) {
        // Group sizes are not checked: once a digit has been read, commas are skipped wherever
        // they stand, so "1,2,,3" gives 123 while ",1" fails.
        if (c == ',' && style == NumberStyle::AllowThousands && anyDigit) continue;
        if (c < '0' || c > '9') return false;
        uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tested before the multiplication, so value can never wrap. With limit 2147483647, a
        // value of 214748364 may take a 7 but not an 8; the negative limit 2147483648 lets the 8
        // through.
        if (value > limit / 10 || (value == limit / 10 && digit > limit % 10)) return false;
        value = value * 10 + digit;
        anyDigit = true;
    }
    if (!anyDigit) return false;
    magnitude = value;
    return true;
}

// Checks the float grammar and copies it without '+' and group separators for from_chars. `exponent10`
// is roughly the decimal exponent of the value, used to tell overflow from underflow.
bool NormaliseFloat(std::string_view s, NumberStyle style, std::string& out, long& exponent10) {
    out.clear();
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') out.push_back('-');
        ++i;
    }
    bool intDigits = false, fracDigits = false, seenNonZero = false;
    long intCount = 0, leadingFracZeros = 0;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') ||
                            (s[i] == ',' && style == NumberStyle::AllowThousands && intDigits))) {
        if (s[i] != ',') {
            intDigits = true;
            if (s[i] != '0') seenNonZero = true;
            // Leading zeros are left out of the count, so "00123" counts 3 digits and not 5.
            if (seenNonZero) ++intCount;
            out.push_back(s[i]);
        }
        ++i;
    }
    if (i < s.size() && s[i] == '.') {
        out.push_back('.');
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            fracDigits = true;
            if (s[i] != '0')
                seenNonZero = true;
            else if (!seenNonZero)
                ++leadingFracZeros;
            out.push_back(s[i]);
            ++i;
        }
    }
    if (!intDigits && !fracDigits) return false;
    // "123.4" gives 3, "0.5" gives 0 and "0.0012" gives -2.
    exponent10 = intCount > 0 ? intCount : -leadingFracZeros;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        out.push_back('e');
        ++i;
        bool negExp = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negExp = s[i] == '-';
            if (negExp) out.push_back('-');
            ++i;
        }
        size_t start = i;
        long e = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            // Stops accumulating before a long exponent can overflow e, which stays below
            // 1000000000 and so fits a 32-bit long. The digits still all go to the output, so
            // from_chars sees the full exponent.
            if (e < 100000000) e = e * 10 + (s[i] - '0');
            out.push_back(s[i]);
            ++i;
        }
        // An exponent mark needs at least one digit after it: "1e" and "1e+" fail.
        if (i == start) return false;
        exponent10 += negExp ? -e : e;
    }
    return i == s.size();
}

// The special names are matched before the grammar check, which would refuse their letters. Only
// these spellings pass, in either case: "inf" and "-NaN" are rejected.
template <class T>
bool ParseFloating(std::string_view text, T& out, NumberStyle style) {
    std::string_view s = TrimBlanks(text);
    if (EqualsIgnoreCase(s, "NaN")) {
        out = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    if (EqualsIgnoreCase(s, "Infinity") || EqualsIgnoreCase(s, "+Infinity")) {
        out = std::numeric_limits<T>::infinity();
        return true;
    }
    if (EqualsIgnoreCase(s, "-Infinity")) {
        out = -std::numeric_limits<T>::infinity();
        return true;
    }
    std::string normal;
    long exponent10 = 0;
    if (!NormaliseFloat(s, style, normal, exponent10)) return false;
    T value{};
    auto r = std::from_chars(normal.data(), normal.data() + normal.size(), value, std::chars_format::general);
    // from_chars reports overflow and underflow with the same code and leaves value unchanged, so
    // the estimated exponent decides. For a double, "1e400" estimates 401 and fails, while
    // "-1e-400" estimates -399 and becomes negative zero.
    if (r.ec == std::errc::result_out_of_range) {
        if (exponent10 > 0) return false;  // too large for the type
        out = normal[0] == '-' ? -T(0) : T(0);
        return true;
    }
    if (r.ec != std::errc() || r.ptr != normal.data() + normal.size()) return false;
    out = value;
    return true;
}

// Quotes the text as the caller passed it, blanks included.
[[noreturn]] void Fail(std::string_view text, const char* type) {
    throw FormatException("Input string \"" + std::string(text) + "\" was not in a correct format for " +
                          type);
}

}  // namespace

// The result is a view into the caller's characters, so it must not outlive them. All-blank text
// gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

bool TryParseInt64(std::string_view text, int64_t& out, NumberStyle style) {
    bool negative = false;
    uint64_t magnitude = 0;
    constexpr uint64_t maxPositive = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (!ParseMagnitude(text, style, negative, magnitude, maxPositive, maxPositive + 1)) return false;
    // Negating in unsigned arithmetic keeps the lowest value legal: its magnitude, 2^63, does not
    // fit int64_t, so it could not be negated after a cast.
    out = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

bool TryParseInt(std::string_view text, int& out, NumberStyle style) {
    bool negative = false;
    uint64_t magnitude = 0;
    constexpr uint64_t maxPositive = static_cast<uint64_t>(std::numeric_limits<int>::max());
    if (!ParseMagnitude(text, style, negative, magnitude, maxPositive, maxPositive + 1)) return false;
    // Widened to 64 bits because the magnitude of the lowest int, 2147483648, does not fit an int
    // before it is negated.
    int64_t v = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    out = static_cast<int>(v);
    return true;
}

bool TryParseUInt64(std::string_view text, uint64_t& out, NumberStyle style) {
    bool negative = false;
    uint64_t magnitude = 0;
    // A negative limit of 0 makes the digit loop refuse any nonzero digit after a minus sign, so
    // "-5" fails rather than wrapping to a huge value.
    if (!ParseMagnitude(text, style, negative, magnitude, std::numeric_limits<uint64_t>::max(), 0))
        return false;
    out = negative ? 0 : magnitude;  // only "-0" gets here negative
    return true;
}

bool TryParseFloat(std::string_view text, float& out, NumberStyle style) {
    return ParseFloating(text, out, style);
}
bool TryParseDouble(std::string_view text, double& out, NumberStyle style) {
    return ParseFloating(text, out, style);
}

// Accepts just the two words, in any case and with blanks around them; "1" and "0" fail.
bool TryParseBool(std::string_view text, bool& out) {
    std::string_view s = TrimBlanks(text);
    if (EqualsIgnoreCase(s, "True")) {
        out = true;
        return true;
    }
    if (EqualsIgnoreCase(s, "False")) {
        out = false;
        return true;
    }
    return false;
}

// Fail does not return, so the initial 0 never reaches the caller as a result. Out-of-range
// numbers throw the same exception as malformed text.
int ParseInt(std::string_view text, NumberStyle style) {
    int v = 0;
    if (!TryParseInt(text, v, style)) Fail(text, "Int32");
    return v;
}
int64_t ParseInt64(std::string_view text, NumberStyle style) {
    int64_t v = 0;
    if (!TryParseInt64(text, v, style)) Fail(text, "Int64");
    return v;
}
float ParseFloat(std::string_view text, NumberStyle style) {
    float v = 0;
    if (!TryParseFloat(text, v, style)) Fail(text, "Single");
    return v;
}
double ParseDouble(std::string_view text, NumberStyle style) {
    double v = 0;
    if (!TryParseDouble(text, v, style)) Fail(text, "Double");
    return v;
}
bool ParseBool(std::string_view text) {
    bool v = false;
    if (!TryParseBool(text, v))
        throw FormatException("String \"" + std::string(text) + "\" was not recognized as a valid Boolean");
    return v;
}

}  // namespace engine
