#pragma once
// The decks of tests/scenarios, and whole runs of them with a watcher of the tables called after
// every step beside the whole-run checks.

#include "support/sample_deck.h"

#include <fstream>
#include <functional>

#ifndef DROVIK_DECK_DIR
#error "DROVIK_DECK_DIR must name tests/scenarios"
#endif

namespace drovik::testing {

inline Lines deckFile(const std::string &name) {
  std::ifstream in(std::string(DROVIK_DECK_DIR) + "/" + name);
  Lines lines = loadDeck(in);
  EXPECT_FALSE(lines.empty()) << "cannot read " << name;
  return lines;
}

inline EngineRun watchedRun(const Lines &deck,
                            const std::function<void(const EngineState &)> &watch) {
  return runDeck(text(deck), [&watch](EngineState &st) {
    st.afterStep = [invariants = st.afterStep, &watch](const EngineState &s) {
      invariants(s);
      watch(s);
    };
  });
}

} // namespace drovik::testing
