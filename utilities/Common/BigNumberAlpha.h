#pragma once
// A number far beyond the integer range: a float readable value times a power of ten, kept normalised
// (11 or 12 integer digits whenever the power is above 0), with arithmetic, comparison, parsing and
// full, scientific and abbreviated ("K", "M", "B", "T", "AA", "BB" ...) texts.
//
// Range: the power never exceeds MAX_POW (10,000), so a number has at most 10,012 integer digits and
// every text it gives is short. A result beyond that (arithmetic, or a power and readable value put in
// by hand) is logged and kept at the largest number of its sign. Values that are not finite (NaN,
// infinities) are logged and taken as 0, except as the exponent of Pow, which logs and leaves the
// number as it was.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/Decimal.h"

namespace Utilities::Common {

// Legacy selects the older copy without namespace (see Legacy/BigNumberAlpha.h).
template <bool Legacy>
class BigNumberAlphaT {
public:
    static constexpr int MAX_READ_LENGTH = 12;
    static constexpr float MAX_READ_VALUE = 999999999999.0f;  // as a float: 999,999,995,904
    static constexpr int MAX_POW = 10000;  // the largest power, see the range above

    float readableValue = 0.0f;
    int pow = 0;
    int valueLength = 1;

    BigNumberAlphaT() = default;  // 0, not normalised
    BigNumberAlphaT(const BigNumberAlphaT&) = default;
    BigNumberAlphaT& operator=(const BigNumberAlphaT&) = default;
    explicit BigNumberAlphaT(int pValue);
    explicit BigNumberAlphaT(int64_t pValue);
    explicit BigNumberAlphaT(float pValue);
    explicit BigNumberAlphaT(double pValue);
    // The decimal taken as the nearest float, like the other plain numbers.
    explicit BigNumberAlphaT(const engine::Decimal& pValue);
    BigNumberAlphaT(float pValue, int pPow);
    BigNumberAlphaT(float pValue, const std::string& pKKKUnit);
    // Plain or exponent text: [blanks][sign]digits[.digits][E[sign]digits][blanks], the exponent mark in
    // either case ("123", "1.5E3", "2e-4"). The empty text is 0. Any other text (a second exponent, an
    // exponent without digits, "NaN", blanks inside) and a number beyond the range throw
    // engine::FormatException. An integer part of more than 12 characters keeps its first 12 digits and
    // drops the rest of the text as the power; when it holds anything but digits the error
    // "Could not convert value " is logged and the number is 0.
    explicit BigNumberAlphaT(const std::string& pValue);
    explicit BigNumberAlphaT(const char* pValue) : BigNumberAlphaT(std::string(pValue ? pValue : "")) {}

    static BigNumberAlphaT Zero() { return BigNumberAlphaT(0); }
    static BigNumberAlphaT One() { return BigNumberAlphaT(1); }
    static BigNumberAlphaT Two() { return BigNumberAlphaT(2); }
    static BigNumberAlphaT Ten() { return BigNumberAlphaT(10); }
    static BigNumberAlphaT OneHundred() { return BigNumberAlphaT(100); }
    static BigNumberAlphaT Create(int v) { return BigNumberAlphaT(v); }
    static BigNumberAlphaT Create(float v) { return BigNumberAlphaT(v); }
    static BigNumberAlphaT Create(int64_t v) { return BigNumberAlphaT(v); }
    static BigNumberAlphaT Create(const std::string& v) { return BigNumberAlphaT(v); }

    // A unit too long for the int range gives the largest int.
    static int GetPowFromUnit(const std::string& pUnit);
    // Abbreviated text with a unit ("1.5K", "2AA").
    static BigNumberAlphaT ToBigNumber(const std::string& pKKKNumber);
    // The plain digits of a unit text ("1.5K" -> "1500"), shared with the decimal big number. A unit
    // beyond the range of big numbers throws engine::FormatException rather than spelling out its zeros.
    static std::string ExpandUnitText(const std::string& pKKKNumber);
    static BigNumberAlphaT Lg(const BigNumberAlphaT& pLeft, float pRight);
    static BigNumberAlphaT Pow(const BigNumberAlphaT& pLeft, float pHat);
    static BigNumberAlphaT Pow(float pLeft, float pHat);
    static const BigNumberAlphaT& Max(const BigNumberAlphaT& p1, const BigNumberAlphaT& p2);
    static BigNumberAlphaT Random(const BigNumberAlphaT& p1, const BigNumberAlphaT& p2);
    static BigNumberAlphaT Sqrt(const BigNumberAlphaT& pNumber);
    static BigNumberAlphaT AA(int pBase);
    static int GetLength(double pValue);

    BigNumberAlphaT& Add(const BigNumberAlphaT& n);
    BigNumberAlphaT& Add(float n) { return Add(BigNumberAlphaT(n)); }
    BigNumberAlphaT& Add(int n) { return Add(BigNumberAlphaT(n)); }
    BigNumberAlphaT& Subtract(const BigNumberAlphaT& n);
    BigNumberAlphaT& Subtract(float n) { return Subtract(BigNumberAlphaT(n)); }
    BigNumberAlphaT& Subtract(int n) { return Subtract(BigNumberAlphaT(n)); }
    BigNumberAlphaT& Multiply(const BigNumberAlphaT& n);
    BigNumberAlphaT& Multiply(float n) { return Multiply(BigNumberAlphaT(n)); }
    BigNumberAlphaT& Multiply(int n) { return Multiply(BigNumberAlphaT(n)); }
    // Dividing by zero logs "Could not divide to Zero!" and leaves the number as it is.
    BigNumberAlphaT& Divide(const BigNumberAlphaT& n);
    BigNumberAlphaT& Divide(float n) { return Divide(BigNumberAlphaT(n)); }
    BigNumberAlphaT& Divide(int n) { return Divide(BigNumberAlphaT(n)); }
    // An exponent that is not finite logs "Could not raise to a power that is not a number" and leaves
    // the number as it was.
    BigNumberAlphaT& Pow(float pHat);
    // An odd power keeps its half decade (the root of 10) in the readable value.
    BigNumberAlphaT& Sqrt();
    BigNumberAlphaT& Clear();
    BigNumberAlphaT& ConvertMaximum();
    BigNumberAlphaT& UpdateValueLength();
    // The unused second normaliser: shifts the readable value up in one step.
    static void ConvertMaximum(BigNumberAlphaT& pAlpha);

    BigNumberAlphaT Mod(const BigNumberAlphaT& n) const;
    int CompareTo(const BigNumberAlphaT& n) const;
    // The older copy treats readable values from 0 up to 1 as equal to zero.
    int CompareTo(float f) const;
    bool GreaterThan(const BigNumberAlphaT& n) const;
    bool HasValue() const { return readableValue > 0.0f; }
    int Length() const;
    // The older copy truncates instead of rounding (power 0).
    int ToInt() const;
    // Only in the older copy.
    float ToFloat() const requires Legacy;
    int64_t ToLong() const;
    std::string GetString(bool pStripDecimal = true) const;
    std::string ToString() const { return GetString(true); }
    std::string GetNotationString() const;
    std::string GetKKKString() const;
    std::string GetKKKUnit() const;

private:
    // Whether the fields lie within the range and agree with each other (they may have been set by
    // hand); the arithmetic, texts and conversions of a number outside it use its normalised copy.
    bool InRange() const;
    BigNumberAlphaT Normalised() const;
};

namespace detail {
// [sign]digits[.digits] with at least one digit.
bool IsPlainNumber(std::string_view s);
// A text as a log line shows it: at most 100 bytes, then "...".
std::string Shorten(std::string_view s);
}  // namespace detail

#define DIGGER_BIGNUMBER_OPS(op, method)                                                            \
    template <bool L>                                                                               \
    BigNumberAlphaT<L> operator op(const BigNumberAlphaT<L>& a, const BigNumberAlphaT<L>& b) {      \
        return BigNumberAlphaT<L>(a).method(b);                                                     \
    }                                                                                               \
    template <bool L>                                                                               \
    BigNumberAlphaT<L> operator op(const BigNumberAlphaT<L>& a, float b) {                          \
        return BigNumberAlphaT<L>(a).method(BigNumberAlphaT<L>(b));                                 \
    }                                                                                               \
    template <bool L>                                                                               \
    BigNumberAlphaT<L> operator op(float a, const BigNumberAlphaT<L>& b) {                          \
        return BigNumberAlphaT<L>(a).method(b);                                                     \
    }
DIGGER_BIGNUMBER_OPS(+, Add)
DIGGER_BIGNUMBER_OPS(-, Subtract)
DIGGER_BIGNUMBER_OPS(*, Multiply)
DIGGER_BIGNUMBER_OPS(/, Divide)
#undef DIGGER_BIGNUMBER_OPS

template <bool L>
BigNumberAlphaT<L> operator%(const BigNumberAlphaT<L>& a, const BigNumberAlphaT<L>& b) {
    return a.Mod(b);
}
template <bool L>
BigNumberAlphaT<L> operator%(const BigNumberAlphaT<L>& a, float b) {
    return a.Mod(BigNumberAlphaT<L>(b));
}

extern template class BigNumberAlphaT<false>;
extern template class BigNumberAlphaT<true>;

using BigNumberAlpha = BigNumberAlphaT<false>;

class BigNumberAlphaExtension {
public:
    static BigNumberAlpha ToBigNumber(float pValue) { return BigNumberAlpha(pValue); }
};

}  // namespace Utilities::Common
