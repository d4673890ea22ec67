#pragma once
// Decks written by tests: cards in the columns the card reader reads, and the deck text.

#include "control/card_reader.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace drovik::testing {

using Lines = std::vector<std::string>;

// A card in the (I4,9I5) columns; missing fields are 0.
inline std::string card(const std::vector<int> &fields) {
  std::array<int, kCardFields> d{};
  std::copy_n(fields.begin(), std::min(fields.size(), d.size()), d.begin());
  return echoLine(d);
}

inline std::string text(const Lines &deck) {
  std::string all;
  for (const std::string &line : deck)
    all += line + "\n";
  return all;
}

} // namespace drovik::testing
