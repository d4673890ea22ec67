#include "control/line_writer.h"

#include <charconv>
#include <cmath>

namespace drovik {

namespace {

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

std::string fmtF(double value, int width) {
  if (!std::isfinite(value))
    return std::string(std::size_t(width), '*');
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1);
  std::string_view text(buf, std::size_t(res.ptr - buf));
  if (text == "-0.0") // a negative value that rounds to zero prints without its sign
    text = "0.0";
  return rightAligned(text, width);
}

} // namespace drovik
