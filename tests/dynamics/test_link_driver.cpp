// The link driver: the link context, the lane and movement tables, the bus-stop tables, the
// green phases of the lanes and the measurement bookkeeping of a lane.
#include "dynamics/dynamics_fixture.h"
#include "dynamics/lane_measurement.h"
#include "dynamics/link_driver.h"

#include <functional>

namespace drovik::testing {
namespace {

// All lane-table and bus-stop checks index link 1's rows.
constexpr int kL = 1;
constexpr int kNode = 1;

// Link 9 is registered so it can be indexed as the inner entering link. Link 1 is studied on leg 1
// of node 1, with the stop line at 1000 ft.
class LinkDriverTest : public DynamicsTest {
protected:
  void SetUp() override {
    DynamicsTest::SetUp();
    EngineState &s = st();
    s.noteLink(9);
    s.KLINK = kL;
    s.KNODE = kNode;
    s.KLEG = 1;
    s.XSTOP = 1000;
  }

  // Lanes 1..n of KLINK at the downstream end with these movement words.
  void lanes(std::initializer_list<int> words) {
    // lanes() writes lane codes from lane 1 outward, then sets KJDB1 to 1 and both KJDB2 and
    // NLANES to the count. Tests override KJDB2 afterwards to end the lanes short.
    EngineState &s = st();
    int lane = 0;
    for (int w : words)
      s.LANMOV(s.KLINK, ++lane) = w;
    s.KJDB1 = 1;
    s.KJDB2 = s.NLANES = lane;
  }
};

// LNKLAN unpacks the two geometry words into bay counts, bay lengths, the pocket length and NBAYS.
// With both bays NBAYS is 2; with only a right bay it is 1.
TEST_F(LinkDriverTest, Bays) {
  struct Case {
    int lgeo3, lgeo1;
    int nlbay, lbaylen, rbaylen, pktlen, nbays;
  } const cases[] = {
      {200010120, 1500060, 1, 120, 150, 60, 2},
      {200000120, 10001, 0, 0, 1, 1, 0}, // a left-bay length without lanes; bays of 1 ft
      {200000000, 20000, 0, 0, 2, 0, 1},
  };
  EngineState &s = st();
  for (const Case &c : cases) {
    s.LGEO3(kL) = c.lgeo3;
    s.LGEO1(kL) = c.lgeo1;
    LNKLAN(s);
    EXPECT_EQ(s.NLBAY, c.nlbay) << c.lgeo3;
    EXPECT_EQ(s.LBAYLEN, c.lbaylen) << c.lgeo3;
    EXPECT_EQ(s.RBAYLEN, c.rbaylen) << c.lgeo1;
    EXPECT_EQ(s.PKTLEN, c.pktlen) << c.lgeo1;
    EXPECT_EQ(s.NBAYS, c.nbays) << c.lgeo1;
  }
}

// NLANES comes from NTOTL, LEGLOK from this link's LCODE, and LEGLO1 from the LCODE of link 5,
// which enters on the same leg. When that entry names the link itself, LEGLO1 is 0.
TEST_F(LinkDriverTest, LegCodesOfTheLinkAndItsLocalNeighbour) {
  EngineState &s = st();
  s.NTOTL(kL) = 3;
  s.LCODE(kL) = pack::packLcode(30, 42);
  s.LCODE(5) = pack::packLcode(30, 17);
  s.IGOIN(kNode, 1, 1) = 5;
  LEGCTX(s);
  EXPECT_EQ(s.NLANES, 3);
  EXPECT_EQ(s.LEGLOK, 42);
  EXPECT_EQ(s.LEGLO1, 17);
  s.IGOIN(kNode, 1, 1) = kL;
  LEGCTX(s);
  EXPECT_EQ(s.LEGLO1, 0);
}

// Lane 1 right turns, lane 2 through and right, lane 3 every movement (8 first), lane 4 left
// and an 8 in second place.
TEST_F(LinkDriverTest, LaneAndMovementTables) {
  // LANRST must run before buildMovementLanes, which reads the tables it sets. Lane 3's leading 8
  // covers every movement. Lane 4's trailing 8 makes it the only lane for movement 8.
  EngineState &s = st();
  lanes({6000000, 4060000, 8000000, 2080000});
  s.LEGLOK = 20;
  s.IGOOUT(kNode, 1, 1) = 7;
  s.BUSLNK = 0;
  LANRST(s);
  buildMovementLanes(s);
  struct Row {
    int m, lob, hib, lo, hi, lan1, lan2;
  } const rows[] = {
      {6, 1, 3, 1, 3, 1, 4},  {4, 2, 3, 2, 3, 2, 4}, {2, 3, 4, 3, 4, 3, 4}, {1, 3, 3, 3, 3, 3, 4},
      {12, 3, 3, 3, 3, 3, 4}, {8, 4, 4, 4, 4, 3, 4}, // the outermost lane alone serves movement 8
  };
  for (const Row &r : rows) {
    EXPECT_EQ(s.MVLOB(kL, r.m), r.lob) << r.m;
    EXPECT_EQ(s.MVHIB(kL, r.m), r.hib) << r.m;
    EXPECT_EQ(s.MVLO(kL, r.m), r.lo) << r.m;
    EXPECT_EQ(s.MVHI(kL, r.m), r.hi) << r.m;
    EXPECT_EQ(s.MVLAN1(r.m), r.lan1) << r.m;
    EXPECT_EQ(s.MVLAN2(r.m), r.lan2) << r.m;
  }
  EXPECT_EQ(s.XLANE8(kL), 1);
  EXPECT_EQ(s.LMOV(2, 2), 6);
  EXPECT_EQ(s.LMOV(2, 6), 6);
  // LANE is used as the loop index and is left one past lane 4.
  EXPECT_EQ(s.LANE, 5) << "left after the last lane";

  // With the outermost lane reserved for buses movement 8 has no lane of its own; an 8 in
  // second place counts for the movement tables only.
  s.BUSLNK = 4;
  LANRST(s);
  EXPECT_EQ(s.XLANE8(kL), 0);
  EXPECT_EQ(s.MVLOB(kL, 8), 0);
  EXPECT_EQ(s.MVLO(kL, 8), 4);
}

// XLANE8 is 1 only when KJDB2 reaches NLANES, LEGLOK is nonzero, the leg has a leaving link and
// BUSLNK is not the outermost lane. Each row breaks exactly one of these.
TEST_F(LinkDriverTest, OutermostLaneForMovementEightNeedsEveryCondition) {
  struct Case {
    const char *name;
    int kjdb2, leglok, exit, buslnk, xlane8;
  } const cases[] = {
      {"lanes end short of the link's lanes", 2, 20, 7, 0, 0},
      {"no crossing width", 3, 0, 7, 0, 0},
      {"no leaving link on the leg", 3, 20, 0, 0, 0},
      {"outermost lane reserved for buses", 3, 20, 7, 3, 0},
      {"all hold", 3, 20, 7, 0, 1},
  };
  EngineState &s = st();
  for (const Case &c : cases) {
    lanes({4000000, 4000000, 4000000});
    s.KJDB2 = c.kjdb2;
    s.LEGLOK = c.leglok;
    s.IGOOUT(kNode, 1, 1) = c.exit;
    s.BUSLNK = c.buslnk;
    LANRST(s);
    EXPECT_EQ(s.XLANE8(kL), c.xlane8) << c.name;
  }
  // Kept per link: another link's value does not replace it.
  s.KLINK = 2;
  // Link 2 gets 0 from LEGLOK = 0, while link 1 keeps the 1 from the last case.
  lanes({4000000});
  s.LEGLOK = 0;
  LANRST(s);
  EXPECT_EQ(s.XLANE8(2), 0);
  EXPECT_EQ(s.XLANE8(kL), 1);
}

// The stop is at 500 ft (before a 200 ft right bay, which starts at 800) or at 900 ft (inside it).
// A pocket moves the stop one lane outward and so does standing before the right bay. The bypass
// is the next lane when KJDA2 has one, counting a left bay the stop lies past. A stop inside the
// right bay with too few lanes prints an error and leaves the preset bypass 7.
TEST_F(LinkDriverTest, BusStops) {
  struct Case {
    const char *name;
    int buslnk, pktlen, rbaylen, lbaylen, a2, position;
    int lane, bypass;
    const char *message;
  } const cases[] = {
      {"reserved bus lane", 3, 0, 0, 0, 3, 500, 3, 0, nullptr},
      {"no pocket, no bay", 0, 0, 0, 0, 2, 500, 1, 2, nullptr},
      {"no pocket, no bay, one lane", 0, 0, 0, 0, 1, 500, 1, 0, nullptr},
      {"inside the right bay", 0, 0, 200, 0, 2, 900, 1, 2, nullptr},
      {"inside the right bay, one lane", 0, 0, 200, 0, 1, 900, 1, 7,
       "ERROR: MUST HAVE MORE THAN 2 lanes"},
      {"before the right bay, three lanes", 0, 0, 200, 0, 3, 500, 2, 3, nullptr},
      {"before the right bay, beyond the left bay's start", 0, 0, 200, 600, 2, 500, 2, 3, nullptr},
      {"before the right bay, two lanes", 0, 0, 200, 0, 2, 500, 2, 0, nullptr},
      {"pocket, no bay", 0, 50, 0, 0, 3, 500, 2, 3, nullptr},
      {"pocket, no bay, two lanes", 0, 50, 0, 0, 2, 500, 2, 0, nullptr},
      {"pocket, inside the right bay", 0, 50, 200, 0, 3, 900, 2, 3, nullptr},
      {"pocket, inside the right bay, two lanes", 0, 50, 200, 0, 2, 900, 2, 7,
       "ERROR:SHOULD HAVE MORE THAN 2 LANES"},
      {"pocket, before the right bay", 0, 50, 200, 0, 4, 500, 3, 4, nullptr},
      {"pocket, before the right bay, beyond the left bay's start", 0, 50, 200, 500, 3, 500, 3, 4,
       nullptr},
      {"pocket, before the right bay, three lanes", 0, 50, 200, 0, 3, 500, 3, 0, nullptr},
  };
  EngineState &s = st();
  for (const Case &c : cases) {
    // SetUp is rerun so every case starts with fresh tables and an empty console.
    SetUp();
    s.NSTOPK = 1;
    s.BUSLNK = c.buslnk;
    s.PKTLEN = c.pktlen;
    s.RBAYLEN = c.rbaylen;
    s.LBAYLEN = c.lbaylen;
    s.KJDA2 = c.a2;
    s.BSTOP(kL, 1) = pack::packBusStop(2, c.position, false);
    s.BSLIN1(kL, 1) = pack::packServedLines(1, 2, 0, 0);
    s.BSLIN2(kL, 1) = pack::packServedLines(0, 3, 0, 0);
    s.BSBYP(kL, 1) = 7;
    buildBusStops(s);
    EXPECT_EQ(s.BSLANE(kL, 1), c.lane) << c.name;
    EXPECT_EQ(s.BSBYP(kL, 1), c.bypass) << c.name;
    // Three served lines from the two words, and berth count 2 from the stop word.
    EXPECT_EQ(s.BSNLIN(kL, 1), 3) << c.name;
    EXPECT_EQ(s.BSXPOS(kL, 1), c.position) << c.name;
    EXPECT_EQ(s.BSNBER(kL, 1), 2) << c.name;
    const auto console = consoleLines();
    if (c.message == nullptr) {
      EXPECT_TRUE(console.empty()) << c.name;
    } else {
      ASSERT_EQ(console.size(), 2u) << c.name;
      EXPECT_EQ(console[0], std::string(" ") + c.message);
      EXPECT_EQ(console[1],
                c.pktlen > 0 ? "       ON LINK=           1" : "        on link=           1");
    }
  }
  // No stops: stop 1 has none of the three.
  s.NSTOPK = 0;
  s.BSLANE(kL, 1) = s.BSBYP(kL, 1) = s.BSNLIN(kL, 1) = 5;
  buildBusStops(s);
  EXPECT_EQ(s.BSLANE(kL, 1) + s.BSBYP(kL, 1) + s.BSNLIN(kL, 1), 0);
}

// --- Green phases and measurement ----------------------------------------------------------------

// Node 1 runs three phases: the outer entering link has right and through in phase 1, left in
// phase 2 and every movement in phase 3; the inner one through in phase 2 only.
class LaneMeasurementTest : public LinkDriverTest {
protected:
  // Green runs phases 1 to 3 of plan 1, with a 100 s cycle. Phase 3 ends with 3 s of yellow and 2
  // s of all-red. Warm-up lasts until 300, the window end is based on 900, and the report is at
  // 999.
  void SetUp() override {
    LinkDriverTest::SetUp();
    EngineState &s = st();
    s.KCTRL = 1;
    s.KIN1 = kL;
    s.KIN2 = 2;
    s.SIGPLN(kNode, 1) = pack::packSigpln(3, 1, 0, 0);
    s.PHMOV(1, kNode, 1, 1, 1) = 6400;
    s.PHMOV(1, kNode, 2, 1, 1) = 2000;
    s.PHMOV(1, kNode, 3, 1, 1) = 8000;
    s.PHMOV(1, kNode, 2, 1, 2) = 4000;
    s.IPHCUR(kNode) = 1;
    s.ISTATE(kNode) = 1;
    s.TYEL(kNode, 3, 1) = 3.0f;
    s.TRED(kNode, 3, 1) = 2.0f;
    s.CYCSUM(1, kNode) = 100;
    s.IDUR1 = 300;
    s.ITEND = 900;
    s.IRPT = 999;
    s.ISIM = 0;
  }

  // laneBookkeeping updates one lane of KLINK at the current ISIM.
  void bookkeeping(int lane) { laneBookkeeping(st(), lane); }
};

// LPHASE is the first green phase times ten plus the last. Lane 1's right turn runs in phases 1
// and 3, giving 13. Lane 3's left turn runs in 2 and 3, giving 23. The inner link's through runs
// only in phase 2, giving 22, and its right turn gets no green, giving 0.
TEST_F(LaneMeasurementTest, GreenPhasesOfEachLane) {
  EngineState &s = st();
  lanes({6000000, 12000000, 2000000});
  LANRST(s);
  for (int lane : {1, 2, 3, 7})
    bookkeeping(lane);
  EXPECT_EQ(s.LPHASE(kL, 1), 13);
  EXPECT_EQ(s.LPHASE(kL, 2), 13) << "12 counts as 4";
  EXPECT_EQ(s.LPHASE(kL, 3), 23);
  EXPECT_EQ(s.LPHASE(kL, 7), 13) << "lane 7 takes lane 1's phases";

  s.PKTLEN = 40;
  bookkeeping(1);
  bookkeeping(7);
  EXPECT_EQ(s.LPHASE(kL, 7), 13) << "with a pocket lane 7 takes lane 2's";
  EXPECT_EQ(s.LPHASE(kL, 1), 13) << "the pocket lane is not signalized: kept";

  s.KLINK = 2;
  s.PKTLEN = 0;
  lanes({6000000, 4000000});
  LANRST(s);
  bookkeeping(1);
  bookkeeping(2);
  EXPECT_EQ(s.LPHASE(2, 1), 0);
  EXPECT_EQ(s.LPHASE(2, 2), 22);
}

// TFIRST 320 is past the warm-up of 300, so measuring starts at 320. Before that, LUSTRT and
// TCOUNT hold their unset values.
TEST_F(LaneMeasurementTest, UnsignalizedLaneStartsAfterTheWarmUpOnceAVehicleReachedItsEnd) {
  EngineState &s = st();
  s.KCTRL = 0;
  lanes({4000000});
  s.TFIRST(kL, 1) = 320;
  for (s.ISIM = 1; s.ISIM <= 330; ++s.ISIM) {
    bookkeeping(1);
    if (s.ISIM < 320) {
      ASSERT_EQ(s.LUSTRT(kL, 1), -999999) << s.ISIM;
      ASSERT_EQ(s.TCOUNT(kL, 1), 999999);
    }
  }
  EXPECT_EQ(s.LUSTRT(kL, 1), -320);
  EXPECT_EQ(s.TCOUNT(kL, 1), 320);
}

// Lane 1's last green phase is 3. Its yellow starts at 350, so the all-red ends at 350 + 3 + 2 =
// 355 and measuring starts at 356.
TEST_F(LaneMeasurementTest, SignalizedLaneStartsOneSecondAfterTheAllRedOfItsLastGreen) {
  EngineState &s = st();
  lanes({6000000});
  LANRST(s);
  bookkeeping(1); // ISIM = 0: phases 1..3, the last is 3
  s.TFIRST(kL, 1) = 100;
  s.IPHCUR(kNode) = 3;
  s.ISTATE(kNode) = 2;
  s.TYSTRT(kNode) = 350.0f;
  s.ISIM = 351;
  bookkeeping(1);
  EXPECT_EQ(s.LUSTRT(kL, 1), -356);
  EXPECT_EQ(s.TCOUNT(kL, 1), 356);
  EXPECT_FALSE(laneMeasuring(s, kL, 1));
}

// With start 356 the window ends at 1000 + 356 - 300 = 1056. TMEAS is 952 - 356 = 596. MSPEED is
// 24 / 0.8 = 30. QUEUE is 240 / 3 = 80 and QVEH is 12 / 3 = 4.
TEST_F(LaneMeasurementTest, ValuesAtTheCycleEnd) {
  EngineState &s = st();
  lanes({6000000});
  LANRST(s);
  bookkeeping(1);
  s.LUSTRT(kL, 1) = -356;
  s.ITEND = 1000;
  s.NDEP(kL, 1) = 30;
  s.NDEP4(kL, 1) = 24;
  s.SUMINV(kL, 1) = 0.8f;
  s.QSUM(kL, 1) = 240003;
  s.QSUM2(kL, 1) = 12;
  s.IPHCUR(kNode) = 3;
  s.ISTATE(kNode) = 2;
  s.TYSTRT(kNode) = 950.0f;
  s.ISIM = 952; // the last second of the yellow
  bookkeeping(1);
  EXPECT_EQ(s.REFT(kL, 1), 99999) << "the window ends at 1056";
  EXPECT_FLOAT_EQ(s.TMEAS(kL, 1), 596.0f);
  EXPECT_FLOAT_EQ(s.FLOWL(kL, 1), 24 * 3600.0f / 596.0f);
  EXPECT_FLOAT_EQ(s.MSPEED(kL, 1), 30.0f);
  EXPECT_FLOAT_EQ(s.QUEUE(kL, 1), 80.0f);
  EXPECT_FLOAT_EQ(s.QVEH(kL, 1), 4.0f);
  EXPECT_EQ(s.CYCFAIL(kL, 1), 1) << "a cycle counted, none failed";

  // More than a cycle before the report: nothing to report yet.
  s.IRPT = 2100;
  bookkeeping(1);
  EXPECT_EQ(s.FLOWL(kL, 1), 0.0f);
  EXPECT_EQ(s.QUEUE(kL, 1), 0.0f);
}

// The yellow at 910 ends at 913, the last one inside the 936 window, so REFT is 913. The two
// vehicles with flag3 set add to NDEP: 30 + 2 = 32.
TEST_F(LaneMeasurementTest, MeasurementEndAtTheLastYellowOfTheWindow) {
  EngineState &s = st();
  lanes({6000000});
  LANRST(s);
  bookkeeping(1);
  s.LUSTRT(kL, 1) = -356;
  s.ITEND = 880; // the window ends at 880 + 356 - 300 = 936
  s.NDEP(kL, 1) = 30;
  s.NDEPG(kL, 1) = 10;
  push(kL, 1, Veh{.pos = 990, .id = 1, .flag3 = 1});
  push(kL, 1, Veh{.pos = 970, .id = 2, .flag3 = 1});
  push(kL, 1, Veh{.pos = 900, .id = 3});
  s.ISTOPT(kL, 1, 1) = 3;
  s.IPHCUR(kNode) = 3;
  s.ISTATE(kNode) = 2;
  s.TYSTRT(kNode) = 910.0f;
  s.ISIM = 912;
  bookkeeping(1);
  EXPECT_EQ(s.REFT(kL, 1), 913);
  EXPECT_EQ(s.NDEPQ(kL, 1), 32);
  EXPECT_EQ(s.NDEPG(kL, 1), 9);
  // The vehicle with a standing time of 3 adds 10000 to the single cycle counted.
  EXPECT_EQ(s.CYCFAIL(kL, 1), 10001) << "a vehicle stood in the lane";
}

// ISIM 998 is not the report second, so the preset flow is cleared to 0. At 999, TMEAS is 999 -
// 400 = 599 and MSPEED is 50 / 2 = 25.
TEST_F(LaneMeasurementTest, UnsignalizedLaneReportsAtTheReportTime) {
  EngineState &s = st();
  s.KCTRL = 0;
  lanes({4000000});
  s.LUSTRT(kL, 1) = -400;
  s.NDEP(kL, 1) = 50;
  s.NDEP4(kL, 1) = 50;
  s.SUMINV(kL, 1) = 2.0f;
  s.ISIM = 998;
  s.FLOWL(kL, 1) = 5.0f;
  bookkeeping(1);
  EXPECT_EQ(s.FLOWL(kL, 1), 0.0f) << "only at the report time";
  s.ISIM = 999;
  bookkeeping(1);
  EXPECT_FLOAT_EQ(s.TMEAS(kL, 1), 599.0f);
  EXPECT_FLOAT_EQ(s.FLOWL(kL, 1), 50 * 3600.0f / 599.0f);
  EXPECT_FLOAT_EQ(s.MSPEED(kL, 1), 25.0f);
  EXPECT_FLOAT_EQ(s.QUEUE(kL, 1), -1.0f) << "no cycle ever closed";
}

// Lane 9 copies the measuring start of lane 2, the outermost of the two lanes.
TEST_F(LaneMeasurementTest, HoldingLaneFollowsTheOutermostLane) {
  EngineState &s = st();
  lanes({6000000, 4000000});
  s.LUSTRT(kL, 2) = -400;
  bookkeeping(9);
  EXPECT_EQ(s.LUSTRT(kL, 9), -400);
  EXPECT_EQ(s.TCOUNT(kL, 9), 400);
}

// --- The link loop -------------------------------------------------------------------------------

TEST_F(LinkDriverTest, LinksMoveInProcessingOrder) {
  // Each link holds one vehicle whose id is the link number, so the order of hand-offs gives the
  // order the links are moved in.
  EngineState &s = st();
  for (int link : {3, 5, 4}) {
    makeLink(link, 1, 500);
    s.LGEO2(link) = 500; // uncontrolled, ends at no internal node
    s.IDNN(link) = 60;
    s.JDB1(link) = 1;
    s.JDB2(link) = 1;
    s.NTOTL(link) = 1;
    s.NODLEG(link, 0) = pack::packNodleg(1, 60);
    push(link, 1, Veh{.pos = 100, .id = link});
  }
  s.NORDER = 3;
  s.LORDER(1) = 5;
  s.LORDER(2) = 3;
  s.LORDER(3) = 4;
  std::vector<int> order;
  s.movementDecision = [&](EngineState &e, int &) { order.push_back(e.KLINK); };
  s.ISIM = 10;
  LNKDRV(s);
  s.movementDecision = nullptr;
  EXPECT_EQ(order, (std::vector<int>{5, 3, 4}));
  // XSTOP is left at the 500 ft of the last link moved.
  EXPECT_EQ(s.XSTOP, 500);
}

} // namespace
} // namespace drovik::testing
