// Whole executions of real decks: the sample deck, the isolated four-leg intersection with a
// motorcycle lane and the two-signal arterial run to the end of two or more runs with the
// whole-run checks green after every step, without an error, and with a report for each run and
// the summary; so does a deck whose turn variant the link end drops.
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

// Every through vehicle of link 2 is given the variant 12, which has no receiving link: the
// link has no motorcycle lane, so the deck is read and the link end takes the vehicles back to
// the through movement.
TEST(WholeRuns, TurnVariantWithoutReceivingLinkIsDroppedAtTheLinkEnd) {
  const Lines deck = edited(withRuns(sampleDeck(), 2, kPeriod, kPeriod),
                            {{Edit::after, {26, 3}, card({26, 2, 0, 0, 0, 100})}});
  const EngineRun run = runDeck(text(deck));
  expectCompleteExecution(run, 2, stepsPerRun(kPeriod, kPeriod));
}

} // namespace
} // namespace drovik::testing
