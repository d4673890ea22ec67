// kombout.txt of small decks on the full movement, compared whole with reviewed golden files, and
// the runs of each deck at once giving the same bytes as one after another. After a reviewed change
// of the engine's results, rewrite the files with DROVIK_UPDATE_GOLDEN=1 (e.g.
// DROVIK_UPDATE_GOLDEN=1 ctest -R Golden) and review their differences before committing them.
#include "test_whole_runs_decks.h"

#include <cstdlib>
#include <fstream>

namespace drovik::testing {
namespace {

struct GoldenCase {
  const char *name; // the golden file is tests/golden/<name>.kombout.txt
  Lines (*deck)();
};

// The isolated intersection over two runs of 300 + 300 s; with chains for a single run.
Lines isolatedTwoRuns() { return withRuns(isolatedDeck(), 2, 300, 300); }
Lines isolatedOneRunWithChains() {
  return edited(withRuns(isolatedDeck(), 1, 300, 300),
                {{Edit::before, {99}, card({49, 1, 5, 7})},
                 {Edit::before, {99}, card({49, 1, 6, 7})},
                 {Edit::before, {99}, card({49, 2, 7, 1, 2})}});
}
// The sample deck (left bays, a right-side bay, right turn on red, parking, a motorcycle lane,
// detectors, a grade, a chain and a bus line) over two runs of 300 + 300 s; and without its bus
// line, so that a change of the buses leaves this report as it is.
Lines sampleTwoRuns() { return withRuns(sampleDeck(), 2, 300, 300); }
Lines sampleWithoutBusesTwoRuns() {
  return edited(withRuns(sampleDeck(), 2, 300, 300),
                {{Edit::remove, {6}, {}},
                 {Edit::remove, {7}, {}},
                 {Edit::remove, {8}, {}},
                 {Edit::replace, {19, 1}, card({19, 1, 0, 0, 0, 1})},
                 {Edit::remove, {20}, {}},
                 {Edit::remove, {21}, {}},
                 {Edit::remove, {22}, {}}});
}

// The two-signal arterial over two runs of 300 + 300 s; its chains 5 6 7 and 8 9 10 are the ones
// the desktop program reads.
Lines arterialTwoRuns() { return withRuns(arterialDeck(), 2, 300, 300); }

const GoldenCase kCases[] = {
    {"isolated_two_runs", isolatedTwoRuns},
    {"isolated_one_run_chains", isolatedOneRunWithChains},
    {"sample_without_buses_two_runs", sampleWithoutBusesTwoRuns},
    {"sample_two_runs", sampleTwoRuns},
    {"arterial_two_runs", arterialTwoRuns},
};

std::string reportOf(const GoldenCase &c) {
  const EngineRun run = runDeckBothWays(text(c.deck()));
  EXPECT_EQ(run.status, 0);
  for (const std::string &line : run.console)
    EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
  std::string all;
  for (const std::string &line : run.report)
    all += line + "\n";
  return all;
}

std::string goldenPath(const char *name) {
  return std::string(DROVIK_GOLDEN_DIR) + "/" + name + ".kombout.txt";
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, ReportMatchesTheReviewedFileAtOnceAsOneAfterAnother) {
  const std::string first = reportOf(GetParam());
  EXPECT_EQ(first.find("ERROR"), std::string::npos);
  const std::string path = goldenPath(GetParam().name);
  if (const char *update = std::getenv("DROVIK_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(path, std::ios::binary) << first;
    GTEST_SKIP() << "rewrote " << path;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no golden file " << path;
  const std::string golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(first, golden);
}

INSTANTIATE_TEST_SUITE_P(Decks, Golden, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace drovik::testing
