#pragma once
// Numbers typed into the windows, read with the C conventions whatever the user's locale.

#include <optional>
#include <string_view>

namespace analysis {

// A whole number: optional blanks, an optional sign and decimal digits, optional blanks.
std::optional<long long> parseInteger(std::string_view text);

// The decimal number in `text` (sign, digits, optional point and fraction, optional exponent;
// blanks around it allowed) times multiplier / 10^shift, truncated toward zero. Computed from the
// decimal digits, so "2.3" x 10 is exactly 23 and "-2.5" x 10 exactly -25. Empty when the text is
// not a number or the result is beyond +-10^15.
std::optional<long long> scaledTruncated(std::string_view text, int multiplier, int shift = 0);

} // namespace analysis
