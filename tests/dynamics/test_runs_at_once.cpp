// The runs of an execution at once, each on a state of its own: the console and kombout.txt hold
// the same bytes as with the runs one after another, also when an input error stops the
// execution in a later run, whatever the number of threads.
#include "control/messages.h"
#include "control/program.h"
#include "test_whole_runs_decks.h"

#include <cstdlib>

namespace drovik::testing {
namespace {

// Five short runs of the sample deck: vehicles, buses, chains and the summary.
std::string fiveRuns() { return text(withRuns(sampleDeck(), 5, 120, 120)); }

// Stops the execution the way an input error does, in run `run` at second `second`.
std::function<void(EngineState &)> stopIn(int run, int second) {
  return [run, second](EngineState &st) {
    st.afterStep = [run, second](const EngineState &s) {
      if (s.ICASE != run || s.ISIM != second)
        return;
      s.console << " ERROR: STOPPED BY THE TEST\n";
      s.report << " ERROR: STOPPED BY THE TEST\n";
      throw EngineStop{1};
    };
  };
}

struct Output {
  int status;
  std::string console, report;
  bool operator==(const Output &) const = default;
};

Output execute(const std::string &deck, int threads,
               const std::function<void(EngineState &)> &prepare = {}) {
  std::istringstream cards(deck);
  std::ostringstream report, console;
  const int status = runEngine(cards, report, console, prepare, threads);
  return {status, console.str(), report.str()};
}

TEST(RunsAtOnce, WriteTheBytesOfTheRunsOneAfterAnotherWhateverTheThreads) {
  const std::string deck = fiveRuns();
  const Output oneAtATime = execute(deck, kOneRunAtATime);
  EXPECT_EQ(oneAtATime.status, 0);
  EXPECT_NE(oneAtATime.report.find("Sample Size=            5"), std::string::npos);
  for (int threads : {2, 3, 5, 8, kAllProcessors}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    EXPECT_TRUE(execute(deck, threads) == oneAtATime);
  }
}

// Runs 1 and 2 whole, run 3 up to its ERROR, nothing of the runs after it, and status 1.
TEST(RunsAtOnce, StopAtAnErrorInALaterRunAsTheRunsOneAfterAnother) {
  const std::string deck = fiveRuns();
  for (int run : {1, 3, 5}) {
    SCOPED_TRACE("stop in run " + std::to_string(run));
    const Output oneAtATime = execute(deck, kOneRunAtATime, stopIn(run, 150));
    ASSERT_EQ(oneAtATime.status, 1);
    EXPECT_TRUE(oneAtATime.console.ends_with(" ERROR: STOPPED BY THE TEST\n"));
    EXPECT_NE(oneAtATime.console.find("CASE=           " + std::to_string(run)), std::string::npos);
    EXPECT_EQ(oneAtATime.console.find("CASE=           " + std::to_string(run + 1)),
              std::string::npos);
    for (int threads : {2, 4, 8}) {
      SCOPED_TRACE("threads " + std::to_string(threads));
      EXPECT_TRUE(execute(deck, threads, stopIn(run, 150)) == oneAtATime);
    }
  }
}

// The whole-run checks see every step of every run on every state.
TEST(RunsAtOnce, EveryStepOfEveryRunIsChecked) {
  const EngineRun run = runDeckBothWays(fiveRuns());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.steps, 5L * stepsPerRun(120, 120));
}

TEST(RunsAtOnce, EnvironmentChoosesTheNumberOfRunsAtOnce) {
  const struct {
    const char *value;
    int threads;
  } kCases[] = {{nullptr, kAllProcessors}, {"1", kOneRunAtATime},  {"4", 4},
                {"0", kAllProcessors},     {"-2", kAllProcessors}, {"two", kAllProcessors}};
  for (const auto &c : kCases) {
    if (c.value)
      ::setenv("DROVIK_RUNS_AT_ONCE", c.value, 1);
    else
      ::unsetenv("DROVIK_RUNS_AT_ONCE");
    EXPECT_EQ(runsAtOnceFromEnvironment(), c.threads) << (c.value ? c.value : "unset");
  }
  ::unsetenv("DROVIK_RUNS_AT_ONCE");
}

} // namespace
} // namespace drovik::testing
