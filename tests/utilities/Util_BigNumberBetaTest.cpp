// The decimal big number and the big-number text helper.
#include <string>

#include "UtilitiesTestUtil.h"
#include "engine/base/Log.h"
#include "utilities/Common/BigNumberBeta.h"

using namespace Utilities::Common;
using engine::Decimal;

namespace {
// The fixture adds nothing of its own: it gives these cases their group name and runs them with
// the set-up of UtilitiesTest.
class UtilBigNumberBetaTest : public UtilitiesTest {};
}  // namespace

TEST_F(UtilBigNumberBetaTest, NormalisationKeepsFifteenDigits) {
    // The number keeps at most fifteen significant digits in readableValue and moves the rest of
    // the magnitude into pow. Nineteen digits therefore become 123456789012345 with pow 4, and
    // Length is 15 + 4 = 19.
    BigNumberBeta n("1234567890123456789");  // 19 digits
    EXPECT_EQ(n.readableValue, Decimal::Parse("123456789012345"));
    EXPECT_EQ(n.pow, 4);
    EXPECT_EQ(n.valueLength, 15);
    EXPECT_EQ(n.Length(), 19);
    // The dropped digits 6789 come back as zeros. They were cut, not rounded: rounding would have
    // ended the kept part in 346 instead of 345.
    EXPECT_EQ(n.GetString(), "1234567890123450000");

    // A negative power is folded into the value, so 5 with power -2 is stored as 0.05 with pow 0.
    BigNumberBeta small(Decimal(5), -2);
    EXPECT_EQ(small.readableValue, Decimal::Parse("0.05"));
    EXPECT_EQ(small.pow, 0);
    // The count covers the digits before the decimal point, and a bare fraction still counts as
    // one digit.
    EXPECT_EQ(BigNumberBeta::GetLength(0.4), 1);
    EXPECT_EQ(BigNumberBeta::GetLength(123.0), 3);

    // 1e20 has 21 digits. With 15 of them kept, 6 are left for pow.
    BigNumberBeta fromDouble(1e20);
    EXPECT_EQ(fromDouble.pow, 6);
    EXPECT_EQ(fromDouble.Length(), 21);
    // The suffix "aa" stands for fifteen zeros, the same step that the text forms below print as
    // "AA".
    EXPECT_EQ(BigNumberBeta(Decimal(2), "aa").GetString(), "2000000000000000");
    // A lower-case suffix is accepted after a fraction: 1.5 times 1000 gives 1500.
    EXPECT_EQ(BigNumberBeta::ToBigNumber("1.5k").ToInt(), 1500);
}

TEST_F(UtilBigNumberBetaTest, ArithmeticStaysInRange) {
    BigNumberBeta a("999999999999999");
    BigNumberBeta sq = a * a;  // 30 digits: more than a decimal multiplies directly
    EXPECT_EQ(sq.Length(), 30);
    // The exact square is 999999999999998000000000000001. The comparison stops after the fourteen
    // nines, so the last kept digit may differ by rounding.
    EXPECT_EQ(sq.GetString().substr(0, 14), "99999999999999");

    EXPECT_EQ((BigNumberBeta(1500) + BigNumberBeta(500)).ToInt(), 2000);
    EXPECT_EQ((BigNumberBeta(1500) - 2000.0f).ToInt(), -500);
    EXPECT_EQ((BigNumberBeta(7) / BigNumberBeta(2)).readableValue, Decimal::Parse("3.5"));
    EXPECT_EQ((BigNumberBeta(7) % BigNumberBeta(4)).ToInt(), 3);
    EXPECT_EQ((BigNumberBeta(3) ^ 2.0f).ToInt(), 9);
    // A negative exponent yields the reciprocal, here 1/4, and the fraction survives in
    // readableValue.
    EXPECT_EQ(BigNumberBeta(4).Pow(-1.0f).readableValue, Decimal::Parse("0.25"));
    EXPECT_EQ(BigNumberBeta(10).Pow(0.0f).ToInt(), 1);
    EXPECT_EQ(BigNumberBeta::Sqrt(BigNumberBeta(16)).ToInt(), 4);
    EXPECT_EQ(BigNumberBeta::AA(2).Length(), 11);

    // A tiny divisor takes the double path instead of overflowing.
    BigNumberBeta tiny(Decimal::Parse("0.000000000000000000001"));
    // Dividing by 10^-21 adds 21 places to the nine digits of 999999999, which makes 30.
    BigNumberBeta q = BigNumberBeta(Decimal::Parse("999999999")) / tiny;
    EXPECT_EQ(q.Length(), 30);

    engine::LogCapture log;
    BigNumberBeta x(42);
    // Divide changes the number in place. A zero divisor does not throw: it logs and leaves the 42
    // as it was.
    x.Divide(BigNumberBeta(0));
    EXPECT_EQ(x.ToInt(), 42);
    EXPECT_TRUE(log.Contains("Could not divide to Zero!"));
    // Multiply by zero is an ordinary case, and the call returns the number so that the result can
    // be read directly.
    EXPECT_EQ(x.Multiply(BigNumberBeta(0)).ToInt(), 0);
}

TEST_F(UtilBigNumberBetaTest, MixesWithTheFloatNumber) {
    BigNumberAlpha alpha(1500.0f);
    BigNumberBeta beta(alpha);
    EXPECT_EQ(beta.ToInt(), 1500);
    EXPECT_EQ((BigNumberBeta(500) + alpha).ToInt(), 2000);
    // This overload takes the float number as its base and still yields a BigNumberBeta: 2 to the
    // power 3 is 8.
    EXPECT_EQ(BigNumberBeta::Pow(BigNumberAlpha(2.0f), 3).ToInt(), 8);

    // A float's readable value carries the float's 7 digits, not the binary tail of the double.
    EXPECT_EQ(BigNumberBeta(BigNumberAlpha(1.1f)).readableValue, Decimal::Parse("1.1"));
    EXPECT_EQ(BigNumberBeta(1.1f).readableValue, Decimal::Parse("1.1"));
    // Both sides go through the same text form, so a stray binary digit in the number built from
    // the float would show up here.
    EXPECT_EQ(BigNumberBeta(0.3f).GetString(false), BigNumberBeta(Decimal::Parse("0.3")).GetString(false));
}

TEST_F(UtilBigNumberBetaTest, ComparisonsAndConversions) {
    const BigNumberBeta one(1);
    // The limit lies between nine and ten powers of ten: 1 is too small beside 1e10 but still
    // counts beside 1e9.
    EXPECT_TRUE(one.IsTooSmallTo(BigNumberBeta(1e10)));
    EXPECT_FALSE(one.IsTooSmallTo(BigNumberBeta(1e9)));
    EXPECT_EQ(BigNumberBeta(5).CompareTo(3.0f), 1);
    EXPECT_EQ(BigNumberBeta(3).CompareTo(3.0f), 0);
    EXPECT_EQ(BigNumberBeta(2).CompareTo(3.0f), -1);
    EXPECT_EQ(BigNumberBeta(-1).CompareTo(0.0f), -1);
    // Max returns a reference, so comparing addresses tells whether the argument itself came back.
    // The temporary lives until the end of the full expression, which is long enough for this
    // check.
    EXPECT_EQ(&BigNumberBeta::Max(one, BigNumberBeta(2)) == &one, false);
    // A negative amount counts as having no value, although it is not zero.
    EXPECT_FALSE(BigNumberBeta(-3).HasValue());

    engine::LogCapture log;
    EXPECT_EQ(BigNumberBeta(int64_t{3000000000}).ToInt(), 2147483647);  // capped, not 0
    EXPECT_TRUE(log.Contains("Value is too big that can not be Integer!"));
    // The same amount fits in 64 bits, so ToLong returns it exactly where ToInt had to cap it.
    EXPECT_EQ(BigNumberBeta(int64_t{3000000000}).ToLong(), 3000000000);
    // Twenty digits exceed the 64-bit maximum of about 9.22e18. The result is that maximum, and
    // the failure is logged rather than thrown.
    EXPECT_EQ(BigNumberBeta("12345678901234567890").ToLong(), 9223372036854775807);  // parse fails
    EXPECT_TRUE(log.Contains("Value is invalid, can not be Integer! "));
}

TEST_F(UtilBigNumberBetaTest, Texts) {
    struct Case {
        int value;
        const char* kkk;
    };
    // Three significant digits are kept and trailing zeros are dropped: 12345 becomes 12.3K and
    // 1500 becomes 1.5K. Values below 1000 carry no suffix.
    for (const Case& c : {Case{999, "999"}, Case{1000, "1K"}, Case{1234, "1.23K"}, Case{1500, "1.5K"},
                          Case{12345, "12.3K"}, Case{100000, "100K"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(BigNumberBeta(c.value).GetKKKString(), c.kkk);
    }
    EXPECT_EQ(BigNumberBeta(Decimal(2), 15).GetKKKString(), "2AA");
    // The exponent moves in steps of three and the value is rounded to two places: 123.456 becomes
    // 123.46 with E+3.
    EXPECT_EQ(BigNumberBeta(123456).GetNotationString(), "123.46E+3");
    EXPECT_EQ(BigNumberBeta("1234567890123456789").GetNotationString(), "1.23E+18");
    // Without rounding to a whole number, the text has at most two decimals, and 12.345 does not
    // go up to 12.35.
    EXPECT_EQ(BigNumberBeta(Decimal::Parse("12.345")).GetString(false), "12.34");
    EXPECT_EQ(BigNumberBeta(Decimal::Parse("1234.5")).GetString(false), "1234.5");
    // With true, the text is a whole number and the half goes up.
    EXPECT_EQ(BigNumberBeta(Decimal::Parse("1234.5")).GetString(true), "1235");
}

TEST_F(UtilBigNumberBetaTest, HelperTexts) {
    // The second argument limits the digits kept in total, not those after the point: three digits
    // of 1234567 give 1.23M.
    EXPECT_EQ(BigNumberHelper::ToKKKNumber(std::string("1234567"), 3), "1.23M");
    EXPECT_EQ(BigNumberHelper::ToKKKNumber(std::string("999"), 3), "999");
    EXPECT_EQ(BigNumberHelper::ToKKKNumber(std::string("1000"), 3), "1.00K");  // cut, zeros kept
    EXPECT_EQ(BigNumberHelper::ToKKKNumber(std::string("1999"), 1), "1K");
    EXPECT_EQ(BigNumberHelper::ToKKKNumber(std::string("1234"), 9), "1.234K");  // no reading past the end
    // Sixteen digits split into a leading 1 and five groups of three. Those fifteen places make
    // the suffix AA.
    EXPECT_EQ(BigNumberHelper::ToKKKNumber(std::string("1234567890123456"), 2), "1.2AA");
    // The float overload cuts as well, so -1500 with one digit is -1K and not -2K.
    EXPECT_EQ(BigNumberHelper::ToKKKNumber(-1500.0f, 1), "-1K");
    EXPECT_EQ(BigNumberHelper::ToKKKNumber(0.5f, 2), "0");
    // Below 1000 the digit limit does not shorten the number: 512 stays whole although two digits
    // were asked for.
    EXPECT_EQ(BigNumberHelper::ToKKKNumber(512.0f, 2), "512");
    EXPECT_EQ(BigNumberHelper::ToKKKNumber(2500000.0f, 2), "2.5M");

    // Four digits stay in front of the point and the rest are counted in a two-digit exponent:
    // nine digits minus four give E+05.
    EXPECT_EQ(BigNumberHelper::ToNotation("123456789", 2), "1234.56E+05");
    EXPECT_EQ(BigNumberHelper::ToNotation("12340567", 2), "1234.05E+04");  // the tail as written
    EXPECT_EQ(BigNumberHelper::ToNotation("12340000", 2), "1234E+04");
    EXPECT_EQ(BigNumberHelper::ToNotation("123456789", 0), "1234.E+05");  // no tail digits asked for
    EXPECT_EQ(BigNumberHelper::ToNotation("", 2), "0");
    // A short text with a decimal point passes through unchanged.
    EXPECT_EQ(BigNumberHelper::ToNotation("12.5", 2), "12.5");
    EXPECT_EQ(BigNumberHelper::ToNotation("1.5E3", 2), "1.5E+3");
    // A text that already has an exponent keeps it, and its fraction is rounded to the requested
    // digits: 1.456 becomes 1.46.
    EXPECT_EQ(BigNumberHelper::ToNotation("1.456E+11", 2), "1.46E+11");  // one sign only
    EXPECT_EQ(BigNumberHelper::RemoveDecimalPart("123.45"), "123");
    EXPECT_EQ(BigNumberHelper::GetLength(0.0f), 1);
    // The sign is not counted as a digit.
    EXPECT_EQ(BigNumberHelper::GetLength(-999.0f), 3);
}

TEST_F(UtilBigNumberBetaTest, OutsideTextsAndNonFiniteOperands) {
    // Short texts that are not plain decimals are refused by an exception, and that includes
    // exponent notation such as 1E5.
    for (const char* text : {"1E5", "1.2.3", "--1", "NaN", "12x"})
        EXPECT_THROW(BigNumberBeta(std::string(text)), engine::FormatException) << text;
    // The limit on text length lies between these two cases: 10021 digits are refused, 10000 are
    // accepted.
    EXPECT_THROW(BigNumberBeta("1" + std::string(10020, '0')), engine::FormatException);
    EXPECT_EQ(BigNumberBeta("1" + std::string(9999, '0')).Length(), 10000);

    engine::LogCapture log;
    // Unlike the short 12x above, this longer text does not throw: the number becomes zero and the
    // text is logged.
    const BigNumberBeta odd(std::string("1234567890123456789x"));
    EXPECT_TRUE(odd.readableValue.IsZero());
    EXPECT_TRUE(log.Contains("Could not convert value 1234567890123456789x"));

    // From a float number whose fields were set by hand: its texts scale within the decimal range.
    BigNumberAlpha raw(5);
    // The stored length of 50 contradicts the single digit of the value, so scaling must not rely
    // on that field being true.
    raw.valueLength = 50;
    raw.pow = 3;
    EXPECT_NO_THROW(BigNumberBeta(raw).GetNotationString());
    raw.pow = 9990;
    raw.valueLength = 29;
    EXPECT_LE(BigNumberBeta(raw).Length(), BigNumberBeta::MAX_POW + BigNumberBeta::MAX_READ_LENGTH);

    // The power is capped at MAX_POW. GetString writes the power out as zeros, so an uncapped one
    // would ask for about two billion characters.
    const BigNumberBeta big(Decimal(1), 2147483647);
    EXPECT_EQ(big.pow, BigNumberBeta::MAX_POW);
    EXPECT_LE(big.GetString().size(), static_cast<size_t>(BigNumberBeta::MAX_POW + 20));

    constexpr float inf = std::numeric_limits<float>::infinity();
    for (float hat : {inf, -inf, std::numeric_limits<float>::quiet_NaN()}) {
        // Pow works in place, so each exponent needs a fresh 7 to show that the number was left
        // alone.
        BigNumberBeta n(7);
        n.Pow(hat);
        EXPECT_EQ(n.ToInt(), 7) << hat;
    }
    EXPECT_TRUE(log.Contains("Could not raise to a power that is not a number"));
    // Non-finite floats turn into zero on conversion, which is why the product with NaN below is
    // 0.
    EXPECT_TRUE(BigNumberBeta(inf).readableValue.IsZero());
    EXPECT_EQ((BigNumberBeta(3) * std::numeric_limits<float>::quiet_NaN()).ToInt(), 0);
}
