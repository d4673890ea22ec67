#pragma once
// The shipped sample deck (data/samples/komb.txt) and small edits of it, and a reader that
// reads a deck once, as the first run does, without simulating it.

#include "control/card_reader.h"
#include "control/clock.h"
#include "control/engine_state.h"
#include "control/messages.h"
#include "support/deck_card.h"
#include "support/engine_run.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#ifndef DROVIK_SAMPLE_DECK
#error "DROVIK_SAMPLE_DECK must name data/samples/komb.txt"
#endif

namespace drovik::testing {

inline Lines operator+(Lines a, const Lines &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline Lines sampleDeck() {
  std::ifstream in(DROVIK_SAMPLE_DECK);
  Lines lines = loadDeck(in);
  EXPECT_FALSE(lines.empty()) << "cannot read " << DROVIK_SAMPLE_DECK;
  return lines;
}

// One change of a deck. `key` names the first card whose leading fields are those values
// (data type, then D2, D3 ...).
struct Edit {
  enum Kind { replace, before, after, remove } kind;
  std::vector<int> key;
  std::string card; // the new card (not for remove)
};

inline std::size_t findCard(const Lines &deck, const std::vector<int> &key) {
  for (std::size_t i = 0; i < deck.size(); ++i) {
    Card c = parseCard(deck[i]);
    if (std::equal(key.begin(), key.end(), c.d.begin()))
      return i;
  }
  ADD_FAILURE() << "no card starting with type " << key.front();
  return deck.size();
}

inline Lines edited(Lines deck, const std::vector<Edit> &edits) {
  for (const Edit &e : edits) {
    std::size_t i = findCard(deck, e.key);
    if (i == deck.size())
      continue;
    switch (e.kind) {
    case Edit::replace:
      deck[i] = e.card;
      break;
    case Edit::before:
      deck.insert(deck.begin() + long(i), e.card);
      break;
    case Edit::after:
      deck.insert(deck.begin() + long(i) + 1, e.card);
      break;
    case Edit::remove:
      deck.erase(deck.begin() + long(i));
      break;
    }
  }
  return deck;
}

// Reads decks the way run 1 does (the first card, INITRN, then READIN) on one state, kept for its
// tables.
class DeckReader {
public:
  DeckReader() : st_(makeEngineState(console_, report_)) {}

  struct Result {
    int status = 0; // 1 when the deck was refused
    Lines console;
    Lines report;
  };

  Result read(const Lines &deck) {
    console_.str("");
    report_.str("");
    st_->deck = deck;
    st_->ICASE = 1;
    INITRN(*st_);
    Result r;
    try {
      readFirstCard(*st_);
      READIN(*st_);
    } catch (const EngineStop &stop) {
      r.status = stop.status;
    }
    r.console = splitLines(console_.str());
    r.report = splitLines(report_.str());
    return r;
  }
  EngineState &st() { return *st_; }

private:
  std::ostringstream console_, report_;
  std::unique_ptr<EngineState> st_;
};

} // namespace drovik::testing
