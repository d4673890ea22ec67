/*
 * Formats integers and reals into right-aligned fixed-width fields, for FreeLine items and for
 * formatted lines. Both use std::to_chars, which ignores the locale, and a value that cannot fit
 * its field becomes a row of asterisks.
 */
#include "control/line_writer.h"

#include <charconv>
#include <cmath>

namespace drovik {

namespace {

// Pads on the left. A text wider than the field, such as 13 digits in 12 columns, gives 12
// asterisks rather than a wider field.
std::string rightAligned(std::string_view digits, int width) {
  if (int(digits.size()) > width)
    return std::string(std::size_t(width), '*');
  return std::string(std::size_t(width) - digits.size(), ' ') + std::string(digits);
}

} // namespace

FreeLine &FreeLine::integer(long long value) {
  text_ += fmtI(value, kFreeIntWidth);
  return *this;
}

std::string fmtI(long long value, int width) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return rightAligned(std::string_view(buf, std::size_t(res.ptr - buf)), width);
}

FreeLine &FreeLine::real(double value) {
  text_ += fmtF(value, kFreeIntWidth, kFreeRealDecimals);
  return *this;
}

std::string fmtF(double value, int width, int decimals) {
  if (!std::isfinite(value))
    return std::string(std::size_t(width), '*');
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  // to_chars fails when the fixed text needs more than 64 characters, as for very large
  // magnitudes, and that too prints as asterisks.
  if (res.ec != std::errc())
    return std::string(std::size_t(width), '*');
  std::string_view text(buf, std::size_t(res.ptr - buf));
  if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string_view::npos)
    text.remove_prefix(1); // a negative value that rounds to zero prints without its sign
  return rightAligned(text, width);
}

} // namespace drovik
