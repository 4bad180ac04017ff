/*
 * Calculates with numbers held as a float value and a power of ten, and reads and writes them as
 * text. The arithmetic methods first normalise operands whose fields fail InRange, work on value
 * and power separately, and, unless an early return applies, finish in ConvertMaximum, which
 * restores the common form and refreshes valueLength. Texts and integer conversions are const and
 * so work on a normalised copy instead. CompareTo and GreaterThan read the fields as they stand.
 * The template bodies live here, so both variants are instantiated at the end.
 */
#include "utilities/Common/BigNumberAlpha.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/math/Random.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/NumberParse.h"
#include "engine/text/StringUtil.h"

namespace Utilities::Common {

namespace {

// A float power: above 10^38 it becomes infinity and below about 10^-45 it becomes 0. Add and
// Subtract rely on the second, as an operand that is far smaller then simply drops out.
float Pow10(float n) {
    return std::pow(10.0f, n);
}

// Powers are kept in int range: a result past it is clamped instead of overflowing.
int ClampPow(int64_t p) {
    // Half the int range leaves room for later int sums such as pow + valueLength.
    return static_cast<int>(std::clamp<int64_t>(p, INT_MIN / 2, INT_MAX / 2));
}

std::string FloatText(float v) {
    return engine::ToString(v);
}

// An empty result is shown as "0", so callers get at least one digit.
std::string HashPattern(float v) {
    std::string s = engine::Format(v, "#");
    return s.empty() ? "0" : s;
}

float RoundEven(float v, int digits) {
    return static_cast<float>(engine::RoundHalfEven(static_cast<double>(v), digits));
}

// The digits of an exponent text ([sign]digits), its size held to +-1e9 (far past the range).
bool ReadExponent(std::string_view s, int64_t& out) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // Nothing at all, or a sign alone, is no exponent.
    if (i == s.size()) return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        // Capping at each digit keeps v * 10 + 9 within int64 however long the text is;
        // "10000000000" reads as 1000000000.
        v = std::min<int64_t>(v * 10 + (s[i] - '0'), 1000000000);
    }
    out = negative ? -v : v;
    return true;
}

[[noreturn]] void NotANumber(std::string_view text) {
    throw engine::FormatException("Input string \"" + detail::Shorten(text) + "\" is not a big number");
}

[[noreturn]] void OutOfRange(std::string_view text, int maxPow) {
    // The power is counted on top of a 12-digit value, so a maxPow of 10000 is reported as
    // 10^10012.
    throw engine::FormatException("Input string \"" + detail::Shorten(text) + "\" is beyond the range of big numbers (10^" +
                                  std::to_string(maxPow + 12) + ")");
}

}  // namespace

namespace detail {

// Digits may be missing on one side of the point but not on both: ".5" and "5." pass, while ".",
// "+" and the empty text fail for want of a digit. A second point falls to the last branch and
// fails.
bool IsPlainNumber(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digit = false, point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            digit = true;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

std::string Shorten(std::string_view s) {
    constexpr size_t kMax = 100;
    return s.size() <= kMax ? std::string(s) : std::string(s.substr(0, kMax)) + "...";
}

}  // namespace detail

// Counts integer digits from the logarithm: 999 gives 3 and 1000 gives 4. Values below 1 give 0 or
// less (0.5 gives 0, 0.05 gives -1), which Pow and GetNotationString can use as a scale. Zero has
// no logarithm, so it is set to 1, as are values that are not finite.
template <bool L>
int BigNumberAlphaT<L>::GetLength(double pValue) {
    const double a = std::fabs(pValue);
    if (a == 0.0 || !std::isfinite(a)) return 1;
    return static_cast<int>(std::floor(std::log10(a))) + 1;
}

// The float holds 24 bits, so larger integers lose low digits: 16777217 becomes 16777216.
template <bool L>
BigNumberAlphaT<L>::BigNumberAlphaT(int pValue) : readableValue(static_cast<float>(pValue)) {
    ConvertMaximum();
}
template <bool L>
BigNumberAlphaT<L>::BigNumberAlphaT(int64_t pValue) : readableValue(static_cast<float>(pValue)) {
    ConvertMaximum();
}
template <bool L>
BigNumberAlphaT<L>::BigNumberAlphaT(float pValue) : readableValue(pValue) {
    ConvertMaximum();
}
template <bool L>
BigNumberAlphaT<L>::BigNumberAlphaT(const engine::Decimal& pValue) : readableValue(static_cast<float>(pValue.ToDouble())) {
    ConvertMaximum();
}
template <bool L>
BigNumberAlphaT<L>::BigNumberAlphaT(double pValue) {
    // For 1.5e20 the length is 21, so the value becomes 1.5e11 and the power 9. NaN and infinities
    // report length 1, take the plain branch and are dealt with in ConvertMaximum.
    const int len = GetLength(pValue);
    if (len > MAX_READ_LENGTH) {
        // In double precision: a float power of ten overflows from 10^39 on.
        readableValue = static_cast<float>(pValue / std::pow(10.0, static_cast<double>(len - 12)));
        pow = len - 12;
    } else {
        readableValue = static_cast<float>(pValue);
    }
    ConvertMaximum();
}
template <bool L>
BigNumberAlphaT<L>::BigNumberAlphaT(float pValue, int pPow) : readableValue(pValue), pow(pPow) {
    ConvertMaximum();
}
// The unit is put in upper case first because GetPowFromUnit matches its single letters in upper
// case alone.
template <bool L>
BigNumberAlphaT<L>::BigNumberAlphaT(float pValue, const std::string& pKKKUnit)
    : readableValue(pValue), pow(GetPowFromUnit(engine::ToUpper(pKKKUnit))) {
    ConvertMaximum();
}

template <bool L>
BigNumberAlphaT<L>::BigNumberAlphaT(const std::string& pValue) {
    if (pValue.empty()) return;
    const std::string_view text = engine::TrimBlanks(pValue);
    std::string_view mantissa = text;
    int64_t p = 0;
    // Splits at the first mark, so a second one ends up in the exponent part, where ReadExponent
    // refuses it.
    if (const size_t e = text.find_first_of("Ee"); e != std::string_view::npos) {
        mantissa = text.substr(0, e);
        if (!ReadExponent(text.substr(e + 1), p)) NotANumber(pValue);
    }
    // A leading sign is part of this text and counts towards its length.
    const std::string_view integer = mantissa.substr(0, mantissa.find('.'));
    const bool plain = detail::IsPlainNumber(mantissa);
    if (static_cast<int>(integer.size()) > MAX_READ_LENGTH) {
        if (!plain) {
            engine::Debug::LogError("Could not convert value " + detail::Shorten(integer));
            return;
        }
        // "1234567890123456" keeps 123456789012 and adds the 4 remaining places to the power.
        readableValue = engine::ParseFloat(integer.substr(0, MAX_READ_LENGTH));
        p += static_cast<int64_t>(integer.size()) - MAX_READ_LENGTH;
    } else {
        if (!plain) NotANumber(pValue);
        readableValue = engine::ParseFloat(mantissa);
    }
    // Checked before the clamp, which would hide the excess. "1E10011" gives 10011 + 1 - 12 =
    // 10000 and passes; "1E10012" gives 10001 and throws. Zero is exempt, so "0E99999" is simply
    // 0.
    if (readableValue != 0.0f && p + GetLength(readableValue) - MAX_READ_LENGTH > MAX_POW) OutOfRange(pValue, MAX_POW);
    pow = ClampPow(p);
    ConvertMaximum();
}

// Longer units are read by their first letter and their length, three powers per letter and 78 per
// extra character. "AA" gives 156 + 195 - 336 = 15, "BB" 18, "ZZ" 90 and "AAA" 93, the steps
// GetKKKUnit writes. A single letter outside the four known ones counts as power 0.
template <bool L>
int BigNumberAlphaT<L>::GetPowFromUnit(const std::string& pUnit) {
    if (pUnit.empty()) return 0;
    if (pUnit.size() == 1) {
        switch (pUnit[0]) {
            case 'K': return 3;
            case 'M': return 6;
            case 'B': return 9;
            case 'T': return 12;
            default: return 0;
        }
    }
    const char first = engine::ToUpper(pUnit.substr(0, 1))[0];
    // Computed in int64 with the length capped, so a very long unit cannot overflow before the
    // final limit is applied.
    const int64_t p = 78 * static_cast<int64_t>(std::min<size_t>(pUnit.size(), INT_MAX)) +
                      3 * static_cast<unsigned char>(first) - 336;
    return static_cast<int>(std::min<int64_t>(p, INT_MAX));
}

template <bool L>
BigNumberAlphaT<L> BigNumberAlphaT<L>::ToBigNumber(const std::string& pKKKNumber) {
    return BigNumberAlphaT(ExpandUnitText(pKKKNumber));
}

// Collects the digits without the point, takes the rest from the first other character as the
// unit, and makes up the magnitude with zeros. For "1.5K" the buffer is "15" with one digit after
// the point, the exponent is 3, and 3 - 1 = 2 zeros give "1500".
template <bool L>
std::string BigNumberAlphaT<L>::ExpandUnitText(const std::string& pKKKNumber) {
    const size_t point = pKKKNumber.find('.');
    std::string buffer;
    std::string unit;
    size_t digitsAfterPoint = 0;
    for (size_t i = 0; i < pKKKNumber.size(); ++i) {
        const char c = pKKKNumber[i];
        if (c >= '0' && c <= '9') {
            buffer.push_back(c);
            if (point != std::string::npos && i > point) ++digitsAfterPoint;
        } else if (i == point) {
            continue;
        } else {
            unit = pKKKNumber.substr(i);
            break;
        }
    }
    if (!unit.empty()) {
        int exponent = 0;
        // Single letters are matched here in both cases, since GetPowFromUnit does not fold them.
        if (unit.size() == 1) {
            switch (unit[0]) {
                case 'k': case 'K': exponent = 3; break;
                case 'm': case 'M': exponent = 6; break;
                case 'b': case 'B': exponent = 9; break;
                case 't': case 'T': exponent = 12; break;
                default: exponent = 0;
            }
        } else {
            exponent = GetPowFromUnit(unit);
        }
        int64_t zeros = exponent;
        if (point != std::string::npos && point >= 1) zeros -= static_cast<int64_t>(digitsAfterPoint);
        // Tested before the append, so a huge unit never allocates its zeros. The bound of 10,024
        // is a little wider than the range; the string constructor behind ToBigNumber makes the
        // exact check.
        if (zeros > MAX_POW + 2 * MAX_READ_LENGTH) OutOfRange(pKKKNumber, MAX_POW);
        if (zeros > 0) buffer.append(static_cast<size_t>(zeros), '0');
    }
    return buffer;
}

// Brings the fields to the common form that the other methods expect. The order matters: bad
// values and zero go first, then the value is scaled down or up against the power, then a negative
// power is folded in, and the length is taken from the final value.
template <bool L>
BigNumberAlphaT<L>& BigNumberAlphaT<L>::ConvertMaximum() {
    if (!std::isfinite(readableValue)) {
        engine::Debug::LogError("Number is not finite, set to 0");
        readableValue = 0.0f;
    }
    // Zero is done at once: scaling it up would take one step for each unit of its power.
    if (readableValue == 0.0f) pow = 0;
    float a = std::fabs(readableValue);
    // The magnitude a is scaled in step with the value so that one comparison serves both signs.
    // For example 5e13 becomes 5e11 with the power raised by 2.
    while (a > MAX_READ_VALUE) {
        a /= 10.0f;
        readableValue /= 10.0f;
        pow = ClampPow(static_cast<int64_t>(pow) + 1);
    }
    // Moves power into the value until it is full or the power is used up: 1.5 with power 20
    // becomes 1.5e11 with power 9, and 1.5 with power 3 becomes 1500 with power 0.
    while (a < MAX_READ_VALUE / 10.0f && pow > 0) {
        a *= 10.0f;
        readableValue *= 10.0f;
        --pow;
    }
    // Negative powers are not kept: 500 with power -2 becomes 5 with power 0.
    if (pow < 0) {
        readableValue *= Pow10(static_cast<float>(pow));
        pow = 0;
    }
    if (readableValue == 0.0f) pow = 0;
    if (pow > MAX_POW) {
        engine::Debug::LogError("Number is too big, kept at the largest number (power " + std::to_string(MAX_POW) + ")");
        readableValue = std::copysign(MAX_READ_VALUE, readableValue);
        pow = MAX_POW;
    }
    // Has to come last, because InRange compares this length with the value's own.
    valueLength = GetLength(readableValue);
    return *this;
}

template <bool L>
void BigNumberAlphaT<L>::ConvertMaximum(BigNumberAlphaT& pAlpha) {
    if (!std::isfinite(pAlpha.readableValue)) pAlpha.readableValue = 0.0f;
    float a = std::fabs(pAlpha.readableValue);
    while (a > MAX_READ_VALUE) {
        a /= 10.0f;
        pAlpha.readableValue /= 10.0f;
        pAlpha.pow = ClampPow(static_cast<int64_t>(pAlpha.pow) + 1);
    }
    if (a < MAX_READ_VALUE) {
        // The shift is limited by the power at hand: 1.5 with power 20 moves min(11, 20) = 11
        // places and leaves power 9. A negative power makes k negative and is folded in the same
        // way. valueLength is not refreshed here.
        const int k = std::min(12 - GetLength(a), pAlpha.pow);
        pAlpha.readableValue *= Pow10(static_cast<float>(k));
        pAlpha.pow -= k;
    }
}

// Brings the length back in line after readableValue was changed directly; value and power stay as
// they are.
template <bool L>
BigNumberAlphaT<L>& BigNumberAlphaT<L>::UpdateValueLength() {
    valueLength = GetLength(readableValue);
    return *this;
}

template <bool L>
BigNumberAlphaT<L>& BigNumberAlphaT<L>::Clear() {
    readableValue = 0.0f;
    pow = 0;
    valueLength = 1;
    return *this;
}

// Aligns both operands to the larger power before adding. 2e11 with power 3 plus 5e11 with power 1
// is 2e11 + 5e11 * 10^-2 = 2.05e11 with power 3.
template <bool L>
BigNumberAlphaT<L>& BigNumberAlphaT<L>::Add(const BigNumberAlphaT& n) {
    if (!InRange()) ConvertMaximum();
    // The argument is const, so a normalised copy replaces it; that copy passes InRange and the
    // call recurses once.
    if (!n.InRange()) return Add(n.Normalised());
    if (n.readableValue == 0.0f) return *this;
    // Zero carries power 0, so the other operand is taken over whole.
    if (readableValue == 0.0f) {
        readableValue = n.readableValue;
        pow = n.pow;
    } else if (pow == n.pow) {
        readableValue += n.readableValue;
    } else if (pow > n.pow) {
        readableValue += n.readableValue * Pow10(static_cast<float>(n.pow - pow));
    } else {
        readableValue = n.readableValue + readableValue * Pow10(static_cast<float>(pow - n.pow));
        pow = n.pow;
    }
    return ConvertMaximum();
}

// Mirrors Add, but the order of the operands counts: subtracting from zero negates n, and when n
// has the larger power this value is the one scaled down.
template <bool L>
BigNumberAlphaT<L>& BigNumberAlphaT<L>::Subtract(const BigNumberAlphaT& n) {
    if (!InRange()) ConvertMaximum();
    if (!n.InRange()) return Subtract(n.Normalised());
    if (n.readableValue == 0.0f) return *this;
    if (readableValue == 0.0f) {
        readableValue = -n.readableValue;
        pow = n.pow;
    } else if (pow == n.pow) {
        readableValue -= n.readableValue;
    } else if (pow > n.pow) {
        readableValue -= n.readableValue * Pow10(static_cast<float>(n.pow - pow));
    } else {
        readableValue = readableValue * Pow10(static_cast<float>(pow - n.pow)) - n.readableValue;
        pow = n.pow;
    }
    return ConvertMaximum();
}

template <bool L>
BigNumberAlphaT<L>& BigNumberAlphaT<L>::Multiply(const BigNumberAlphaT& n) {
    if (!InRange()) ConvertMaximum();
    if (!n.InRange()) return Multiply(n.Normalised());
    // Clear also resets the power, so no zero is left with a magnitude.
    if (n.readableValue == 0.0f) return Clear();
    if (pow == n.pow) {
        // Two full values give about 10^24 at most, which a float still holds.
        readableValue *= n.readableValue;
        pow = ClampPow(static_cast<int64_t>(pow) + n.pow);
    } else if (pow > n.pow) {
        // The operand with the smaller power is cut to one integer digit and its other places go
        // to the power. 2e11 with power 3 times 500 becomes 2e11 * 5 = 1e12 with power 3 + 0 + 2 =
        // 5.
        readableValue *= n.readableValue / Pow10(static_cast<float>(n.valueLength - 1));
        pow = ClampPow(static_cast<int64_t>(pow) + n.pow + n.valueLength - 1);
    } else {
        readableValue = n.readableValue * (readableValue / Pow10(static_cast<float>(valueLength - 1)));
        pow = ClampPow(static_cast<int64_t>(pow) + n.pow + valueLength - 1);
    }
    return ConvertMaximum();
}

template <bool L>
BigNumberAlphaT<L>& BigNumberAlphaT<L>::Divide(const BigNumberAlphaT& divisor) {
    if (!InRange()) ConvertMaximum();
    if (!divisor.InRange()) return Divide(divisor.Normalised());
    // A zero dividend returns before the divisor is looked at, so 0 / 0 gives 0 without a log
    // line.
    if (readableValue == 0.0f) return *this;
    if (divisor.readableValue == 0.0f) {
        engine::Debug::LogError("Could not divide to Zero!");
        return *this;
    }
    // The copy is scaled below, which the const argument does not allow. It also keeps the divisor
    // intact when a number is divided by itself.
    BigNumberAlphaT n(divisor);
    // Scaled by magnitude, so a large negative number gets the same headroom as a positive one
    // (a tiny divisor would otherwise overflow it to infinity).
    const float limit = MAX_READ_VALUE / 100000.0f;
    // Moving five places into the power leaves the number the same. For 6e11 / 3 the value becomes
    // 6e6 with power 5, the quotient 2e6, and ConvertMaximum restores 2e11.
    if (std::fabs(readableValue) > limit) {
        readableValue /= 100000.0f;
        pow = ClampPow(static_cast<int64_t>(pow) + 5);
    }
    if (std::fabs(n.readableValue) > limit) {
        n.readableValue /= 100000.0f;
        n.pow = ClampPow(static_cast<int64_t>(n.pow) + 5);
    }
    const float q = readableValue / n.readableValue;
    if (std::isfinite(q)) {
        readableValue = q;
        pow = ClampPow(static_cast<int64_t>(pow) - n.pow);
    } else {
        // A divisor far below 1 (a subnormal float): the quotient is taken in double precision and its
        // excess digits folded into the power.
        const double wide = static_cast<double>(readableValue) / static_cast<double>(n.readableValue);
        // A quotient of 5e47 has 48 digits, so 36 go to the power and 5e11 stays as the value.
        const int excess = GetLength(wide) - MAX_READ_LENGTH;
        readableValue = static_cast<float>(wide / std::pow(10.0, static_cast<double>(excess)));
        pow = ClampPow(static_cast<int64_t>(pow) - n.pow + excess);
    }
    return ConvertMaximum();
}

template <bool L>
BigNumberAlphaT<L>& BigNumberAlphaT<L>::Pow(float pHat) {
    if (!std::isfinite(pHat)) {
        engine::Debug::LogError("Could not raise to a power that is not a number");
        return *this;
    }
    if (!InRange()) ConvertMaximum();
    if (pHat == 1.0f) return *this;
    // Decided before the number is looked at, so 0 to the power 0 is 1.
    if (pHat == 0.0f) {
        readableValue = 1.0f;
        pow = 0;
        valueLength = 1;
        return *this;
    }
    const bool negative = readableValue < 0.0f;
    // Splits the number into one leading digit with its fraction and a power of ten: 0.5 has
    // length 0 and becomes 5 with p = -1. The sign is set aside and restored at the end.
    float m = std::fabs(readableValue) / Pow10(static_cast<float>(valueLength - 1));
    int64_t p = static_cast<int64_t>(pow) + valueLength - 1;
    if (m == 1.0f) {
        m = 10.0f;
        --p;
    }
    float a = std::fabs(pHat);
    const float t = std::trunc(a);
    // The power of ten is multiplied by the exponent in two parts: the whole part goes to newPow
    // and the rest to c, because pow holds whole numbers.
    double newPow = static_cast<double>(t) * static_cast<double>(p);
    double c = static_cast<double>(a - t) * static_cast<double>(p);
    if (a > 1.0f) {
        do {
            // Uses m^a = (m^4)^(a/4) until the exponent is at most 1. For 2^10, m runs 2, 16,
            // 65536 while a runs 10, 2.5, 0.625, and 65536^0.625 is 1024.
            m = m * m * m * m;
            a /= 4.0f;
            // Holding m to 100000 keeps its fourth power within float range. Each tenth taken out
            // of m is worth 10^a in the result, so a is added to c.
            while (m > 100000.0f) {
                m /= 10.0f;
                c += a;
            }
        } while (a > 1.0f);
    }
    newPow += std::trunc(c);
    m = std::pow(m, a);
    // The fraction of c cannot go into the power, so it multiplies the value. For 100^0.25, m is
    // 10^0.25 and c is 0.25, giving 1.778 * 1.778 = 3.162.
    readableValue = m * Pow10(static_cast<float>(c - std::trunc(c)));
    // Limited before the cast, since converting a double outside the int64 range is undefined.
    pow = ClampPow(static_cast<int64_t>(std::clamp(newPow, -1e15, 1e15)));
    ConvertMaximum();
    // A negative exponent was computed by its size so far; the reciprocal completes it.
    if (pHat < 0.0f) {
        BigNumberAlphaT one = One();
        one.Divide(*this);
        *this = one;
    }
    // An odd whole part keeps the minus sign: (-2)^3 is -8 and (-2)^2 is 4.
    if (negative && std::fmod(t, 2.0f) != 0.0f) readableValue = -readableValue;
    return ConvertMaximum();
}

template <bool L>
BigNumberAlphaT<L>& BigNumberAlphaT<L>::Sqrt() {
    if (!InRange()) ConvertMaximum();
    if (readableValue < 0.0f) {
        engine::Debug::LogError("Could not take the square root of a negative number");
        return Clear();
    }
    // Half an odd power is not whole, so one ten moves into the value first. 1.6e11 with power 3
    // becomes the root of 1.6e12, about 1264911, with power 1.
    if (pow % 2 != 0) {
        readableValue = std::sqrt(readableValue * 10.0f);
        pow = (pow - 1) / 2;
    } else {
        readableValue = std::sqrt(readableValue);
        pow /= 2;
    }
    return ConvertMaximum();
}

// Multiplies the fraction of the quotient by n: 7 % 3 gives 2.333, then 0.333 * 3, about 1. A
// quotient value of 8,388,608 or more has no fraction left in a float, so the remainder is 0.
template <bool L>
BigNumberAlphaT<L> BigNumberAlphaT<L>::Mod(const BigNumberAlphaT& n) const {
    if (CompareTo(n) < 0) return *this;
    BigNumberAlphaT q = *this / n;
    BigNumberAlphaT frac(q.readableValue - std::trunc(q.readableValue));
    return frac.Multiply(n);
}

// Comparing powers first relies on normalised fields: a positive number with a power above 0 has a
// full value, so the higher power is the larger number.
template <bool L>
int BigNumberAlphaT<L>::CompareTo(const BigNumberAlphaT& n) const {
    if (pow != n.pow) return pow > n.pow ? 1 : -1;
    if (readableValue > n.readableValue) return 1;
    if (readableValue == n.readableValue) return 0;
    return -1;
}

template <bool L>
int BigNumberAlphaT<L>::CompareTo(float f) const {
    if constexpr (L) {
        if (f == 0.0f) return readableValue >= 0.0f && readableValue < 1.0f ? 0 : readableValue < 0.0f ? -1 : 1;
    }
    if (f == 0.0f) return readableValue > 0.0f ? 1 : readableValue < 0.0f ? -1 : 0;
    if (readableValue > f) return 1;
    return CompareTo(BigNumberAlphaT(f));
}

template <bool L>
bool BigNumberAlphaT<L>::GreaterThan(const BigNumberAlphaT& n) const {
    if (pow != n.pow) return pow > n.pow;
    return readableValue > n.readableValue;
}

template <bool L>
int BigNumberAlphaT<L>::ToInt() const {
    if (!InRange()) return Normalised().ToInt();
    // A normalised number with a power is past the int range, so it ends in the log line and
    // INT_MAX. The parse can succeed for pairs set by hand, such as 50 with power 2, whose text is
    // "5000".
    if (pow > 0) {
        const std::string text = GetString(true);
        int v = 0;
        if (engine::TryParseInt(text, v)) return v;
        engine::Debug::LogError("Value is invalid, can not be Integer! " + detail::Shorten(text));
        return INT_MAX;
    }
    if (!(readableValue <= 2147483648.0f && readableValue >= -2147483648.0f)) {
        engine::Debug::LogError("Value is too big that can not be Integer!");
        return 0;
    }
    const double r = L ? std::trunc(static_cast<double>(readableValue))
                       : engine::RoundHalfEven(static_cast<double>(readableValue), 0);
    // The float 2147483648 passes the check above but is one past INT_MAX, so the clamp brings it
    // back.
    return static_cast<int>(std::clamp(r, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// The requires clause keeps this member out of the <false> instantiation at the end.
template <bool L>
float BigNumberAlphaT<L>::ToFloat() const requires L {
    const BigNumberAlphaT n = InRange() ? *this : Normalised();
    if (n.pow > 0) {
        const std::string text = n.GetString(true);
        float v = 0;
        if (engine::TryParseFloat(text, v)) return v;
        engine::Debug::LogError("Value is invalid, can not be Integer! " + detail::Shorten(text));
        return std::numeric_limits<float>::max();
    }
    return n.readableValue;
}

template <bool L>
int64_t BigNumberAlphaT<L>::ToLong() const {
    if (!InRange()) return Normalised().ToLong();
    // Unlike in ToInt, normalised numbers with a small power fit here: 1.5e11 with power 3 is read
    // back from its digits.
    if (pow > 0) {
        const std::string text = GetString(true);
        int64_t v = 0;
        if (engine::TryParseInt64(text, v)) return v;
        engine::Debug::LogError("Value is invalid, can not be Integer! " + detail::Shorten(text));
        return INT64_MAX;
    }
    // The float 9.223372e18 is 2^63 itself, one past the long range.
    if (!(readableValue < 9.223372e18f && readableValue >= -9.223372e18f)) {
        engine::Debug::LogError("Value is too big that can not be Integer!");
        return 0;
    }
    return static_cast<int64_t>(std::trunc(readableValue));
}

template <bool L>
bool BigNumberAlphaT<L>::InRange() const {
    // The length must also be the readable value's own: Pow and the texts scale by it.
    return std::isfinite(readableValue) && pow >= 0 && pow <= MAX_POW && valueLength == GetLength(readableValue);
}

// Works on a copy, so const callers leave the number untouched. The result passes InRange, which
// ends their recursion after one step.
template <bool L>
BigNumberAlphaT<L> BigNumberAlphaT<L>::Normalised() const {
    BigNumberAlphaT n(*this);
    return n.ConvertMaximum();
}

template <bool L>
int BigNumberAlphaT<L>::Length() const {
    if (!InRange()) return Normalised().Length();
    return pow + valueLength;
}

template <bool L>
std::string BigNumberAlphaT<L>::GetString(bool pStripDecimal) const {
    if (!InRange()) return Normalised().GetString(pStripDecimal);
    // The count of integer digits in the whole number, which picks the format.
    const int d = pow + valueLength;
    if (d <= 3) {
        if (pStripDecimal) return HashPattern(RoundEven(readableValue, 0));
        return FloatText(RoundEven(readableValue, 2));
    }
    if (pow == 0) {
        const std::string plain = FloatText(readableValue);
        if (pStripDecimal || plain.find('E') != std::string::npos) return HashPattern(readableValue);
        return plain;
    }
    std::string t = FloatText(readableValue);
    if (t.find('E') != std::string::npos) t = HashPattern(readableValue);
    const std::vector<std::string> parts = engine::Split(t, '.');
    std::string out = parts[0];
    const size_t zeros = static_cast<size_t>(std::max(pow, 0));
    if (parts.size() == 1) {
        out.append(zeros, '0');
    } else if (parts.size() == 2) {
        // Decimals of the value fill the places the power opens: "123.45" with power 3 is "123" +
        // "45" + "0". With power 1 just the "4" fits and the 5 is dropped.
        const std::string& x = parts[1];
        if (x.size() > zeros)
            out += x.substr(0, zeros);
        else
            out += x + std::string(zeros - x.size(), '0');
    } else {
        engine::Debug::LogError("Number should never have more than one dot!");
        return "0";
    }
    return out;
}

template <bool L>
std::string BigNumberAlphaT<L>::GetNotationString() const {
    if (!InRange()) return Normalised().GetNotationString();
    if (pow >= 1) {
        // Scales to one integer digit: 1.5e11 with power 9 has length 12 and gives "1.5E+20".
        const float m = RoundEven(readableValue / Pow10(static_cast<float>(valueLength - 1)), 2);
        return FloatText(m) + "E+" + engine::ToString(valueLength - 1 + pow);
    }
    if (valueLength < 4) return FloatText(RoundEven(readableValue, 2));
    // Without a power, three integer digits are kept: 12345 is divided by 100 and gives
    // "123.45E+2".
    const float m = RoundEven(readableValue / Pow10(static_cast<float>(valueLength - 3)), 2);
    return FloatText(m) + "E+" + engine::ToString(valueLength - 3);
}

template <bool L>
std::string BigNumberAlphaT<L>::GetKKKUnit() const {
    if (!InRange()) return Normalised().GetKKKUnit();
    const int d = pow + valueLength;
    if (d <= 3) return "";
    if (d <= 6) return "K";
    if (d <= 9) return "M";
    if (d <= 12) return "B";
    if (d <= 15) return "T";
    // Each letter covers three digit counts and each run of 78 adds a repetition: 16 to 18 digits
    // give "AA", 93 give "ZZ" and 94 give "AAA".
    const char letter = static_cast<char>('A' + ((d - 16) / 3) % 26);
    return std::string(static_cast<size_t>((d - 16) / 78 + 2), letter);
}

template <bool L>
std::string BigNumberAlphaT<L>::GetKKKString() const {
    if (!InRange()) return Normalised().GetKKKString();
    const int d = pow + valueLength;
    if (d <= 3) return FloatText(RoundEven(readableValue, 0));
    // Leaves one to three integer digits in front of the unit: 12345 has d = 5, is divided by 10^3
    // and becomes 12.345.
    float f = readableValue / Pow10(static_cast<float>(valueLength - 1 - ((d - 1) % 3)));
    if (f - std::trunc(f) > 0.0f) {
        const float whole = std::trunc(f);
        // Aims at three significant digits, so 1.234567 shows as 1.23, 12.345 as 12.3 and 123.456
        // as 123.
        f = RoundEven(f, whole >= 100.0f ? 0 : whole >= 10.0f ? 1 : 2);
    }
    return FloatText(f) + GetKKKUnit();
}

template <bool L>
BigNumberAlphaT<L> BigNumberAlphaT<L>::Lg(const BigNumberAlphaT& pLeft, float pRight) {
    // The logarithm of base 1 is 0 and would be the divisor below.
    if (pRight == 1.0f) {
        engine::Debug::LogError("Infinity");
        return Zero();
    }
    const double logBase = std::log(static_cast<double>(pRight));
    // For a zero or negative number this is not finite, and the constructor at the end logs it and
    // gives 0.
    double v = std::log(static_cast<double>(pLeft.readableValue)) / logBase;
    // log(10^pow) taken as pow * log(10), which does not overflow for large powers.
    if (pLeft.pow >= 1) v += static_cast<double>(pLeft.pow) * std::log(10.0) / logBase;
    return BigNumberAlphaT(v);
}

template <bool L>
BigNumberAlphaT<L> BigNumberAlphaT<L>::Pow(const BigNumberAlphaT& pLeft, float pHat) {
    BigNumberAlphaT r(pLeft);
    return r.Pow(pHat);
}

template <bool L>
BigNumberAlphaT<L> BigNumberAlphaT<L>::Pow(float pLeft, float pHat) {
    BigNumberAlphaT r(pLeft);
    return r.Pow(pHat);
}

// Returns a reference to one of the arguments, p2 when they are equal, so the result must not
// outlive a temporary passed in.
template <bool L>
const BigNumberAlphaT<L>& BigNumberAlphaT<L>::Max(const BigNumberAlphaT& p1, const BigNumberAlphaT& p2) {
    return p1.CompareTo(p2) > 0 ? p1 : p2;
}

template <bool L>
BigNumberAlphaT<L> BigNumberAlphaT<L>::Random(const BigNumberAlphaT& p1, const BigNumberAlphaT& p2) {
    const bool firstGreater = p1.CompareTo(p2) > 0;
    const BigNumberAlphaT& smaller = firstGreater ? p2 : p1;
    const BigNumberAlphaT& larger = firstGreater ? p1 : p2;
    const BigNumberAlphaT ratio = larger / smaller;
    const float r = engine::Random::Range(0.0f, ratio.readableValue);
    return smaller * r;
}

template <bool L>
BigNumberAlphaT<L> BigNumberAlphaT<L>::Sqrt(const BigNumberAlphaT& pNumber) {
    BigNumberAlphaT r(pNumber);
    return r.Sqrt();
}

template <bool L>
BigNumberAlphaT<L> BigNumberAlphaT<L>::AA(int pBase) {
    return Pow(Ten(), 10.0f).Multiply(pBase);
}

// The header declares both as extern templates, so other units link against these two
// instantiations.
template class BigNumberAlphaT<false>;
template class BigNumberAlphaT<true>;

}  // namespace Utilities::Common
