/*
 * Checks the conversions from double to int: truncInt cuts toward zero, roundInt adds a half and
 * then truncates, and NaN or a value outside the int range stops the process with a message.
 */
#include "control/real_math.h"

#include <cmath>
#include <gtest/gtest.h>

namespace drovik {
namespace {

TEST(RealMath, TruncatesTowardZeroAndRoundsByAddingAHalf) {
  EXPECT_EQ(truncInt(double(0.7f) * 10), 6); // the float 0.7 is below 0.7
  EXPECT_EQ(truncInt(-2.9), -2);
  EXPECT_EQ(roundInt(double(3.28f) * 700), 2296);
  EXPECT_EQ(truncInt(double(3.28f) * 700), 2295);
  EXPECT_EQ(roundInt(-0.7), 0); // -0.2 truncates to 0
  EXPECT_EQ(truncInt(2147483647.0), 2147483647);
}

TEST(RealMathDeathTest, NaNAndOutOfRangeValuesAreFaults) {
  EXPECT_DEATH(truncInt(std::nan("")), "cannot be converted");
  EXPECT_DEATH(truncInt(2147483648.0), "cannot be converted");
  EXPECT_DEATH(truncInt(-1e12), "cannot be converted");
}

} // namespace
} // namespace drovik
