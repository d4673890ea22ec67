/*
 * Checks how a simulation report text becomes a SimResults, using parseSimOutput,
 * readSimOutputFile, resultMessage and engineErrorLines. The inputs are report files read byte for
 * byte and hand-built summary sections. The helpers turn LF into CRLF, list the grid rows flagged
 * in analysedRow and test a row for emptiness, so each test can compare the grid, run count, chain
 * results and analysed-lane marks. The cases cover a two-run report, a single-run report, a
 * missing report, every truncated prefix, chain matching, the grid limits, quoting and the
 * extraction of error lines.
 */
#include "analysis/sim_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace analysis;
namespace fs = std::filesystem;

std::string fixture(const std::string &name) {
  // Binary mode hands over every byte as stored, so carriage returns in a file reach the parser
  // unchanged.
  std::ifstream in(fs::path(FIXTURES_DIR) / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string withCrLf(const std::string &text) {
  std::string out;
  // A '\r' goes before each '\n', so "a\nb\n" becomes "a\r\nb\r\n"; a '\r' already in the text is
  // kept, so CRLF input would end up with "\r\r\n".
  for (char c : text) {
    if (c == '\n')
      out += '\r';
    out += c;
  }
  return out;
}

using Row = std::array<std::string, kResultColumns>;

// Gathers every index from 0 to kResultRows-1 whose flag is set, in an ordered set, so a
// comparison does not depend on the order in which rows were marked.
std::set<int> analysedRows(const SimResults &r) {
  std::set<int> rows;
  for (int i = 0; i < kResultRows; ++i)
    if (r.analysedRow[i])
      rows.insert(i);
  return rows;
}

// All kResultColumns cells must be empty; one non-empty cell makes the row non-empty.
bool rowEmpty(const Row &row) {
  for (const auto &cell : row)
    if (!cell.empty())
      return false;
  return true;
}

// --- A report of two runs with its summary section ---

TEST(SimOutput, FillsTheGridFromTheSummaryOnly) {
  const SimResults r = parseSimOutput(fixture("kombout_two_runs.txt"), SimCase::Isolated);
  EXPECT_FALSE(r.noData);
  // The run count keeps the spaces that follow "=" in the report, so the comparison is on the raw
  // text.
  EXPECT_EQ(r.runCount, "           2");
  EXPECT_TRUE(rowEmpty(r.grid[0])); // the empty line under the header
  EXPECT_EQ(r.grid[1], (Row{"1", "1", "395", "12.3", "A", "18.0", "10.2", "38.5", "50.0", "A"}));
  EXPECT_EQ(r.grid[6], (Row{"10", "7", "770", "0.0", "A", "1.2", "0.0", "46.9", "48.0", "A"}));
  EXPECT_TRUE(rowEmpty(r.grid[7])); // the empty line before the first chain
  // The rows past the blank line before the chains stay empty, so reading the table stops where
  // the chain part begins.
  for (int i = 8; i < kResultRows; ++i)
    EXPECT_TRUE(rowEmpty(r.grid[i])) << i;
  EXPECT_TRUE(r.chainPartReached);
  EXPECT_EQ(r.chain567.travelSpeed, "   25.3");
  EXPECT_EQ(r.chain567.freeSpeed, "   48.0");
  EXPECT_EQ(r.chain567.levelOfService, "  C");
  EXPECT_EQ(r.chain8910.travelSpeed, "   31.7");
  EXPECT_EQ(r.chain8910.freeSpeed, "   47.5");
  EXPECT_EQ(r.chain8910.levelOfService, "  B");
  EXPECT_EQ(resultMessage(r), "[執行模擬模式結束]：請按[執行模擬]-->[檢視輸出檔]讀取分析結果");
}

// Pairs a case with the exact set of grid rows that parsing must flag as analysed.
struct MarkCase {
  SimCase simCase;
  std::set<int> rows;
};

// Gives gtest a readable label for each parameter instead of a byte dump.
void PrintTo(const MarkCase &c, std::ostream *os) { *os << "case " << int(c.simCase); }

class AnalysedLane : public testing::TestWithParam<MarkCase> {};

TEST_P(AnalysedLane, IsMarkedByTheCase) {
  const SimResults r = parseSimOutput(fixture("kombout_two_runs.txt"), GetParam().simCase);
  EXPECT_EQ(analysedRows(r), GetParam().rows);
}

// Rows: 3 = link 5 lane 7, 4 = link 6 lane 7, 5 = link 9 lane 7.
INSTANTIATE_TEST_SUITE_P(Cases, AnalysedLane,
                         testing::Values(MarkCase{SimCase::Isolated, {3}},
                                         MarkCase{SimCase::Affected, {4, 5}}));

// The same report is parsed with LF and with CRLF line ends, and the fields are compared one by
// one.
TEST(SimOutput, CrLfLineEndsReadAlike) {
  const std::string text = fixture("kombout_two_runs.txt");
  const SimResults lf = parseSimOutput(text, SimCase::Affected);
  const SimResults crlf = parseSimOutput(withCrLf(text), SimCase::Affected);
  EXPECT_EQ(crlf.grid, lf.grid);
  EXPECT_EQ(crlf.analysedRow, lf.analysedRow);
  EXPECT_EQ(crlf.runCount, lf.runCount);
  EXPECT_EQ(crlf.chain8910.levelOfService, lf.chain8910.levelOfService);
  EXPECT_TRUE(crlf.chainPartReached);
}

// --- Reports without results ---

TEST(SimOutput, SingleRunReportHasNoResults) {
  // This report has a chain block only inside its run, with no summary section, so nothing is
  // filled.
  const SimResults r = parseSimOutput(fixture("kombout_one_run.txt"), SimCase::Affected);
  EXPECT_TRUE(r.noData);
  EXPECT_EQ(resultMessage(r), "無法分析結果!");
  EXPECT_EQ(r.runCount, "");
  EXPECT_EQ(r.chain567.travelSpeed, ""); // the run's chain block is not the summary's
  EXPECT_FALSE(r.chainPartReached);
  EXPECT_TRUE(analysedRows(r).empty());
}

TEST(SimOutput, MissingReportHasNoResults) {
  const SimResults r = readSimOutputFile(fs::path(FIXTURES_DIR) / "absent.txt", SimCase::Isolated);
  EXPECT_TRUE(r.noData);
  EXPECT_EQ(resultMessage(r), "無法分析結果!");
}

TEST(SimOutput, ReadsAReportFile) {
  const SimResults r =
      readSimOutputFile(fs::path(FIXTURES_DIR) / "kombout_two_runs.txt", SimCase::Isolated);
  EXPECT_EQ(r.grid[3][0], "5");
}

// Every prefix, from length 0 to the full text, must parse without failing. Any prefix that ends
// before the summary heading must give noData; if the heading were absent, find would return npos
// and this would apply to every prefix.
TEST(SimOutput, EveryTruncationOfAReportIsReadWithoutFailing) {
  const std::string text = fixture("kombout_two_runs.txt");
  const std::size_t summary = text.find("Summary of LINK");
  for (std::size_t n = 0; n <= text.size(); ++n) {
    const SimResults r = parseSimOutput(text.substr(0, n), SimCase::Isolated);
    if (n < summary) {
      ASSERT_TRUE(r.noData) << n;
    }
  }
  // Cut inside the third lane row: the rows before it stand, the third holds what was read.
  const std::size_t third = text.find("         5   7     951", summary);
  // Twenty characters from the start of that row are "         5   7     9", so the third value is
  // cut to "9" and only three cells are filled.
  const SimResults r = parseSimOutput(text.substr(0, third + 20), SimCase::Isolated);
  EXPECT_EQ(r.grid[2][1], "1");
  EXPECT_EQ(r.grid[3], (Row{"5", "7", "9"}));
  EXPECT_FALSE(r.chainPartReached);
}

// --- The chain part ---

std::string summaryWith(const std::string &tail) {
  // Builds a minimal summary: the title, the sample size, a blank line, the header ending in LOS2
  // and another blank line. That blank line becomes grid row 0, so the first line of the tail
  // lands in row 1.
  return "  ****Summary of LINK/LANE Statistics****\n"
         "  Sample Size=           2\n \n"
         "       Link Lane   vph   s/veh  LOS1   s/veh   m     km/h    km/h  LOS2\n \n" +
         tail;
}

TEST(SimOutputChains, ALongerChainHoldingFiveSixSevenFillsItsResults) {
  // A chain matches when its IDs include 5, 6 and 7, even with other links listed around them.
  const SimResults r = parseSimOutput(summaryWith(" \n  ****IDs of Links in a Chain\n"
                                                  "      4      5      6      7\n"
                                                  "     Average Travel Speed in kph =   20.0\n"),
                                      SimCase::Affected);
  EXPECT_EQ(r.chain567.travelSpeed, "   20.0");
  EXPECT_TRUE(r.chainPartReached);
}

TEST(SimOutputChains, OtherChainsAndEarlierSpeedLinesFillNothing) {
  // A speed line before the summary is ignored, and a chain of only 5 and 6 matches neither result
  // block, yet chainPartReached still turns true.
  const SimResults r = parseSimOutput("     Average Travel Speed in kph =   99.9\n" +
                                          summaryWith(" \n  ****IDs of Links in a Chain\n"
                                                      "      5      6\n"
                                                      "     Average Travel Speed in kph =   20.0\n"
                                                      "     Level of service            =  A\n"),
                                      SimCase::Affected);
  EXPECT_EQ(r.chain567.travelSpeed, "");
  EXPECT_EQ(r.chain8910.travelSpeed, "");
  EXPECT_EQ(r.chain567.levelOfService, "");
  EXPECT_TRUE(r.chainPartReached);
}

// --- Limits of the grid ---

TEST(SimOutputLimits, RowsBeyondFiftyAndValuesBeyondTenAreDropped) {
  std::string rows;
  // Each of the 60 rows has twelve values. Line i lands in grid row i, so only rows up to 49 are
  // kept, and only the first ten values: grid[49][9] is "8", the tenth value of "49 7 1 … 8".
  for (int i = 1; i <= 60; ++i)
    rows += "    " + std::to_string(i) + " 7 1 2 3 4 5 6 7 8 extra1 extra2\n";
  const SimResults r = parseSimOutput(summaryWith(rows), SimCase::Isolated);
  EXPECT_EQ(r.grid[49][0], "49");
  EXPECT_EQ(r.grid[49][9], "8");
  EXPECT_EQ(r.grid[5][0], "5");
  // Only row 5, which holds link 5 lane 7, is marked in the isolated case.
  EXPECT_EQ(analysedRows(r), (std::set<int>{5}));
}

TEST(SimOutputLimits, AVeryLongLineIsReadInPiecesOfAtMost199Characters) {
  // This line has 302 characters plus the newline. The first piece of 199 characters holds "a" at
  // index 150 and becomes row 1; the rest holds "b" and becomes row 2, which pushes "5 7" down to
  // row 3.
  const std::string longLine = std::string(150, ' ') + "a" + std::string(150, ' ') + "b\n";
  const SimResults r = parseSimOutput(summaryWith(longLine + "   5 7\n"), SimCase::Isolated);
  EXPECT_EQ(r.grid[1][0], "a");
  EXPECT_EQ(r.grid[2][0], "b");
  EXPECT_EQ(r.grid[3][0], "5");
}

TEST(SimOutputLimits, QuotedTextStaysOneValue) {
  // The quotes stay in the values. An unclosed quote runs to the end of the line and takes in the
  // newline.
  const SimResults r =
      parseSimOutput(summaryWith("   5 \"7 x\" 'y z' 'open quote\n"), SimCase::Isolated);
  EXPECT_EQ(r.grid[1], (Row{"5", "\"7 x\"", "'y z'", "'open quote\n"}));
}

// --- The engine's error lines ---

TEST(EngineErrorLines, TakesEachErrorWithItsIndentedLines) {
  // The trailing CRs are dropped from the returned lines. An indented line directly under an ERROR
  // line belongs to that error.
  const std::string console = "  Simulation Time=         100\r\n"
                              " ERROR: LANE WIdth >6 m for link=           5\r\n"
                              "        CHECK TYPE 23 data\r\n";
  EXPECT_EQ(engineErrorLines(console),
            (std::vector<std::string>{" ERROR: LANE WIdth >6 m for link=           5",
                                      "        CHECK TYPE 23 data"}));
  // The blank line ends the error block, so "  more" and the CASE line are not taken and only two
  // lines come back.
  const std::string report = "  ERROR: Green interval <1 s for phase=           1\n"
                             "         DATA TYPE 52 for node=           1\n"
                             " \n"
                             "  more\n"
                             " ****CASE=           1\n";
  EXPECT_EQ(engineErrorLines(report).size(), 2u);
  EXPECT_TRUE(engineErrorLines(fixture("kombout_two_runs.txt")).empty());
}

} // namespace
