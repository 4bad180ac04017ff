/*
 * Does arithmetic on very large numbers and turns them into text. A value is a decimal
 * readableValue times 10^pow, and valueLength caches how many integer digits readableValue has.
 * ConvertMaximum brings these three fields into one normal form. Add, Subtract, Multiply and
 * Divide first normalise an operand that fails InRange, then compute in decimal, fall back to
 * double precision through Wide when the decimal overflows, and finish in ConvertMaximum. The
 * comparisons read the fields as they are, so they depend on that form having been set up before.
 * The helper functions at the end work on digit text and supply the unit letters that the short
 * formats append.
 */
#include "utilities/Common/BigNumberBeta.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/base/Log.h"
#include "engine/math/Random.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/NumberParse.h"
#include "engine/text/StringUtil.h"

namespace Utilities::Common {

using engine::Decimal;

namespace {

// Half the int range is kept free on purpose: two clamped powers, or a power and a digit count,
// can be added as plain ints without overflow.
int ClampPow(int64_t p) { return static_cast<int>(std::clamp<int64_t>(p, INT_MIN / 2, INT_MAX / 2)); }

// 10^k as a decimal, the power taken in double precision; below the decimal's range it is 0, above it
// std::overflow_error (the callers fall back to double arithmetic).
Decimal P10(int k) {
    if (k < -Decimal::MaxScale) return Decimal(0);
    if (k > Decimal::MaxScale) throw std::overflow_error("power of ten beyond the decimal range");
    return Decimal(std::pow(10.0, static_cast<double>(k)));
}

Decimal Abs(const Decimal& d) { return d.IsNegative() ? -d : d; }

// The "#" pattern can give an empty text, which is replaced by "0" so that callers get at least
// one digit.
std::string HashPattern(const Decimal& d) {
    std::string s = d.ToString("#");
    return s.empty() ? "0" : s;
}

}  // namespace

const Decimal& BigNumberBeta::MAX_READ_VALUE() {
    static const Decimal value = Decimal::Parse("999999999999999");
    return value;
}

// Counts the integer digits after rounding, so 999.5 rounds to 1000 and gives 4, while 0.4 rounds
// to 0 and gives 1. The result is at least 1, which callers need because they scale by 10^(length
// - 1).
int BigNumberBeta::GetLength(double x) {
    if (!std::isfinite(x)) return 1;
    const double r = std::fabs(std::nearbyint(x));  // half to even in the default rounding mode
    if (r == 0.0) return 1;
    // Counted exactly where an integer holds it: log10 rounds 999,999,999,999,999 up to 15.
    if (r < 1e18) {
        uint64_t v = static_cast<uint64_t>(r);
        int digits = 0;
        while (v > 0) {
            v /= 10;
            ++digits;
        }
        return digits;
    }
    return static_cast<int>(std::floor(std::log10(r))) + 1;
}

namespace {
// The decimal of a double that fits; the readable value and the power it needs otherwise.
void FromDouble(double v, Decimal& readable, int& pow) {
    // Infinity and NaN have no digits to count or convert, so they end here as a logged zero.
    if (!std::isfinite(v)) {
        engine::Debug::LogError("BigNumberBeta: the value is not finite, set to 0");
        readable = Decimal(0);
        pow = 0;
        return;
    }
    const int len = BigNumberBeta::GetLength(v);
    int p = 0;
    if (len > BigNumberBeta::MAX_READ_LENGTH) {
        // Only the surplus digits move into the power. With a limit of 15, 1e20 has 21 digits, so
        // p is 6 and the readable value becomes 1e14.
        p = len - BigNumberBeta::MAX_READ_LENGTH;
        v /= std::pow(10.0, static_cast<double>(p));
    }
    readable = Decimal(v);
    pow = p;
}

// The same for a float: its readable value keeps the float's 7 digits. A value cut down by a power of
// ten was divided in double precision and keeps the double's digits.
void FromFloat(float v, Decimal& readable, int& pow) {
    if (!std::isfinite(v) || BigNumberBeta::GetLength(static_cast<double>(v)) > BigNumberBeta::MAX_READ_LENGTH) {
        FromDouble(static_cast<double>(v), readable, pow);
        return;
    }
    readable = Decimal(v);
    pow = 0;
}
}  // namespace

BigNumberBeta::BigNumberBeta(int pValue) : readableValue(pValue) { ConvertMaximum(); }
BigNumberBeta::BigNumberBeta(int64_t pValue) : readableValue(pValue) { ConvertMaximum(); }
BigNumberBeta::BigNumberBeta(const Decimal& pValue) : readableValue(pValue) { ConvertMaximum(); }
BigNumberBeta::BigNumberBeta(float pValue) {
    FromFloat(pValue, readableValue, pow);
    ConvertMaximum();
}
BigNumberBeta::BigNumberBeta(double pValue) {
    FromDouble(pValue, readableValue, pow);
    ConvertMaximum();
}
BigNumberBeta::BigNumberBeta(const Decimal& pValue, int pPow) : readableValue(pValue), pow(pPow) { ConvertMaximum(); }
// The unit is put in upper case before the lookup, so "k" and "K" give the same power.
BigNumberBeta::BigNumberBeta(const Decimal& pValue, const std::string& pKKKUnit)
    : readableValue(pValue), pow(GetPowFromUnit(engine::ToUpper(pKKKUnit))) {
    ConvertMaximum();
}

// Reads the integer part as text when it is longer than a readable value may be. The leading
// MAX_READ_LENGTH characters are parsed and the count of those dropped becomes the power: with a
// limit of 15, the 17 digits "12345678901234567" become 123456789012345 with pow 2. Dropped digits
// and the fraction are lost, not rounded. Shorter text is parsed whole and keeps its fraction.
BigNumberBeta::BigNumberBeta(const std::string& pValue) {
    // An empty text is accepted without an error and leaves the members at their initial values.
    if (pValue.empty()) return;
    const std::string_view text = engine::TrimBlanks(pValue);
    const std::string_view integer = text.substr(0, text.find('.'));
    if (static_cast<int>(integer.size()) > MAX_READ_LENGTH) {
        if (!detail::IsPlainNumber(text)) {
            engine::Debug::LogError("Could not convert value " + detail::Shorten(integer));
            return;
        }
        // Computed in 64 bits and checked before the narrowing to int below. Text beyond the limit
        // throws here, whereas an arithmetic result beyond it is capped in ConvertMaximum.
        const int64_t p = static_cast<int64_t>(integer.size()) - MAX_READ_LENGTH;
        if (p > MAX_POW)
            throw engine::FormatException("Input string \"" + detail::Shorten(text) +
                                          "\" is beyond the range of big numbers (10^" + std::to_string(MAX_POW + 15) +
                                          ")");
        readableValue = Decimal::Parse(integer.substr(0, MAX_READ_LENGTH));
        pow = static_cast<int>(p);
    } else {
        readableValue = Decimal::Parse(pValue);
    }
    ConvertMaximum();
}

// Takes over the power and length as they are and converts only the float. Normalising is skipped
// unless FromFloat had to move digits into a power of its own.
BigNumberBeta::BigNumberBeta(const BigNumberAlpha& pNumber) : pow(pNumber.pow), valueLength(pNumber.valueLength) {
    int extra = 0;
    FromFloat(pNumber.readableValue, readableValue, extra);
    if (extra != 0) {
        // Only an unnormalised float is too large for a decimal; fold the excess into the power.
        pow = ClampPow(static_cast<int64_t>(pow) + extra);
        ConvertMaximum();
    }
}

BigNumberBeta BigNumberBeta::ToBigNumber(const std::string& pKKKNumber) {
    return BigNumberBeta(BigNumberAlpha::ExpandUnitText(pKKKNumber));
}

// Restores the normal form after a change. Afterwards pow lies between 0 and MAX_POW, and a power
// above 0 means that readableValue already fills its 15 digits. Zero has the single form 0 with
// pow 0 and length 1.
BigNumberBeta& BigNumberBeta::ConvertMaximum() {
    if (readableValue.IsZero()) {
        pow = 0;
        valueLength = 1;
        return *this;
    }
    const Decimal ten(10);
    Decimal a = Abs(readableValue);
    // Each step moves one digit into the power and keeps it as a fraction: 1234567890123456789
    // takes four steps and ends as 123456789012345.6789 with pow 4.
    while (a > MAX_READ_VALUE()) {
        a /= ten;
        readableValue /= ten;
        pow = ClampPow(static_cast<int64_t>(pow) + 1);
    }
    const Decimal low = MAX_READ_VALUE() / ten;
    // The opposite direction: digits are taken back from the power while there is room, so 5 with
    // pow 3 becomes 5000 with pow 0. This gives equal values the same power, which CompareTo
    // relies on.
    while (a < low && pow > 0) {
        a *= ten;
        readableValue *= ten;
        --pow;
    }
    // A negative power is folded into the fraction: 1234 with pow -2 becomes 12.34 with pow 0. If
    // the power is below the decimal's scale, P10 returns 0 and the number becomes zero.
    if (pow < 0) {
        readableValue *= P10(pow);
        pow = 0;
    }
    if (readableValue.IsZero()) pow = 0;
    // Too large a result saturates with its sign kept instead of throwing, so a chain of
    // operations can go on.
    if (pow > MAX_POW) {
        engine::Debug::LogError("Number is too big, kept at the largest number (power " + std::to_string(MAX_POW) + ")");
        readableValue = readableValue.IsNegative() ? -MAX_READ_VALUE() : MAX_READ_VALUE();
        pow = MAX_POW;
    }
    // Must come last, because the steps above may have changed readableValue.
    valueLength = GetLength(readableValue.ToDouble());
    return *this;
}

bool BigNumberBeta::InRange() const {
    // The length must be the readable value's own: the texts scale by 10^(valueLength - 3) and
    // 10^(valueLength - 1), which must stay decimals.
    return pow >= 0 && pow <= MAX_POW && valueLength == GetLength(readableValue.ToDouble());
}

// Works on a copy, so const methods and const operands can be brought into range without being
// changed. The result passes InRange, so the methods that call themselves again through it do so
// once.
BigNumberBeta BigNumberBeta::Normalised() const {
    BigNumberBeta n(*this);
    return n.ConvertMaximum();
}

// Refreshes only the cached length, leaving pow and readableValue untouched, for use after
// readableValue was changed directly.
BigNumberBeta& BigNumberBeta::UpdateValueLength() {
    valueLength = GetLength(readableValue.ToDouble());
    return *this;
}

BigNumberBeta& BigNumberBeta::Clear() {
    readableValue = Decimal(0);
    pow = 0;
    valueLength = 1;
    return *this;
}

namespace {
// The value m x 10^p of a number, in double precision, for steps the decimal cannot hold.
struct Wide {
    double m;
    int64_t p;
};
Wide WideOf(const BigNumberBeta& n) { return {n.readableValue.ToDouble(), n.pow}; }
// Leaves valueLength stale, so a caller has to run ConvertMaximum afterwards. A non-finite m is
// stored as zero by FromDouble.
void SetWide(BigNumberBeta& n, double m, int64_t p) {
    Decimal r;
    int extra = 0;
    FromDouble(m, r, extra);
    n.readableValue = r;
    n.pow = ClampPow(p + extra);
}
// a + sign x b at the power of the larger one.
void AddWide(BigNumberBeta& self, const BigNumberBeta& n, double sign) {
    const Wide a = WideOf(self), b = WideOf(n);
    // Scaling to the larger power keeps both factors at 1 or below, so the smaller number fades
    // towards 0 and the larger one cannot overflow.
    const int64_t p = std::max(a.p, b.p);
    const double m = a.m * std::pow(10.0, static_cast<double>(a.p - p)) +
                     sign * b.m * std::pow(10.0, static_cast<double>(b.p - p));
    SetWide(self, m, p);
}
}  // namespace

// Lines the operands up at the larger power and adds the readable values. For example,
// 100000000000000 with pow 4 plus 250000000000000 with pow 2 scales the second by 10^-2 and gives
// 102500000000000 with pow 4. When the powers are further apart than the decimal's scale, P10
// returns 0 and the smaller number adds nothing.
BigNumberBeta& BigNumberBeta::Add(const BigNumberBeta& n) {
    if (!InRange()) ConvertMaximum();
    if (!n.InRange()) return Add(n.Normalised());
    if (n.readableValue.IsZero()) return *this;
    try {
        if (readableValue.IsZero()) {
            readableValue = n.readableValue;
            pow = n.pow;
        } else if (pow == n.pow) {
            readableValue += n.readableValue;
        } else if (pow > n.pow) {
            readableValue += n.readableValue * P10(n.pow - pow);
        } else {
            readableValue = n.readableValue + readableValue * P10(pow - n.pow);
            // Changed only after the sum, which may throw: the fallback below must still see the
            // old power.
            pow = n.pow;
        }
    } catch (const std::overflow_error&) {
        AddWide(*this, n, 1.0);
    }
    return ConvertMaximum();
}

// Mirrors Add with the sign of n reversed. The order of the operands matters in the last branch,
// where this number is the one scaled down.
BigNumberBeta& BigNumberBeta::Subtract(const BigNumberBeta& n) {
    if (!InRange()) ConvertMaximum();
    if (!n.InRange()) return Subtract(n.Normalised());
    if (n.readableValue.IsZero()) return *this;
    try {
        if (readableValue.IsZero()) {
            readableValue = -n.readableValue;
            pow = n.pow;
        } else if (pow == n.pow) {
            readableValue -= n.readableValue;
        } else if (pow > n.pow) {
            readableValue -= n.readableValue * P10(n.pow - pow);
        } else {
            readableValue = readableValue * P10(pow - n.pow) - n.readableValue;
            pow = n.pow;
        }
    } catch (const std::overflow_error&) {
        AddWide(*this, n, -1.0);
    }
    return ConvertMaximum();
}

BigNumberBeta& BigNumberBeta::Multiply(const BigNumberBeta& n) {
    if (!InRange()) ConvertMaximum();
    if (!n.InRange()) return Multiply(n.Normalised());
    if (n.readableValue.IsZero()) return Clear();
    try {
        // Two full 15-digit values do not fit a decimal: then the right side is scaled down as when the
        // powers differ, which gives the same value.
        if (pow == n.pow && valueLength + n.valueLength <= 27) {
            readableValue *= n.readableValue;
            pow = ClampPow(static_cast<int64_t>(pow) + n.pow);
        } else if (pow >= n.pow) {
            // The right side is reduced to its leading digit and fraction, and the digits removed
            // go to the power. For 200000000000000 with pow 3 times 50, the factor is 5 and pow
            // becomes 3 + 0 + 1 = 4. ConvertMaximum then turns 10^15 with pow 4 into 10^14 with
            // pow 5.
            readableValue *= n.readableValue / P10(n.valueLength - 1);
            pow = ClampPow(static_cast<int64_t>(pow) + n.pow + n.valueLength - 1);
        } else {
            readableValue = n.readableValue * (readableValue / P10(valueLength - 1));
            pow = ClampPow(static_cast<int64_t>(pow) + n.pow + valueLength - 1);
        }
    } catch (const std::overflow_error&) {
        const Wide a = WideOf(*this), b = WideOf(n);
        SetWide(*this, a.m * b.m, a.p + b.p);
    }
    return ConvertMaximum();
}

// Divides the readable values and subtracts the powers. Dividing by zero logs an error and leaves
// this number unchanged, and zero divided by anything returns before that check.
BigNumberBeta& BigNumberBeta::Divide(const BigNumberBeta& divisor) {
    if (!InRange()) ConvertMaximum();
    if (!divisor.InRange()) return Divide(divisor.Normalised());
    if (readableValue.IsZero()) return *this;
    if (divisor.readableValue.IsZero()) {
        engine::Debug::LogError("Could not divide to Zero!");
        return *this;
    }
    // A copy is needed because the divisor is rescaled below. It also keeps x.Divide(x) correct,
    // since changing readableValue would otherwise change the divisor too.
    BigNumberBeta n(divisor);
    const Decimal limit = MAX_READ_VALUE() / Decimal(100000);
    const Decimal scale(100000);
    // Brings an operand down to at most ten integer digits, with the power raised by 5 to match.
    // 600000000000000 with pow 2 divided by 3 becomes 6000000000 with pow 7, the quotient is
    // 2000000000, and ConvertMaximum restores 200000000000000 with pow 2.
    if (Abs(readableValue) > limit) {
        readableValue /= scale;
        pow = ClampPow(static_cast<int64_t>(pow) + 5);
    }
    if (Abs(n.readableValue) > limit) {
        n.readableValue /= scale;
        n.pow = ClampPow(static_cast<int64_t>(n.pow) + 5);
    }
    try {
        readableValue /= n.readableValue;
        pow = ClampPow(static_cast<int64_t>(pow) - n.pow);
    } catch (const std::overflow_error&) {
        const Wide a = WideOf(*this), b = WideOf(n);
        SetWide(*this, a.m / b.m, a.p - b.p);
    }
    return ConvertMaximum();
}

// Raises the absolute value to the absolute exponent in double precision, then applies a negative
// exponent as a reciprocal and puts the sign back. The number is split into a mantissa m and a
// power p, which are raised separately so that the full result never has to fit a double.
BigNumberBeta& BigNumberBeta::Pow(float pHat) {
    if (!std::isfinite(pHat)) {
        engine::Debug::LogError("Could not raise to a power that is not a number");
        return *this;
    }
    if (!InRange()) ConvertMaximum();
    if (pHat == 1.0f) return *this;
    if (pHat == 0.0f) {
        readableValue = Decimal(1);
        pow = 0;
        valueLength = 1;
        return *this;
    }
    const bool negative = readableValue.IsNegative();
    double m = std::fabs(readableValue.ToDouble()) / std::pow(10.0, static_cast<double>(valueLength - 1));
    int64_t p = static_cast<int64_t>(pow) + valueLength - 1;
    // The value stays the same, since 10 x 10^(p-1) equals 1 x 10^p.
    if (m == 1.0) {
        m = 10.0;
        --p;
    }
    double a = std::fabs(static_cast<double>(pHat));
    const double t = std::trunc(a);
    // The whole part of the exponent times p goes straight to the new power. The fractional part
    // is collected in c, because it may not give a whole power of ten.
    double newPow = t * static_cast<double>(p);
    double c = (a - t) * static_cast<double>(p);
    if (a > 1.0) {
        do {
            // Taking m to the fourth power and quartering a leaves m^a unchanged. Each division of
            // m by ten is paid back by adding a to c. For 6000^2, m = 6 becomes 1296 and then
            // 129.6, with a = 0.5 and c = 0.5. The final step gives sqrt(129.6) x sqrt(10) = 36,
            // with power 6. Since m is at most 1000 when a round begins again, it cannot overflow.
            m = m * m * m * m;
            a /= 4.0;
            while (m > 1000.0) {
                m /= 10.0;
                c += a;
            }
        } while (a > 1.0);
    }
    newPow += std::trunc(c);
    m = std::pow(m, a) * std::pow(10.0, c - std::trunc(c));
    // Clamped while still a double, because converting a double outside the int64 range is
    // undefined.
    SetWide(*this, m, static_cast<int64_t>(std::clamp(newPow, -1e15, 1e15)));
    ConvertMaximum();
    if (pHat < 0.0f) {
        BigNumberBeta one = One();
        one.Divide(*this);
        *this = one;
    }
    // The mantissa was taken from the absolute value, so an odd exponent has to restore the minus:
    // (-2)^3 gives -8 and (-2)^2 gives 4.
    if (negative && std::fmod(t, 2.0) != 0.0) readableValue = -readableValue;
    return ConvertMaximum();
}

BigNumberBeta& BigNumberBeta::Sqrt() {
    if (!InRange()) ConvertMaximum();
    if (readableValue.IsNegative()) {
        engine::Debug::LogError("Could not take the square root of a negative number");
        return Clear();
    }
    const double r = readableValue.ToDouble();
    // Halving needs an even power, so an odd one lends a factor of ten to the readable value. For
    // 400000000000000 with pow 3 the root is taken of 4 x 10^15, giving about 63245553.2 with pow
    // 1, which normalises to about 632455532.
    if (pow % 2 != 0) {
        SetWide(*this, std::sqrt(r * 10.0), (pow - 1) / 2);
    } else {
        SetWide(*this, std::sqrt(r), pow / 2);
    }
    return ConvertMaximum();
}

// Gets the remainder from the fraction of the quotient: 17 mod 5 divides to 3.4, keeps 0.4 and
// multiplies it by 5 to give 2. A number smaller than n is its own remainder.
BigNumberBeta BigNumberBeta::Mod(const BigNumberBeta& n) const {
    if (CompareTo(n) < 0) return *this;
    BigNumberBeta q = *this / n;
    BigNumberBeta frac(q.readableValue - Decimal::Truncate(q.readableValue));
    return frac.Multiply(n);
}

// Compares powers first and looks at the readable values only when they are equal. Both sides must
// already be normalised, as nothing is converted here: 5 left with pow 3 would rank above 9000
// with pow 0.
int BigNumberBeta::CompareTo(const BigNumberBeta& n) const {
    if (pow != n.pow) return pow > n.pow ? 1 : -1;
    const int c = Decimal::Compare(readableValue, n.readableValue);
    return c > 0 ? 1 : c < 0 ? -1 : 0;
}

int BigNumberBeta::CompareTo(float f) const {
    if (static_cast<float>(readableValue.ToDouble()) > f) return 1;
    return CompareTo(BigNumberBeta(f));
}

bool BigNumberBeta::GreaterThan(const BigNumberBeta& n) const {
    if (pow != n.pow) return pow > n.pow;
    return readableValue > n.readableValue;
}

bool BigNumberBeta::IsTooSmallTo(const BigNumberBeta& pOther) const {
    // Compares total digit counts, in 64 bits to avoid overflow. Against 5, a number of 11 digits
    // gives 10 and is true, while one of 10 digits gives 9 and is false.
    return static_cast<int64_t>(pOther.pow) + pOther.valueLength - pow - valueLength > 9;
}

int BigNumberBeta::ToInt() const {
    if (!InRange()) return Normalised().ToInt();
    if (pow > 0) {
        const std::string text = GetString(true);
        int v = 0;
        if (engine::TryParseInt(text, v)) return v;
        engine::Debug::LogError("Value is invalid, can not be Integer! " + detail::Shorten(text));
        return INT_MAX;
    }
    if (readableValue > Decimal(INT_MAX)) {
        engine::Debug::LogError("Value is too big that can not be Integer!");
        return INT_MAX;
    }
    if (readableValue < Decimal(INT_MIN)) {
        engine::Debug::LogError("Value is too big that can not be Integer!");
        return INT_MIN;
    }
    // The range checks above have to come first. Truncation drops the fraction towards zero, so
    // 2.9 gives 2 and -2.9 gives -2.
    return Decimal::Truncate(readableValue).ToInt32();
}

int64_t BigNumberBeta::ToLong() const {
    if (!InRange()) return Normalised().ToLong();
    if (pow > 0) {
        // Going through the digit text applies the power without a decimal multiplication:
        // 123456789012345 with pow 2 is parsed from "12345678901234500".
        const std::string text = GetString(true);
        int64_t v = 0;
        if (engine::TryParseInt64(text, v)) return v;
        engine::Debug::LogError("Value is invalid, can not be Integer! " + detail::Shorten(text));
        return INT64_MAX;
    }
    if (readableValue > Decimal(INT64_MAX) || readableValue < Decimal(INT64_MIN)) {
        engine::Debug::LogError("Value is too big that can not be Integer!");
        return 0;
    }
    return Decimal::Truncate(readableValue).ToInt64();
}

// Writes the number out in full. Short numbers are rounded, to a whole number or to two decimals.
// With a power above 0, the decimal point is moved in the text itself, so the length is not
// limited by what a decimal can hold.
std::string BigNumberBeta::GetString(bool pStripDecimal) const {
    if (!InRange()) return Normalised().GetString(pStripDecimal);
    const int d = pow + valueLength;
    if (d <= 3) {
        if (pStripDecimal) return HashPattern(Decimal::Round(readableValue, 0));
        return Decimal::Round(readableValue, 2).ToString();
    }
    if (pow == 0) return pStripDecimal ? HashPattern(readableValue) : readableValue.ToString();
    const std::vector<std::string> parts = engine::Split(readableValue.ToString(), '.');
    std::string out = parts[0];
    const size_t zeros = static_cast<size_t>(std::max(pow, 0));
    if (parts.size() == 1) {
        out.append(zeros, '0');
    } else if (parts.size() == 2) {
        const std::string& x = parts[1];
        // The fraction fills the places the power opens, and zeros fill the rest:
        // 123456789012345.67 with pow 4 ends in "6700". Fraction digits beyond the power are cut
        // off, not rounded.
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

// Uses two layouts. With a power there is one digit before the point, so 123456789012345 with pow
// 4 gives "1.23E+18". Without one, numbers of four digits or more keep three, so 1234567 gives
// "123.46E+4".
std::string BigNumberBeta::GetNotationString() const {
    if (!InRange()) return Normalised().GetNotationString();
    if (pow >= 1) {
        const Decimal m = Decimal::Round(readableValue / P10(valueLength - 1), 2);
        return m.ToString() + "E+" + std::to_string(valueLength - 1 + pow);
    }
    if (valueLength < 4) return Decimal::Round(readableValue, 2).ToString();
    const Decimal m = Decimal::Round(readableValue / P10(valueLength - 3), 2);
    return m.ToString() + "E+" + std::to_string(valueLength - 3);
}

std::string BigNumberBeta::GetKKKUnit() const {
    if (!InRange()) return Normalised().GetKKKUnit();
    return BigNumberHelper::UnitOfLength(pow + valueLength);
}

int BigNumberBeta::Length() const {
    if (!InRange()) return Normalised().Length();
    return pow + valueLength;
}

std::string BigNumberBeta::GetKKKString() const {
    if (!InRange()) return Normalised().GetKKKString();
    const int d = pow + valueLength;
    if (d <= 3) return Decimal::Round(readableValue, 0).ToString();
    // Leaves one to three digits before the point. The group comes from the total length d, but
    // the divisor uses valueLength because only readableValue is scaled. 45678 has d = 5, is
    // divided by 10^3 to 45.678, and is shown as "45.7K".
    Decimal f = readableValue / P10(valueLength - 1 - ((d - 1) % 3));
    const Decimal whole = Decimal::Truncate(f);
    // Fewer decimals are kept as the whole part grows, which holds a rounded result to about three
    // digits: 1.23, 45.7 or 123.
    if (f - whole > Decimal(0))
        f = Decimal::Round(f, whole >= Decimal(100) ? 0 : whole >= Decimal(10) ? 1 : 2);
    return f.ToString() + GetKKKUnit();
}

// Adds the logarithm of the readable value and that of the power, so the number itself never has
// to fit a double. In base 10, 10^14 with pow 2 gives 14 + 2 = 16. A zero or negative number has
// no finite logarithm, and the constructor turns that into a logged 0.
BigNumberBeta BigNumberBeta::Lg(const BigNumberBeta& pLeft, float pRight) {
    if (pRight == 1.0f) {
        engine::Debug::LogError("Infinity");
        return BigNumberBeta(0);
    }
    const double logBase = std::log(static_cast<double>(pRight));
    double v = std::log(pLeft.readableValue.ToDouble()) / logBase;
    if (pLeft.pow >= 1) v += static_cast<double>(pLeft.pow) * std::log(10.0) / logBase;
    return BigNumberBeta(v);
}

BigNumberBeta BigNumberBeta::Pow(const BigNumberBeta& pLeft, int pHat) {
    // Works on a copy, so pLeft is unchanged. The exponent passes through a float, which holds
    // whole numbers exactly up to 16777216.
    return BigNumberBeta(pLeft).Pow(static_cast<float>(pHat));
}
BigNumberBeta BigNumberBeta::Pow(float pLeft, int pHat) { return BigNumberBeta(pLeft).Pow(static_cast<float>(pHat)); }
BigNumberBeta BigNumberBeta::Pow(const BigNumberAlpha& pLeft, int pHat) {
    return BigNumberBeta(pLeft).Pow(static_cast<float>(pHat));
}

// Returns a reference to one of the arguments, so the result must not outlive them. On a tie it is
// p2.
const BigNumberBeta& BigNumberBeta::Max(const BigNumberBeta& p1, const BigNumberBeta& p2) {
    return p1.CompareTo(p2) > 0 ? p1 : p2;
}

BigNumberBeta BigNumberBeta::Random(const BigNumberBeta& p1, const BigNumberBeta& p2) {
    const bool firstGreater = p1.CompareTo(p2) > 0;
    const BigNumberBeta& smaller = firstGreater ? p2 : p1;
    const BigNumberBeta& larger = firstGreater ? p1 : p2;
    const BigNumberBeta ratio = larger / smaller;
    const float r = engine::Random::Range(0.0f, static_cast<float>(ratio.readableValue.ToDouble()));
    return smaller * r;
}

BigNumberBeta BigNumberBeta::Sqrt(const BigNumberBeta& pNumber) { return BigNumberBeta(pNumber).Sqrt(); }

BigNumberBeta BigNumberBeta::AA(int pBase) { return Pow(Ten(), 10).Multiply(pBase); }

// ---- BigNumberHelper ----

std::string BigNumberHelper::UnitOfLength(int d) {
    if (d <= 3) return "";
    if (d <= 6) return "K";
    if (d <= 9) return "M";
    if (d <= 12) return "B";
    if (d <= 15) return "T";
    // From 16 digits on, each group of three takes the next letter, written twice at first: 16 to
    // 18 digits give "AA" and 19 to 21 give "BB". After "ZZ" at 93 digits the letters start again
    // with one more repeat, so 94 gives "AAA".
    const char letter = static_cast<char>('A' + ((d - 16) / 3) % 26);
    return std::string(static_cast<size_t>((d - 16) / 78 + 2), letter);
}

namespace {
// Head digits, then "." and the next digits up to `maxNum` shown (no more than the text holds).
std::string HeadAndTail(const std::string& digits, int maxNum) {
    const int len = static_cast<int>(digits.size());
    // The head has one to three digits, so that whole groups of three remain after it. "1234567"
    // with maxNum 3 has a head of 1 and a tail of 2 and gives "1.23". The rest is cut off, not
    // rounded. The text must not be empty.
    const int h = (len - 1) % 3 + 1;
    std::string out = digits.substr(0, static_cast<size_t>(h));
    if (h < maxNum) {
        const int tail = std::min(maxNum - h, len - h);
        if (tail > 0) {
            out += '.';
            out.append(digits, static_cast<size_t>(h), static_cast<size_t>(tail));
        }
    }
    return out;
}
}  // namespace

std::string BigNumberHelper::ToKKKNumber(const std::string& pNumber, int maxNum) {
    // The size of the text is taken as the digit count, so the input should be plain digits
    // without a sign or point.
    if (pNumber.size() < 4) return pNumber;
    return HeadAndTail(pNumber, maxNum) + UnitOfLength(static_cast<int>(pNumber.size()));
}

std::string BigNumberHelper::ToKKKNumber(float pValue, int maxNum) {
    const float a = std::fabs(pValue);
    if (!std::isfinite(a)) return "0";
    if (a < 1.0f) return "0";
    if (a < 1000.0f) return engine::Format(pValue, "#");
    const int len = static_cast<int>(std::floor(std::log10(static_cast<double>(a)))) + 1;
    // Formatted from the absolute value because HeadAndTail counts every character as a digit; the
    // minus is put in front separately.
    const std::string digits = engine::Format(a, "#");
    std::string out = pValue < 0.0f ? "-" : "";
    return out + HeadAndTail(digits, maxNum) + UnitOfLength(len);
}

// Takes text that already has an exponent, or plain digits. Plain digits keep four before the
// point: "1234567" with two digits after the dot gives "1234.56E+03". An integer part of up to
// four digits is only rounded to two decimals and gets no exponent.
std::string BigNumberHelper::ToNotation(const std::string& pNumber, int pLenAfterDot) {
    if (pNumber.empty()) return "0";
    const size_t e = pNumber.find('E');
    if (e != std::string::npos) {
        double m = 0.0;
        engine::TryParseDouble(pNumber.substr(0, e), m);
        std::string exponent = pNumber.substr(e + 1);
        // An exponent with its own sign keeps just that sign.
        std::string sign = "+";
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
            if (exponent[0] == '-') sign = "-";
            exponent = exponent.substr(1);
        }
        return engine::ToString(engine::RoundHalfEven(m, 2)) + "E" + sign + exponent;
    }
    const std::string integer = pNumber.substr(0, pNumber.find('.'));
    if (integer.size() <= 4) {
        double v = 0.0;
        if (!engine::TryParseDouble(pNumber, v)) {
            engine::Debug::LogError("BigNumberHelper.ToNotation: not a number: " + pNumber);
            return "0";
        }
        return engine::ToString(engine::RoundHalfEven(v, 2));
    }
    const size_t rest = integer.size() - 4;
    std::string exponent = std::to_string(rest);
    // The exponent is padded to two digits here, while one given in the input keeps its own width.
    if (exponent.size() < 2) exponent = "0" + exponent;
    const std::string head = integer.substr(0, 4);
    // The tail keeps its digits as written (leading zeros included); an all-zero tail is left out, an
    // empty one (no digits asked for) still leaves its point.
    const size_t tailLen = std::min(rest, static_cast<size_t>(std::max(pLenAfterDot, 0)));
    const std::string tail = integer.substr(4, tailLen);
    const bool allZero = !tail.empty() && tail.find_first_not_of('0') == std::string::npos;
    if (allZero) return head + "E+" + exponent;
    return head + "." + tail + "E+" + exponent;
}

std::string BigNumberHelper::RemoveDecimalPart(const std::string& pNumber) {
    // Without a point, find returns npos and substr then keeps the whole text.
    return pNumber.substr(0, pNumber.find('.'));
}

// Works from the logarithm without rounding first, so unlike BigNumberBeta::GetLength it can go
// below 1: 0.5 gives 0 and 0.05 gives -1. Zero is handled apart because its logarithm is not
// finite.
int BigNumberHelper::GetLength(float pNumber) {
    if (pNumber == 0.0f || !std::isfinite(pNumber)) return 1;
    return static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(pNumber))))) + 1;
}

}  // namespace Utilities::Common
