// The report as the desktop program reads it back: the summary's rows, the run count and the
// results of the link chains 5 6 7 and 8 9 10.
#include "analysis/sim_output.h"
#include "control/engine_state.h"
#include "control/packing.h"
#include "control/report.h"

#include <gtest/gtest.h>
#include <sstream>

namespace drovik {
namespace {

// Two runs over links 1..10 at 30 mph, 200 m each: lane 7 of links 5..10 flows, and link 5 has
// a lane 1 too. Chains 5 6 7 and 8 9 10 name lane 7.
std::string twoRunReport() {
  std::ostringstream console, report;
  auto st = makeEngineState(console, report);
  st->noteLink(10); // as the card reader does
  st->NLINK = 10;
  st->IUNIT = 2;
  st->IRPT = st->ISIM = 699;
  st->NCASEX = 2;
  for (int k = 1; k <= 10; ++k) {
    st->IFFS(k) = 30;
    st->LGEO2(k) = 656;
  }
  auto flowing = [&](int k, int lane, float speedFps) {
    st->NDEP(k, lane) = st->NDEP4(k, lane) = 20;
    st->STOPD(k, lane) = 200.0f;
    st->TDELAY(k, lane) = 300.0f;
    st->FLOWL(k, lane) = 900.0f;
    st->MSPEED(k, lane) = speedFps;
    st->LUSTRT(k, lane) = -300;
  };
  flowing(5, 1, 30.0f);
  for (int k = 5; k <= 10; ++k)
    flowing(k, 7, 20.0f + k);
  for (int k : {5, 6, 7})
    st->CHAIN(1, ++st->NCHLNK(1)) = pack::packChain(k, 7, 0, 0, 0);
  for (int k : {8, 9, 10})
    st->CHAIN(2, ++st->NCHLNK(2)) = pack::packChain(k, 7, 0, 0, 0);
  for (st->ICASE = 1; st->ICASE <= 2; ++st->ICASE)
    RPTOUT(*st);
  return report.str();
}

TEST(ReportContract, DesktopReadsTheSummaryRowsAndTheChains) {
  const analysis::SimResults r =
      analysis::parseSimOutput(twoRunReport(), analysis::SimCase::Isolated);
  EXPECT_FALSE(r.noData);
  EXPECT_EQ(r.runCount, "            2");
  // Row 0 is the empty line under the header; then the seven lane rows.
  EXPECT_EQ(r.grid[0][0], "");
  const std::array<std::string, 10> link5lane7 = {"5",    "7",   "900",  "10.0", "A",
                                                  "15.0", "0.0", "27.2", "48.0", "B"};
  EXPECT_EQ(r.grid[2], link5lane7);
  EXPECT_TRUE(r.analysedRow[2]);
  EXPECT_FALSE(r.analysedRow[1]);
  EXPECT_EQ(r.grid[7][0], "10");
  EXPECT_EQ(r.grid[8][0], ""); // the empty line before the first chain
  EXPECT_TRUE(r.chainPartReached);
  EXPECT_EQ(r.chain567.travelSpeed, "   28.0");
  EXPECT_EQ(r.chain567.freeSpeed, "   48.0");
  EXPECT_EQ(r.chain567.levelOfService, "  A");
  EXPECT_EQ(r.chain8910.travelSpeed, "   31.3");
  EXPECT_EQ(r.chain8910.levelOfService, "  A");
}

TEST(ReportContract, EveryRowSplitsIntoTenValues) {
  const analysis::SimResults r =
      analysis::parseSimOutput(twoRunReport(), analysis::SimCase::Affected);
  for (int row = 1; row <= 7; ++row)
    for (const std::string &cell : r.grid[std::size_t(row)])
      EXPECT_FALSE(cell.empty()) << row;
  EXPECT_TRUE(r.analysedRow[3]); // link 6 lane 7
}

} // namespace
} // namespace drovik
