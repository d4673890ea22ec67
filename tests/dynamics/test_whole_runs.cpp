// Whole executions of real decks: the sample deck, the isolated four-leg intersection with a
// motorcycle lane and the two-signal arterial run to the end of two or more runs with the
// whole-run checks green after every step, without an error, and with a report for each run and
// the summary.
#include "test_whole_runs_decks.h"

namespace drovik::testing {
namespace {

constexpr int kPeriod = 300;

TEST(WholeRuns, SampleDeckRunsToTheEndOfTwoRuns) {
  const EngineRun run = runDeck(text(withRuns(sampleDeck(), 2, kPeriod, kPeriod)));
  expectCompleteExecution(run, 2, stepsPerRun(kPeriod, kPeriod));
}

TEST(WholeRuns, IsolatedIntersectionWithAMotorcycleLaneRunsToTheEndOfThreeRuns) {
  const EngineRun run = runDeck(text(withRuns(isolatedDeck(), 3, kPeriod, kPeriod)));
  expectCompleteExecution(run, 3, stepsPerRun(kPeriod, kPeriod));
}

TEST(WholeRuns, ArterialWithTwoSignalsRunsToTheEndOfTwoRuns) {
  const EngineRun run = runDeck(text(withRuns(arterialDeck(), 2, kPeriod, kPeriod)));
  expectCompleteExecution(run, 2, stepsPerRun(kPeriod, kPeriod));
}

} // namespace
} // namespace drovik::testing
