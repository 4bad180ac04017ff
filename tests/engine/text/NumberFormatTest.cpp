/*
 * Covers turning numbers into text by default, round-trip, standard, custom and composite formats,
 * along with the rounding functions. Default texts favour short output, seven significant digits
 * for float and fifteen for double, and may lose bits; the round-trip form keeps them, which is
 * proved by parsing it back. Formats round the exact binary value with ties away from zero, unlike
 * Round, which goes to even. A format that cannot be applied does not throw: it logs an error and
 * falls back to usable text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/NumberParse.h"

namespace engine {
namespace {

TEST(NumberFormat, DefaultFloatAndDoubleTexts) {
    struct Case {
        float value;
        const char* text;
    };
    // Values with more than seven digits before the point, or below 0.0001, switch to an exponent
    // of at least two digits. 12345678 is cut to 1.234568E+07, and 9999999.5f carries up to the
    // next power of ten. Negative zero loses its sign.
    const Case floats[] = {
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {0.1f, "0.1"},
        {1.0f / 3, "0.3333333"},
        {-0.0f, "0"},
        {1e-5f, "1E-05"},
        {0.0001f, "0.0001"},
        {-2.5f, "-2.5"},
        {1e20f, "1E+20"},
        {9999999.5f, "1E+07"},
        {3.4028235e38f, "3.402823E+38"},
        {1.5e-7f, "1.5E-07"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const Case& c : floats) EXPECT_EQ(ToString(c.value), c.text) << c.text;

    EXPECT_EQ(ToString(0.1), "0.1");
    EXPECT_EQ(ToString(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(ToString(123456789012345678.0), "1.23456789012346E+17");
    // Fifteen digits are still written out; the eighteen-digit value above switches to an
    // exponent.
    EXPECT_EQ(ToString(100000000000000.0), "100000000000000");
    EXPECT_EQ(ToString(-1e-300), "-1E-300");
    EXPECT_EQ(ToString(-1e-320), "-9.99988867182683E-321");  // subnormal keeps its exact digits
}

TEST(NumberFormat, IntegersAndBooleans) {
    EXPECT_EQ(ToString(0), "0");
    EXPECT_EQ(ToString(-42), "-42");
    // The magnitude of this value does not fit int64_t, so negating it before writing the digits
    // would overflow.
    EXPECT_EQ(ToString(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(ToString(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(ToString(true), "True");
    EXPECT_EQ(ToString(false), "False");
}

TEST(NumberFormat, RoundTripTextReadsBackBitExact) {
    // Includes the smallest subnormal and the largest float. The default text of the latter,
    // 3.402823E+38, is a different float, which is why a separate round-trip form exists.
    const float floats[] = {0.1f, 1.0f / 3, 16777217.0f, 1e-45f, 3.4028235e38f, -7.006492e-10f, 123456.7f};
    for (float f : floats) {
        float back = 0;
        ASSERT_TRUE(TryParseFloat(ToRoundTripString(f), back)) << ToRoundTripString(f);
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(f)) << ToRoundTripString(f);
    }
    const double doubles[] = {0.1, 1.0 / 3, 5e-324, 1.7976931348623157e308, 123456789.123456789};
    for (double d : doubles) {
        double back = 0;
        ASSERT_TRUE(TryParseDouble(ToRoundTripString(d), back)) << ToRoundTripString(d);
        EXPECT_EQ(back, d) << ToRoundTripString(d);
    }
    // The round-trip text uses as few digits as still identify the value, so simple numbers stay
    // short.
    EXPECT_EQ(ToRoundTripString(0.1f), "0.1");
    EXPECT_EQ(ToRoundTripString(1e-5f), "1E-05");
    EXPECT_EQ(ToRoundTripString(0.3f), "0.3");
}

TEST(NumberFormat, StandardFormats) {
    struct Case {
        double value;
        const char* format;
        const char* text;
    };
    // Rounding looks at the stored value, not at the literal: 9.995 lies just below the tie and
    // gives 9.99. A result that rounds to zero drops its minus sign. Without a precision, N uses
    // two decimals and E six. E pads its exponent to three digits, G to two. G3 turns 1234.5678
    // into exponent form because it has more than three whole digits. The 1e300 case demands the
    // exact digits of the double, not zeros after the first seventeen.
    const Case cases[] = {
        {1.5, "F2", "1.50"},
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {0.5, "F0", "1"},
        {1.005, "F2", "1.00"},  // the double is 1.00499999999999989...
        {1.125, "F2", "1.13"},  // exact tie rounds away from zero
        {-0.001, "F2", "0.00"},
        {9.995, "F2", "9.99"},
        {999.996, "F2", "1000.00"},
        {1234567.5, "N0", "1,234,568"},
        {-1234.5678, "N2", "-1,234.57"},
        {1234.5, "N", "1,234.50"},
        {0.125, "P2", "12.50 %"},
        {12345, "P0", "1,234,500 %"},
        {-0.5, "P0", "-50 %"},
        {1234.5678, "E2", "1.23E+003"},
        {-0.000123, "e3", "-1.230e-004"},
        {0, "E", "0.000000E+000"},
        {1234.5678, "G", "1234.5678"},
        {1234.5678, "G3", "1.23E+03"},
        {0.0001234, "G2", "0.00012"},
        {1e300, "F0",
         "100000000000000005250476025520442024870446858110815915491585411551180245798890819578637137508044786"
         "404370444383288387817694252323536043057564479218478670698284838720092657580373783023379478809005936"
         "895323497079994508111903896764088007465274278014249457925878882005684283811566947219638686545940054"
         "0160"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.value, c.format), c.text) << c.value << " " << c.format;
    EXPECT_EQ(Format(2.675f, "F2"), "2.67");  // the float is 2.67499995...
    EXPECT_EQ(Format(std::numeric_limits<double>::quiet_NaN(), "F2"), "NaN");
}

TEST(NumberFormat, IntegerFormats) {
    EXPECT_EQ(Format(5, "D2"), "05");
    // The precision counts digits without the sign, and it is a minimum: the next case keeps all
    // five digits under D2.
    EXPECT_EQ(Format(-5, "D3"), "-005");
    EXPECT_EQ(Format(12345, "D2"), "12345");
    EXPECT_EQ(Format(255, "X2"), "FF");
    EXPECT_EQ(Format(255, "x4"), "00ff");
    // Negative values are written in two's complement at the width of their type: 8 digits for
    // int, 16 for int64_t and 2 for int8_t.
    EXPECT_EQ(Format(-1, "X"), "FFFFFFFF");
    EXPECT_EQ(Format(int64_t{-1}, "X"), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(Format(static_cast<int8_t>(-2), "X"), "FE");
    EXPECT_EQ(Format(1234567, "N0"), "1,234,567");
    EXPECT_EQ(Format(7, "F2"), "7.00");
    EXPECT_EQ(Format(std::numeric_limits<int64_t>::min(), "N0"), "-9,223,372,036,854,775,808");
    EXPECT_EQ(Format(12345, "G3"), "1.23E+04");
    EXPECT_EQ(Format(12345, "G"), "12345");
}

TEST(NumberFormat, CustomFormats) {
    struct Case {
        double value;
        const char* format;
        const char* text;
    };
    // A 0 forces a digit and a # drops it when it is not needed, so zero under "#" gives an empty
    // text. Commas right before the point divide by a thousand each: 1234567 under "0,,.0" is
    // 1.234567, then 1.2. The negative section supplies its own marking, so no minus is added. The
    // zero section is chosen after rounding: 0.001 becomes 0.0 and prints "zero".
    const Case cases[] = {
        {1234567, "#,0", "1,234,567"},
        {1234567, "#,##0", "1,234,567"},
        {12, "#,##0", "12"},
        {0, "#,0", "0"},
        {0, "#", ""},
        {1.25, "0.#", "1.3"},
        {1.2, "0.##", "1.2"},
        {1.0, "0.##", "1"},
        {1.5, "0.00", "1.50"},
        {0.5, "#.##", ".5"},
        {5, "00", "05"},
        {123, "00", "123"},
        {-3.14159, "0.00", "-3.14"},
        {-0.001, "0.00", "0.00"},
        {0.256, "0%", "26%"},
        {0.256, "0.0 %", "25.6 %"},
        {42, "Score: 0 pts", "Score: 42 pts"},
        {42, "'#'0", "#42"},
        {42, "\\#0", "#42"},
        {1234567, "0,,.0", "1.2"},
        {8005551212, "(###) ###-####", "(800) 555-1212"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);zero", "zero"},
        {0.001, "0.0;(0.0);zero", "zero"},
        {1234.5, "0.0E+00", "1.2E+03"},
        {0.00012, "0.00e0", "1.20e-4"},
        {2.5, "0", "3"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.value, c.format), c.text) << c.value << " " << c.format;
    // Integers go through the same patterns and must give the same text as doubles.
    EXPECT_EQ(Format(1234567, "#,0"), "1,234,567");
    EXPECT_EQ(Format(-1234567, "#,0"), "-1,234,567");
    EXPECT_EQ(Format(7, "000"), "007");
}

TEST(NumberFormat, InvalidStandardFormatLogsAndFallsBack) {
    LogCapture log;
    // D and X need an integer and Q is not a known letter. Each case returns the default text and
    // logs one error, hence the count of three.
    EXPECT_EQ(Format(1.5, "D2"), "1.5");
    EXPECT_EQ(Format(2.5f, "X"), "2.5");
    EXPECT_EQ(Format(7, "Q"), "7");
    EXPECT_EQ(log.Count(LogType::Error), 3u);
}

TEST(NumberFormat, RoundingHelpers) {
    struct Case {
        double value;
        int digits;
        double even;
        double away;
    };
    // The modes part at exact ties whose kept digit is even, such as 1.25 to 1.2 or 1.3. 1e17 has
    // no fraction left to round and must come back unchanged, not damaged by scaling.
    const Case cases[] = {
        {2.5, 0, 2, 3},      {3.5, 0, 4, 4},         {-2.5, 0, -2, -3},
        {0.5, 0, 0, 1},      {2.4, 0, 2, 2},         {1.25, 1, 1.2, 1.3},
        {1.35, 1, 1.4, 1.4}, {-1.25, 1, -1.2, -1.3}, {1e17, 2, 1e17, 1e17},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Round(c.value, c.digits), c.even) << c.value;
        EXPECT_EQ(RoundAwayFromZero(c.value, c.digits), c.away) << c.value;
    }
    LogCapture log;
    // Twenty digits is more than the function accepts; it logs an error and returns the value
    // unrounded.
    EXPECT_EQ(Round(1.23456, 20), 1.23456);
    EXPECT_TRUE(log.Contains(LogType::Error, "decimal places"));
    EXPECT_TRUE(std::isnan(Round(std::nan(""), 2)));
}

TEST(NumberFormat, CompositeFormatting) {
    EXPECT_EQ(StringFormat("[SetTime EachTime Bug] time={0}, elapsed={1}, eachTime={2}. Error: {3}", 12.5f,
                           int64_t{300}, 0.1, std::string("late")),
              "[SetTime EachTime Bug] time=12.5, elapsed=300, eachTime=0.1. Error: late");
    // The number after the comma is a minimum width: positive aligns right, negative aligns left.
    EXPECT_EQ(StringFormat("{0:F2}|{1,5}|{1,-5}|{2}", 3.14159, 42, true), "3.14|   42|42   |True");
    // Doubled braces stand for one literal brace, so the three on each side are an escaped brace
    // plus the item's own.
    EXPECT_EQ(StringFormat("{{{0}}} {0:D3} {1:X2}", 7, 255u), "{7} 007 FF");
    EXPECT_EQ(StringFormat("no args"), "no args");
    EXPECT_EQ(StringFormat("{0}{0}", "ab"), "abab");

    LogCapture log;
    // Three different mistakes: an index with no argument, a name instead of a number, and an item
    // that is not closed. Each stays in the output as written and logs its own error.
    EXPECT_EQ(StringFormat("a {1} b {x} c {0", 1), "a {1} b {x} c {0");
    EXPECT_EQ(log.Count(LogType::Error), 3u);
}

}  // namespace
}  // namespace engine
