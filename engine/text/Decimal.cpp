/*
 * Does decimal arithmetic by widening 96-bit mantissas into a 256-bit integer, working there
 * exactly, and narrowing the result again. Addition, multiplication and remainder hand a wide
 * value and its scale to Normalize, which drops digits with half-to-even rounding and ends in
 * FromParts, the gate that checks ranges and clears the sign of zero. Division works in 128 bits
 * and uses Normalize only at the end. Compare aligns scales in the same way but has nothing to
 * narrow. RoundTo serves the four rounding calls, and text or floating-point input is first
 * collected as digits plus a scale.
 */
#include "engine/text/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/text/NumberFormat.h"

namespace engine {
namespace {

using U128 = unsigned __int128;
constexpr U128 kMax96 = (U128{1} << 96) - 1;

// An unsigned 256-bit integer, enough for aligned sums (< 2^190) and products (< 2^192).
struct Big {
    // Least significant word first: w[0] holds bits 0 to 63, w[3] bits 192 to 255.
    uint64_t w[4] = {0, 0, 0, 0};

    static Big From(U128 v) {
        Big b;
        b.w[0] = static_cast<uint64_t>(v);
        b.w[1] = static_cast<uint64_t>(v >> 64);
        return b;
    }
    bool IsZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    bool FitsIn96() const { return w[3] == 0 && w[2] == 0 && (w[1] >> 32) == 0; }
    // Drops w[2] and w[3], so the value must already be known to fit, as after FitsIn96.
    U128 Low128() const { return (U128{w[1]} << 64) | w[0]; }
    bool Odd() const { return (w[0] & 1) != 0; }

    // Carries from the low word upwards. A 64-bit word times a 32-bit factor plus the carry stays
    // below 2^96, so the 128-bit temporary cannot overflow; only a carry out of the top word
    // throws.
    void MulSmall(uint32_t m) {
        U128 carry = 0;
        for (uint64_t& x : w) {
            U128 t = U128{x} * m + carry;
            x = static_cast<uint64_t>(t);
            carry = t >> 64;
        }
        if (carry != 0) throw std::overflow_error("Decimal: intermediate overflow");
    }
    // The addend doubles as the carry, so the loop ends at the first word that absorbs it.
    void AddSmall(uint64_t a) {
        for (uint64_t& x : w) {
            U128 t = U128{x} + a;
            x = static_cast<uint64_t>(t);
            a = static_cast<uint64_t>(t >> 64);
            if (a == 0) break;
        }
    }
    // Long division in place from the top word down; returns the remainder. Since rem < d < 2^32,
    // each partial quotient fits in one word. Dividing by 10 therefore removes the last decimal
    // digit and returns it.
    uint32_t DivSmall(uint32_t d) {
        U128 rem = 0;
        for (int i = 3; i >= 0; --i) {
            U128 cur = (rem << 64) | w[i];
            w[i] = static_cast<uint64_t>(cur / d);
            rem = cur % d;
        }
        return static_cast<uint32_t>(rem);
    }
    static int Cmp(const Big& a, const Big& b) {
        for (int i = 3; i >= 0; --i)
            if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
        return 0;
    }
    static Big Add(const Big& a, const Big& b) {
        Big r;
        uint64_t carry = 0;
        for (int i = 0; i < 4; ++i) {
            U128 t = U128{a.w[i]} + b.w[i] + carry;
            r.w[i] = static_cast<uint64_t>(t);
            carry = static_cast<uint64_t>(t >> 64);
        }
        return r;
    }
    // a - b for a >= b.
    static Big Sub(const Big& a, const Big& b) {
        Big r;
        uint64_t borrow = 0;
        for (int i = 0; i < 4; ++i) {
            // The subtraction wraps modulo 2^128 when it goes below zero, which sets the upper
            // half; that is how the borrow is detected.
            U128 t = U128{a.w[i]} - b.w[i] - borrow;
            r.w[i] = static_cast<uint64_t>(t);
            borrow = (t >> 64) != 0 ? 1 : 0;
        }
        return r;
    }
    static Big Mul(U128 a, U128 b) {
        uint64_t x[2] = {static_cast<uint64_t>(a), static_cast<uint64_t>(a >> 64)};
        uint64_t y[2] = {static_cast<uint64_t>(b), static_cast<uint64_t>(b >> 64)};
        Big r;
        for (int i = 0; i < 2; ++i) {
            U128 carry = 0;
            for (int j = 0; j < 2; ++j) {
                // Cannot overflow: (2^64-1)^2 plus two more values of at most 2^64-1 is exactly
                // 2^128-1.
                U128 t = U128{x[i]} * y[j] + r.w[i + j] + carry;
                r.w[i + j] = static_cast<uint64_t>(t);
                carry = t >> 64;
            }
            r.w[i + 2] = static_cast<uint64_t>(carry);
        }
        return r;
    }
    void Shl1() {
        // Runs from the top word down because each word takes the highest bit of its lower
        // neighbour before that one is shifted.
        for (int i = 3; i > 0; --i) w[i] = (w[i] << 1) | (w[i - 1] >> 63);
        w[0] <<= 1;
    }
    bool Bit(int i) const { return (w[i / 64] >> (i % 64)) & 1; }
    // Remainder of a / b (b != 0), by shift and subtract.
    static Big Mod(const Big& a, const Big& b) {
        // Feeds in the bits of a from the top. r is below b after each step, so it is below 2b
        // after the shift and one subtraction is enough. For 7 mod 3 (bits 111) r goes 1, then 3
        // reduced to 0, then 1.
        Big r;
        for (int i = 255; i >= 0; --i) {
            r.Shl1();
            if (a.Bit(i)) r.w[0] |= 1;
            if (Cmp(r, b) >= 0) r = Sub(r, b);
        }
        return r;
    }
};

// Multiplies by 10^by to align two scales. With a mantissa below 2^96 and at most 28 steps the
// result stays below 2^190, so MulSmall does not throw here.
Big Scaled(U128 m, int by) {
    Big b = Big::From(m);
    for (int i = 0; i < by; ++i) b.MulSmall(10);
    return b;
}

[[noreturn]] void Overflow() {
    throw std::overflow_error("Value was either too large or too small for a Decimal");
}

std::string MantissaDigits(U128 m) {
    // The loop below would give an empty string for zero.
    if (m == 0) return "0";
    std::string s;
    while (m != 0) {
        s.push_back(static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    }
    return std::string(s.rbegin(), s.rend());
}

}  // namespace

// Brings a mantissa into 96 bits and the scale into 0..28, rounding half to even. `sticky` tells that
// digits below the mantissa were already dropped and were not all zero.
static Decimal Normalize(Big m, long scale, bool negative, bool sticky = false) {
    // Normally runs once. Rounding up can turn 2^96-1 into 2^96, which no longer fits, and then
    // one more digit has to go.
    while (true) {
        bool reduced = false;
        uint32_t last = 0;
        while (!m.FitsIn96() || scale > Decimal::MaxScale) {
            // With no fraction digits left, dropping another would change the magnitude, so the
            // value is out of range.
            if (scale <= 0) Overflow();
            // last holds only the most recently dropped digit. Before it is replaced, a nonzero
            // one is folded into sticky, so an exact half can be told from slightly more than
            // half.
            if (reduced) sticky = sticky || last != 0;
            last = m.DivSmall(10);
            --scale;
            reduced = true;
        }
        // Rounds half to even: mantissa 25 at scale 29 leaves 2 with last = 5 and stays 2, while
        // 35 leaves the odd 3 and becomes 4. With sticky set, 25 would become 3.
        if (reduced && (last > 5 || (last == 5 && (sticky || m.Odd())))) m.AddSmall(1);
        if (m.FitsIn96()) break;
        sticky = false;
    }
    return Decimal::FromParts(m.Low128(), static_cast<int>(scale), negative);
}

Decimal Decimal::FromParts(Mantissa mantissa, int scale, bool negative) {
    if (mantissa > kMax96 || scale < 0 || scale > MaxScale) Overflow();
    Decimal d;
    d.mMantissa = mantissa;
    d.mScale = scale;
    // Zero is stored without a sign, so "-0" does not come out of ToString.
    d.mNegative = negative && mantissa != 0;
    return d;
}

Decimal Decimal::MaxValue() {
    return FromParts(kMax96, 0, false);
}
Decimal Decimal::MinValue() {
    return FromParts(kMax96, 0, true);
}

Decimal::Decimal(double v) {
    // The literal is 2^96-1, but the nearest double is 2^96, so this rejects everything from 2^96
    // up. NaN needs the isfinite test because comparisons with it are false.
    if (!std::isfinite(v) || std::fabs(v) >= 79228162514264337593543950335.0) Overflow();
    detail::DecimalDigits d = detail::RoundedDigits(v, false, 15);
    if (d.digits.empty()) return;
    Big m;
    for (char c : d.digits) {
        m.MulSmall(10);
        m.AddSmall(static_cast<uint64_t>(c - '0'));
    }
    // Places the last digit relative to the decimal point: digits "125" with point 2 give -1,
    // hence mantissa 125 and scale 1, or 12.5.
    long exponent = static_cast<long>(d.point) - static_cast<long>(d.digits.size());
    // A scale cannot be negative, so trailing zeros of large values go into the mantissa.
    for (long i = 0; i < exponent; ++i) m.MulSmall(10);
    *this = Normalize(m, exponent < 0 ? -exponent : 0, v < 0);
    // Without the reset the zero would keep scale 28 and print with 28 decimals.
    if (mMantissa == 0) *this = Decimal();  // too small: plain zero
}

Decimal::Decimal(float v) {
    const double a = std::fabs(static_cast<double>(v));
    if (!std::isfinite(a) || a >= 79228162514264337593543950335.0) Overflow();
    if (a == 0) return;
    // Every digit of the float's exact value (a float has fewer than 120), as d.ddd...e[+-]x.
    char buf[160];
    const auto end = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 120).ptr;
    const char* e = std::find(buf, end, 'e');
    // Joins the digit before the point with those after it, skipping the point, so digits[0] is
    // the leading nonzero digit.
    std::string digits(1, buf[0]);
    digits.append(buf + 2, static_cast<size_t>(e - (buf + 2)));
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is stepped over.
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exponent);
    const int point = exponent + 1;  // digits before the decimal point
    // Seven significant digits, and never more than the 28 places a decimal holds.
    const int keep = std::min(7, point + MaxScale);
    // Below zero the value is under a tenth of the last place and rounds to nothing. Zero itself
    // must go on, since the first digit may still round up to 1 at scale 28.
    if (keep < 0) return;
    U128 m = 0;
    for (int i = 0; i < keep; ++i) m = m * 10 + static_cast<unsigned>(digits[static_cast<size_t>(i)] - '0');
    const char next = digits[static_cast<size_t>(keep)];
    const bool sticky = digits.find_first_not_of('0', static_cast<size_t>(keep) + 1) != std::string::npos;
    if (next > '5' || (next == '5' && (sticky || (m & 1) != 0))) ++m;
    // 1.1f has point 1 and keeps 1100000, giving scale 6; the second loop below strips the zeros
    // to 11 at scale 1. Large values start with a negative scale, which the first loop turns into
    // trailing zeros.
    int scale = keep - point;
    for (; scale < 0; ++scale) m *= 10;
    for (; scale > 0 && m % 10 == 0; --scale) m /= 10;
    if (m == 0) return;  // too small: plain zero
    *this = FromParts(m, scale, v < 0);
}

double Decimal::ToDouble() const {
    // Going through text lets from_chars round once to the nearest double; dividing by a power of
    // ten in floating point could round more than once.
    std::string s = ToString();
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

int64_t Decimal::ToInt64() const {
    U128 m = mMantissa;
    for (int i = 0; i < mScale; ++i) m /= 10;
    constexpr U128 maxPositive = static_cast<U128>(INT64_MAX);
    // The negative side reaches one further, to 2^63.
    if (m > maxPositive + (mNegative ? 1 : 0))
        throw std::overflow_error("Value was either too large or too small for an Int64");
    // Negates as unsigned because 2^63 has no positive int64_t counterpart.
    return mNegative ? static_cast<int64_t>(0 - static_cast<uint64_t>(m)) : static_cast<int64_t>(m);
}

int Decimal::ToInt32() const {
    int64_t v = ToInt64();
    if (v < INT32_MIN || v > INT32_MAX)
        throw std::overflow_error("Value was either too large or too small for an Int32");
    return static_cast<int>(v);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    // Aligns to the larger scale: 1.5 + 0.25 becomes 150 + 25 = 175 at scale 2.
    int scale = std::max(a.mScale, b.mScale);
    Big x = Scaled(a.mMantissa, scale - a.mScale), y = Scaled(b.mMantissa, scale - b.mScale);
    if (a.mNegative == b.mNegative) return Normalize(Big::Add(x, y), scale, a.mNegative);
    // With different signs the smaller magnitude is taken from the larger, as Sub requires, and
    // the larger one gives the sign. Equal magnitudes give zero, whose sign FromParts clears.
    int c = Big::Cmp(x, y);
    if (c >= 0) return Normalize(Big::Sub(x, y), scale, a.mNegative);
    return Normalize(Big::Sub(y, x), scale, b.mNegative);
}

Decimal Decimal::operator-() const {
    Decimal r = *this;
    r.mNegative = !mNegative && mMantissa != 0;
    return r;
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    return a + (-b);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    // Scales add, so 1.5 * 0.25 is 15 * 25 = 375 at scale 3. The sum can reach 56, which Normalize
    // brings back to 28.
    return Normalize(Big::Mul(a.mMantissa, b.mMantissa), a.mScale + b.mScale, a.mNegative != b.mNegative);
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    if (b.mMantissa == 0) throw std::domain_error("Attempted to divide by zero");
    U128 d = b.mMantissa;
    // Long division on the mantissas: q collects the quotient digits and r, always below d, is
    // what remains to be divided.
    U128 q = a.mMantissa / d, r = a.mMantissa % d;
    int scale = a.mScale - b.mScale;
    // A negative scale means the quotient still needs its trailing zeros.
    for (; scale < 0; ++scale) {
        // Brings down one decimal digit. For 5 / 0.04 the scale starts at -2 with q = 1, r = 1;
        // the steps give 12 with r = 2, then 125 with r = 0.
        U128 next = q * 10 + (r * 10) / d;
        if (next > kMax96) Overflow();
        q = next;
        r = (r * 10) % d;
    }
    while (r != 0 && scale < Decimal::MaxScale) {
        U128 next = q * 10 + (r * 10) / d;
        // Unlike above, a full mantissa is no error here: only fraction digits are given up, and r
        // still holds them for the rounding.
        if (next > kMax96) break;
        q = next;
        r = (r * 10) % d;
        ++scale;
    }
    if (r != 0) {
        // Compares the remainder with half the divisor, ties going to the even quotient. The
        // increment may reach 2^96, which Normalize then shortens, or rejects at scale 0.
        U128 twice = r * 2;
        if (twice > d || (twice == d && (q & 1) != 0)) ++q;
    }
    return Normalize(Big::From(q), scale, a.mNegative != b.mNegative);
}

Decimal operator%(const Decimal& a, const Decimal& b) {
    if (b.mMantissa == 0) throw std::domain_error("Attempted to divide by zero");
    int scale = std::max(a.mScale, b.mScale);
    Big x = Scaled(a.mMantissa, scale - a.mScale), y = Scaled(b.mMantissa, scale - b.mScale);
    // The sign follows the dividend: -7.5 % 2 becomes 75 mod 20 = 15 at scale 1, so -1.5.
    return Normalize(Big::Mod(x, y), scale, a.mNegative);
}

int Decimal::Compare(const Decimal& a, const Decimal& b) {
    bool az = a.mMantissa == 0, bz = b.mMantissa == 0;
    if (az && bz) return 0;
    bool an = a.mNegative && !az, bn = b.mNegative && !bz;
    if (an != bn) return an ? -1 : 1;
    int scale = std::max(a.mScale, b.mScale);
    int c = Big::Cmp(Scaled(a.mMantissa, scale - a.mScale), Scaled(b.mMantissa, scale - b.mScale));
    // Between two negatives the larger magnitude is the smaller value.
    return an ? -c : c;
}

namespace {
enum class Mode { HalfEven, HalfAway, Truncate, Floor, Ceiling };

Decimal RoundTo(const Decimal& d, int decimals, Mode mode) {
    if (decimals < 0 || decimals > Decimal::MaxScale)
        throw std::out_of_range("Decimal: decimals must be from 0 to 28");
    // Only removes places and does not pad: 1.5 rounded to 3 decimals stays 1.5.
    if (d.Scale() <= decimals) return d;
    Big m = Big::From(d.Mantissa96());
    uint32_t last = 0;
    bool sticky = false;
    for (int i = d.Scale(); i > decimals; --i) {
        // After the loop last is the first dropped digit, and sticky tells whether anything
        // nonzero followed it.
        sticky = sticky || last != 0;
        last = m.DivSmall(10);
    }
    bool inexact = last != 0 || sticky;
    bool up = false;
    switch (mode) {
        case Mode::HalfEven:
            up = last > 5 || (last == 5 && (sticky || m.Odd()));
            break;
        case Mode::HalfAway:
            // A first dropped digit of 5 is already at least half, so sticky does not matter.
            up = last >= 5;
            break;
        case Mode::Truncate:
            break;
        case Mode::Floor:
            // up enlarges the magnitude, which lowers a negative value: -1.2 leaves 1 and becomes
            // -2. Ceiling mirrors this for positive values.
            up = inexact && d.IsNegative();
            break;
        case Mode::Ceiling:
            up = inexact && !d.IsNegative();
            break;
    }
    if (up) m.AddSmall(1);
    return Decimal::FromParts(m.Low128(), decimals, d.IsNegative());
}
}  // namespace

Decimal Decimal::Round(const Decimal& d, int decimals, bool awayFromZero) {
    return RoundTo(d, decimals, awayFromZero ? Mode::HalfAway : Mode::HalfEven);
}
Decimal Decimal::Truncate(const Decimal& d) {
    return RoundTo(d, 0, Mode::Truncate);
}
Decimal Decimal::Floor(const Decimal& d) {
    return RoundTo(d, 0, Mode::Floor);
}
Decimal Decimal::Ceiling(const Decimal& d) {
    return RoundTo(d, 0, Mode::Ceiling);
}

std::string Decimal::ToString() const {
    std::string digits = MantissaDigits(mMantissa);
    std::string out(mNegative ? 1 : 0, '-');
    if (mScale > 0) {
        const size_t scale = static_cast<size_t>(mScale);
        // Pads until one digit stands before the point: mantissa 5 at scale 2 becomes "005" and
        // prints as 0.05.
        if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
        out.append(digits, 0, digits.size() - scale);
        out += '.';
        out.append(digits, digits.size() - scale, scale);
    } else {
        out += digits;
    }
    return out;
}

std::string Decimal::ToString(std::string_view format) const {
    if (format.empty()) return ToString();
    detail::NumberSource s;
    s.digits.negative = mNegative;
    if (mMantissa != 0) {
        s.digits.digits = MantissaDigits(mMantissa);
        // Set before the trailing zeros are trimmed, so trimming does not move the point: 12.50
        // has "1250" and point 2, then "125" and still point 2.
        s.digits.point = static_cast<int>(s.digits.digits.size()) - mScale;
        while (s.digits.digits.back() == '0') s.digits.digits.pop_back();
    }
    return detail::FormatNumber(s, format);
}

bool Decimal::TryParse(std::string_view text, Decimal& out, NumberStyle style) {
    std::string_view s = TrimBlanks(text);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // Keeps up to 60 significant digits; the rest can only be fraction digits that matter for rounding.
    constexpr int kKeep = 60;
    // Sixty digits stay below 2^200, so MulSmall cannot throw in the loop, which lies outside the
    // try block.
    Big m;
    int kept = 0;
    long scale = 0;
    bool sticky = false, any = false, inFraction = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == '.' && !inFraction) {
            inFraction = true;
            continue;
        }
        if (c == ',' && style == NumberStyle::AllowThousands && !inFraction && any) continue;
        if (c < '0' || c > '9') return false;
        any = true;
        // Leading zeros use none of the 60 places but count in the scale after the point: "0.05"
        // ends as 5 at scale 2.
        if (kept == 0 && c == '0') {
            if (inFraction) ++scale;
            continue;
        }
        if (kept < kKeep) {
            m.MulSmall(10);
            m.AddSmall(static_cast<uint64_t>(c - '0'));
            ++kept;
            if (inFraction) ++scale;
        } else if (!inFraction) {
            return false;  // more than 60 integer digits
        } else {
            // Dropped fraction digits leave both mantissa and scale alone; Normalize needs to know
            // only whether one was nonzero.
            sticky = sticky || c != '0';
        }
    }
    // Rejects empty text, a lone sign and a lone point.
    if (!any) return false;
    try {
        // If Normalize throws, the assignment does not take place and out keeps its value.
        out = Normalize(m, scale, negative, sticky);
    } catch (const std::overflow_error&) {
        return false;
    }
    return true;
}

Decimal Decimal::Parse(std::string_view text, NumberStyle style) {
    Decimal d;
    if (!TryParse(text, d, style))
        throw FormatException("Input string \"" + std::string(text) + "\" is not a valid Decimal");
    return d;
}

}  // namespace engine
