#pragma once
// Runs the engine over a deck held in a string and splits what it wrote into lines. Every step
// of the run is watched by the whole-run checks of run_invariants.h; a failure fails the test.

#include "control/program.h"
#include "support/run_invariants.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace drovik::testing {

inline std::vector<std::string> splitLines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

struct EngineRun {
  int status = -1;
  std::vector<std::string> console;
  std::vector<std::string> report;
  long steps = 0; // simulation steps watched
};

// No line of the console or of kombout.txt says ERROR, but for `allowed` (a line the run may
// write and go on).
inline void expectNoErrorLine(const EngineRun &run, const std::string &allowed = {}) {
  for (const auto *lines : {&run.console, &run.report})
    for (const std::string &line : *lines)
      if (allowed.empty() || line != allowed) {
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
      }
}

// `prepare` may install further hooks on the state before the run.
inline EngineRun runDeck(const std::string &deck,
                         const std::function<void(EngineState &)> &prepare = {}) {
  std::istringstream cards(deck);
  std::ostringstream report, console;
  EngineRun run;
  RunInvariants invariants;
  run.status = runEngine(cards, report, console, [&](EngineState &st) {
    st.afterStep = [&invariants](const EngineState &s) { invariants(s); };
    if (prepare)
      prepare(st);
  });
  run.steps = invariants.steps();
  for (const std::string &failure : invariants.failures())
    ADD_FAILURE() << failure;
  run.console = splitLines(console.str());
  run.report = splitLines(report.str());
  return run;
}

} // namespace drovik::testing
