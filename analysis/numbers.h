// Number texts of the analysis windows: reading the numbers typed into their edits and writing
// the values their labels show. Always the C locale, whatever the user's settings.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace analysis {

// The computations of the analysis windows are defined in x87 extended precision.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the capacity needs long double with a 64-bit significand (x86-64)");

// x rounded to n decimal places, halves toward plus infinity: floor(x * 10^n + 0.5) / 10^n,
// with the argument of floor rounded to double first (7114.5 -> 7115, -2.5 -> -2).
double RoundTo(double x, int n);

// The number in an edit's text: optional blanks, optional sign, digits with an optional decimal
// point and fraction, optional exponent, optional blanks. Nothing else (no "inf", no "nan", no
// thousands separators). Empty when the text is not such a number.
std::optional<long double> parseNumber(std::string_view text);

// The same syntax read straight into single precision, as a stream's float extraction reads the
// numbers of a table file. Empty also when the value is beyond single precision.
std::optional<float> parseSingle(std::string_view text);

// A whole decimal number as the windows read their phase counts and signal times: optional
// blanks, optional sign, digits, optional blanks. Empty when the text is not one or the value is
// beyond a 32-bit int.
std::optional<int> parseWholeNumber(std::string_view text);

// The decimal number in `text` (the syntax of parseNumber) times multiplier / 10^shift,
// truncated toward zero. Computed from the decimal digits, so "2.3" x 10 is exactly 23 and
// "-2.5" x 10 exactly -25. Empty when the text is not a number or the result is beyond +-10^15.
std::optional<long long> scaledTruncated(std::string_view text, int multiplier, int shift = 0);

// The same exact product rounded up (toward plus infinity) or down when it is not whole:
// "2.55" x 10 gives 26 up and 25 down, "-2.55" x 10 gives -25 up and -26 down.
std::optional<long long> scaledCeiling(std::string_view text, int multiplier, int shift = 0);
std::optional<long long> scaledFloor(std::string_view text, int multiplier, int shift = 0);

// The shortest general form with at most `digits` significant digits: trailing zeros and a
// trailing point dropped, exponent form ("1.23457e+06") when the decimal exponent is below -4 or
// reaches `digits`. Halves of the last digit round away from zero (1.125 -> "1.13"). Empty for
// infinity and NaN, which no label shows.
std::string generalText(double value, int digits);

// A whole number as plain decimal digits with a leading minus when negative ("9036", "-2");
// empty for infinity and NaN.
std::string wholeNumberText(double wholeValue);

} // namespace analysis
