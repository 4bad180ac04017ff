/*
 * Pins down which texts the number and boolean parsers accept and what value they give. The
 * integer and floating-point tests run a table of texts through the Try form, then check limits,
 * styles and the throwing form one by one; the boolean test has no table. Try functions report
 * success in their return value and write the number through a reference, while Parse functions
 * return it or throw FormatException.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/text/NumberParse.h"

namespace engine {
namespace {

TEST(NumberParse, Integers) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {" -12 ", true, -12},
        {"+7", true, 7},
        {"0", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"2147483648", false, 0},
        {"99999999999", false, 0},
        {"-2147483649", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"-", false, 0},
        {"+-1", false, 0},
        {"1.0", false, 0},
        {"1 2", false, 0},
        {"1,000", false, 0},
        {"\t\n42\r", true, 42},
        {"00012", true, 12},
        {"12a", false, 0},
    };
    for (const Case& c : cases) {
        // A value that no row expects, so a parser that returned true without writing its output
        // would fail the comparison below. For refused text the output is left unchecked.
        int v = -999;
        EXPECT_EQ(TryParseInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    int v = 0;
    EXPECT_TRUE(TryParseInt("1,234,567", v, NumberStyle::AllowThousands));
    EXPECT_EQ(v, 1234567);
    // A leading comma is refused even where separators are allowed.
    EXPECT_FALSE(TryParseInt(",123", v, NumberStyle::AllowThousands));

    int64_t w = 0;
    // The minimum's magnitude is one above the maximum, so 9223372036854775808 is valid with a
    // minus sign and out of range without one.
    EXPECT_TRUE(TryParseInt64("-9223372036854775808", w));
    EXPECT_EQ(w, std::numeric_limits<int64_t>::min());
    EXPECT_FALSE(TryParseInt64("9223372036854775808", w));
    EXPECT_FALSE(TryParseInt64("99999999999999999999999", w));
    uint64_t u = 0;
    EXPECT_TRUE(TryParseUInt64("18446744073709551615", u));
    EXPECT_FALSE(TryParseUInt64("18446744073709551616", u));
    // A negative number must fail rather than wrap round to the largest unsigned value.
    EXPECT_FALSE(TryParseUInt64("-1", u));

    EXPECT_EQ(ParseInt(" 5"), 5);
    EXPECT_THROW(ParseInt("five"), FormatException);
    EXPECT_THROW(ParseInt64(""), FormatException);
}

TEST(NumberParse, Floats) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Too small a number succeeds as zero (1e-400) but too large a one fails (1e400). An exponent
    // mark needs digits after it, and a point needs a digit on at least one side.
    const Case cases[] = {
        {"+3.5", true, 3.5}, {" -0.25 ", true, -0.25}, {"1e3", true, 1000},  {"1.5E-2", true, 0.015},
        {".5", true, 0.5},   {"5.", true, 5},          {"1E+07", true, 1e7}, {"abc", false, 0},
        {"", false, 0},      {".", false, 0},          {"1e", false, 0},     {"1e+", false, 0},
        {"0x10", false, 0},  {"1.2.3", false, 0},      {"inf", false, 0},    {"1,5", false, 0},
        {"1e-400", true, 0}, {"1e400", false, 0},      {"--1", false, 0},
    };
    for (const Case& c : cases) {
        double v = -999;
        EXPECT_EQ(TryParseDouble(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    float f = 0;
    EXPECT_TRUE(TryParseFloat("0.1", f));
    EXPECT_EQ(f, 0.1f);
    // The range is judged for float, not double: 1e39 is above the largest float, about 3.4e38.
    // Below the smallest subnormal the result is zero, while 1e-40 is still a subnormal float and
    // keeps its value.
    EXPECT_FALSE(TryParseFloat("1e39", f));
    EXPECT_TRUE(TryParseFloat("1e-50", f));
    EXPECT_EQ(f, 0.0f);
    EXPECT_TRUE(TryParseFloat("1e-40", f));
    EXPECT_EQ(f, 1e-40f);
    // The whole word is accepted, in either case of its first letter, whereas the short inf in the
    // double table is refused.
    EXPECT_TRUE(TryParseFloat("Infinity", f));
    EXPECT_TRUE(std::isinf(f));
    EXPECT_TRUE(TryParseFloat("-infinity", f));
    EXPECT_LT(f, 0);
    EXPECT_TRUE(TryParseFloat("NaN", f));
    EXPECT_TRUE(std::isnan(f));
    double d = 0;
    EXPECT_TRUE(TryParseDouble("1,234.5", d, NumberStyle::AllowThousands));
    EXPECT_EQ(d, 1234.5);
    EXPECT_THROW(ParseFloat("x"), FormatException);
    EXPECT_EQ(ParseDouble(" 2 "), 2.0);
}

TEST(NumberParse, Booleans) {
    bool b = false;
    EXPECT_TRUE(TryParseBool("True", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(TryParseBool(" false ", b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(TryParseBool("TRUE", b));
    EXPECT_FALSE(TryParseBool("yes", b));
    EXPECT_FALSE(TryParseBool("1", b));
    EXPECT_FALSE(TryParseBool("", b));
    EXPECT_THROW(ParseBool("no"), FormatException);
}

}  // namespace
}  // namespace engine
