/*
 * Checks a decimal type that carries its own scale, so trailing zeros are part of a result. Most
 * inputs go from text through D into an operation and back out through ToString, which is compared
 * with an expected text. Ties show two policies: arithmetic, parsing and default rounding go to
 * the even digit, while formatting with a fixed number of decimals goes away from zero. Failures
 * split by exception type: range errors, zero divisors, bad rounding arguments and malformed text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/text/Decimal.h"

namespace engine {
namespace {

// Malformed text makes Parse throw FormatException, so a mistyped literal ends the test rather
// than passing as zero.
Decimal D(const char* text) {
    return Decimal::Parse(text);
}

TEST(Decimal, ArithmeticKeepsScaleAndRoundsHalfEven) {
    struct Case {
        Decimal value;
        const char* text;
    };
    // Sums keep the larger scale (1.5 + 0.00 gives 1.50), and division stops at the digits it
    // needs (10 / 4 gives 2.5). Half of MaxValue is 39614081257132168796771975167.5, a tie with no
    // room for the fraction, so it goes to the even ...168. Doubles come in with at most 15
    // significant digits. The lowest int64_t is built by subtraction because its magnitude does
    // not fit a signed 64-bit literal.
    const Case cases[] = {
        {D("1.5") + D("0.00"), "1.50"},
        {D("2.50") * 2, "5.00"},
        {D("0.1") + D("0.2"), "0.3"},
        {D("1") - D("1.25"), "-0.25"},
        {D("1") / 3, "0.3333333333333333333333333333"},
        {D("2") / 3, "0.6666666666666666666666666667"},
        {D("100") / 3, "33.333333333333333333333333333"},
        {D("10") / 4, "2.5"},
        {D("1.00") / 1, "1.00"},
        {D("1") / D("0.5"), "2"},
        {D("-7") / D("2"), "-3.5"},
        {D("7.5") % 2, "1.5"},
        {D("-7.5") % 2, "-1.5"},
        {Decimal::MaxValue() * D("0.5"), "39614081257132168796771975168"},
        {Decimal::MaxValue() - 1, "79228162514264337593543950334"},
        {D("0.0000000000000001") * D("0.0000000000000001"), "0.0000000000000000000000000000"},
        {D("-0.000"), "0.000"},
        {Decimal(0.1), "0.1"},
        {Decimal(1.0 / 3), "0.333333333333333"},
        {Decimal(1e20), "100000000000000000000"},
        {Decimal(-2.5f), "-2.5"},
        {Decimal(1e-30), "0"},
        {Decimal(int64_t{-9223372036854775807} - 1), "-9223372036854775808"},
    };
    // Texts are compared because equality ignores scale: 1.5 == 1.50 holds, so comparing values
    // would miss a wrong number of trailing zeros.
    for (const Case& c : cases) EXPECT_EQ(c.value.ToString(), c.text);
    EXPECT_EQ(D("1.5"), D("1.50"));
    EXPECT_LT(D("-2"), D("-1.999"));
    EXPECT_GT(D("0.0001"), Decimal(0));
    EXPECT_EQ(D("0.1").ToDouble(), 0.1);
    // Conversion to an integer cuts toward zero; rounding down would give -13 here.
    EXPECT_EQ(D("-12.9").ToInt64(), -12);
    EXPECT_EQ(D("12.9").ToInt32(), 12);
}

TEST(Decimal, FromFloatKeepsSevenSignificantDigitsRoundedHalfEven) {
    struct Case {
        float value;
        const char* text;
    };
    // The two ties are real ones, since whole numbers below 2^24 are exact in a float. 12345665 is
    // 1234566|5 and stays at the even 6; 12345675 is 1234567|5 and moves up to 8.
    const Case cases[] = {
        {1.1f, "1.1"},            // not 1.10000002384186
        {-0.3f, "-0.3"},
        {2.5e-5f, "0.000025"},
        {100.0f, "100"},
        {123456789.0f, "123456800"},
        {12345665.0f, "12345660"},  // a tie goes to the even digit
        {12345675.0f, "12345680"},
        {1e-30f, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decimal(c.value).ToString(), c.text) << c.value;
    EXPECT_THROW(Decimal(std::nanf("")), std::overflow_error);
    EXPECT_THROW(Decimal(1e29f), std::overflow_error);
}

TEST(Decimal, FailuresThrow) {
    EXPECT_THROW(Decimal::MaxValue() + 1, std::overflow_error);
    EXPECT_THROW(Decimal::MinValue() - 1, std::overflow_error);
    EXPECT_THROW(Decimal::MaxValue() * 2, std::overflow_error);
    // Dividing by 0.1 multiplies by ten, so division needs the range check too.
    EXPECT_THROW(Decimal::MaxValue() / D("0.1"), std::overflow_error);
    EXPECT_THROW(D("1") / 0, std::domain_error);
    // A zero divisor is recognised at any scale, here two decimals.
    EXPECT_THROW(D("1") % D("0.00"), std::domain_error);
    EXPECT_THROW(Decimal(std::nan("")), std::overflow_error);
    EXPECT_THROW(Decimal(1e29), std::overflow_error);
    EXPECT_THROW(Decimal::MaxValue().ToInt64(), std::overflow_error);
    EXPECT_THROW(D("3000000000").ToInt32(), std::overflow_error);
    // The largest scale is 28. Here 29 is an overflow_error, whereas Round reports 29 decimals as
    // out_of_range.
    EXPECT_THROW(Decimal::FromParts(1, 29, false), std::overflow_error);
}

TEST(Decimal, RoundingHelpers) {
    struct Case {
        const char* value;
        int decimals;
        const char* even;
        const char* away;
    };
    // The two modes differ at an exact tie whose kept digit is even: 2.345 gives 2.34 or 2.35.
    // Anything beyond the tie, as in 2.3451, goes up in both. Asking for more decimals than the
    // value has adds no zeros.
    const Case cases[] = {
        {"2.5", 0, "2", "3"},         {"3.5", 0, "4", "4"},         {"-2.5", 0, "-2", "-3"},
        {"2.345", 2, "2.34", "2.35"}, {"2.355", 2, "2.36", "2.36"}, {"2.3451", 2, "2.35", "2.35"},
        {"1.2", 3, "1.2", "1.2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decimal::Round(D(c.value), c.decimals).ToString(), c.even) << c.value;
        EXPECT_EQ(Decimal::Round(D(c.value), c.decimals, true).ToString(), c.away) << c.value;
    }
    EXPECT_EQ(Decimal::Floor(D("-1.5")).ToString(), "-2");
    EXPECT_EQ(Decimal::Floor(D("1.5")).ToString(), "1");
    EXPECT_EQ(Decimal::Ceiling(D("-1.5")).ToString(), "-1");
    EXPECT_EQ(Decimal::Ceiling(D("1.0")).ToString(), "1");
    EXPECT_EQ(Decimal::Truncate(D("-1.7")).ToString(), "-1");
    EXPECT_THROW(Decimal::Round(D("1"), 29), std::out_of_range);
}

TEST(Decimal, ParseAndFormat) {
    struct Case {
        const char* text;
        bool ok;
        const char* value;
    };
    // Digits past the 28th decimal are rounded, not refused. 1.5 units of the last place tie to 2;
    // 2.5 units would also give 2, but the far trailing 1 breaks the tie and gives 3, so the
    // dropped tail must be remembered. At the top of the range, a fraction of .4 rounds back to
    // the maximum, while one unit more fails.
    const Case cases[] = {
        {"1.50", true, "1.50"},
        {" -12.345 ", true, "-12.345"},
        {"+.5", true, "0.5"},
        {"5.", true, "5"},
        {"0.00000000000000000000000000001", true, "0.0000000000000000000000000000"},
        {"0.00000000000000000000000000015", true, "0.0000000000000000000000000002"},
        {"0.000000000000000000000000000250000000000000000000000000000000000000000000001", true,
         "0.0000000000000000000000000003"},
        {"79228162514264337593543950335", true, "79228162514264337593543950335"},
        {"79228162514264337593543950335.4", true, "79228162514264337593543950335"},
        {"79228162514264337593543950336", false, ""},
        {"1.23456789012345678901234567890123", true, "1.2345678901234567890123456789"},
        {"abc", false, ""},
        {"", false, ""},
        {".", false, ""},
        {"1e5", false, ""},
        {"1.2.3", false, ""},
        {"1,000", false, ""},
    };
    for (const Case& c : cases) {
        Decimal d;
        EXPECT_EQ(Decimal::TryParse(c.text, d), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(d.ToString(), c.value) << c.text;
        }
    }
    Decimal d;
    // The comma is refused by default, as "1,000" shows above, and needs this style.
    EXPECT_TRUE(Decimal::TryParse("1,234.5", d, NumberStyle::AllowThousands));
    EXPECT_EQ(d.ToString("N2"), "1,234.50");
    // Half-even rounding would give 2.2 here.
    EXPECT_EQ(D("2.25").ToString("F1"), "2.3");
    EXPECT_EQ(D("-0.125").ToString("0.00"), "-0.13");
    // "G" drops trailing zeros, which ToString without a format keeps.
    EXPECT_EQ(D("1.50").ToString("G"), "1.5");
    EXPECT_THROW(Decimal::Parse("x"), FormatException);
}

}  // namespace
}  // namespace engine
