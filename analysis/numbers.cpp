/*
 * Reads the numbers typed into the edits and writes the numbers the labels show. decimalBody
 * strips blanks and sign and checks the syntax. parseAs and parseWholeNumber then pass the body to
 * std::from_chars. scaled instead splits it into an exact mantissa and power of ten, so scaling
 * never rounds in binary. For output, generalText takes the double's exact decimal digits, rounds
 * them to the requested count and picks fixed or exponent form, while wholeNumberText prints a
 * whole double in full; no state is kept between calls.
 */
#include "analysis/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace analysis {

double RoundTo(double x, int n) {
  const double p = std::pow(10.0, n);
  // The product plus a half is formed in long double but rounded to double before floor: 7114.5 at
  // n 0 gives 7115.0, then 7115; -2.5 gives -2.0, then -2.
  const double shifted = static_cast<double>(static_cast<long double>(x) * p + 0.5L);
  return static_cast<double>(std::floor(shifted) / static_cast<long double>(p));
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits, optional point and fraction (at least one digit in all), optional exponent.
bool isUnsignedDecimal(std::string_view s) {
  std::size_t i = 0;
  std::size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) {
    ++i;
    ++digits;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) {
      ++i;
      ++digits;
    }
  }
  if (digits == 0)
    return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
      ++i;
    if (i == s.size())
      return false;
    while (i < s.size() && isDigit(s[i]))
      ++i;
  }
  return i == s.size();
}

// The unsigned number of a text with its blanks and sign taken off; empty when it is no number.
std::optional<std::string_view> decimalBody(std::string_view text, bool &negative) {
  while (!text.empty() && isBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back()))
    text.remove_suffix(1);
  negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (!isUnsignedDecimal(text))
    return std::nullopt;
  return text;
}

template <typename Real> std::optional<Real> parseAs(std::string_view text) {
  bool negative = false;
  const std::optional<std::string_view> body = decimalBody(text, negative);
  if (!body)
    return std::nullopt;
  Real value = 0;
  const char *last = body->data() + body->size();
  // from_chars reports a value beyond Real as an error, which is how parseSingle refuses numbers
  // beyond single precision. The sign goes back on afterwards.
  const auto [end, ec] = std::from_chars(body->data(), last, value);
  if (ec != std::errc() || end != last)
    return std::nullopt;
  return negative ? -value : value;
}

} // namespace

std::optional<long double> parseNumber(std::string_view text) { return parseAs<long double>(text); }

std::optional<int> parseWholeNumber(std::string_view text) {
  bool negative = false;
  const std::optional<std::string_view> body = decimalBody(text, negative);
  // A point or exponent leaves non-digits in the body, so "5.0" and "1e2" are refused here
  // although parseNumber reads them.
  if (!body || !std::all_of(body->begin(), body->end(), isDigit))
    return std::nullopt;
  // Read with the sign so that the most negative int is in range.
  const std::string digits = (negative ? "-" : "") + std::string(*body);
  int value = 0;
  const char *last = digits.data() + digits.size();
  // "2147483648" overflows and is refused; "-2147483648" is read.
  const auto [end, ec] = std::from_chars(digits.data(), last, value);
  if (ec != std::errc() || end != last)
    return std::nullopt;
  return value;
}

std::optional<float> parseSingle(std::string_view text) { return parseAs<float>(text); }

namespace {

constexpr long long kScaledLimit = 1'000'000'000'000'000LL;
constexpr int kMaxSignificantDigits = 30; // keeps the mantissa inside 128 bits
constexpr int kMaxExponentDigits = 4;

// The value of a checked unsigned decimal body as mantissa x 10^exponent.
struct ExactDecimal {
  __int128 mantissa = 0;
  int exponent = 0;
};

// The body must already have passed isUnsignedDecimal. Leading zeros are skipped but still lower
// the exponent after the point, and trailing zeros stay in the mantissa: "0.05" is 5 x 10^-2,
// "2.55" is 255 x 10^-2 and "1.5e3" is 15 x 10^2.
std::optional<ExactDecimal> exactDecimal(std::string_view body) {
  ExactDecimal d;
  std::size_t i = 0;
  int significant = 0;
  bool point = false;
  for (; i < body.size() && (isDigit(body[i]) || body[i] == '.'); ++i) {
    if (body[i] == '.') {
      point = true;
      continue;
    }
    if (significant > 0 || body[i] != '0') {
      if (++significant > kMaxSignificantDigits)
        return std::nullopt;
      d.mantissa = d.mantissa * 10 + (body[i] - '0');
    }
    if (point)
      --d.exponent;
  }
  if (i == body.size())
    return d;
  // The earlier syntax check means only 'e' or 'E' can stop the loop, so i + 1 starts the exponent
  // and its from_chars result needs no check.
  std::string_view exponent = body.substr(i + 1); // past the 'e'
  const bool negative = !exponent.empty() && exponent.front() == '-';
  if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+'))
    exponent.remove_prefix(1);
  if (exponent.size() > kMaxExponentDigits)
    return std::nullopt;
  int e = 0;
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), e);
  d.exponent += negative ? -e : e;
  return d;
}

// The product as scaledTruncated forms it, rounded toward zero, up or down as asked.
enum class Rounding { TowardZero, Up, Down };

// Multiplies the mantissa by the multiplier, then moves e = exponent - shift to zero one power at
// a time, noting any nonzero digit lost. "2.55" x 10: 2550, then 255, then 25 with a 5 lost,
// giving 25 toward zero and 26 up.
std::optional<long long> scaled(std::string_view text, int multiplier, int shift,
                                Rounding rounding) {
  bool negative = false;
  const std::optional<std::string_view> body = decimalBody(text, negative);
  if (!body)
    return std::nullopt;
  const std::optional<ExactDecimal> d = exactDecimal(*body);
  if (!d)
    return std::nullopt;
  __int128 value = d->mantissa * multiplier;
  bool dropped = false; // digits other than 0 were cut off
  // The walk stops once value is zero, since no further step can change it or lose a digit.
  for (int e = d->exponent - shift; e != 0 && value != 0; e += e < 0 ? 1 : -1) {
    if (e < 0) {
      dropped = dropped || value % 10 != 0;
      value /= 10;
    } else {
      value *= 10;
      if (value > kScaledLimit)
        return std::nullopt;
    }
  }
  if (negative)
    value = -value;
  // positive is the sign of the exact product. Up moves only a positive truncated product and Down
  // only a negative one, because truncation already rounded the other way: "-2.55" x 10 is -25,
  // and -26 down.
  const bool positive = negative != (multiplier > 0);
  if (dropped && rounding == Rounding::Up && positive)
    ++value;
  if (dropped && rounding == Rounding::Down && !positive)
    --value;
  if (value > kScaledLimit || value < -kScaledLimit)
    return std::nullopt;
  return static_cast<long long>(value);
}

} // namespace

std::optional<long long> scaledTruncated(std::string_view text, int multiplier, int shift) {
  return scaled(text, multiplier, shift, Rounding::TowardZero);
}

std::optional<long long> scaledCeiling(std::string_view text, int multiplier, int shift) {
  return scaled(text, multiplier, shift, Rounding::Up);
}

std::optional<long long> scaledFloor(std::string_view text, int multiplier, int shift) {
  return scaled(text, multiplier, shift, Rounding::Down);
}

namespace {

// The decimal digits of |value| (enough of them to be exact for the values shown here) and the
// decimal exponent of the first one.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// Writes 120 fractional digits in scientific form, so 1.125 gives the digits "1125" then zeros,
// with exponent 0.
Decimal decimalOf(double magnitude) {
  char buf[160];
  const auto r =
      std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 120);
  const std::string_view s(buf, r.ptr - buf);
  const std::size_t e = s.find('e');
  Decimal d;
  d.digits = std::string(s.substr(0, 1)) + std::string(s.substr(2, e - 2));
  d.exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
  return d;
}

// Keeps `count` digits, the next one deciding: 5 or more rounds away from zero.
void roundToDigits(Decimal &d, int count) {
  // count must be below digits.size(); generalText clamps it to 100 against 121 digits. The
  // decision uses the double's exact expansion, so 2.675, stored just below, gives "2.67" at three
  // digits. A full carry turns 9.996 into "100" with exponent 1, shown as "10".
  const bool up = d.digits[count] >= '5';
  d.digits.resize(count);
  if (!up)
    return;
  int i = count - 1;
  while (i >= 0 && d.digits[i] == '9')
    d.digits[i--] = '0';
  if (i >= 0) {
    ++d.digits[i];
  } else {
    d.digits.insert(d.digits.begin(), '1');
    d.digits.pop_back();
    ++d.exponent;
  }
}

void dropTrailingZeros(std::string &digits) {
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();
}

// Two exponent digits at least: 1234567 at 6 digits is "1.23457e+06".
std::string exponentForm(const Decimal &d) {
  std::string s(1, d.digits[0]);
  if (d.digits.size() > 1)
    s += '.' + d.digits.substr(1);
  const int e = std::abs(d.exponent);
  s += d.exponent < 0 ? "e-" : "e+";
  if (e < 10)
    s += '0';
  return s + std::to_string(e);
}

// Digits "8" with exponent -2 give "0.08", "705" with exponent 1 gives "70.5", and "12" with
// exponent 2 is padded to "120".
std::string fixedForm(const Decimal &d) {
  if (d.exponent < 0)
    return "0." + std::string(-d.exponent - 1, '0') + d.digits;
  const std::size_t whole = static_cast<std::size_t>(d.exponent) + 1;
  if (d.digits.size() <= whole)
    return d.digits + std::string(whole - d.digits.size(), '0');
  return d.digits.substr(0, whole) + '.' + d.digits.substr(whole);
}

} // namespace

std::string generalText(double value, int digits) {
  if (!std::isfinite(value))
    return {};
  if (value == 0)
    return "0";
  Decimal d = decimalOf(std::fabs(value));
  roundToDigits(d, std::clamp(digits, 1, 100));
  dropTrailingZeros(d.digits);
  const std::string sign = value < 0 ? "-" : "";
  // The exponent is taken after rounding, so 999999.7 at 6 digits carries to 1 x 10^6 and prints
  // "1e+06".
  if (d.exponent < -4 || d.exponent >= digits)
    return sign + exponentForm(d);
  return sign + fixedForm(d);
}

std::string wholeNumberText(double wholeValue) {
  if (!std::isfinite(wholeValue))
    return {};
  char buf[400];
  // Adding 0.0 turns -0.0 into +0.0, so "-0" is never written. Fixed format without a precision
  // writes every integer digit of a whole value (1e20 as 21 digits), which the 400-byte buffer
  // holds.
  const auto r = std::to_chars(buf, buf + sizeof buf, wholeValue + 0.0, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

} // namespace analysis
