#pragma once
// A number far beyond the integer range: a float readable value times a power of ten, kept normalised
// (11 or 12 integer digits whenever the power is above 0), with arithmetic, comparison, parsing and
// full, scientific and abbreviated ("K", "M", "B", "T", "AA", "BB" ...) texts.
#include <cstdint>
#include <string>

namespace Utilities::Common {

class BigNumberAlpha {
public:
    static constexpr int MAX_READ_LENGTH = 12;
    static const float MAX_READ_VALUE;  // "999999999999" as a float: 999,999,995,904

    float readableValue = 0.0f;
    int pow = 0;
    int valueLength = 1;

    BigNumberAlpha() = default;  // 0, not normalised
    BigNumberAlpha(const BigNumberAlpha&) = default;
    BigNumberAlpha& operator=(const BigNumberAlpha&) = default;
    explicit BigNumberAlpha(int pValue);
    explicit BigNumberAlpha(int64_t pValue);
    explicit BigNumberAlpha(float pValue);
    explicit BigNumberAlpha(double pValue);
    BigNumberAlpha(float pValue, int pPow);
    BigNumberAlpha(float pValue, const std::string& pKKKUnit);
    // Plain or exponent text ("123", "1.5E3"); a mantissa that is no number throws engine::FormatException.
    explicit BigNumberAlpha(const std::string& pValue);
    explicit BigNumberAlpha(const char* pValue) : BigNumberAlpha(std::string(pValue ? pValue : "")) {}

    static BigNumberAlpha Zero() { return BigNumberAlpha(0); }
    static BigNumberAlpha One() { return BigNumberAlpha(1); }
    static BigNumberAlpha Two() { return BigNumberAlpha(2); }
    static BigNumberAlpha Ten() { return BigNumberAlpha(10); }
    static BigNumberAlpha OneHundred() { return BigNumberAlpha(100); }
    static BigNumberAlpha Create(int v) { return BigNumberAlpha(v); }
    static BigNumberAlpha Create(float v) { return BigNumberAlpha(v); }
    static BigNumberAlpha Create(int64_t v) { return BigNumberAlpha(v); }
    static BigNumberAlpha Create(const std::string& v) { return BigNumberAlpha(v); }

    static int GetPowFromUnit(const std::string& pUnit);
    // Abbreviated text with a unit ("1.5K", "2AA").
    static BigNumberAlpha ToBigNumber(const std::string& pKKKNumber);
    static BigNumberAlpha Lg(const BigNumberAlpha& pLeft, float pRight);
    static BigNumberAlpha Pow(const BigNumberAlpha& pLeft, float pHat);
    static BigNumberAlpha Pow(float pLeft, float pHat);
    static const BigNumberAlpha& Max(const BigNumberAlpha& p1, const BigNumberAlpha& p2);
    static BigNumberAlpha Random(const BigNumberAlpha& p1, const BigNumberAlpha& p2);
    static BigNumberAlpha Sqrt(const BigNumberAlpha& pNumber);
    static BigNumberAlpha AA(int pBase);
    static int GetLength(double pValue);

    BigNumberAlpha& Add(const BigNumberAlpha& n);
    BigNumberAlpha& Add(float n) { return Add(BigNumberAlpha(n)); }
    BigNumberAlpha& Add(int n) { return Add(BigNumberAlpha(n)); }
    BigNumberAlpha& Subtract(const BigNumberAlpha& n);
    BigNumberAlpha& Subtract(float n) { return Subtract(BigNumberAlpha(n)); }
    BigNumberAlpha& Subtract(int n) { return Subtract(BigNumberAlpha(n)); }
    BigNumberAlpha& Multiply(const BigNumberAlpha& n);
    BigNumberAlpha& Multiply(float n) { return Multiply(BigNumberAlpha(n)); }
    BigNumberAlpha& Multiply(int n) { return Multiply(BigNumberAlpha(n)); }
    // Dividing by zero logs "Could not divide to Zero!" and leaves the number as it is.
    BigNumberAlpha& Divide(const BigNumberAlpha& n);
    BigNumberAlpha& Divide(float n) { return Divide(BigNumberAlpha(n)); }
    BigNumberAlpha& Divide(int n) { return Divide(BigNumberAlpha(n)); }
    BigNumberAlpha& Pow(float pHat);
    // An odd power keeps its half decade (the root of 10) in the readable value.
    BigNumberAlpha& Sqrt();
    BigNumberAlpha& Clear();
    BigNumberAlpha& ConvertMaximum();
    BigNumberAlpha& UpdateValueLength();
    // The unused second normaliser: shifts the readable value up in one step.
    static void ConvertMaximum(BigNumberAlpha& pAlpha);

    BigNumberAlpha Mod(const BigNumberAlpha& n) const;
    int CompareTo(const BigNumberAlpha& n) const;
    int CompareTo(float f) const;
    bool GreaterThan(const BigNumberAlpha& n) const;
    bool HasValue() const { return readableValue > 0.0f; }
    int Length() const { return pow + valueLength; }
    int ToInt() const;
    int64_t ToLong() const;
    std::string GetString(bool pStripDecimal = true) const;
    std::string ToString() const { return GetString(true); }
    std::string GetNotationString() const;
    std::string GetKKKString() const;
    std::string GetKKKUnit() const;
};

BigNumberAlpha operator+(const BigNumberAlpha& a, const BigNumberAlpha& b);
BigNumberAlpha operator+(const BigNumberAlpha& a, float b);
BigNumberAlpha operator+(float a, const BigNumberAlpha& b);
BigNumberAlpha operator-(const BigNumberAlpha& a, const BigNumberAlpha& b);
BigNumberAlpha operator-(const BigNumberAlpha& a, float b);
BigNumberAlpha operator-(float a, const BigNumberAlpha& b);
BigNumberAlpha operator*(const BigNumberAlpha& a, const BigNumberAlpha& b);
BigNumberAlpha operator*(const BigNumberAlpha& a, float b);
BigNumberAlpha operator*(float a, const BigNumberAlpha& b);
BigNumberAlpha operator/(const BigNumberAlpha& a, const BigNumberAlpha& b);
BigNumberAlpha operator/(const BigNumberAlpha& a, float b);
BigNumberAlpha operator/(float a, const BigNumberAlpha& b);
BigNumberAlpha operator%(const BigNumberAlpha& a, const BigNumberAlpha& b);
BigNumberAlpha operator%(const BigNumberAlpha& a, float b);

class BigNumberAlphaExtension {
public:
    static BigNumberAlpha ToBigNumber(float pValue) { return BigNumberAlpha(pValue); }
};

}  // namespace Utilities::Common
