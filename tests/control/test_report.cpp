// The report of kombout.txt written from hand-filled lane statistics: the levels of service,
// the lane rows, the legend, the link chains and the summary over the runs.
#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/packing.h"
#include "control/report.h"
#include "support/state_fixture.h"

#include <gtest/gtest.h>

namespace drovik::testing {
namespace {

using Lines = std::vector<std::string>;

// Joins two line lists, keeping the order of both; the expected reports are built from the legend,
// title and row blocks this way.
Lines operator+(Lines a, const Lines &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct LevelCase {
  float value;
  char level;
};

// Each threshold value still belongs to the better level: 15.0 s/veh is A, 15.05 already B.
TEST(LevelOfService, StoppedDelayAtAndAroundEveryThreshold) {
  const LevelCase cases[] = {{0.0f, 'A'},   {15.0f, 'A'}, {15.05f, 'B'}, {30.0f, 'B'},
                             {30.05f, 'C'}, {45.0f, 'C'}, {45.05f, 'D'}, {60.0f, 'D'},
                             {60.05f, 'E'}, {80.0f, 'E'}, {80.1f, 'F'},  {5000.0f, 'F'}};
  for (const LevelCase &c : cases)
    EXPECT_EQ(delayLevel(c.value), c.level) << c.value;
}

// A negative difference counts as A; each threshold from 20 to 40 still belongs to the better
// level.
TEST(LevelOfService, SpeedDifferenceAtAndAroundEveryThreshold) {
  const LevelCase cases[] = {{-12.0f, 'A'}, {0.0f, 'A'},  {20.0f, 'A'}, {20.1f, 'B'},
                             {25.0f, 'B'},  {25.1f, 'C'}, {30.0f, 'C'}, {30.1f, 'D'},
                             {35.0f, 'D'},  {35.1f, 'E'}, {40.0f, 'E'}, {40.1f, 'F'}};
  for (const LevelCase &c : cases)
    EXPECT_EQ(speedLevel(c.value), c.level) << c.value;
}

TEST(LevelOfService, MotorcycleLaneFreeFlowSpeed) {
  struct Case {
    int iffs, lane;
    const char *kmh; // as the report shows it
  };
  const Case cases[] = {
      {30, 7, "   48.0"},                     // below 50 km/h: the link's own
      {31, 7, "   49.6"}, {32, 7, "   48.2"}, // 51.2 km/h: 1.9 mph less, 30.1 mph
      {35, 7, "   53.0"}, {37, 7, "   56.2"}, // 59.2 km/h: 35.1 mph
      {38, 7, "   58.1"},                     // from 60 km/h: 36.3 mph
      {40, 7, "   58.1"}, {40, 1, "   64.0"}, {40, 8, "   64.0"},
  };
  // The returned mph is shown in km/h by the float factor 1.6 in seven columns with one decimal,
  // as the report's free-flow column shows it.
  for (const Case &c : cases)
    EXPECT_EQ(fmtF(double(laneFreeFlowMph(c.iffs, c.lane)) * double(1.6f), 7), c.kmh)
        << c.iffs << " " << c.lane;
}

// Lane statistics of a link and lane as the link driver and the advance leave them.
struct LaneStats {
  // Totals of one lane: departures, summed stopped and total delay in s (the report divides them
  // by ndep), flow in veh/h, mean speed in ft/s and queue in ft.
  int ndep;
  float stopped, total, flow, speedFps, queueFt;
};

// Six links of 656 ft, free-flow 30 mph except link 6 at 40 mph, and one run unless a test raises
// NCASEX; each test fills lanes and chains before calling report().
class Report : public StateTest {
protected:
  static constexpr int kReportTime = 699;

  void SetUp() override {
    StateTest::SetUp();
    EngineState &s = st();
    s.NLINK = 6;
    s.IUNIT = 2;
    s.IRPT = s.ISIM = kReportTime;
    s.NCASEX = 1;
    for (int k = 1; k <= s.NLINK; ++k) {
      s.IFFS(k) = 30;
      s.LGEO2(k) = 656; // 200 m
    }
    s.IFFS(6) = 40;
  }

  // NDEP and NDEP4 get the same count; the default start of -300 gives the lane a row at time 699.
  void setLane(int k, int lane, const LaneStats &v, int start = -300) {
    EngineState &s = st();
    s.NDEP(k, lane) = s.NDEP4(k, lane) = v.ndep;
    s.STOPD(k, lane) = v.stopped;
    s.TDELAY(k, lane) = v.total;
    s.FLOWL(k, lane) = v.flow;
    s.MSPEED(k, lane) = v.speedFps;
    s.QUEUE(k, lane) = v.queueFt;
    s.LUSTRT(k, lane) = start;
  }

  void addChain(int c, int link, int d1, int d2 = 0, int d3 = 0, int d4 = 0) {
    EngineState &s = st();
    // NCHLNK(c) counts the entries of chain c and is raised first, so entries start at 1; each
    // entry packs a link with up to four lane numbers.
    s.CHAIN(c, ++s.NCHLNK(c)) = pack::packChain(link, d1, d2, d3, d4);
  }

  // The lines RPTOUT writes as run `run`.
  Lines report(int run) {
    st().ICASE = run;
    // reportLines() keeps the lines of earlier calls too, so only those after the count taken here
    // are returned.
    const std::size_t before = reportLines().size();
    RPTOUT(st());
    Lines all = reportLines();
    return Lines(all.begin() + long(before), all.end());
  }

  // The run's lines after its header block.
  Lines rows(int run) {
    Lines all = report(run);
    auto header = std::find(all.begin(), all.end(), kUnitLine);
    EXPECT_NE(header, all.end());
    // Skips the unit line and the blank line after it, leaving the lane rows and what follows
    // them.
    return header == all.end() ? Lines{} : Lines(header + 2, all.end());
  }

  static inline const std::string kUnitLine =
      "       Link Lane   vph   s/veh  LOS1   s/veh   m     km/h    km/h  LOS2";
};

// Written only once, before the block of the first reported run.
const Lines kLegend = {
    "",
    "   Flow = departure rate from link, vph",
    "   Average Total delay, in s/vehicle = average of",
    "    Link travel time minus Free-flow travel time",
    " ",
    "    LOS1 = level of service based on stopped delay",
    "",
    "          LOS=A   stopped delays <= 15 s/veh",
    "          LOS=B       >15 and    <= 30      ",
    "          LOS=C       >30 and    <= 45      ",
    "          LOS=D       >45 and    <= 60      ",
    "          LOS=E       >60 and    <= 80      ",
    "          LOS=F       >80                   ",
    " ",
    " ",
    "    LOS2 = level of service based on Free-Flow Speed",
    "           minus Mean Speed",
    "",
    "          LOS=A   Difference <= 20 s/veh",
    "          LOS=B              >20 and    <= 25",
    "          LOS=C              >25 and    <= 30      ",
    "          LOS=D              >30 and    <= 35      ",
    "          LOS=E              >35 and    <= 40      ",
    "          LOS=F              >40                   ",
    " ",
};

const Lines kHeader = {
    "                        Stopped       Total  Queue  Mean   Free-Flow",
    "                  Flow   Delay        Delay  Length Speed    Speed",
    "       Link Lane   vph   s/veh  LOS1   s/veh   m     km/h    km/h  LOS2",
};

Lines runTitle(int run) {
  return Lines{" ", " ****CASE=" + fmtI(run, 12), " ", "  "} + kHeader + Lines{" "};
}

// Two runs of four lanes, a lane that flows in the second run only, and two chains.
TEST_F(Report, TwoRunsGiveTwoRunBlocksAndTheSummary) {
  EngineState &s = st();
  s.NCASEX = 2;
  // Link 1 gets extra stopped and total delay, added before dividing: (250 + 10) / 20 = 13.0 and
  // (360 + 20) / 20 = 19.0 s/veh, against 12.5 and 18.0 without them.
  s.LSPEC(1) = 1;
  s.XDELS(1) = 10.0f;
  s.XDEL(1) = 20.0f;
  // Added to the stopped delay of link 5 lane 7: (700 + 44) / 40 = 18.6 s/veh, level B.
  s.STOPDB(5, 7) = 44.0f;
  // Flow 402.7 is shown truncated as 402, the queue 32.8 ft as 10.0 m, and 35.28 ft/s (24.0 mph)
  // as 38.4 km/h; LOS2 takes 48.0 - 38.4 = 9.6, level A.
  setLane(1, 1, {20, 250.0f, 360.0f, 402.7f, 35.28f, 32.8f});
  setLane(5, 7, {40, 700.0f, 960.0f, 970.9f, 24.99f, 103.32f});
  setLane(6, 1, {10, 0.0f, 41.0f, 300.0f, 58.8f, -5.0f});
  setLane(6, 7, {30, 0.0f, 60.0f, 948.2f, 44.1f, 0.0f});
  // Chain 1 is link 5 and link 6 on lane 7: free-flow time 656/44.1 + 656/53.361 = 27.17 s over
  // 1312 ft, 48.3 ft/s, shown as 52.6 km/h.
  addChain(1, 5, 7);
  addChain(1, 6, 7);
  addChain(2, 1, 1);
  const Lines run1 = report(1);
  setLane(1, 1, {20, 310.0f, 420.0f, 387.2f, 29.4f, 65.6f});
  setLane(5, 1, {5, 50.0f, 100.0f, 100.0f, 44.1f, 0.0f});
  const Lines run2 = report(2);

  const Lines expected1 =
      kLegend + runTitle(1) +
      Lines{"         1   1     402    13.0    A   19.0    10.0   38.4   48.0    A",
            "         5   7     970    18.6    B   24.0    31.5   27.2   48.0    B",
            "         6   1     300     0.0    A    4.1     0.0   64.0   64.0    A",
            "         6   7     948     0.0    A    2.0     0.0   48.0   58.1    A"};
  EXPECT_EQ(run1, expected1);
  // Summary rows average each column over the two runs: stopped (13.0 + 16.0) / 2 = 14.5; link 5
  // lane 1, idle in run 1, halves to 50 veh/h and 24.0 km/h, so 48 - 24 = 24 gives LOS2 B.
  const Lines expected2 =
      runTitle(2) +
      Lines{"         1   1     387    16.0    B   22.0    20.0   32.0   48.0    A",
            "         5   1     100    10.0    A   20.0     0.0   48.0   48.0    A",
            "         5   7     970    18.6    B   24.0    31.5   27.2   48.0    B",
            "         6   1     300     0.0    A    4.1     0.0   64.0   64.0    A",
            "         6   7     948     0.0    A    2.0     0.0   48.0   58.1    A",
            "  ",
            "  ****Summary of LINK/LANE Statistics****",
            "  Sample Size=            2",
            " "} +
      kHeader +
      Lines{" ",
            "         1   1     395    14.5    A   20.5    15.0   35.2   48.0    A",
            "         5   1      50     5.0    A   10.0     0.0   24.0   48.0    B",
            "         5   7     971    18.6    B   24.0    31.5   27.2   48.0    B",
            "         6   1     300     0.0    A    4.1     0.0   64.0   64.0    A",
            "         6   7     948     0.0    A    2.0     0.0   48.0   58.1    A",
            " ",
            " ****IDs of Links in a Chain",
            "      5      6",
            "     Average Travel Speed in kph =   34.4",
            "     Average Free-Flow Speed in kph=   52.6",
            "     Level of service            =  A",
            " ",
            " ****IDs of Links in a Chain",
            "      1",
            "     Average Travel Speed in kph =   34.9",
            "     Average Free-Flow Speed in kph=   48.0",
            "     Level of service            =  A"};
  EXPECT_EQ(run2, expected2);
  // The summary flow is rounded, not truncated: 970.9 in both runs becomes 971, while each run row
  // shows 970.
  EXPECT_EQ(s.SUMFLW(5, 7), 971.0f);
  EXPECT_FLOAT_EQ(s.SUMSPD(1, 1), 35.2f);
  EXPECT_FLOAT_EQ(s.SDMEAN(1, 1), 16.0f);
}

// With three runs, run 2 is not the last: it opens with a blank line instead of the legend and
// carries its title and one row but no summary.
TEST_F(Report, LegendOnlyAtTheFirstReportAndNoSummaryBeforeTheLastRun) {
  st().NCASEX = 3;
  setLane(1, 1, {20, 250.0f, 360.0f, 402.7f, 35.28f, 32.8f});
  // Without the extra delays of the first test, this lane shows 250 / 20 = 12.5 and 360 / 20 =
  // 18.0 s/veh.
  EXPECT_EQ(report(1),
            kLegend + runTitle(1) +
                Lines{"         1   1     402    12.5    A   18.0    10.0   38.4   48.0    A"});
  const Lines second = report(2);
  EXPECT_EQ(second.front(), " ");
  EXPECT_EQ(second.size(), runTitle(2).size() + 1);
  EXPECT_EQ(st().LEGFLG, 1);
}

// One step before or after the report time writes nothing, not even the legend, so LEGFLG stays 0.
TEST_F(Report, OnlyAtTheReportTime) {
  setLane(1, 1, {20, 250.0f, 360.0f, 402.7f, 35.28f, 32.8f});
  st().ISIM = kReportTime - 1;
  EXPECT_TRUE(report(1).empty());
  st().ISIM = kReportTime + 1;
  EXPECT_TRUE(report(1).empty());
  EXPECT_EQ(st().LEGFLG, 0);
}

TEST_F(Report, LanesWithoutDeparturesOrMeasurementGetNoRow) {
  setLane(1, 1, {0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});              // no departures
  setLane(1, 2, {5, 0.0f, 10.0f, 100.0f, 44.1f, 0.0f}, -999999); // never started
  setLane(2, 1, {5, 0.0f, 10.0f, 100.0f, 44.1f, 0.0f}, -700);    // starts after the report
  setLane(2, 2, {5, 0.0f, 10.0f, 100.0f, 44.1f, 0.0f}, 699);     // starts at the report time
  setLane(3, 9, {5, 0.0f, 10.0f, 100.0f, 44.1f, 0.0f});          // the holding lane
  setLane(3, 8, {5, 0.0f, 10.0f, 100.0f, 44.1f, 0.0f});
  // Total delay 10 / 5 = 2.0 s/veh, and 44.1 ft/s (30 mph) shows as 48.0 km/h, equal to the free
  // flow, so LOS2 is A.
  EXPECT_EQ(rows(1),
            (Lines{"         2   2     100     0.0    A    2.0     0.0   48.0   48.0    A",
                   "         3   8     100     0.0    A    2.0     0.0   48.0   48.0    A"}));
}

TEST_F(Report, FlowOfALaneWithoutCountedDeparturesIsZero) {
  setLane(1, 1, {5, 0.0f, 10.0f, 100.0f, 44.1f, 0.0f});
  // The row shows a flow of 0 and RPTOUT also clears FLOWL and FLOWR of the lane, while the delays
  // still divide by NDEP: 10 / 5 = 2.0.
  st().NDEP4(1, 1) = 0;
  EXPECT_EQ(rows(1),
            Lines{"         1   1       0     0.0    A    2.0     0.0   48.0   48.0    A"});
  EXPECT_EQ(st().FLOWL(1, 1), 0.0f);
  EXPECT_EQ(st().FLOWR(1, 1, 1), 0.0f);
}

TEST_F(Report, FieldsRoundTiesToEvenAndFillWithStarsWhenTooWide) {
  // 12.25 is exact in binary: the tie goes to the even digit. A total delay of 100000 s or
  // more does not fit its seven columns and fills them with stars.
  setLane(1, 1, {4, 49.0f, 400000.0f, 1234.9f, 44.1f, 0.0f});
  EXPECT_EQ(rows(1),
            Lines{"         1   1    1234    12.2    A*******     0.0   48.0   48.0    A"});
}

// With one run, each chain block opens with its chain number and a CHECK line and ends at the two
// speeds, with no level of service.
TEST_F(Report, SingleRunWritesItsChainBlocksWithoutLevelOfService) {
  setLane(5, 7, {40, 700.0f, 960.0f, 971.0f, 24.99f, 103.32f});
  setLane(6, 7, {30, 0.0f, 60.0f, 948.0f, 44.1f, 0.0f});
  addChain(1, 5, 7);
  addChain(1, 6, 7);
  const Lines all = report(1);
  const Lines tail(all.end() - 6, all.end());
  EXPECT_EQ(tail, (Lines{" ", " ****IDs of Links in Chain =           1",
                         " CHECK=", "      5      6", "     Average Travel Speed in kph =   34.4",
                         "     Average Free-Flow Speed in kph=   52.6"}));
}

// Ten IDs fill one line of seven-column fields and the eleventh starts a second; free flow is 10 x
// 656/44.1 + 656/58.8 = 159.9 s over 7216 ft, shown as 49.1 km/h.
TEST_F(Report, ChainOfElevenLinksWritesTwoIdLines) {
  // Link 6 runs at 40 mph, the others at 30 mph.
  for (int k = 1; k <= 6; ++k)
    setLane(k, 1, {10, 0.0f, 10.0f, 360.0f, 44.1f, 0.0f});
  for (int k : {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5})
    addChain(3, k, 1);
  const Lines all = report(1);
  const Lines tail(all.end() - 4, all.end());
  EXPECT_EQ(tail, (Lines{"      1      2      3      4      5      6      1      2      3      4",
                         "      5", "     Average Travel Speed in kph =   47.6",
                         "     Average Free-Flow Speed in kph=   49.1"}));
}

// Each chain has an entry with no flowing lane, no lane, or a link above NLINK; each still writes
// its header and CHECK line but no speeds.
TEST_F(Report, ChainSpeedsOnlyWhenEveryEntryHasALaneWithFlow) {
  setLane(5, 7, {40, 700.0f, 960.0f, 971.0f, 24.99f, 103.32f});
  addChain(1, 5, 7);
  addChain(1, 6, 7); // no flow on link 6
  addChain(2, 5, 0); // no lane named
  addChain(3, 5, 7);
  addChain(3, 9, 1); // not a link of the network
  const Lines all = report(1);
  for (const std::string &line : all)
    EXPECT_EQ(line.find("Speed in kph"), std::string::npos) << line;
  EXPECT_EQ(std::count(all.begin(), all.end(), " CHECK="), 3);
}

TEST_F(Report, ChainLaneWithoutFlowTakesNoPart) {
  // Lane 2 of link 5 had no traffic: link 5 counts with lane 1 alone.
  setLane(5, 1, {10, 0.0f, 10.0f, 360.0f, 44.1f, 0.0f});
  addChain(1, 5, 1, 2);
  const Lines all = report(1);
  // The free flow is that of lane 1 alone, 30 mph, shown as 48.0 km/h.
  EXPECT_EQ(all.back(), "     Average Free-Flow Speed in kph=   48.0");
  EXPECT_EQ(all[all.size() - 2], "     Average Travel Speed in kph =   47.6");
}

TEST_F(Report, ChainTakesTheMotorcycleFreeFlowSpeedForLaneSevenOnly) {
  // Link 6 runs at 40 mph; its motorcycle lane at 36.3 mph. An entry naming lane 1 first and
  // lane 7 second weighs 64 km/h and 58.1 km/h by their flows (300 and 900 veh/h): the free-flow
  // time is 656/58.8 x 1/4 + 656/53.361 x 3/4 s.
  setLane(6, 1, {10, 0.0f, 10.0f, 300.0f, 58.8f, 0.0f});
  setLane(6, 7, {30, 0.0f, 10.0f, 900.0f, 53.361f, 0.0f});
  addChain(1, 6, 1, 7);
  const Lines all = report(1);
  // 12.01 s over 656 ft is 54.6 ft/s, 37.2 mph, shown as 59.5 km/h.
  EXPECT_EQ(all.back(), "     Average Free-Flow Speed in kph=   59.5");
}

TEST_F(Report, StandingLaneInAChainGivesATravelSpeedOfZero) {
  setLane(5, 1, {10, 900.0f, 1000.0f, 360.0f, 0.0f, 0.0f});
  addChain(1, 5, 1);
  const Lines all = report(1);
  EXPECT_EQ(all[all.size() - 2], "     Average Travel Speed in kph =    0.0");
  EXPECT_EQ(all.back(), "     Average Free-Flow Speed in kph=   48.0");
}

TEST_F(Report, SummaryRowForALaneThatFlowedInALaterRunOnly) {
  st().NCASEX = 3;
  report(1);
  report(2);
  setLane(2, 3, {6, 60.0f, 90.0f, 90.0f, 44.1f, 0.0f});
  const Lines all = report(3);
  const Lines tail(all.end() - 1, all.end());
  // The summary divides by the three runs: flow 90 / 3 = 30, stopped 60 / 6 / 3 = 3.3, speed 48.0
  // / 3 = 16.0 km/h, and 48 - 16 = 32 gives LOS2 D.
  EXPECT_EQ(tail, Lines{"         2   3      30     3.3    A    5.0     0.0   16.0   48.0    D"});
}

} // namespace
} // namespace drovik::testing
