// Buses at their stops, one routine at a time on a small link: the dwell draw, stopping in a
// curb or zone stop, berth choice and pull-in, pulling out of a berth, passing a dwelling bus,
// leaving through the passing lane, the lane codes beyond the last stop, and the vehicles held
// up by berthed buses.
#include "control/line_writer.h"
#include "control/real_math.h"
#include "dynamics/buses.h"
#include "dynamics/dynamics_fixture.h"
#include "dynamics/vehicle_lists.h"

#include <algorithm>

namespace drovik::testing {
namespace {

constexpr int kL = 1;
constexpr int kXst = 500; // upstream end of stop 1's zone, ft

class BusTest : public DynamicsTest {
protected:
  void SetUp() override {
    DynamicsTest::SetUp();
    EngineState &s = st();
    makeLink(kL, 2, 1000);
    s.KLINK = kL;
    s.XSTOP = 1000;
    s.NSTOPK = 1;
    s.IXWOUT(kL) = 40;
    s.ISIM = 100;
    s.KJDB1 = 1;
    s.KJDB2 = 2;
    s.NBAYS = 0;
    s.RBAYLEN = s.PKTLEN = 0;
    s.BUSLNK = 0;
    s.WID7K = 0.0f;
    stop(1, 2, kXst);
    s.BSLIN1(kL, 1) = pack::packServedLines(1, 0, 0, 0);
  }

  // Stop s of the link: `berths` > 0 berths, 0 a zone stop, < 0 a curb zone.
  void stop(int s, int berths, int xst, int lane = 1, int bypass = 2) {
    EngineState &e = st();
    e.BSTOP(kL, s) =
        berths < 0 ? -pack::packBusStop(-berths, xst, true) : pack::packBusStop(berths, xst, false);
    e.BSLANE(kL, s) = lane;
    e.BSBYP(kL, s) = bypass;
    e.BSNLIN(kL, s) = 1;
    e.DWMEAN(kL, s, 1) = 20.0f;
  }

  // A bus of line 1 for stop 1 appended to (link 1, lane).
  int bus(int lane, int pos, float speed, int id, int instop = 1, int dwell = 0) {
    const int slot = push(kL, lane,
                          Veh{.kind = 4,
                              .gap = 6,
                              .pos = pos,
                              .speed = speed,
                              .lengthTenths = 400,
                              .id = id,
                              .time = 50});
    st().INSTOP(kL, lane, slot) = instop;
    st().IVTIM(kL, lane, slot) = pack::packIvtim(1, dwell, 50);
    st().ITFREE(kL, lane, slot) = 1000 * 10000 + 90;
    return slot;
  }

  // Loads slot `slot` of `lane` as the current vehicle of the lane walk.
  void current(int lane, int slot) {
    EngineState &s = st();
    s.LANE = lane;
    s.I = s.NN = slot;
    VEHGET(s, kL, lane);
    takeFetchedVehicle(s);
    s.VDESC = s.VDES(kL, lane, slot);
    s.IVDES2 = truncInt(10.0 * s.VDESC);
    s.SEN2 = 1.0f;
    s.ACC = 2.0f;
    s.BUSGONE = s.LCDONE = 0;
  }

  int count(int lane) { return st().VEHCOD(kL, lane, 0); }
  bool hasLine(const std::string &text) {
    for (const auto *lines : {&console_, &report_})
      if (lines->str().find(text) != std::string::npos)
        return true;
    return false;
  }
};

// --- Dwell draw ---------------------------------------------------------------------------------

TEST_F(BusTest, DwellFactorRisesToOnePointFourThenToThree) {
  EXPECT_NEAR(dwellFactor(0.0), 0.25, 1e-6);
  // The engine's u is a 32-bit real: 0.83 itself is on the lower branch.
  EXPECT_NEAR(dwellFactor(0.83f), 1.3996, 1e-4);
  EXPECT_NEAR(dwellFactor(0.83), 1.4000, 1e-4);
  EXPECT_NEAR(dwellFactor(1.0), 3.0, 1e-5);
}

TEST_F(BusTest, DwellDrawTable) {
  struct Case {
    double u;
    float mean;
    int line, dwell;
    bool cut;
  } const cases[] = {
      {0.0, 4.0f, 1, 2, false},   // 1 s raised to 2
      {0.5, 20.0f, 1, 18, false}, // 0.9425 x 20
      {0.9, 20.0f, 1, 41, false}, // 2.0588 x 20
      {1.0, 40.0f, 1, 99, true},  // 120 s cut to 99
      {0.9, 20.0f, 8, 2, false},  // lines above 7 have no mean dwell
      {0.5, 20.0f, 20, 2, false},
  };
  EngineState &s = st();
  s.KLINK = kL;
  for (const Case &c : cases) {
    console_.str("");
    s.DWMEAN(kL, 1, 1) = c.mean;
    s.LINE2 = c.line;
    s.SDBUS = seedFor(c.u);
    EXPECT_EQ(drawDwell(s, 1), c.dwell) << c.u << " " << c.line;
    EXPECT_EQ(hasLine("ERROR:DWELL TIME EXCEEDS 99 s"), c.cut);
    EXPECT_EQ(hasLine("REDUCE INPUT AVE. DWELL TIME to<=30 s"), c.cut);
  }
}

// --- Curb stop
// ------------------------------------------------------------------------------------

TEST_F(BusTest, CurbStopStopsSlowBusInsideTheZone) {
  struct Case {
    int pos;
    float speed;
    bool stops;
    float target;
  } const cases[] = {
      {545, 1.0f, true, 0},    // rear 505 in the zone
      {594, 0.0f, true, 0},    // the zone end + 2
      {595, 0.0f, false, 592}, // beyond it
      {539, 1.0f, false, 592}, // rear still before the zone
      {560, 2.0f, false, 592}, // too fast
  };
  for (const Case &c : cases) {
    SetUp();
    stop(1, -2, kXst);
    const int slot = bus(1, c.pos, c.speed, 7);
    current(1, slot);
    st().SDBUS = seedFor(0.5);
    int lcase = 0;
    float p = 0;
    DWLTIM(st(), lcase, 1, -2, p);
    if (c.stops) {
      EXPECT_EQ(lcase, -1) << c.pos;
      EXPECT_EQ(st().IVTIM(kL, 1, slot), -pack::packIvtim(1, 18, 50));
      EXPECT_EQ(st().IVPOS(kL, 1, slot), truncInt(c.pos + c.speed));
      EXPECT_EQ(st().VSPD(kL, 1, slot), 0.0f);
      EXPECT_EQ(st().ACC, -c.speed);
    } else {
      EXPECT_EQ(lcase, 1) << c.pos;
      EXPECT_EQ(p, c.target);
    }
  }
}

TEST_F(BusTest, CurbZoneBeyondTheLineStopsFiveFeetShortOfIt) {
  stop(1, -3, 900);
  current(1, bus(1, 700, 30.0f, 7));
  int lcase = 0;
  float p = 0;
  DWLTIM(st(), lcase, 1, -3, p);
  EXPECT_EQ(lcase, 1);
  EXPECT_EQ(p, 995.0f);
}

// --- Berth stop: choice and pull-in
// ---------------------------------------------------------------

TEST_F(BusTest, BusOutsideTheStopLaneIsSentToIt) {
  current(2, bus(2, 300, 30.0f, 7));
  int lcase = 0;
  float p = 0;
  BUSSTP(st(), lcase, 1, 2, p);
  EXPECT_EQ(lcase, 2);
  EXPECT_EQ(p, float(kXst));
}

TEST_F(BusTest, AsManyBusesAheadAsFreeBerthsLeaveNoBerth) {
  EngineState &s = st();
  s.BRCOD(kL, 1, 1) = pack::packVehcod(4, 4, 6); // berth 1 taken, berth 2 free
  bus(1, 560, 0.0f, 1);                          // one bus ahead in the zone
  current(1, bus(1, 400, 20.0f, 7));
  int lcase = 0;
  float p = 0;
  BUSSTP(s, lcase, 1, 2, p);
  EXPECT_EQ(lcase, 1);
  EXPECT_EQ(p, float(kXst));
  EXPECT_EQ(count(1), 2);
}

TEST_F(BusTest, BusesAheadCountOnlyUpToTheFirstOneOutsideTheZone) {
  EngineState &s = st();
  bus(1, 700, 0.0f, 1); // beyond the zone end 592: the count stops here
  bus(1, 560, 0.0f, 2, 2);
  current(1, bus(1, 400, 20.0f, 7));
  int lcase = 0;
  float p = 0;
  BUSSTP(s, lcase, 1, 2, p);
  EXPECT_EQ(lcase, 1);
  EXPECT_EQ(p, float(kXst + 92)); // berth 1 is still given
}

TEST_F(BusTest, ApproachingBusHeadsForTheFrontOfItsBerth) {
  current(1, bus(1, 480, 25.0f, 7));
  int lcase = 0;
  float p = 0;
  BUSSTP(st(), lcase, 1, 2, p);
  EXPECT_EQ(lcase, 1);
  EXPECT_EQ(p, float(kXst + 92));
  EXPECT_LE(st().ACC, 2.0f);
}

TEST_F(BusTest, BusNearItsBerthPullsInAndKeepsItsIdentity) {
  EngineState &s = st();
  s.LUSTRT(kL, 1) = 0;
  push(kL, 1, Veh{.pos = 900, .speed = 30.0f, .id = 1});
  const int slot = bus(1, 560, 5.0f, 7);
  push(kL, 1, Veh{.pos = 500, .speed = 10.0f, .id = 3});
  s.ISTOPT(kL, 1, slot) = 4;
  s.ITFARR(kL, 1, slot) = 1234;
  current(1, slot);
  s.SDBUS = seedFor(0.5);
  int lcase = 0;
  float p = 0;
  BUSSTP(s, lcase, 1, 2, p);
  EXPECT_EQ(lcase, -1);
  EXPECT_EQ(s.BUSGONE, 1);
  EXPECT_EQ(count(1), 2);
  EXPECT_EQ(s.IVID(kL, 1, 2), 3);
  EXPECT_EQ(s.BRCOD(kL, 1, 1), pack::packVehcod(4, 4, 6));
  EXPECT_EQ(s.BRPOS(kL, 1, 1), kXst + 92);
  EXPECT_EQ(s.BRDWL(kL, 1, 1), 18);
  EXPECT_EQ(s.BRID(kL, 1, 1), 7);
  EXPECT_EQ(s.BRSTT(kL, 1, 1), 4);
  EXPECT_EQ(s.BRFARR(kL, 1, 1), 1234);
  EXPECT_EQ(s.BRLEN(kL, 1, 1), pack::packIvlen(400, 0));
}

TEST_F(BusTest, BerthTwoIsTakenWhenBerthOneIsOccupied) {
  EngineState &s = st();
  s.BRCOD(kL, 1, 1) = pack::packVehcod(4, 4, 6);
  current(1, bus(1, 515, 5.0f, 7)); // berth 2 front 546: within 36 ft
  int lcase = 0;
  float p = 0;
  BUSSTP(s, lcase, 1, 2, p);
  EXPECT_EQ(lcase, -1);
  EXPECT_NE(s.BRCOD(kL, 1, 2), 0);
}

TEST_F(BusTest, SlowVehicleInTheZoneStopsTheBusAtAnUpstreamBerth) {
  EngineState &s = st();
  stop(1, 3, kXst);
  s.BRCOD(kL, 1, 3) = pack::packVehcod(4, 4, 6); // berth 3 (front 546) is taken
  push(kL, 1, Veh{.pos = 600, .speed = 0.0f, .lengthTenths = 150, .id = 1}); // rear 585
  current(1, bus(1, 520, 10.0f, 7));
  int lcase = 0;
  float p = 0;
  BUSSTP(s, lcase, 1, 3, p);
  // Berth 1 (front 638) lies beyond the standing car and the bus cannot reach it past the
  // taken berth 3: it stops at the front of berth 2.
  EXPECT_EQ(lcase, 1);
  EXPECT_EQ(p, float(kXst + 92));
}

// --- Pulling out of a berth ---------------------------------------------------------------------

class BerthTest : public BusTest {
protected:
  // A bus of line 1 in berth b of stop 1 with `dwell` seconds left.
  void berthed(int b, int dwell, int gap = 6) {
    EngineState &s = st();
    s.BRCOD(kL, 1, b) = pack::packVehcod(4, 4, gap);
    s.BRLEN(kL, 1, b) = pack::packIvlen(400, 0);
    s.BRSEN(kL, 1, b) = pack::packIvsen(100, 0);
    s.BRTIM(kL, 1, b) = pack::packIvtim(1, 0, 50);
    s.BRPOS(kL, 1, b) = kXst + 46 * (2 - b + 1);
    s.BRDWL(kL, 1, b) = dwell;
    s.BRID(kL, 1, b) = 70 + b;
  }
};

TEST_F(BerthTest, DwellCountsDownBeforeTheBusTriesToLeave) {
  berthed(1, 3);
  BUSOUT(st());
  EXPECT_EQ(st().BRDWL(kL, 1, 1), 2);
  EXPECT_NE(st().BRCOD(kL, 1, 1), 0);
}

TEST_F(BerthTest, EmptyLaneLetsTheBusOutWithItsIdentityAndNextStop) {
  EngineState &s = st();
  s.NSTOPK = 2;
  stop(2, 0, 800);
  s.BSLIN1(kL, 2) = pack::packServedLines(1, 0, 0, 0);
  berthed(1, 0);
  BUSOUT(s);
  EXPECT_EQ(s.BRCOD(kL, 1, 1), 0);
  ASSERT_EQ(count(1), 1);
  EXPECT_EQ(s.IVID(kL, 1, 1), 71);
  EXPECT_EQ(s.IVPOS(kL, 1, 1), kXst + 92);
  EXPECT_EQ(s.INSTOP(kL, 1, 1), 2);
  EXPECT_EQ(s.VSPD(kL, 1, 1), 5.0f);
}

TEST_F(BerthTest, BerthTwoWaitsForBerthOneWhenItsBusKeepsAShortGap) {
  berthed(1, 5);
  berthed(2, 0, 3);
  BUSOUT(st());
  EXPECT_EQ(st().BRFLG(kL, 1, 2), 2);
  EXPECT_EQ(st().BRDWL(kL, 1, 2), -2);
  berthed(2, 0, 6);
  BUSOUT(st());
  EXPECT_EQ(st().BRCOD(kL, 1, 2), 0); // a bus of a longer gap leaves
}

TEST_F(BerthTest, FollowerBesideTheBerthDecides) {
  struct Case {
    int pos;
    float speed;
    int lengthTenths;
    bool out;
  } const cases[] = {
      {550, 0.0f, 150, true},   // standing beside the berth's back (546..558)
      {550, 8.0f, 150, false},  // a moving car
      {550, 8.0f, 80, true},    // a slow motorcycle
      {590, 0.0f, 150, false},  // alongside the berth's front part
      {500, 30.0f, 150, false}, // 46 ft short at 30 ft/s needs 9.8 ft/s2
      {400, 20.0f, 150, true},  // far enough back
  };
  for (const Case &c : cases) {
    SetUp();
    berthed(1, 0);
    push(kL, 1, Veh{.pos = c.pos, .speed = c.speed, .lengthTenths = c.lengthTenths, .id = 1});
    BUSOUT(st());
    EXPECT_EQ(st().BRCOD(kL, 1, 1) == 0, c.out) << c.pos << " " << c.speed;
    EXPECT_EQ(count(1), c.out ? 2 : 1);
    if (c.out) {
      EXPECT_EQ(st().IVID(kL, 1, 1), 71);
      EXPECT_EQ(st().IVID(kL, 1, 2), 1);
    }
  }
}

TEST_F(BerthTest, LeaderJustAheadHoldsTheBusUnlessItIsABusOfTheStop) {
  berthed(1, 0);
  push(kL, 1, Veh{.pos = 650, .speed = 0.0f, .lengthTenths = 400, .id = 1}); // rear 610
  BUSOUT(st());
  EXPECT_EQ(st().BRCOD(kL, 1, 1) == 0, true); // its rear is within 12 ft: the follower rules
  SetUp();
  berthed(1, 0);
  push(kL, 1, Veh{.pos = 640, .speed = 0.0f, .lengthTenths = 600, .id = 1}); // rear 580
  BUSOUT(st());
  EXPECT_NE(st().BRCOD(kL, 1, 1), 0);
  SetUp();
  berthed(1, 0);
  bus(1, 640, 0.0f, 1);
  st().IVLEN(kL, 1, 1) = pack::packIvlen(600, 0);
  BUSOUT(st());
  EXPECT_EQ(st().BRCOD(kL, 1, 1), 0);
  EXPECT_EQ(st().IVID(kL, 1, 2), 71);
}

TEST_F(BerthTest, LaneOfThePullOutByTheBaysAndTheBusLane) {
  struct Case {
    int kind, busLane, bays, rightBay, lane;
  } const cases[] = {
      {0, 0, 0, 0, 1},   {0, 0, 1, 0, 2},   {0, 0, 1, 300, 2}, {0, 0, 2, 300, 3},
      {0, 0, 1, 600, 1}, {0, 0, 2, 600, 2}, {1, 3, 0, 0, 3},   {1, 0, 0, 0, 1},
  };
  for (const Case &c : cases) {
    SetUp();
    EngineState &s = st();
    s.BSKIND(kL, 1) = c.kind;
    s.LGEO3(kL) += pack::reservedBusLanePart(c.busLane);
    s.NBAYS = c.bays;
    s.RBAYLEN = c.rightBay;
    berthed(1, 0);
    BUSOUT(s);
    EXPECT_EQ(count(c.lane), 1) << c.kind << " " << c.bays << " " << c.rightBay;
  }
}

// --- Zone stop ----------------------------------------------------------------------------------

TEST_F(BusTest, ZoneGrowsWithTheLinesServed) {
  struct Case {
    int lines, zoneStart;
  } const cases[] = {{1, kXst - 46}, {3, kXst - 69}, {5, kXst - 92}, {9, kXst - 138}};
  for (const Case &c : cases) {
    SetUp();
    stop(1, 0, kXst);
    st().BSNLIN(kL, 1) = c.lines;
    current(2, bus(2, 200, 30.0f, 7));
    int lcase = 0;
    float p = 0;
    BUSARR(st(), lcase, 1, p);
    EXPECT_EQ(lcase, 2);
    EXPECT_EQ(p, float(c.zoneStart)) << c.lines;
  }
}

TEST_F(BusTest, ZoneIsHeldBetweenTheIntersections) {
  // The room from 100 to 990 ft takes 19 berths; a zone at 120 starts at 100.
  stop(1, 0, 150);
  st().BSNLIN(kL, 1) = 5;
  current(2, bus(2, 20, 30.0f, 7));
  int lcase = 0;
  float p = 0;
  BUSARR(st(), lcase, 1, p);
  EXPECT_EQ(p, 100.0f);
}

TEST_F(BusTest, ZoneStopGeometryErrorsStopTheRun) {
  struct Case {
    int length, xst;
    const char *first, *last;
  } const cases[] = {
      {140, 60, "ERROR:LINK LENGTH IS TOO SHORT TO ", "      ACCOMMODATE BUS STOP on LINK="},
      {1000, 120, "ERROR: BUS STOP is too close to upstream",
       "MOVE THIS STOP DOWNSTREAM BY (in m)"},
      {1000, 995, "ERROR: BUS STOP is too close to downstream",
       "MOVE THIS STOP upSTREAM BY (in m)"},
  };
  for (const Case &c : cases) {
    SetUp();
    st().XSTOP = c.length;
    stop(1, 0, c.xst);
    current(1, bus(1, 10, 30.0f, 7));
    int lcase = 0;
    float p = 0;
    EXPECT_THROW(BUSARR(st(), lcase, 1, p), EngineStop);
    EXPECT_TRUE(hasLine(c.first)) << c.first;
    EXPECT_TRUE(hasLine(c.last)) << c.last;
  }
  EXPECT_TRUE(hasLine("           1")); // the stop is named
}

TEST_F(BusTest, ZoneStopDistancesToMoveTheStop) {
  stop(1, 0, 120); // A = 100: move down by (100 - 120 + 46) / 3.28 + 1 = 8 m
  current(1, bus(1, 10, 30.0f, 7));
  int lcase = 0;
  float p = 0;
  EXPECT_THROW(BUSARR(st(), lcase, 1, p), EngineStop);
  const auto lines = consoleLines();
  EXPECT_EQ(lines.back(), freeLine("MOVE THIS STOP DOWNSTREAM BY (in m)", 8));
}

TEST_F(BusTest, ZoneStopArrivalTable) {
  // Zone of one line at 500: 454..546, B = 990.
  struct Case {
    int pos;
    float speed;
    int lcase;
    float target;
  } const cases[] = {
      {300, 20.0f, 1, 544.0f}, // driving in: the end of the zone
      {480, 2.0f, -1, 0.0f},   // 24 ft into the zone and slow
      {470, 2.0f, 1, 990.0f},  // slow short of it
  };
  for (const Case &c : cases) {
    SetUp();
    stop(1, 0, kXst);
    current(1, bus(1, c.pos, c.speed, 7));
    int lcase = 0;
    float p = 0;
    BUSARR(st(), lcase, 1, p);
    EXPECT_EQ(lcase, c.lcase) << c.pos;
    if (c.lcase == 1) {
      EXPECT_EQ(p, c.target) << c.pos;
    }
  }
}

TEST_F(BusTest, BusBeyondItsZoneWarnsAndDwellsWhereItStands) {
  stop(1, 0, kXst);
  const int slot = bus(1, 560, 1.0f, 7);
  current(1, slot);
  int lcase = 0;
  float p = 0;
  BUSARR(st(), lcase, 1, p);
  EXPECT_EQ(lcase, -1);
  EXPECT_GT(pack::dwellLeft(st().IVTIM(kL, 1, slot)), 0);
  const auto report = reportLines();
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.front(), freeLine("WARNING: BUS WENT BEYOND BUS ZONE"));
  EXPECT_FALSE(hasLine("ERROR"));
}

TEST_F(BusTest, BusPassesADwellingBusIntoTheGapAhead) {
  EngineState &s = st();
  stop(1, 0, kXst);
  push(kL, 1, Veh{.pos = 700, .speed = 0.0f, .id = 1}); // rear 685, beyond the zone end
  bus(1, 480, 0.0f, 2, 1, 10);                          // dwelling, rear 440
  const int slot = bus(1, 440, 0.0f, 7);
  current(1, slot);
  s.SDBUS = seedFor(0.5);
  int lcase = 0;
  float p = 0;
  BUSARR(s, lcase, 1, p);
  EXPECT_EQ(lcase, -1);
  EXPECT_EQ(s.IVID(kL, 1, 2), 7);
  EXPECT_EQ(s.IVPOS(kL, 1, 2), 546);
  EXPECT_EQ(s.IVTIM(kL, 1, 2), -pack::packIvtim(1, 18, 50));
  EXPECT_EQ(s.IVID(kL, 1, 3), 2);
}

TEST_F(BusTest, SlowCarInThePassingLaneBlocksThePass) {
  EngineState &s = st();
  stop(1, 0, kXst);
  push(kL, 1, Veh{.pos = 700, .speed = 0.0f, .id = 1});
  bus(1, 480, 0.0f, 2, 1, 10);
  push(kL, 2, Veh{.pos = 500, .speed = 5.0f, .id = 3});
  current(1, bus(1, 440, 0.0f, 7));
  int lcase = 0;
  float p = 0;
  BUSARR(s, lcase, 1, p);
  EXPECT_EQ(lcase, 1);
  EXPECT_EQ(s.IVID(kL, 1, 3), 7);
}

// --- Leaving through the passing lane
// -------------------------------------------------------------

TEST_F(BusTest, BusWithRoomAheadIsFreeAtOnce) {
  EngineState &s = st();
  push(kL, 1, Veh{.pos = 600, .speed = 0.0f, .id = 1});
  const int slot = bus(1, 500, 0.0f, 7);
  s.IVFLG(kL, 1, slot) = 2;
  current(1, slot);
  BUSBYP(s, 1);
  EXPECT_EQ(s.IVFLG(kL, 1, slot), 0);
  EXPECT_EQ(count(1), 2);
}

TEST_F(BusTest, BlockedBusLeavesThroughThePassingLaneOrIsHeld) {
  struct Case {
    double u;
    int passingPos;
    float passingSpeed;
    bool moves;
  } const cases[] = {
      {0.5, 0, 0.0f, true},     // empty passing lane
      {0.01, 0, 0.0f, false},   // the draw holds it
      {0.5, 480, 20.0f, false}, // a car coming up beside it
      {0.5, 200, 20.0f, true},  // a car far back
  };
  for (const Case &c : cases) {
    SetUp();
    EngineState &s = st();
    s.NSTOPK = 2;
    stop(2, 0, 800);
    s.BSLIN1(kL, 2) = pack::packServedLines(1, 0, 0, 0);
    push(kL, 1, Veh{.pos = 517, .speed = 0.0f, .id = 1});
    const int slot = bus(1, 500, 0.0f, 7);
    if (c.passingPos > 0)
      push(kL, 2, Veh{.pos = c.passingPos, .speed = c.passingSpeed, .id = 3});
    current(1, slot);
    s.SDBYP = seedFor(c.u);
    BUSBYP(s, 1);
    EXPECT_EQ(count(1), c.moves ? 1 : 2) << c.u << " " << c.passingPos;
    if (c.moves) {
      EXPECT_EQ(s.LCDONE, 1);
      EXPECT_EQ(s.IVID(kL, 2, 1), 7);
      EXPECT_EQ(s.IVPOS(kL, 2, 1), 500);
      EXPECT_EQ(s.INSTOP(kL, 2, 1), 2);
      EXPECT_LT(s.IVTIM(kL, 2, 1), 0);
      EXPECT_EQ(pack::dwellLeft(s.IVTIM(kL, 2, 1)), 0);
    } else {
      EXPECT_EQ(s.IVFLG(kL, 1, slot), 2);
    }
  }
}

// --- Beyond the last stop -----------------------------------------------------------------------

TEST_F(BusTest, LaneCodesInTheBusLane) {
  // Movement 2 left, 4 through, 6 right; the bus at 900 ft of 1000 with three lanes.
  struct Case {
    int pocket, bay, busLane, left, right;
  } const cases[] = {
      {0, 0, 1, 2, 0},   {0, 0, 2, 2, 1},     {0, 0, 3, 0, 1},     {0, 300, 1, 2, 0},
      {0, 300, 2, 2, 1}, {0, 300, 3, 0, 1},   {200, 0, 1, 2, 3},   {200, 0, 2, 2, 3},
      {200, 0, 3, 0, 1}, {200, 300, 2, 2, 3}, {200, 300, 3, 0, 1}, {200, 300, 1, 2, 1},
  };
  for (const Case &c : cases) {
    EngineState &s = st();
    s.NSTOPK = 0;
    s.KJDB1 = 1;
    s.KJDB2 = 3;
    s.PKTLEN = c.pocket;
    s.RBAYLEN = c.bay;
    s.BUSLNK = c.busLane;
    s.LANE = c.busLane;
    s.X = 900.0f;
    for (int move : {2, 4, 6}) {
      s.MOVE2 = move;
      float p = 0;
      BUSLAN(s, p);
      EXPECT_EQ(s.BUSLC, move == 2   ? c.left
                         : move == 4 ? 0
                                     : c.right)
          << c.pocket << " " << c.bay << " " << c.busLane << " move " << move;
    }
  }
}

TEST_F(BusTest, LaneCodeWaitsForThePointBeforeTheLine) {
  EngineState &s = st();
  s.NSTOPK = 0;
  s.KJDB2 = 3;
  s.BUSLNK = s.LANE = 1;
  s.MOVE2 = 2;
  s.X = 500.0f; // PL = 1000 - 90 - 180 = 730
  float p = 0;
  BUSLAN(s, p);
  EXPECT_EQ(s.BUSLC, 0);
  s.X = 731.0f;
  BUSLAN(s, p);
  EXPECT_EQ(s.BUSLC, 2);
}

TEST_F(BusTest, BusLaneCodesWithoutABusLaneOrOutsideIt) {
  EngineState &s = st();
  s.BUSLNK = 0;
  float p = 0;
  BUSLAN(s, p);
  EXPECT_EQ(s.BUSLC, -1);
  s.BUSLNK = 2;
  s.LANE = 1;
  BUSLAN(s, p);
  EXPECT_EQ(s.BUSLC, -1);
  s.LANE = 2;
  s.KJDB1 = s.KJDB2 = 2;
  BUSLAN(s, p);
  EXPECT_EQ(s.BUSLC, 0);
}

TEST_F(BusTest, PointBeyondThePassedStops) {
  EngineState &s = st();
  s.NSTOPK = 2;
  stop(1, 2, 300);
  stop(2, -1, 960);
  struct Case {
    float x, p;
  } const cases[] = {{200.0f, 0.0f}, {300.0f, 412.0f}, {800.0f, 412.0f}, {970.0f, 960.0f}};
  for (const Case &c : cases) {
    s.X = c.x;
    float p = -1;
    NXTSTP(s, p);
    EXPECT_EQ(p, c.p) << c.x; // the last: 960 + 46 + 20, held at 1000 - 40
  }
  s.NSTOPK = 0;
  float p = -1;
  NXTSTP(s, p);
  EXPECT_EQ(p, 0.0f);
}

// --- Vehicles held up by berthed buses
// ------------------------------------------------------------

TEST_F(BusTest, CarSlowsForAHeldBerthBus) {
  EngineState &s = st();
  s.BRCOD(kL, 1, 2) = pack::packVehcod(4, 4, 6);
  s.BRFLG(kL, 1, 2) = 2; // berth 2 spans 500..546
  const int slot = push(kL, 1, Veh{.pos = 470, .speed = 20.0f, .id = 1});
  current(1, slot);
  s.ACC = 2.0f;
  BUSBLK(s, 2);
  EXPECT_LT(s.ACC, -2.0f);
  // Beside the held berth at low speed the car stops.
  s.IVPOS(kL, 1, slot) = 510;
  s.VSPD(kL, 1, slot) = 8.0f;
  current(1, slot);
  BUSBLK(s, 2);
  EXPECT_EQ(s.ACC, -8.0f);
  // A bus that is not held holds nobody up.
  s.BRFLG(kL, 1, 2) = 0;
  current(1, slot);
  BUSBLK(s, 2);
  EXPECT_EQ(s.ACC, 2.0f);
}

TEST_F(BusTest, CarSlowsForASlowVehicleMergingFromBeside) {
  EngineState &s = st();
  s.NSTOPK = 0;
  const int merging = push(kL, 2, Veh{.pos = 500, .speed = 0.0f, .id = 2});
  s.IVFLG(kL, 2, merging) = 1; // wants the lower lane
  const int slot = push(kL, 1, Veh{.pos = 400, .speed = 30.0f, .id = 1});
  current(1, slot);
  BUSBLK(s, 2);
  EXPECT_LE(s.ACC, -2.0f);
  EXPECT_GE(s.ACC, -10.0f);
  s.IVFLG(kL, 2, merging) = 2; // wants a higher lane: no matter
  current(1, slot);
  BUSBLK(s, 2);
  EXPECT_EQ(s.ACC, 2.0f);
}

} // namespace
} // namespace drovik::testing
