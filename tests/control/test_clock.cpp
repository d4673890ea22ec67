#include "control/card_reader.h"
#include "control/clock.h"
#include "control/engine_state.h"
#include "support/engine_run.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace drovik {
namespace {

using testing::runDeck;
using Lines = std::vector<std::string>;

// Two periods of 60 and 30 s and two runs: each run has 90 + 300 steps, ISIM 0..389, and the
// progress lines restart in every run.
const char *kTwoPeriods = "   1    2    0    2\n   2   60   30\n   3    1 1000 2000\n  99\n";

TEST(Clock, ProgressLinesRestartInEveryRun) {
  auto run = runDeck(kTwoPeriods);
  EXPECT_EQ(run.status, 0);
  const Lines perRun = {"   Simulation Time=         100", "   Simulation Time=         200",
                        "   Simulation Time=         300"};
  Lines expected = {"  metric unit is used", "  input file will not be printed out",
                    " ****CASE=           1"};
  expected.insert(expected.end(), perRun.begin(), perRun.end());
  expected.push_back(" ****CASE=           2");
  expected.insert(expected.end(), perRun.begin(), perRun.end());
  EXPECT_EQ(run.console, expected);
}

TEST(Clock, EachRunStartsWithABlankLineAndItsCautions) {
  auto run = runDeck(kTwoPeriods);
  const Lines perRun = {" ", " CAUTION: No TYpe 60 data for simulation period:           1",
                        " CAUTION: No TYpe 60 data for simulation period:           2"};
  // Run 1's lines, its report at the report time, then run 2's lines and its report.
  const Lines &r = run.report;
  ASSERT_GE(r.size(), perRun.size());
  EXPECT_EQ(Lines(r.begin(), r.begin() + long(perRun.size())), perRun);
  const auto report1 = std::find(r.begin(), r.end(), " ****CASE=           1");
  const auto run2 = std::search(report1, r.end(), perRun.begin(), perRun.end());
  ASSERT_NE(run2, r.end());
  EXPECT_NE(std::find(run2, r.end(), " ****CASE=           2"), r.end());
}

TEST(Clock, RunEndsAfterTheSettlingPeriod) {
  std::ostringstream console, report;
  auto st = makeEngineState(console, report);
  std::istringstream deck(kTwoPeriods);
  st->deck = loadDeck(deck);
  SIMMAIN(*st);
  EXPECT_EQ(st->ICASE, 3);
  EXPECT_EQ(st->ITEND, 90);
  EXPECT_EQ(st->IRPT, 189);
  EXPECT_EQ(st->ISIM, 389);
  EXPECT_EQ(st->IDUR(3), 300);
  EXPECT_EQ(st->NXTPRT, 400);
  EXPECT_EQ(st->IANTI, 0); // run 2 of a pair flips the card's flag 1
  EXPECT_EQ(st->FACT21(1), 0.75f);
  EXPECT_EQ(st->FACT21(21), 1.44f);
}

// A period of 0 s has no steps; the settling period still has 300.
TEST(Clock, ZeroDurationPeriodHasNoSteps) {
  std::ostringstream console, report;
  auto st = makeEngineState(console, report);
  std::istringstream deck("   1    2    0    1\n   2    0   60\n   3    0 1000 2000\n  99\n");
  st->deck = loadDeck(deck);
  SIMMAIN(*st);
  EXPECT_EQ(st->ITEND, 60);
  EXPECT_EQ(st->ISIM, 359);
}

} // namespace
} // namespace drovik
