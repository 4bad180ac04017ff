#pragma once
// The big number with a 128-bit decimal readable value and 15 kept digits (BigNumberAlpha's sibling),
// which also mixes with BigNumberAlpha. Decimal arithmetic never overflows outward: a step whose
// decimal result would not fit is done in double precision instead. The range is BigNumberAlpha's: the
// power never exceeds MAX_POW, a larger result is logged and kept at the largest number, and a Pow
// exponent that is not finite is logged and leaves the number as it was.
#include <cstdint>
#include <string>

#include "engine/text/Decimal.h"
#include "utilities/Common/BigNumberAlpha.h"

namespace Utilities::Common {

class BigNumberBeta {
public:
    static constexpr int MAX_READ_LENGTH = 15;
    static const engine::Decimal& MAX_READ_VALUE();  // 999,999,999,999,999
    static constexpr int MAX_POW = BigNumberAlpha::MAX_POW;

    engine::Decimal readableValue;
    int pow = 0;
    int valueLength = 1;

    BigNumberBeta() = default;  // 0, not normalised
    BigNumberBeta(const BigNumberBeta&) = default;
    BigNumberBeta& operator=(const BigNumberBeta&) = default;
    explicit BigNumberBeta(int pValue);
    explicit BigNumberBeta(int64_t pValue);
    explicit BigNumberBeta(const engine::Decimal& pValue);
    explicit BigNumberBeta(float pValue);
    explicit BigNumberBeta(double pValue);
    BigNumberBeta(const engine::Decimal& pValue, int pPow);
    BigNumberBeta(const engine::Decimal& pValue, const std::string& pKKKUnit);
    // Plain decimal text (no exponent part); a text that is no number, or a number beyond the range,
    // throws engine::FormatException. An integer part of more than 15 characters keeps its first 15
    // digits; when it holds anything but digits "Could not convert value " is logged and the number is 0.
    explicit BigNumberBeta(const std::string& pValue);
    explicit BigNumberBeta(const char* pValue) : BigNumberBeta(std::string(pValue ? pValue : "")) {}
    // The float readable value as a decimal, power and length copied, not normalised.
    explicit BigNumberBeta(const BigNumberAlpha& pNumber);

    static BigNumberBeta One() { return BigNumberBeta(1); }
    static BigNumberBeta Two() { return BigNumberBeta(2); }
    static BigNumberBeta Ten() { return BigNumberBeta(10); }
    static BigNumberBeta OneHundred() { return BigNumberBeta(100); }
    static BigNumberBeta Create(int v) { return BigNumberBeta(v); }
    static BigNumberBeta Create(float v) { return BigNumberBeta(v); }
    static BigNumberBeta Create(int64_t v) { return BigNumberBeta(v); }
    static BigNumberBeta Create(const std::string& v) { return BigNumberBeta(v); }

    static int GetPowFromUnit(const std::string& pUnit) { return BigNumberAlpha::GetPowFromUnit(pUnit); }
    static BigNumberBeta ToBigNumber(const std::string& pKKKNumber);
    static BigNumberBeta Lg(const BigNumberBeta& pLeft, float pRight);
    static BigNumberBeta Pow(const BigNumberBeta& pLeft, int pHat);
    static BigNumberBeta Pow(float pLeft, int pHat);
    static BigNumberBeta Pow(const BigNumberAlpha& pLeft, int pHat);
    static const BigNumberBeta& Max(const BigNumberBeta& p1, const BigNumberBeta& p2);
    static BigNumberBeta Random(const BigNumberBeta& p1, const BigNumberBeta& p2);
    static BigNumberBeta Sqrt(const BigNumberBeta& pNumber);
    static BigNumberBeta AA(int pBase);
    // Rounded (half to even) first; a rounded 0 counts one digit.
    static int GetLength(double x);

    BigNumberBeta& Add(const BigNumberBeta& n);
    BigNumberBeta& Add(float n) { return Add(BigNumberBeta(n)); }
    BigNumberBeta& Add(int n) { return Add(BigNumberBeta(n)); }
    BigNumberBeta& Subtract(const BigNumberBeta& n);
    BigNumberBeta& Subtract(float n) { return Subtract(BigNumberBeta(n)); }
    BigNumberBeta& Subtract(int n) { return Subtract(BigNumberBeta(n)); }
    BigNumberBeta& Multiply(const BigNumberBeta& n);
    BigNumberBeta& Multiply(float n) { return Multiply(BigNumberBeta(n)); }
    BigNumberBeta& Multiply(int n) { return Multiply(BigNumberBeta(n)); }
    // Dividing by zero logs "Could not divide to Zero!" and leaves the number as it is.
    BigNumberBeta& Divide(const BigNumberBeta& n);
    BigNumberBeta& Divide(float n) { return Divide(BigNumberBeta(n)); }
    BigNumberBeta& Divide(int n) { return Divide(BigNumberBeta(n)); }
    BigNumberBeta& Pow(float pHat);
    // An odd power keeps its half decade (the root of 10) in the readable value.
    BigNumberBeta& Sqrt();
    BigNumberBeta& Clear();
    BigNumberBeta& ConvertMaximum();
    BigNumberBeta& UpdateValueLength();

    BigNumberBeta Mod(const BigNumberBeta& n) const;
    int CompareTo(const BigNumberBeta& n) const;
    int CompareTo(float f) const;
    bool GreaterThan(const BigNumberBeta& n) const;
    // True when `pOther` has more than 9 integer digits more.
    bool IsTooSmallTo(const BigNumberBeta& pOther) const;
    bool HasValue() const { return readableValue > engine::Decimal(0); }
    int Length() const;
    int ToInt() const;
    int64_t ToLong() const;
    std::string GetString(bool pStripDecimal = true) const;
    std::string ToString() const { return GetString(true); }
    std::string GetNotationString() const;
    std::string GetKKKString() const;
    std::string GetKKKUnit() const;

private:
    // As in BigNumberAlpha: fields set by hand outside the range are normalised before use.
    bool InRange() const;
    BigNumberBeta Normalised() const;
};

#define DIGGER_BIGNUMBERBETA_OPS(op, method)                                                              \
    inline BigNumberBeta operator op(const BigNumberBeta& a, const BigNumberBeta& b) {                    \
        return BigNumberBeta(a).method(b);                                                                \
    }                                                                                                     \
    inline BigNumberBeta operator op(const BigNumberBeta& a, float b) {                                   \
        return BigNumberBeta(a).method(BigNumberBeta(b));                                                 \
    }                                                                                                     \
    inline BigNumberBeta operator op(float a, const BigNumberBeta& b) { return BigNumberBeta(a).method(b); } \
    inline BigNumberBeta operator op(const BigNumberBeta& a, const BigNumberAlpha& b) {                   \
        return BigNumberBeta(a).method(BigNumberBeta(b));                                                 \
    }
DIGGER_BIGNUMBERBETA_OPS(+, Add)
DIGGER_BIGNUMBERBETA_OPS(-, Subtract)
DIGGER_BIGNUMBERBETA_OPS(*, Multiply)
DIGGER_BIGNUMBERBETA_OPS(/, Divide)
#undef DIGGER_BIGNUMBERBETA_OPS

inline BigNumberBeta operator%(const BigNumberBeta& a, const BigNumberBeta& b) { return a.Mod(b); }
inline BigNumberBeta operator%(const BigNumberBeta& a, float b) { return a.Mod(BigNumberBeta(b)); }
inline BigNumberBeta operator%(const BigNumberBeta& a, const BigNumberAlpha& b) { return a.Mod(BigNumberBeta(b)); }
// A copy raised to the power.
inline BigNumberBeta operator^(const BigNumberBeta& a, float b) { return BigNumberBeta(a).Pow(b); }

// Abbreviating and formatting numbers given as plain digit texts or floats.
class BigNumberHelper {
public:
    // "1234.56E+05" for 123456789 with 2 digits after the point.
    static std::string ToNotation(const std::string& pNumber, int pLenAfterDot);
    // `maxNum` digits shown, cut (not rounded), then the unit: "1.23M".
    static std::string ToKKKNumber(const std::string& pNumber, int maxNum);
    static std::string ToKKKNumber(float pValue, int maxNum);
    static std::string RemoveDecimalPart(const std::string& pNumber);
    static int GetLength(float pNumber);
    // The unit of a number with `digits` integer digits ("", "K" ... "T", "AA" ...).
    static std::string UnitOfLength(int digits);
};

}  // namespace Utilities::Common
