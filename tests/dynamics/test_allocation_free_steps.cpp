// Once a run is set up, its steps allocate nothing: whole executions of the shipped templates
// with every allocation counted between the ends of two steps of a run. (A warning or error line
// written during a step is built as a string; these decks write none.)
#include "control/engine_state.h"
#include "control/program.h"
#include "support/counting_new.h"
#include "support/sample_deck.h"

#include <gtest/gtest.h>
#include <streambuf>

namespace drovik::testing {
namespace {

// Output that goes nowhere: a growing string would allocate for the engine.
class NullBuffer : public std::streambuf {
protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char *, std::streamsize n) override { return n; }
};

struct StepAllocations {
  int status = -1;
  long steps = 0;
  long allocations = 0; // made in steps 1 .. of every run (step 0 follows the card reading)
};

StepAllocations runCounted(const std::string &deckPath, int runs) {
  std::ifstream in(deckPath);
  Lines deck = loadDeck(in);
  EXPECT_FALSE(deck.empty()) << "cannot read " << deckPath;
  const Card first = parseCard(deck.empty() ? std::string() : deck.front());
  deck = edited(deck, {{Edit::replace, {1}, card({1, first.d[1], first.d[2], runs, first.d[4]})}});
  std::istringstream cards(text(deck));
  NullBuffer sink;
  std::ostream report(&sink), console(&sink);
  StepAllocations counted;
  long last = 0;
  // One run after another: the count is of the whole program, and the hook's counters are not
  // shared between threads.
  counted.status = runEngine(
      cards, report, console,
      [&](EngineState &st) {
        st.afterStep = [&](const EngineState &s) {
          const long now = allocationCount();
          if (s.ISIM > 0)
            counted.allocations += now - last;
          last = now;
          ++counted.steps;
        };
      },
      kOneRunAtATime);
  return counted;
}

class AllocationFreeSteps : public ::testing::TestWithParam<const char *> {};

TEST_P(AllocationFreeSteps, StepsOfEveryRunAllocateNothing) {
  const StepAllocations counted = runCounted(GetParam(), 2);
  EXPECT_EQ(counted.status, 0);
  EXPECT_GT(counted.steps, 1000);
  EXPECT_EQ(counted.allocations, 0);
}

INSTANTIATE_TEST_SUITE_P(ShippedDecks, AllocationFreeSteps,
                         ::testing::Values(DROVIK_MOTOR1_DECK, DROVIK_MOTOR2_DECK));

} // namespace
} // namespace drovik::testing
