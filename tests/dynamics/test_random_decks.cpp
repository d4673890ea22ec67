// Whole executions of 200 random valid decks (tests/support/random_deck.h), each watched at every
// step by the whole-run checks: none may stop, trip a check or write an ERROR line, every run
// reaches its report, vehicles go through, the buses of the decks with a bus line serve their
// stops, and the runs at once write the bytes of the runs one after another.
#include "control/packing.h"
#include "support/engine_run.h"
#include "support/random_deck.h"

#include <algorithm>
#include <string>

namespace drovik::testing {
namespace {

constexpr int kDecks = 200;
constexpr int kShards = 8;

// The one line with ERROR in it that a valid deck may bring: a vehicle beside the right-turn
// bay or pocket that is already past its entry says so in kombout.txt, and the run goes on.
const std::string kMissedBay = " ERROR: passed the entry point to RT BAY";

// Buses in a berth or dwelling in a lane, over the whole network.
long busesServing(const EngineState &st) {
  long n = 0;
  for (int k = 1; k <= st.NLINK; ++k) {
    const int link = st.LNKLST(k);
    for (int stop = 1; stop <= 4; ++stop)
      for (int b = 1; b <= 5; ++b)
        n += st.BRCOD(link, stop, b) != 0 ? 1 : 0;
    for (int lane = 1; lane <= 7; ++lane)
      for (int s = 1; s <= st.VEHCOD(link, lane, 0); ++s)
        n += pack::vehicleKind(st.VEHCOD(link, lane, s)) == 4 &&
                     pack::dwellLeft(st.IVTIM(link, lane, s)) > 0
                 ? 1
                 : 0;
  }
  return n;
}

class RandomDecks : public ::testing::TestWithParam<int> {};

TEST_P(RandomDecks, RunToTheirReportsWithEveryCheckGreen) {
  long busDecks = 0, busSteps = 0;
  for (int k = GetParam(); k < kDecks; k += kShards) {
    const RandomDeck deck = randomDeck(std::uint32_t(k));
    SCOPED_TRACE("deck " + std::to_string(k) + ": " + deck.summary);
    long left = 0, served = 0;
    const EngineRun run = runDeck(deck.text, [&](EngineState &st) {
      auto observer = st.afterStep;
      st.afterStep = [observer, &left, &served](const EngineState &s) {
        observer(s);
        left = std::max(left, long(s.vehiclesLeft));
        served += busesServing(s);
      };
    });
    if (deck.runs > 1) {
      const EngineRun atOnce = runDeck(deck.text, {}, deck.runs);
      EXPECT_TRUE(atOnce.report == run.report) << "runs at once wrote another kombout.txt";
      EXPECT_TRUE(atOnce.console == run.console) << "runs at once wrote another console";
    }
    EXPECT_GT(left, 0) << "no vehicle went through";
    busDecks += deck.summary.ends_with("a bus line") ? 1 : 0;
    busSteps += served;
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.steps, long(deck.runs) * (deck.period1 + deck.period2 + 300));
    expectNoErrorLine(run, kMissedBay);
    int reports = 0;
    for (const std::string &line : run.report)
      reports += line.starts_with(" ****CASE=");
    EXPECT_EQ(reports, deck.runs);
  }
  if (busDecks > 0) {
    EXPECT_GT(busSteps, 0) << "no bus served a stop";
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomDecks, ::testing::Range(0, kShards));

} // namespace
} // namespace drovik::testing
