/*
 * Puts the same inputs through the global class and the Utilities::Common one, so a change that
 * brings the two into line on rounding or zero comparison fails here.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "utilities/Common/Legacy/BigNumberAlpha.h"

// The older copy: the same number, with its three differences.
TEST(Data_BigNumberLegacy, DiffersOnlyInTruncationZeroComparisonAndToFloat) {
    EXPECT_EQ(BigNumberAlpha(3.5f).ToInt(), 3);
    EXPECT_EQ(Utilities::Common::BigNumberAlpha(3.5f).ToInt(), 4);
    EXPECT_EQ(BigNumberAlpha(0.5f).CompareTo(0.0f), 0);
    EXPECT_EQ(Utilities::Common::BigNumberAlpha(0.5f).CompareTo(0.0f), 1);
    // Here 0.5 counts as equal to zero while -0.5 is still below it.
    EXPECT_EQ(BigNumberAlpha(-0.5f).CompareTo(0.0f), -1);
    EXPECT_EQ(BigNumberAlpha(2.0f).CompareTo(0.0f), 1);
    EXPECT_FLOAT_EQ(BigNumberAlpha(2.5f).ToFloat(), 2.5f);
    EXPECT_NEAR(BigNumberAlpha(2.0f, 15).ToFloat(), 2e15f, 1e9f);
    EXPECT_EQ(BigNumberAlphaExtension::ToBigNumber(1500).GetKKKString(), "1.5K");
    EXPECT_EQ((BigNumberAlpha(2) * 3.0f + BigNumberAlpha(1)).readableValue, 7.0f);
}
