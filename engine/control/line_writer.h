#pragma once
// Writers of the engine's output lines: free-format (list-directed) lines and the fields of
// formatted lines. Numbers are always written in the C locale.

#include <string>
#include <string_view>

namespace drovik {

// A free-format line: one blank, then the items. A text item is written unchanged; an integer
// is right-aligned in a field of kFreeIntWidth columns.
class FreeLine {
public:
  static constexpr int kFreeIntWidth = 12;
  static constexpr int kFreeRealDecimals = 2;

  FreeLine() : text_(" ") {}
  explicit FreeLine(std::string_view item) : text_(" ") { text_ += item; }
  FreeLine &text(std::string_view item) {
    text_ += item;
    return *this;
  }
  FreeLine &integer(long long value);
  // A real, right-aligned in kFreeIntWidth columns with kFreeRealDecimals decimals.
  FreeLine &real(double value);
  const std::string &str() const { return text_; }

private:
  std::string text_;
};

// Shorthands for the common free-format lines: a text, or a text and one integer.
inline std::string freeLine(std::string_view text) { return FreeLine(text).str(); }
inline std::string freeLine(std::string_view text, long long value) {
  return FreeLine(text).integer(value).str();
}

// Fields of formatted lines. A value too wide for its field fills it with asterisks.
std::string fmtI(long long value, int width);                               // In
std::string fmtF(double value, int width, int decimals = 1);                // Fn.d
inline std::string fmtX(int n) { return std::string(std::size_t(n), ' '); } // nX

} // namespace drovik
