#pragma once
// A 128-bit decimal number: a 96-bit unsigned integer mantissa, a power-of-ten scale 0..28 and a sign.
// Results that need more digits are rounded half to even; results too large for 96 bits throw
// std::overflow_error, division by zero std::domain_error.
//
// The scale is kept as the arithmetic produces it, so ToString() shows trailing zeros the scale implies:
// 1.5 + 0.00 prints "1.50", 2.50 * 2 prints "5.00". Division gives the shortest exact result or 28-29
// significant digits (1 / 3 = "0.3333333333333333333333333333").
#include <compare>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/NumberParse.h"

namespace engine {

class Decimal {
public:
    using Mantissa = unsigned __int128;
    static constexpr int MaxScale = 28;

    constexpr Decimal() = default;
    template <std::integral T>
    requires(!std::same_as<T, bool>) constexpr Decimal(T v) {
        if constexpr (std::is_signed_v<T>) {
            mNegative = v < 0;
            mMantissa = v < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(v)) : static_cast<uint64_t>(v);
        } else {
            mMantissa = static_cast<uint64_t>(v);
        }
    }
    // Rounded to 15 significant digits as the class library does; NaN, infinities and values beyond the
    // range throw std::overflow_error, values below 1e-28 become zero.
    explicit Decimal(double v);
    // The same with the float's 7 significant digits, rounded half to even (1.1f is 1.1).
    explicit Decimal(float v);
    // mantissa < 2^96 and scale 0..28, else std::overflow_error.
    static Decimal FromParts(Mantissa mantissa, int scale, bool negative);

    static Decimal MaxValue();
    static Decimal MinValue();

    Mantissa Mantissa96() const { return mMantissa; }
    int Scale() const { return mScale; }
    bool IsNegative() const { return mNegative; }
    bool IsZero() const { return mMantissa == 0; }

    double ToDouble() const;
    explicit operator double() const { return ToDouble(); }
    // Drops the fraction; std::overflow_error outside the int64 range.
    int64_t ToInt64() const;
    int ToInt32() const;

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    friend Decimal operator%(const Decimal& a, const Decimal& b);
    Decimal operator-() const;
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    Decimal& operator*=(const Decimal& o) { return *this = *this * o; }
    Decimal& operator/=(const Decimal& o) { return *this = *this / o; }
    // Compares values, not representations: 1.5 == 1.50.
    friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
        return Compare(a, b) <=> 0;
    }
    static int Compare(const Decimal& a, const Decimal& b);

    // Half to even by default, or half away from zero.
    static Decimal Round(const Decimal& d, int decimals = 0, bool awayFromZero = false);
    static Decimal Truncate(const Decimal& d);
    static Decimal Floor(const Decimal& d);
    static Decimal Ceiling(const Decimal& d);

    // Every digit of the scale: "-12.50".
    std::string ToString() const;
    // Standard or custom numeric formats as for other numbers ("F2", "N0", "0.##").
    std::string ToString(std::string_view format) const;
    // [blanks][sign]digits[.digits][blanks]; digits past 28 decimals are rounded half to even; an integer
    // part beyond the range fails.
    static bool TryParse(std::string_view text, Decimal& out, NumberStyle style = NumberStyle::Plain);
    static Decimal Parse(std::string_view text, NumberStyle style = NumberStyle::Plain);

private:
    Mantissa mMantissa = 0;
    int mScale = 0;
    bool mNegative = false;
};

}  // namespace engine
