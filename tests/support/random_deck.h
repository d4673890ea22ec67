#pragma once
// Random valid card decks for whole-run tests: a corridor of one to three signalized four-leg
// intersections with random lanes, left and right bays, divided right-turn pockets, lengths,
// widths, motorcycle lanes, grades, detectors, turning shares, signal timings, demand and an
// optional bus line with one or two stops of every kind per link and reserved bus lanes.
// Every value stays within the card limits, and demand and periods stay small enough for the
// lane lists to hold every vehicle. The same seed always gives the same deck.

#include <cstdint>
#include <string>

namespace drovik::testing {

struct RandomDeck {
  std::string text;    // the deck, one card a line, ending with the end card
  std::string summary; // what was drawn, to name a failing deck
  int runs = 1;
  int period1 = 0, period2 = 0;
};

RandomDeck randomDeck(std::uint32_t seed);

} // namespace drovik::testing
