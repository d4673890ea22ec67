/*
 * Reads a decimal text into a sign, a 128-bit mantissa of at most 30 significant digits and a
 * power-of-ten exponent, then scales it by multiplier / 10^shift one power of ten at a time, so
 * the result comes from the digits and never from binary floating point. parseInteger first
 * insists on a sign and digits only, then takes the same path with multiplier 1. Any result beyond
 * +-10^15 gives empty.
 */
#include "analysis/decimal_text.h"

#include <cstdint>

namespace analysis {
namespace {

// The bound on every result; the scaling loop checks it after each multiplication by ten, so the
// 128-bit value stays far from overflow.
constexpr long long kLimit = 1'000'000'000'000'000LL;
constexpr int kMaxDigits = 30; // significant digits; keeps the mantissa inside 128 bits

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Value = (negative ? -1 : 1) * mantissa * 10^exponent.
struct Decimal {
  bool negative = false;
  __int128 mantissa = 0;
  int exponent = 0;
};

// Leading zeros add no significant digit, but each digit after the point still lowers the
// exponent: "0.05" gives mantissa 5 and exponent -2, "2.30" gives 230 and -2.
std::optional<Decimal> parseDecimal(std::string_view text) {
  text = trimBlanks(text);
  Decimal d;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    d.negative = text[i++] == '-';
  int digits = 0, significant = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    // Only the first point is taken; a second one ends the digits and the leftover text then fails
    // the final check, so "1.2.3" is empty.
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!isDigit(c))
      break;
    ++digits;
    if (significant > 0 || c != '0') {
      if (++significant > kMaxDigits)
        return std::nullopt;
      d.mantissa = d.mantissa * 10 + (c - '0');
    }
    if (point)
      --d.exponent;
  }
  // A text of no digits, such as "", "-" or ".", is no number; ".5" and "5." both are.
  if (digits == 0)
    return std::nullopt;
  // At most four exponent digits are read, so the exponent added stays within +-9999.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
      negativeExponent = text[i++] == '-';
    int exponent = 0, exponentDigits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i, ++exponentDigits) {
      if (exponentDigits == 4)
        return std::nullopt;
      exponent = exponent * 10 + (text[i] - '0');
    }
    if (exponentDigits == 0)
      return std::nullopt;
    d.exponent += negativeExponent ? -exponent : exponent;
  }
  if (i != text.size())
    return std::nullopt;
  return d;
}

} // namespace

// Rejects a point or an exponent, which scaledTruncated alone would accept, and a lone sign.
std::optional<long long> parseInteger(std::string_view text) {
  text = trimBlanks(text);
  std::size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  if (i == text.size())
    return std::nullopt;
  for (std::size_t k = i; k < text.size(); ++k)
    if (!isDigit(text[k]))
      return std::nullopt;
  return scaledTruncated(text, 1);
}

std::optional<long long> scaledTruncated(std::string_view text, int multiplier, int shift) {
  const auto d = parseDecimal(text);
  if (!d)
    return std::nullopt;
  __int128 value = d->mantissa * multiplier;
  // Moves e toward zero one step at a time. Example: "-2.35" x 10 has mantissa 235 and exponent
  // -2, so the value is 2350, then 235, then 23, and the sign makes -23, truncated toward zero; a
  // value that reaches zero ends the loop early.
  for (int e = d->exponent - shift; e != 0 && value != 0; e += e < 0 ? 1 : -1) {
    if (e < 0) {
      value /= 10;
    } else {
      value *= 10;
      if (value > kLimit)
        return std::nullopt;
    }
  }
  // Also catches results that never went through a multiplication by ten in the loop.
  if (value > kLimit || value < -kLimit)
    return std::nullopt;
  return static_cast<long long>(d->negative ? -value : value);
}

} // namespace analysis
