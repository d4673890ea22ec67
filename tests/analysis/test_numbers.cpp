/*
 * Tests the numeric helpers the analysis inputs rely on. They round with halves toward plus
 * infinity, parse decimal, single-precision and whole-number text strictly, and write values
 * either in a shortest general form or as plain digits. Every test is a table or a list of direct
 * expectations, with no window involved.
 */
#include "analysis/numbers.h"

#include <gtest/gtest.h>

namespace analysis {
namespace {

// Halves go up, not away from zero: -2.5 gives -2 and 7114.5 gives 7115. 1.005 to two places gives
// 1.0, because the double stored for 1.005 is slightly below it.
TEST(RoundTo, HalvesGoTowardPlusInfinity) {
  struct Case {
    double x;
    int n;
    double expected;
  };
  const Case cases[] = {
      {7114.5, 0, 7115},   {-2.5, 0, -2},        {-2.6, 0, -3},
      {0.49999997f, 0, 0}, {1222.2222, 0, 1222}, {9036.4, 0, 9036},
      {1.005, 2, 1.0},     {2.345, 1, 2.3},      {1099.9999999999998, 0, 1100},
  };
  for (const Case &c : cases)
    EXPECT_EQ(RoundTo(c.x, c.n), c.expected) << c.x << " to " << c.n;
}

// Only blanks around the number are allowed. An exponent needs digits, and inf, nan, hex, commas
// and doubled signs are refused.
TEST(ParseNumber, AcceptsDecimalsOnly) {
  EXPECT_EQ(parseNumber("2.5"), 2.5L);
  EXPECT_EQ(parseNumber(" -10 "), -10.0L);
  EXPECT_EQ(parseNumber("+.5"), 0.5L);
  EXPECT_EQ(parseNumber("5."), 5.0L);
  EXPECT_EQ(parseNumber("1e2"), 100.0L);
  EXPECT_EQ(parseNumber("1.5E-1"), 0.15L);
  for (const char *bad : {"", " ", "abc", "1,5", "2.5x", "inf", "nan", "0x10", "--1", ".", "1e",
                          "1e+", "e5", "1 2", "-inf", "+-1"})
    EXPECT_FALSE(parseNumber(bad)) << '"' << bad << '"';
}

// A value outside float range, such as 1e39, is refused rather than turned into infinity.
TEST(ParseSingle, ReadsStraightIntoSinglePrecision) {
  EXPECT_EQ(parseSingle("1.03"), 1.03f);
  EXPECT_EQ(parseSingle("-2.5E-1"), -0.25f);
  EXPECT_FALSE(parseSingle("1e39"));
  EXPECT_FALSE(parseSingle("-nan"));
}

// The result must fit an int: -2147483648 is read, but 2147483648 is refused. Decimal points and
// exponents are refused too.
TEST(ParseWholeNumber, DigitsWithOptionalSignAndBlanks) {
  EXPECT_EQ(parseWholeNumber("65"), 65);
  EXPECT_EQ(parseWholeNumber(" +7 "), 7);
  EXPECT_EQ(parseWholeNumber("-20"), -20);
  EXPECT_EQ(parseWholeNumber("007"), 7);
  EXPECT_EQ(parseWholeNumber("-2147483648"), -2147483648LL);
  for (const char *bad : {"", " ", "-", "3.5", "1e2", "12a", "0x10", "2147483648", "1 2"})
    EXPECT_EQ(parseWholeNumber(bad), std::nullopt) << '"' << bad << '"';
}

TEST(GeneralText, ShortestFormWithAtMostTheGivenDigits) {
  struct Case {
    double value;
    int digits;
    const char *expected;
  };
  const Case cases[] = {
      {-0.32f, 3, "-0.32"},        {0.55f, 3, "0.55"},     {0, 3, "0"},
      {3.05f, 3, "3.05"},          {1.86f, 3, "1.86"},     {0.4f, 3, "0.4"},
      {5.55f, 3, "5.55"},          {2.0, 3, "2"},          {1.125, 3, "1.13"},
      {-1.125, 3, "-1.13"},        {9.995, 3, "9.99"},     {9.9951, 3, "10"},
      {999.6, 3, "1e+03"},         {1234, 3, "1.23e+03"},  {0.0001234, 3, "0.000123"},
      {0.00001234, 3, "1.23e-05"}, {7114.5, 6, "7114.5"},  {10631.25, 6, "10631.3"},
      {1234567, 6, "1.23457e+06"}, {999999.5, 6, "1e+06"}, {1833.3334f, 5, "1833.3"},
      {2370, 5, "2370"},           {1e37, 3, "1e+37"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(generalText(c.value, c.digits), c.expected) << c.value;
  EXPECT_EQ(generalText(1.0 / 0.0, 3), "");
}

// Negative zero prints as "0", and 1e20 is written out in full, with no exponent.
TEST(WholeNumberText, PlainDigits) {
  EXPECT_EQ(wholeNumberText(9036), "9036");
  EXPECT_EQ(wholeNumberText(-2), "-2");
  EXPECT_EQ(wholeNumberText(-0.0), "0");
  EXPECT_EQ(wholeNumberText(1e20), "100000000000000000000");
}

} // namespace
} // namespace analysis
