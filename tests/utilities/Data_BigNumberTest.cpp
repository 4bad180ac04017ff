/*
 * Pins down a number kept as a float with up to twelve integer digits (readableValue), a power of
 * ten (pow) and the digit count of the float (valueLength). Constructors and text parsing bring
 * input into that form, operators work on it, and the text and integer conversions read it back.
 * The tests therefore check the parts as well as the results, since a right value in a wrong split
 * would break Length and the unit texts. Where a failure is logged rather than thrown, a
 * LogCapture is created before the call whose message is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/text/NumberFormat.h"
#include "utilities/Common/BigNumberAlpha.h"

using Utilities::Common::BigNumberAlpha;

TEST(Data_BigNumber, NormalisesToTwelveDigitsAndFoldsNegativePowers) {
    // 2 x 10^15 has sixteen digits: twelve stay in readableValue and the other four go to pow, so
    // Length is 12 + 4. Unit AA stands for 10^15.
    const BigNumberAlpha a(2.0f, 15);
    EXPECT_EQ(a.pow, 4);
    EXPECT_EQ(a.valueLength, 12);
    EXPECT_EQ(a.Length(), 16);
    EXPECT_EQ(a.GetKKKString(), "2AA");

    // No float is exactly 10^11; the nearest is 99999997952. The number is thus just under 10^15,
    // so the text stays in unit T and rounds up to 1000 instead of becoming 1AA.
    const BigNumberAlpha b(1.0f, 15);
    EXPECT_EQ(b.readableValue, 99999997952.0f);
    EXPECT_EQ(b.pow, 4);
    EXPECT_EQ(b.GetKKKString(), "1000T");

    // The float nearest 10^15 lies slightly below it and has fifteen digits, so only three go to
    // pow.
    const BigNumberAlpha c(1e15f);
    EXPECT_EQ(c.readableValue, BigNumberAlpha::MAX_READ_VALUE);
    EXPECT_EQ(c.pow, 3);

    // A negative power is worked into readableValue (5 x 10^-2 becomes 0.05) and pow ends at 0.
    // Zero drops its power too, so that it has a single form.
    const BigNumberAlpha d(5.0f, -2);
    EXPECT_FLOAT_EQ(d.readableValue, 0.05f);
    EXPECT_EQ(d.pow, 0);
    EXPECT_EQ(BigNumberAlpha(0.0f, 7).pow, 0);
    EXPECT_EQ(BigNumberAlpha(0).valueLength, 1);

    // A decimal is taken as a float like the other plain numbers, then normalised.
    EXPECT_EQ(BigNumberAlpha(engine::Decimal(1500)).GetKKKString(), "1.5K");
    EXPECT_EQ(BigNumberAlpha(engine::Decimal::Parse("2.5")).readableValue, 2.5f);
    const BigNumberAlpha huge(engine::Decimal::MaxValue());
    // The largest decimal has 29 digits: twelve are kept and 17 go to pow.
    EXPECT_EQ(huge.Length(), 29);
    EXPECT_EQ(huge.pow, 17);
}

TEST(Data_BigNumber, ParsesPlainExponentAndUnitTexts) {
    // Only the first twelve digits are read into the float; the four after them are counted in
    // pow.
    const BigNumberAlpha sixteen(std::string("1234567890123456"));
    EXPECT_EQ(sixteen.pow, 4);
    EXPECT_EQ(sixteen.readableValue, 123456789012.0f);
    EXPECT_EQ(BigNumberAlpha(std::string("1.5E3")).readableValue, 1500.0f);
    EXPECT_EQ(BigNumberAlpha(std::string("")).readableValue, 0.0f);
    EXPECT_THROW(BigNumberAlpha(std::string("abc")), engine::FormatException);

    EXPECT_EQ(BigNumberAlpha::ToBigNumber("1.5k").readableValue, 1500.0f);
    EXPECT_EQ(BigNumberAlpha::ToBigNumber("250M").readableValue, 250000000.0f);
    // Units are matched without regard to case, and both ways of giving one must lead to the same
    // number as the plain power 15.
    EXPECT_EQ(BigNumberAlpha::ToBigNumber("2AA").CompareTo(BigNumberAlpha(2.0f, 15)), 0);
    EXPECT_EQ(BigNumberAlpha(2.0f, std::string("aa")).CompareTo(BigNumberAlpha(2.0f, 15)), 0);
    struct Unit {
        const char* unit;
        int pow;
    };
    // After T, double letters start at 15 and rise by 3 each, so ZZ is 15 + 25 x 3 = 90 and AAA
    // carries on at 93. An unknown unit such as X gives 0, the same as no unit.
    for (const Unit& u : {Unit{"", 0}, Unit{"K", 3}, Unit{"T", 12}, Unit{"X", 0}, Unit{"AA", 15}, Unit{"BB", 18},
                          Unit{"ZZ", 90}, Unit{"AAA", 93}})
        EXPECT_EQ(BigNumberAlpha::GetPowFromUnit(u.unit), u.pow) << u.unit;
}

TEST(Data_BigNumber, Texts) {
    struct Case {
        BigNumberAlpha n;
        const char* kkk;
    };
    // Texts keep three significant digits: 1234 gives 1.23K and 12345 gives 12.3K. The unit is
    // picked before rounding, which is why 999999.5 reads 1000K and not 1M.
    for (const Case& c : {Case{BigNumberAlpha(999), "999"}, Case{BigNumberAlpha(1000), "1K"},
                          Case{BigNumberAlpha(1500), "1.5K"}, Case{BigNumberAlpha(1234), "1.23K"},
                          Case{BigNumberAlpha(12345), "12.3K"}, Case{BigNumberAlpha(100000), "100K"},
                          Case{BigNumberAlpha(999999.5f), "1000K"}})
        EXPECT_EQ(c.n.GetKKKString(), c.kkk);
    // The exponent moves in steps of three with at most two decimals shown, and numbers below a
    // thousand get none.
    EXPECT_EQ(BigNumberAlpha(123456).GetNotationString(), "123.46E+3");
    EXPECT_EQ(BigNumberAlpha(12).GetNotationString(), "12");
    EXPECT_EQ(BigNumberAlpha(2.0f, 15).GetNotationString(), "2E+15");
    EXPECT_EQ(BigNumberAlpha(12).GetString(), "12");
    EXPECT_EQ(BigNumberAlpha(1.25f).GetString(false), "1.25");
    EXPECT_EQ(BigNumberAlpha(0).GetString(), "0");
    EXPECT_EQ(BigNumberAlpha(123456).GetString(), "123456");
    // Only the length is checked, because the low digits of a float this large are not exact.
    EXPECT_EQ(BigNumberAlpha(3.0f, 15).GetString().size(), 16u);
    EXPECT_EQ(BigNumberAlpha(2.0f, 20).GetKKKUnit(), "BB");
    EXPECT_EQ(BigNumberAlpha(2.0f, 93).GetKKKUnit(), "AAA");
}

TEST(Data_BigNumber, Arithmetic) {
    EXPECT_EQ((BigNumberAlpha(1500) + BigNumberAlpha(500)).readableValue, 2000.0f);
    EXPECT_EQ((BigNumberAlpha(1500) - 2000.0f).readableValue, -500.0f);
    EXPECT_EQ((BigNumberAlpha(0) - BigNumberAlpha(7)).readableValue, -7.0f);
    const BigNumberAlpha big = BigNumberAlpha(2.0f, 15) + BigNumberAlpha(1.0f, 15);
    EXPECT_EQ(big.pow, 4);
    // Neighbouring floats near 3 x 10^11 are 32768 apart, so the tolerance allows about three
    // steps.
    EXPECT_NEAR(big.readableValue, BigNumberAlpha(3.0f, 15).readableValue, 1e5f);
    EXPECT_EQ((BigNumberAlpha(2.0f, 15) * BigNumberAlpha(3.0f, 15)).Length(), 31);
    EXPECT_EQ((BigNumberAlpha(7) * 0.0f).readableValue, 0.0f);

    const BigNumberAlpha left(6);
    // The operator must work on a copy; the check on left below fails if it divides in place.
    const BigNumberAlpha q = left / 4.0f;
    EXPECT_FLOAT_EQ(q.readableValue, 1.5f);
    EXPECT_EQ(left.readableValue, 6.0f);
    EXPECT_FLOAT_EQ((BigNumberAlpha(3.0f, 20) / BigNumberAlpha(1.5f, 10)).GetString().size(), 11u);

    // A tiny divisor: both signs are scaled down first, so neither overflows to infinity (and 0).
    for (float sign : {1.0f, -1.0f}) {
        const BigNumberAlpha r = BigNumberAlpha(sign * 9e11f) / BigNumberAlpha(1e-30f);
        // 9 x 10^11 over 10^-30 is 9 x 10^41, which has 42 digits and lies beyond the largest
        // float (about 3.4 x 10^38).
        EXPECT_EQ(r.Length(), 42) << sign;
        EXPECT_EQ(r.readableValue > 0.0f, sign > 0.0f) << sign;
    }

    // The divisor is only read: scaling it down and back in place would change its digits.
    const BigNumberAlpha divisor(1.23456789012e11f, 3);
    BigNumberAlpha dividend(9e11f, 8);
    dividend.Divide(divisor);
    EXPECT_EQ(divisor.readableValue, 1.23456789012e11f);
    EXPECT_EQ(divisor.pow, 3);
    // 9 x 10^19 over about 1.23 x 10^14 is roughly 729000, hence six digits.
    EXPECT_EQ(dividend.Length(), 6);

    engine::LogCapture log;
    BigNumberAlpha n(5);
    // Division by zero is logged and leaves the number as it was; nothing is thrown, so a caller
    // sees no failure in the result itself.
    n.Divide(0.0f);
    EXPECT_EQ(n.readableValue, 5.0f);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Could not divide to Zero!"));

    EXPECT_EQ(BigNumberAlpha::Pow(BigNumberAlpha(7), 0.0f).readableValue, 1.0f);
    EXPECT_EQ(BigNumberAlpha::Pow(BigNumberAlpha(7), 1.0f).readableValue, 7.0f);
    EXPECT_FLOAT_EQ(BigNumberAlpha::Pow(BigNumberAlpha(4), -1.0f).readableValue, 0.25f);
    EXPECT_NEAR(BigNumberAlpha::Pow(2.0f, 10.0f).readableValue, 1024.0f, 0.01f);
    EXPECT_NEAR(BigNumberAlpha::Pow(BigNumberAlpha(100), 0.5f).readableValue, 10.0f, 1e-3f);
    EXPECT_NEAR(BigNumberAlpha::Pow(BigNumberAlpha(-2), 3.0f).readableValue, -8.0f, 1e-3f);
    EXPECT_NEAR(BigNumberAlpha::AA(2).readableValue, 2e10f, 1e4f);
    // 2 x 10^10 has eleven digits, which fit in readableValue, so nothing is left for pow.
    EXPECT_EQ(BigNumberAlpha::AA(2).pow, 0);
    EXPECT_NEAR(BigNumberAlpha::Sqrt(BigNumberAlpha(16)).readableValue, 4.0f, 1e-4f);
    // An odd power keeps its half decade: the root of 10^13 is about 3.16e6.
    EXPECT_NEAR(BigNumberAlpha::Sqrt(BigNumberAlpha(1.0f, 13)).readableValue, 3162277.7f, 1.0f);
    EXPECT_NEAR((BigNumberAlpha(7) % BigNumberAlpha(4)).readableValue, 3.0f, 1e-4f);
    EXPECT_EQ((BigNumberAlpha(3) % 4.0f).readableValue, 3.0f);
    EXPECT_NEAR(BigNumberAlpha::Lg(BigNumberAlpha(1000), 10.0f).readableValue, 3.0f, 1e-4f);
    // 10^400 is beyond even a double, so the logarithm cannot be taken from the plain value; the
    // stored power has to enter it separately.
    EXPECT_NEAR(BigNumberAlpha::Lg(BigNumberAlpha(1.0f, 400), 10.0f).readableValue, 400.0f, 1e-2f);
    // Base 1 has no logarithm, and the answer is 0 rather than an infinity.
    EXPECT_EQ(BigNumberAlpha::Lg(BigNumberAlpha(5), 1.0f).readableValue, 0.0f);
}

TEST(Data_BigNumber, ComparisonAndConversions) {
    // Sixteen digits beat fifteen, although 9 is the larger leading digit.
    EXPECT_EQ(BigNumberAlpha(2.0f, 15).CompareTo(BigNumberAlpha(9.0f, 14)), 1);
    EXPECT_EQ(BigNumberAlpha(5).CompareTo(BigNumberAlpha(5)), 0);
    EXPECT_EQ(BigNumberAlpha(5).CompareTo(0.0f), 1);
    EXPECT_EQ(BigNumberAlpha(-5).CompareTo(0.0f), -1);
    EXPECT_EQ(BigNumberAlpha(5).CompareTo(6.0f), -1);
    EXPECT_TRUE(BigNumberAlpha(6).GreaterThan(BigNumberAlpha(5)));
    // HasValue means strictly above zero, so a negative number has none.
    EXPECT_FALSE(BigNumberAlpha(-3).HasValue());
    EXPECT_FALSE(BigNumberAlpha(0).HasValue());
    const BigNumberAlpha a(1), b(2);
    // Max returns a reference to one of its arguments. Keeping that reference after passing
    // temporaries would leave it dangling.
    EXPECT_EQ(&BigNumberAlpha::Max(a, b), &b);
    for (int i = 0; i < 20; ++i) {
        const BigNumberAlpha r = BigNumberAlpha::Random(BigNumberAlpha(10), BigNumberAlpha(2));
        EXPECT_GE(r.readableValue, 0.0f);
        // The draw differs from run to run, so only the range is checked, with a little room above
        // 10 for float rounding.
        EXPECT_LE(r.readableValue, 10.0001f);
    }

    // ToInt rounds halves to the even neighbour (2.5 to 2, 3.5 to 4), while ToLong cuts the
    // fraction off (3.9 to 3).
    EXPECT_EQ(BigNumberAlpha(2.5f).ToInt(), 2);
    EXPECT_EQ(BigNumberAlpha(3.5f).ToInt(), 4);
    EXPECT_EQ(BigNumberAlpha(3.9f).ToLong(), 3);
    EXPECT_NEAR(static_cast<double>(BigNumberAlpha(1.0f, 12).ToLong()), 1e12, 1e5);
    engine::LogCapture log;
    // The two ends differ: a number too large gives the largest int, one too far below zero gives
    // 0, and each logs its own message.
    EXPECT_EQ(BigNumberAlpha(1.0f, 12).ToInt(), 2147483647);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Value is invalid, can not be Integer! "));
    EXPECT_EQ(BigNumberAlpha(-5e9f).ToInt(), 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Value is too big that can not be Integer!"));
}

TEST(Data_BigNumber, NonFiniteValuesBecomeZeroInsteadOfLooping) {
    engine::LogCapture log;
    // Scaling an infinity down leaves it infinite, so a loop that waits for twelve digits would
    // never end; such input has to be caught first.
    const BigNumberAlpha inf(std::numeric_limits<float>::infinity());
    EXPECT_EQ(inf.readableValue, 0.0f);
    EXPECT_EQ(BigNumberAlpha::Sqrt(BigNumberAlpha(-4)).readableValue, 0.0f);
}

// Texts from outside: malformed ones and ones beyond the range are refused, not read as something else.
TEST(Data_BigNumber, RefusesMalformedAndOutOfRangeTexts) {
    // The long exponents reach the int limit or pass 64 bits, so the bound must be checked without
    // overflowing while the exponent is read.
    for (const char* text : {"1E5E5", "1E", "1E+", "E5", "1E 5", "1E5x", "1.2.3", "--1", "0x10", "NaN", "Infinity",
                             " ", "9E2147483647", "1E200000000", "1E2147483647", "1E99999999999999999999", "1E10012"})
        EXPECT_THROW(BigNumberAlpha(std::string(text)), engine::FormatException) << text;
    EXPECT_THROW(BigNumberAlpha("1" + std::string(10020, '0')), engine::FormatException);
    // Each further letter adds 26 x 3 = 78 to the power, so by that pattern 200 letters stand for
    // 15 + 198 x 78 = 15459, past the limit.
    EXPECT_THROW(BigNumberAlpha::ToBigNumber("1" + std::string(200, 'A')), engine::FormatException);

    EXPECT_EQ(BigNumberAlpha(std::string("1e3")).readableValue, 1000.0f);
    EXPECT_EQ(BigNumberAlpha(std::string(" -1.5E+3 ")).readableValue, -1500.0f);
    EXPECT_FLOAT_EQ(BigNumberAlpha(std::string("1E-3")).readableValue, 0.001f);
    // A far too small exponent is not refused like a far too large one; it simply gives zero.
    EXPECT_EQ(BigNumberAlpha(std::string("1E-2000000000")).readableValue, 0.0f);
    EXPECT_EQ(BigNumberAlpha(std::string("2E9999")).Length(), 10000);
    // This is the last power of ten accepted: its 10012 digits are split into twelve and MAX_POW,
    // and 1E10012 is refused above.
    EXPECT_EQ(BigNumberAlpha(std::string("1E10011")).pow, BigNumberAlpha::MAX_POW);

    // A long integer part with a stray character is not read as its first twelve digits.
    engine::LogCapture log;
    // This text is logged and becomes zero instead of throwing, so a caller cannot rely on the
    // exception alone.
    const BigNumberAlpha odd(std::string("1234567890123x"));
    EXPECT_EQ(odd.readableValue, 0.0f);
    EXPECT_EQ(odd.pow, 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Could not convert value 1234567890123x"));
}

// Every number stays within 10^MAX_POW, so its texts stay short whatever was put in.
TEST(Data_BigNumber, PowersSaturateAndTextsStayBounded) {
    engine::LogCapture log;
    const BigNumberAlpha big(1.0f, 2147483647);
    // The checks below reuse this number, so the test stops here if it did not saturate.
    ASSERT_EQ(big.pow, BigNumberAlpha::MAX_POW);
    EXPECT_EQ(big.readableValue, BigNumberAlpha::MAX_READ_VALUE);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Number is too big"));
    EXPECT_EQ(BigNumberAlpha(-3.0f, 2000000000).readableValue, -BigNumberAlpha::MAX_READ_VALUE);
    EXPECT_EQ((big * big).pow, BigNumberAlpha::MAX_POW);
    EXPECT_EQ(BigNumberAlpha::Pow(big, 1e30f).pow, BigNumberAlpha::MAX_POW);
    EXPECT_EQ(BigNumberAlpha(0.0f, 2147483647).pow, 0);

    // Fields set by hand are bounded before any text is made from them.
    BigNumberAlpha raw;
    raw.readableValue = 5.0f;
    raw.pow = 2147483647;
    raw.valueLength = 2147483647;
    const size_t limit = BigNumberAlpha::MAX_POW + 20;
    EXPECT_LE(raw.GetString().size(), limit);
    EXPECT_LE(raw.GetKKKString().size(), 200u);
    EXPECT_LE(raw.GetNotationString().size(), 40u);
    EXPECT_EQ(raw.Length(), BigNumberAlpha::MAX_POW + 12);
    EXPECT_EQ(raw.ToInt(), 2147483647);
    raw.readableValue = std::numeric_limits<float>::quiet_NaN();
    raw.pow = 0;
    EXPECT_EQ(raw.ToInt(), 0);
    EXPECT_EQ(raw.ToLong(), 0);
    // Converting a float of 2^63 to a signed 64-bit integer is undefined in C++, so the range has
    // to be tested before the cast.
    raw.readableValue = 9223372036854775808.0f;  // 2^63: one past the long range
    raw.valueLength = 19;
    EXPECT_EQ(raw.ToLong(), 0);
    // A length that does not match the readable value is put right before Pow scales by it (it would
    // otherwise overflow the mantissa to infinity and never finish).
    raw.readableValue = -4.2949673e9f;
    raw.valueLength = 1;
    raw.Pow(-4.2949673e9f);
    EXPECT_EQ(raw.readableValue, 0.0f);
}

TEST(Data_BigNumber, EveryFiniteDoubleConverts) {
    // Most of these exceed the float range, so the double must be scaled down before it is
    // narrowed to readableValue.
    for (double v : {1e51, -1e51, 1e100, 1.5e300, std::numeric_limits<double>::max(),
                     -std::numeric_limits<double>::max(), 123456789012345.0}) {
        const BigNumberAlpha n(v);
        EXPECT_NEAR(BigNumberAlpha::Lg(BigNumberAlpha(std::fabs(v)), 10.0f).readableValue, std::log10(std::fabs(v)), 1e-3)
            << v;
        // Rounding may leave a number just under a power of ten, which costs it one digit, hence
        // the tolerance of 1.
        EXPECT_NEAR(n.Length(), std::floor(std::log10(std::fabs(v))) + 1, 1) << v;
        EXPECT_EQ(n.readableValue > 0.0f, v > 0.0) << v;
    }
    EXPECT_EQ(BigNumberAlpha(std::numeric_limits<double>::denorm_min()).readableValue, 0.0f);
}

TEST(Data_BigNumber, NonFiniteOperandsGiveDefinedResults) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    engine::LogCapture log;
    for (float hat : {inf, -inf, nan}) {
        BigNumberAlpha n(7);
        // A power that is infinite or not a number leaves the base unchanged and is logged.
        n.Pow(hat);
        EXPECT_EQ(n.readableValue, 7.0f) << hat;
        EXPECT_EQ(BigNumberAlpha::Pow(2.0f, hat).readableValue, 2.0f) << hat;
    }
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Could not raise to a power that is not a number"));
    for (float v : {inf, -inf, nan}) {
        EXPECT_EQ(BigNumberAlpha(v).readableValue, 0.0f);
        EXPECT_EQ(BigNumberAlpha(static_cast<double>(v)).readableValue, 0.0f);
        EXPECT_EQ(BigNumberAlpha(v, 5).readableValue, 0.0f);
        // A non-finite operand counts as zero: 3 + 0 is 3, 3 x 0 is 0, and dividing by it is
        // refused, which leaves 3.
        EXPECT_EQ((BigNumberAlpha(3) + v).readableValue, 3.0f);
        EXPECT_EQ((BigNumberAlpha(3) * v).readableValue, 0.0f);
        EXPECT_EQ((BigNumberAlpha(3) / v).readableValue, 3.0f);  // a zero divisor
    }
    // A divisor far below 1 gives a large quotient, not an overflow to zero.
    EXPECT_EQ((BigNumberAlpha(1) / BigNumberAlpha(1e-40f)).Length(), 41);
    EXPECT_EQ((BigNumberAlpha(-1) / BigNumberAlpha(1e-44f)).readableValue < 0.0f, true);
}
