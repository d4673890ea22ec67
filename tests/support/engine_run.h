#pragma once
// Runs the engine over a deck held in a string and splits what it wrote into lines. Every step
// of the run is watched by the whole-run checks of run_invariants.h; a failure fails the test.

#include "control/program.h"
#include "support/run_invariants.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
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
  long steps = 0; // simulation steps watched, over all states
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

// `prepare` may install further hooks on each state before its runs. The runs go one after
// another unless `threads` says otherwise (kAllProcessors: one per processor); with runs at once
// each state has its own whole-run checks, and `prepare`'s hooks must be thread-safe.
inline EngineRun runDeck(const std::string &deck,
                         const std::function<void(EngineState &)> &prepare = {},
                         int threads = kOneRunAtATime) {
  std::istringstream cards(deck);
  std::ostringstream report, console;
  EngineRun run;
  std::mutex mutex;
  std::deque<RunInvariants> invariants; // one per state
  run.status = runEngine(
      cards, report, console,
      [&](EngineState &st) {
        RunInvariants *checks;
        {
          std::lock_guard lock(mutex);
          checks = &invariants.emplace_back();
        }
        st.afterStep = [checks](const EngineState &s) { (*checks)(s); };
        if (prepare)
          prepare(st);
      },
      threads);
  for (const RunInvariants &checks : invariants) {
    run.steps += checks.steps();
    for (const std::string &failure : checks.failures())
      ADD_FAILURE() << failure;
  }
  run.console = splitLines(console.str());
  run.report = splitLines(report.str());
  return run;
}

// Runs the deck twice, its runs one after another and then several at once; the two executions
// must write the same bytes to the console and kombout.txt and end alike. Returns the first.
inline EngineRun runDeckBothWays(const std::string &deck) {
  constexpr int kThreads = 4; // more than one whatever the machine
  EngineRun oneAtATime = runDeck(deck);
  const EngineRun atOnce = runDeck(deck, {}, kThreads);
  EXPECT_EQ(atOnce.status, oneAtATime.status);
  EXPECT_EQ(atOnce.steps, oneAtATime.steps);
  EXPECT_TRUE(atOnce.console == oneAtATime.console) << "runs at once wrote another console";
  EXPECT_TRUE(atOnce.report == oneAtATime.report) << "runs at once wrote another kombout.txt";
  return oneAtATime;
}

} // namespace drovik::testing
