// Scenario decks of tests/scenarios, one feature of the dynamics each: motorcycle box and
// two-stage left turns, the holding lane, bays and the divided right-turn pocket, bus stops of
// every kind, two signals in series with an offset, demand beyond capacity, U-turns, grades and
// detectors, thirty runs. Each runs with the whole-run checks at every step and no ERROR line,
// writes the same bytes with its runs at once as one after another, and matches its reviewed
// kombout.txt. After a
// reviewed change of the engine's results, rewrite the files with DROVIK_UPDATE_GOLDEN=1.
#include "support/engine_run.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#ifndef DROVIK_SCENARIO_DIR
#error "DROVIK_SCENARIO_DIR must name tests/scenarios"
#endif

namespace drovik::testing {
namespace {

std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string path(const std::string &name, const char *suffix) {
  return std::string(DROVIK_SCENARIO_DIR) + "/" + name + suffix;
}

std::string reportOf(const std::string &deck) {
  const EngineRun run = runDeckBothWays(deck);
  EXPECT_EQ(run.status, 0);
  EXPECT_GT(run.steps, 0);
  std::string all;
  expectNoErrorLine(run);
  for (const std::string &line : run.report)
    all += line + "\n";
  return all;
}

class Scenario : public ::testing::TestWithParam<const char *> {};

TEST_P(Scenario, RunsCleanAtOnceAsOneAfterAnotherAndMatchesItsReport) {
  const std::string deck = readFile(path(GetParam(), ".txt"));
  const std::string first = reportOf(deck);
  const std::string golden = path(GetParam(), ".kombout.txt");
  if (const char *update = std::getenv("DROVIK_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(golden, std::ios::binary) << first;
    GTEST_SKIP() << "rewrote " << golden;
  }
  EXPECT_EQ(first, readFile(golden));
}

INSTANTIATE_TEST_SUITE_P(Decks, Scenario,
                         ::testing::Values("two_stage_box", "holding_lane", "bays_pocket",
                                           "bus_stops", "signals_in_series", "high_demand",
                                           "u_turns", "grades_detectors", "thirty_runs"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
} // namespace drovik::testing
