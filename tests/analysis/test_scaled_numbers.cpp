/*
 * Checks exact decimal scaling of number texts: the text times multiplier divided by ten to the
 * power shift, with no binary rounding, so 2.3 x 10 gives 23 and 1249 x 8 / 10 gives 999.
 * scaledTruncated cuts toward zero, while scaledCeiling and scaledFloor round up or down only when
 * digits are cut off. All of them accept surrounding blanks, a sign, a bare leading or trailing
 * point and an exponent. They give nothing for a text that is not a number or whose result reaches
 * 1e16.
 */
#include "analysis/numbers.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using analysis::scaledTruncated;

struct ScaledCase {
  std::string text;
  int multiplier, shift;
  std::optional<long long> expected;
};

// Prints the text alone, so a failing parameter names its input.
void PrintTo(const ScaledCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class Scaled : public testing::TestWithParam<ScaledCase> {};

TEST_P(Scaled, TruncatesTheExactDecimalProduct) {
  const auto &c = GetParam();
  EXPECT_EQ(scaledTruncated(c.text, c.multiplier, c.shift), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Scaled,
    testing::Values(
        // x 10: values that binary floating point would put just below the integer
        ScaledCase{"2.3", 10, 0, 23}, ScaledCase{"4.1", 10, 0, 41}, ScaledCase{"3.05", 10, 0, 30},
        ScaledCase{"5.000", 10, 0, 50}, ScaledCase{"-10", 10, 0, -100},
        ScaledCase{"-2.5", 10, 0, -25}, ScaledCase{"-2.55", 10, 0, -25},
        ScaledCase{"-0.05", 10, 0, 0}, ScaledCase{" 2.5 ", 10, 0, 25}, ScaledCase{"+1.", 10, 0, 10},
        ScaledCase{".5", 10, 0, 5}, ScaledCase{"1e2", 10, 0, 1000}, ScaledCase{"25E-1", 10, 0, 25},
        // truncation toward zero and x 0.8
        ScaledCase{"12.9", 1, 0, 12}, ScaledCase{"800", 8, 1, 640}, ScaledCase{"1249", 8, 1, 999},
        ScaledCase{"1250", 8, 1, 1000},
        ScaledCase{"0000000000000000000000000000000000000012", 1, 0, 12},
        // not numbers, or beyond any card value
        ScaledCase{"", 10, 0, std::nullopt}, ScaledCase{".", 10, 0, std::nullopt},
        ScaledCase{"-", 10, 0, std::nullopt}, ScaledCase{"abc", 10, 0, std::nullopt},
        ScaledCase{"1.5.2", 10, 0, std::nullopt}, ScaledCase{"2,5", 10, 0, std::nullopt},
        ScaledCase{"1e", 10, 0, std::nullopt}, ScaledCase{"1e99999", 10, 0, std::nullopt},
        ScaledCase{"1e16", 1, 0, std::nullopt},
        ScaledCase{"1234567890123456789012345678901", 1, 0, std::nullopt}));

} // namespace

namespace {

// -2.55 x 10 is -25.5, so the ceiling is -25 and the floor -26. Exact products such as 1.15 x 100
// come back unchanged from both.
TEST(ScaledRounding, GoesUpOrDownOnlyWhenDigitsAreCutOff) {
  struct Case {
    const char *text;
    int multiplier, shift;
    long long up, down;
  };
  const Case cases[] = {
      {"2.55", 10, 0, 26, 25},   {"-2.55", 10, 0, -25, -26}, {"2.5", 10, 0, 25, 25},
      {"-2.5", 10, 0, -25, -25}, {"0.05", 10, 0, 1, 0},      {"-0.05", 10, 0, 0, -1},
      {"0.55", 100, 0, 55, 55},  {"1.15", 100, 0, 115, 115}, {"1249", 8, 1, 1000, 999},
      {"5e-3", 100, 0, 1, 0},    {"0.000", 10, 0, 0, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(analysis::scaledCeiling(c.text, c.multiplier, c.shift), c.up) << c.text;
    EXPECT_EQ(analysis::scaledFloor(c.text, c.multiplier, c.shift), c.down) << c.text;
  }
  // Both give an empty result for a non-number, and the shift may be left out.
  EXPECT_FALSE(analysis::scaledCeiling("x", 10));
  EXPECT_FALSE(analysis::scaledFloor("", 10));
}

} // namespace
