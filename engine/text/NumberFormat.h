#pragma once
// Number to text in the fixed invariant culture ("." decimal mark, "," group separator) that the game code
// was written against: default texts, standard and custom numeric formats, rounding helpers and the
// "{0}"-style composite formatter used by log lines.
#include <concepts>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// Thrown by the Parse* functions (and nowhere else in the formatting code) for text that is not a number.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
// A decimal number as a digit string: value = 0.d1d2d3... x 10^point. No leading or trailing zeros;
// an empty digit string is zero.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int point = 0;
};
// Exact digits of an integer.
DecimalDigits DigitsOf(int64_t v);
DecimalDigits DigitsOfUnsigned(uint64_t v);
// Digits of a double rounded half away from zero: to `n` significant digits, or to `n` places after the
// decimal point when `fixed`; `shift` multiplies by 10^shift first (percent formats).
DecimalDigits RoundedDigits(double v, bool fixed, int n, int shift = 0);
// Rounds an exact digit string half away from zero, keeping `keep` leading digits.
void RoundDigits(DecimalDigits& d, int keep);

// What a format is applied to: exact digits (integers, decimals) or a binary floating value.
struct NumberSource {
    bool exact = true;
    DecimalDigits digits;    // when exact
    double value = 0;        // when not exact
    bool isFloat = false;    // 32-bit float (default precision 7, round trip as float)
    bool isInteger = false;  // allows "D" and "X"
    uint64_t hexValue = 0;   // two's complement bits for "X"
    int bits = 0;
    int defaultPrecision = 0;  // "G" precision; 0 = every digit
};
std::string FormatNumber(const NumberSource& source, std::string_view format);
std::string FormatInteger(int64_t v, uint64_t twosComplement, int bits, std::string_view format);
std::string FormatUnsigned(uint64_t v, int bits, std::string_view format);
}  // namespace detail

// Default texts: 7 significant digits for float, 15 for double, general layout.
std::string ToString(float v);
std::string ToString(double v);
std::string ToString(bool v);  // "True" / "False"
std::string ToStringInt64(int64_t v);
std::string ToStringUInt64(uint64_t v);
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) std::string ToString(T v) {
    if constexpr (std::is_signed_v<T>)
        return ToStringInt64(static_cast<int64_t>(v));
    else
        return ToStringUInt64(static_cast<uint64_t>(v));
}

// Shortest text that reads back to the same bits ("R" format).
std::string ToRoundTripString(float v);
std::string ToRoundTripString(double v);

// Standard formats: G[n] F[n] N[n] E[n] P[n] R, and for integers D[n] X[n]; anything else is a custom
// format ("#,0", "0.##", "00", literal text, '%', sections split by ';'). An invalid standard format
// logs an error and gives the default text.
std::string Format(float v, std::string_view format);
std::string Format(double v, std::string_view format);
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) std::string Format(T v, std::string_view format) {
    constexpr int bits = static_cast<int>(sizeof(T) * 8);
    if constexpr (std::is_signed_v<T>)
        return detail::FormatInteger(static_cast<int64_t>(v),
                                     static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(v)), bits,
                                     format);
    else
        return detail::FormatUnsigned(static_cast<uint64_t>(v), bits, format);
}

// Rounds half to even at `digits` decimal places (0..15; other counts log an error and are clamped).
double Round(double value, int digits = 0);
double RoundHalfEven(double value, int digits = 0);
// Rounds half away from zero at `digits` decimal places.
double RoundAwayFromZero(double value, int digits = 0);

// One argument of StringFormat.
class FormatArg {
public:
    FormatArg(bool v) : mKind(Kind::Bool), mUnsigned(v ? 1 : 0) {}
    FormatArg(float v) : mKind(Kind::Float), mDouble(v) {}
    FormatArg(double v) : mKind(Kind::Double), mDouble(v) {}
    FormatArg(char v) : mKind(Kind::Text), mText(1, v) {}
    FormatArg(const char* v) : mKind(Kind::Text), mText(v ? v : "") {}
    FormatArg(std::string v) : mKind(Kind::Text), mText(std::move(v)) {}
    FormatArg(std::string_view v) : mKind(Kind::Text), mText(v) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T v)
        : mBits(static_cast<int>(sizeof(T) * 8)) {
        if constexpr (std::is_signed_v<T>) {
            mKind = Kind::Signed;
            mSigned = static_cast<int64_t>(v);
            mUnsigned = static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(v));
        } else {
            mKind = Kind::Unsigned;
            mUnsigned = static_cast<uint64_t>(v);
        }
    }
    // Any type with ToString(format) (dates, time spans, decimals).
    template <class T>
    requires(!std::integral<T> && !std::floating_point<T> &&
             requires(const T& t, std::string_view f) {
                 { t.ToString(f) } -> std::convertible_to<std::string>;
                 { t.ToString() } -> std::convertible_to<std::string>;
             }) FormatArg(const T& v)
        : mKind(Kind::Custom),
          mCustom([v](std::string_view f) { return f.empty() ? v.ToString() : v.ToString(f); }) {}

    // The argument's text with an optional format (empty: default text).
    std::string Text(std::string_view format) const;

private:
    enum class Kind { Bool, Float, Double, Text, Signed, Unsigned, Custom };
    Kind mKind = Kind::Text;
    int64_t mSigned = 0;
    uint64_t mUnsigned = 0;  // also the two's complement bits of a signed value, and a bool
    double mDouble = 0;
    int mBits = 0;
    std::string mText;
    std::function<std::string(std::string_view)> mCustom;
};

// Composite formatting: "{index[,alignment][:format]}", "{{" and "}}" for braces. A bad place holder logs
// an error and is copied to the output unchanged.
std::string StringFormatArgs(std::string_view format, std::span<const FormatArg> args);
template <class... A>
std::string StringFormat(std::string_view format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return StringFormatArgs(format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return StringFormatArgs(format, std::span<const FormatArg>(list, sizeof...(A)));
    }
}

}  // namespace engine
