// Every refusal of the run-control cards and of the reader: the exact lines, where they go
// (console or kombout.txt) and the exit status.
#include "support/engine_run.h"

#include <gtest/gtest.h>

namespace drovik {
namespace {

using testing::runDeck;
using Lines = std::vector<std::string>;

// Fields are fixed-width: the first takes columns 1-4 and each later one five columns, as the
// UnreadableField case shows for D2 (columns 5-9). Here the card type is 1, the unit code is 2
// (metric, where 1 is British and 3 is refused), the echo flag is 0 and the run count is 1.
const std::string kHead = "   1    2    0    1\n";               // metric, no echo, one run
// A type 2 card with one 60 s period, then a type 3 card whose seeds are both at least 1000, the
// lowest accepted, since 999 is refused in SeedBelow1000. With kHead in front this makes three
// lines, the count NoEndCard reports.
const std::string kPeriods = "   2   60\n   3    0 1000 2000\n"; // one period, seeds
// These are the console lines kHead produces before any later card is read, so each case that gets
// past the type 1 card puts them ahead of its own error lines.
const Lines kRunStart = {"  metric unit is used", "  input file will not be printed out",
                         " ****CASE=           1"};

// The left list is taken by value, appended to and returned, so the shared constants stay
// unchanged and the expected output can be written as kRunStart + Lines{...}.
Lines operator+(Lines a, const Lines &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One refusal: the deck handed to the reader, then the exact console and kombout.txt lines. In
// every case here the report holds its single " " line exactly when the console shows the ****CASE
// line; refusals before that point leave the report empty.
struct ErrorCase {
  // This is used as the generated test name, so it must be a unique identifier with no spaces.
  const char *name;
  std::string deck;
  Lines console;
  Lines report;
};

// gtest calls this when it prints a failing parameter, so the failure shows the case name rather
// than the raw bytes of the struct.
void PrintTo(const ErrorCase &c, std::ostream *os) { *os << c.name; }

class InputError : public ::testing::TestWithParam<ErrorCase> {};

// Each case compares whole line lists, so an extra, missing or reordered line fails the test just
// as a changed word does.
TEST_P(InputError, WritesItsLinesAndStopsWithStatus1) {
  const ErrorCase &c = GetParam();
  // The run result carries the exit status and the lines written to the console and to
  // kombout.txt.
  auto run = runDeck(c.deck);
  // Every refusal listed, whether made by the run-control checks or by the field reader, ends the
  // run with status 1.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.console, c.console);
  EXPECT_EQ(run.report, c.report);
}

// The lambda at the end turns each case's name into the test name, for example
// RunControl/InputError.NoEndCard.
INSTANTIATE_TEST_SUITE_P(
    RunControl, InputError,
    ::testing::Values(
        ErrorCase{"FirstCardNotType1",
                  "   2   60\n   1    2\n  99\n",
                  {"  input file will not be printed out",
                   " ERROR:TYPE 1 Data does not exist in input file ", "      "},
                  {}},
        ErrorCase{"EmptyDeck",
                  "",
                  {"  input file will not be printed out",
                   " ERROR:TYPE 1 Data does not exist in input file ", "      "},
                  {}},
        ErrorCase{"BritishUnits",
                  "   1    1    0    1\n  99\n",
                  {"  British unit is used", "  input file will not be printed out",
                   " ****CASE=           1", " ERROR: Only metric units can be used",
                   "        Modify Type 1 data and use metric units"},
                  {" "}},
        ErrorCase{"OtherUnitCode",
                  "   1    3    0    1\n  99\n",
                  {"  input file will not be printed out", " ****CASE=           1",
                   " ERROR: Only metric units can be used",
                   "        Modify Type 1 data and use metric units"},
                  {" "}},
        // No run would read the deck: refused before the first, with an empty report.
        ErrorCase{"NoRuns",
                  "   1    2    0    0\n  99\n",
                  {"  metric unit is used", "  input file will not be printed out",
                   " ERROR: SIMULATION RUNS < 1", " REVISE TYPE 1 data"},
                  {}},
        ErrorCase{"NegativeRuns",
                  "   1    2    0   -1\n  99\n",
                  {"  metric unit is used", "  input file will not be printed out",
                   " ERROR: SIMULATION RUNS < 1", " REVISE TYPE 1 data"},
                  {}},
        ErrorCase{"MoreThan30Runs",
                  "   1    2    0   31\n  99\n",
                  {"  metric unit is used", "  input file will not be printed out",
                   " ****CASE=           1", " ERROR: SIMULATION RUNS > 30", " REVISE TYPE 1 data"},
                  {" "}},
        ErrorCase{"SecondType1Card",
                  kHead + kHead + "  99\n",
                  kRunStart +
                      Lines{" ERROR: TYPE 1 data appears more than once", " REVISE TYPE 1 data"},
                  {" "}},
        ErrorCase{"LaterPeriodUnder15s",
                  kHead + "   2   60   14\n  99\n",
                  kRunStart + Lines{" ERROR: Duration of 2nd Simulation Period < 15 s",
                                    "        DATA TYPE ITP=           2          14"},
                  {" "}},
        ErrorCase{"LaterCardFirstFieldUnder15s",
                  kHead + "   2   60\n   2    0\n  99\n",
                  kRunStart + Lines{" ERROR: Duration of 2nd Simulation Period < 15 s",
                                    "        DATA TYPE ITP=           2           0"},
                  {" "}},
        ErrorCase{"NegativeFirstPeriod",
                  kHead + "   2  -60\n  99\n",
                  kRunStart + Lines{" ERROR: Duration of 1st Simulation Period < 0 s",
                                    "        DATA TYPE ITP=           2         -60"},
                  {" "}},
        ErrorCase{"MoreThan90Periods",
                  kHead +
                      [] {
                        // Each card carries nine 60 s durations after its type field, so 11 cards
                        // give 11 × 9 = 99 periods. That passes the 90 limit and triggers the
                        // refusal.
                        std::string cards;
                        for (int c = 1; c <= 11; ++c)
                          cards += "   2   60   60   60   60   60   60   60   60   60\n";
                        // The string is built by a lambda called at once, so the whole deck can
                        // still be written as a single expression inside the case list.
                        return cards;
                      }() +
                      "  99\n",
                  kRunStart +
                      Lines{" ERROR:NUMBER OF SIMULATION PERIODS >90", "       CHECK TYPE 1 DATA"},
                  {" "}},
        ErrorCase{"SeedBelow1000",
                  kHead + "   2   60\n   3    0  999 2000\n  99\n",
                  kRunStart + Lines{" ERROR: SEED NUMBER in TYPE 3 data <1000 or >99999",
                                    "        DATA TYPE=           3"},
                  {" "}},
        ErrorCase{"NegativeSecondSeed",
                  kHead + "   2   60\n   3    0 1000-2000\n  99\n",
                  kRunStart + Lines{" ERROR: SEED NUMBER in TYPE 3 data <1000 or >99999",
                                    "        DATA TYPE=           3"},
                  {" "}},
        ErrorCase{"NoPeriods",
                  kHead + "  99\n",
                  kRunStart + Lines{" ERROR: NO SIMULATION PERIOD IN INPUT FILE",
                                    "        CHECK TYPE 2 AND TYPE 3 DATA"},
                  {" "}},
        ErrorCase{"PeriodsWithoutType3",
                  kHead + "   2   60\n  99\n",
                  kRunStart + Lines{" ERROR: NO SIMULATION PERIOD IN INPUT FILE",
                                    "        CHECK TYPE 2 AND TYPE 3 DATA"},
                  {" "}},
        ErrorCase{"NoEndCard",
                  kHead + kPeriods,
                  kRunStart + Lines{" ERROR: END OF FILE komb.txt BEFORE TYPE 99 DATA",
                                    "        LINES READ=           3"},
                  {" "}},
        ErrorCase{"UnreadableField",
                  kHead + "   2   6x\n  99\n",
                  kRunStart + Lines{" ERROR: UNREADABLE FIELD IN komb.txt LINE=           2",
                                    "        FIELD D2 (COLUMNS 5-9) HOLDS: \"   6x\""},
                  {" "}},
        ErrorCase{"UnreadableFirstCard",
                  "   1  2.5\n",
                  {" ERROR: UNREADABLE FIELD IN komb.txt LINE=           1",
                   "        FIELD D2 (COLUMNS 5-9) HOLDS: \"  2.5\""},
                  {}},
        // The echo of a refused card comes before the refusal, in kombout.txt.
        ErrorCase{"EchoedBeforeRefusal",
                  "   1    2    1    1\n   2   60   14\n  99\n",
                  {"  metric unit is used", "  original input file will be printed out",
                   " ****CASE=           1", " ERROR: Duration of 2nd Simulation Period < 15 s",
                   "        DATA TYPE ITP=           2          14"},
                  {" ", "   1    2    1    1    0    0    0    0    0    0",
                   "   2   60   14    0    0    0    0    0    0    0"}}),
    [](const ::testing::TestParamInfo<ErrorCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace drovik
