// The advance: the common update of position and speed, the crossing time and departure record
// of a measured lane, and the discharge cases.
#include "dynamics/dynamics_fixture.h"
#include "dynamics/vehicle_advance.h"
#include "dynamics/vehicle_lists.h"

#include <cmath>

namespace drovik::testing {
namespace {

// Tests ADVVEH, which moves the current vehicle of a lane through one step and then carries out
// the outcome named by a code: a plain advance, an exit from the link, or a discharge into a
// pocket, bay, box lane, holding lane or motorcycle waiting box. The AdvanceTest fixture builds
// link kL (3 lanes, 1000 ft, stop line at 1000) and link kNext. Its current() loads a pushed slot
// as the vehicle in hand with a given speed and acceleration, and advance() runs ADVVEH. The
// checks read the rewritten lane records, the crossing time TCROSS, the departure statistics of
// measured lanes, and the link, lane and position left for the vehicle.
constexpr int kL = 1, kNext = 2;
constexpr int kNow = 100;

class AdvanceTest : public DynamicsTest {
protected:
  // Loops that call INITRN(s) and then SetUp() again rely on this to rebuild the links and the
  // current lane. NEBOR, LCKIND and LCXPOS start at zero so no bay entry is pending;
  // CompletedBayEntryMovesTheVehicleWithoutStatistics overrides them.
  void SetUp() override {
    DynamicsTest::SetUp();
    EngineState &s = st();
    makeLink(kL, 3, 1000);
    makeLink(kNext, 2, 800);
    s.KLINK = kL;
    s.LANE = 1;
    s.XSTOP = 1000;
    s.ISIM = kNow;
    s.NEBOR = s.LCKIND = 0;
    s.LCXPOS = 0.0f;
  }

  // Slot `slot` of (KLINK, LANE) as the current vehicle, moving at v with acceleration acc.
  void current(int slot, float v, float acc, float vdes = 50.0f) {
    EngineState &s = st();
    s.I = s.NN = slot;
    VEHGET(s, s.KLINK, s.LANE);
    takeFetchedVehicle(s);
    s.V = v;
    s.VSPD(s.KLINK, s.LANE, slot) = v;
    s.ACC = acc;
    s.VDESC = vdes;
    // The desired speed is also held in tenths, so 50 ft/s becomes 500; the "desired speed caps
    // the acceleration" row expects ISPNEW 500 from this cap.
    s.IVDES2 = int(vdes * 10);
    s.DTF = s.DTF2 = 1.0f;
    s.GONE = s.BUSGONE = 0;
  }

  // The lane measures from second 10, its measurement end is open.
  void measure(int lane = 1) { st().LUSTRT(kL, lane) = -10; }

  // ADVVEH takes the code by reference and may rewrite it: a yield-point vehicle past its path
  // comes back as kToBoxLane. The returned value is therefore the outcome. limpos defaults to
  // 1999, beyond the 1000-ft link, so no limit binds unless a test passes one.
  int advance(int code, int limpos = 1999, int boxLane = 0) {
    ADVVEH(st(), code, limpos, boxLane);
    return code;
  }
};

// Each row gives the leader's position, the vehicle's position, its IVTIM time, speed,
// acceleration and position limit. It also gives the expected new position, the new speed in
// tenths, and ILENS2, which in every row equals the applied acceleration in tenths.
struct UpdateCase {
  const char *name;
  int leaderPos, pos, time;
  float v, acc;
  int limpos;
  int ixnew, ispnew, ilens2;
};

TEST_F(AdvanceTest, CommonUpdate) {
  // A plain step from 100 at 20 ft/s and 1.5 ft/s2 gives 100 + 20 + 0.75 = 120.75, rounded to 121,
  // at 21.5 ft/s (215). At 48 ft/s the acceleration is cut to 2 so the speed just reaches the
  // desired 50: 100 + 48 + 1 = 149. At 4 ft/s braking at 8 the vehicle stops after 0.5 s and 1 ft,
  // at 101. A vehicle whose time equals kNow moves half a second: 10 + 0.25 ft, to 10, at 21 ft/s.
  const UpdateCase cases[] = {
      {"plain step", 1010, 100, 5, 20.0f, 1.5f, 1999, 121, 215, 15},
      {"desired speed caps the acceleration", 1010, 100, 5, 48.0f, 5.0f, 1999, 149, 500, 20},
      {"would reverse: stops within the step", 1010, 100, 5, 4.0f, -8.0f, 1999, 101, 0, -80},
      {"entered this step at the link start: half a step", 1010, 0, kNow, 20.0f, 2.0f, 1999, 10,
       210, 20},
      {"slow within 3 ft of the limit: placed at it", 1010, 990, 5, 8.0f, 0.0f, 1000, 1000, 0, 0},
      {"stopped within 2 ft of the place behind its leader", 500, 478, 5, 2.0f, -4.0f, 1999, 480, 0,
       -40},
      {"stopped 2.5 ft short of it stays", 500, 477, 5, 2.0f, -4.0f, 1999, 478, 0, -40},
  };
  EngineState &s = st();
  // From 990 at 8 ft/s the vehicle reaches 998, within 3 ft of the limit 1000, so it is set at
  // 1000 with speed 0. Behind the leader at 500, a vehicle at 478 braking to a stop covers 0.5 ft.
  // It lands at 478.5, within 2 ft of the expected 480, and is moved up to it. From 477 it lands
  // at 477.5, 2.5 ft short, and only rounds to 478.
  for (const UpdateCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Slot 0 of VEHCOD holds the lane's vehicle count. Zeroing it empties lane 1 before each row
    // pushes the leader and the moving vehicle into slots 1 and 2.
    s.VEHCOD(kL, 1, 0) = 0;
    push(kL, 1, Veh{.pos = c.leaderPos, .speed = 0.0f, .lengthTenths = 150, .id = 1});
    push(kL, 1, Veh{.pos = c.pos, .speed = c.v, .lengthTenths = 150, .id = 2, .time = c.time});
    current(2, c.v, c.acc);
    advance(kAdvance, c.limpos);
    EXPECT_EQ(s.IXNEW, c.ixnew);
    EXPECT_EQ(s.ISPNEW, c.ispnew);
    EXPECT_EQ(s.ILENS2, c.ilens2);
    EXPECT_EQ(s.IVPOS(kL, 1, 2), c.ixnew) << "written back";
    EXPECT_FLOAT_EQ(s.VSPD(kL, 1, 2), c.ispnew * 0.1f);
    EXPECT_LT(s.IVTIM(kL, 1, 2), 0) << "marked as moved";
  }
}

// From 970 at 20 ft/s the vehicle reaches 990, 10 ft short of the stop line, so TFIRST takes the
// current second. A second later, still within 15 ft, TFIRST is unchanged, since only the first
// such second is kept.
TEST_F(AdvanceTest, TFIRSTIsTheFirstSecondWithin15Ft) {
  EngineState &s = st();
  push(kL, 1, Veh{.pos = 970, .speed = 20.0f, .id = 1});
  current(1, 20.0f, 0.0f);
  advance(kAdvance);
  EXPECT_EQ(s.TFIRST(kL, 1), kNow);
  s.ISIM = kNow + 1;
  current(1, 0.0f, 0.0f);
  advance(kAdvance);
  EXPECT_EQ(s.TFIRST(kL, 1), kNow);
}

// --- Crossing time and departure record ---------------------------------------------------------

struct CrossCase {
  // Kinds 2 and 3 are the car and the truck of the standing rows. The distance to clear the line
  // at 1000 is the front's remaining distance plus the body length.
  const char *name;
  int kind, pos, lengthTenths;
  float v, acc;
  double tcross;
};

// The departure's delay is its crossing time t = ISIM + TCROSS less the free-flow arrival time
// F and 0.5 s; with F = 0 the delay shows TCROSS.
TEST_F(AdvanceTest, CrossingTimeOfAnExit) {
  // From 995, a 15-ft vehicle has 5 + 15 = 20 ft to clear. At 10 ft/s and 2 ft/s2, 10t + t^2 = 20
  // gives t = (sqrt(180) - 10) / 2. At 0.5 ft/s2 the expected time is the plain 20 / 10 = 2.0 s. A
  // standing vehicle at 1001 has 14 ft left, and the truck's time is 7/4 of the car's. A front at
  // 1020 puts the rear at 1005, already past the line, so the time is the floor 0.001.
  const CrossCase cases[] = {
      {"accelerating over 20 ft", 2, 995, 150, 10.0f, 2.0f, (std::sqrt(180.0) - 10.0) / 2.0},
      {"cannot reach the line at its braking, far", 2, 999, 150, 5.0f, -3.0f, 2.5},
      {"cannot reach the line at its braking, near", 2, 999, 50, 5.0f, -3.0f, 1.5},
      {"steady", 2, 995, 150, 10.0f, 0.5f, 2.0},
      {"standing car", 2, 1001, 150, 0.0f, 0.5f, std::sqrt(28.0) / 7.0},
      {"standing truck", 3, 1001, 150, 0.0f, 0.5f, std::sqrt(28.0) / 4.0},
      {"rear already past the line", 2, 1020, 150, 10.0f, 0.5f, 0.001},
  };
  EngineState &s = st();
  for (const CrossCase &c : cases) {
    SCOPED_TRACE(c.name);
    // INITRN resets the engine state and SetUp rebuilds the links, so each row starts with an
    // empty lane and zero statistics. measure() must be called again because the reset clears it
    // too.
    INITRN(s);
    SetUp();
    measure();
    const int slot = push(kL, 1,
                          Veh{.kind = c.kind,
                              .pos = c.pos,
                              .speed = c.v,
                              .lengthTenths = c.lengthTenths,
                              .id = 7,
                              .time = 40});
    // The free-flow record carries 1000 as the length and 0 as the arrival, and ITFARR is also 0.
    // So F = 0 and the expected delay is kNow + TCROSS - 0.5.
    s.ITFREE(kL, 1, slot) = pack::packItfree(1000, 0);
    s.ITFARR(kL, 1, slot) = 0;
    current(slot, c.v, c.acc);
    advance(kExitNetwork);
    ASSERT_EQ(s.GONE, 1);
    EXPECT_NEAR(s.TCROSS, c.tcross, 1e-5);
    EXPECT_NEAR(s.TDELAY(kL, 1), kNow + c.tcross - 0.5, 1e-3);
    EXPECT_EQ(s.VEHCOD(kL, 1, 0), 0);
    // vehiclesLeft rises on every exit, measured lane or not (see the unmeasured-lane test), so
    // after each reset it is 1.
    EXPECT_EQ(s.vehiclesLeft, 1);
  }
}

TEST_F(AdvanceTest, DepartureRecordOfAMeasuredLane) {
  EngineState &s = st();
  measure();
  s.LSIG = 1;
  s.REFT(kL, 1) = kNow - 3; // three seconds after the measurement end still count
  const int slot = push(kL, 1, Veh{.pos = 995, .speed = 10.0f, .id = 7, .time = 40});
  s.ITFREE(kL, 1, slot) = pack::packItfree(900, 90);
  s.ITFARR(kL, 1, slot) = 90;
  s.ISTOPT(kL, 1, slot) = 12;
  current(slot, 10.0f, 0.5f); // crosses 2.0 s into the step
  advance(kExitNetwork);
  EXPECT_EQ(s.NDEP(kL, 1), 1);
  EXPECT_EQ(s.NDEPG(kL, 1), 1);
  EXPECT_FLOAT_EQ(s.TDELAY(kL, 1), 102.0f - 90.0f - 0.5f);
  EXPECT_FLOAT_EQ(s.STOPD(kL, 1), 12.0f);
  EXPECT_EQ(s.NDEP4(kL, 1), 1);
  EXPECT_FLOAT_EQ(s.SUMINV(kL, 1), (102.0f - 40.0f) / 900.0f);
}

// REFT one second earlier than in the previous test puts the departure four seconds after the
// measurement end. NDEP and the delay still count; the green count, NDEP4 and SUMINV do not.
TEST_F(AdvanceTest, DepartureAfterTheMeasurementEndCountsOnlyDelays) {
  EngineState &s = st();
  measure();
  s.LSIG = 1;
  s.REFT(kL, 1) = kNow - 4;
  const int slot = push(kL, 1, Veh{.pos = 995, .speed = 10.0f, .id = 7, .time = 40});
  s.ITFREE(kL, 1, slot) = pack::packItfree(900, 90);
  s.ITFARR(kL, 1, slot) = 90;
  current(slot, 10.0f, 0.5f);
  advance(kExitNetwork);
  EXPECT_EQ(s.NDEP(kL, 1), 1);
  EXPECT_EQ(s.NDEPG(kL, 1), 0);
  EXPECT_EQ(s.NDEP4(kL, 1), 0);
  EXPECT_EQ(s.SUMINV(kL, 1), 0.0f);
  EXPECT_GT(s.TDELAY(kL, 1), 0.0f);
}

TEST_F(AdvanceTest, QueuedOrNonGreenDeparturesAreNoGreenDepartures) {
  EngineState &s = st();
  // The two cases are LSIG 2 with an unqueued vehicle, and LSIG 1 with flag3 set. Each still
  // counts in NDEP but not in NDEPG.
  for (auto [lsig, queued] : {std::pair{2, 0}, {1, 1}}) {
    INITRN(s);
    SetUp();
    measure();
    s.LSIG = lsig;
    const int slot = push(kL, 1, Veh{.pos = 995, .speed = 10.0f, .id = 7, .flag3 = queued});
    s.ITFREE(kL, 1, slot) = pack::packItfree(900, 90);
    current(slot, 10.0f, 0.5f);
    advance(kExitNetwork);
    EXPECT_EQ(s.NDEP(kL, 1), 1);
    EXPECT_EQ(s.NDEPG(kL, 1), 0) << lsig << queued;
  }
}

// LUSTRT of -kNow starts measurement only after second 100. This exit therefore records no
// departure or delay and leaves ACC at 1.5, although the link has a detector. It still counts in
// vehiclesLeft.
TEST_F(AdvanceTest, UnmeasuredLaneRecordsNothingAndCallsNoDetector) {
  EngineState &s = st();
  s.DETCNT(kL) = 1;
  s.LUSTRT(kL, 1) = -kNow; // starts measuring after this second
  const int slot = push(kL, 1, Veh{.pos = 995, .speed = 10.0f, .id = 7});
  current(slot, 10.0f, 1.5f);
  advance(kExitNetwork);
  EXPECT_EQ(s.NDEP(kL, 1), 0);
  EXPECT_EQ(s.TDELAY(kL, 1), 0.0f);
  EXPECT_FLOAT_EQ(s.ACC, 1.5f) << "no detector call";
  EXPECT_EQ(s.vehiclesLeft, 1);
}

// With a detector on the link, an acceleration of 0.5 ft/s2 is kept in ACC. An acceleration of
// 0.05, below 0.1 ft/s2, is set to 0, and the crossing time becomes the plain 20 ft at 10 ft/s =
// 2.0 s.
TEST_F(AdvanceTest, DetectorsSetTheAccelerationOfTheCrossingTime) {
  EngineState &s = st();
  measure();
  s.DETCNT(kL) = 1;
  const int slot = push(kL, 1, Veh{.pos = 995, .speed = 10.0f, .id = 7});
  current(slot, 10.0f, 0.5f); // gains 0.5 ft/s: the detector makes it 0.5 as well
  advance(kExitNetwork);
  EXPECT_FLOAT_EQ(s.ACC, 0.5f);
  current(push(kL, 1, Veh{.pos = 995, .speed = 10.0f, .id = 8}), 10.0f, 0.05f);
  advance(kExitNetwork);
  EXPECT_FLOAT_EQ(s.ACC, 0.0f) << "below 0.1 ft/s2";
  EXPECT_FLOAT_EQ(s.TCROSS, 2.0f);
}

// An ITFREE of 1 carries no link length. Each code prints its own error line, and SUMINV divides
// by the link's 1000 ft instead. The exit departs at 102 and the box-lane-9 entry at 102.5,
// matching the 2.5-s crossing of the movement-eight test. The ids differ by code so the two
// records stay distinct.
TEST_F(AdvanceTest, RecordWithoutLinkLengthIsTimedOverTheLink) {
  EngineState &s = st();
  measure();
  for (int code : {kExitNetwork, kToBoxLane9}) {
    const int slot = push(kL, 1, Veh{.pos = 995, .speed = 10.0f, .id = 7 + code, .time = 40});
    s.ITFREE(kL, 1, slot) = 1;
    s.ITFARR(kL, 1, slot) = 1;
    current(slot, 10.0f, 0.5f);
    advance(code);
  }
  EXPECT_EQ(consoleLines(),
            (std::vector<std::string>{" ERROR DT=0 KLINK Lane=           1           1",
                                      " ERROR 2 DT=0 KLINK,LANE=           1           1"}));
  EXPECT_FLOAT_EQ(s.SUMINV(kL, 1), (102.0f - 40.0f) / 1000.0f + (102.5f - 40.0f) / 1000.0f);
}

// At second 12000 the free-flow arrival 11990 is taken whole from ITFARR, giving a delay of 12002
// - 11990 - 0.5.
TEST_F(AdvanceTest, FreeFlowArrivalBeyondFourDigits) {
  EngineState &s = st();
  s.ISIM = 12000;
  measure();
  const int slot = push(kL, 1, Veh{.pos = 995, .speed = 10.0f, .id = 7});
  s.ITFREE(kL, 1, slot) = pack::packItfree(900, 11990);
  s.ITFARR(kL, 1, slot) = 11990;
  current(slot, 10.0f, 0.5f);
  advance(kExitNetwork);
  EXPECT_FLOAT_EQ(s.TDELAY(kL, 1), 12002.0f - 11990.0f - 0.5f);
}

// At 30 ft/s the vehicle at 495 ends ahead of the standing one at 500, so the lane is reordered
// and ITFARR moves with each record. Slot 1 now holds id 2 with 12345, and slot 2 holds the
// standing vehicle with 111.
TEST_F(AdvanceTest, FreeFlowArrivalTravelsWithTheRecord) {
  EngineState &s = st();
  push(kL, 1, Veh{.pos = 500, .speed = 0.0f, .id = 1});
  const int fast = push(kL, 1, Veh{.pos = 495, .speed = 30.0f, .id = 2});
  s.ITFARR(kL, 1, 1) = 111;
  s.ITFARR(kL, 1, fast) = 12345;
  current(fast, 30.0f, 0.0f);
  advance(kAdvance);
  ASSERT_EQ(s.IVID(kL, 1, 1), 2) << "it passed the standing vehicle";
  EXPECT_EQ(s.ITFARR(kL, 1, 1), 12345);
  EXPECT_EQ(s.ITFARR(kL, 1, 2), 111);
}

// --- Discharge cases ----------------------------------------------------------------------------

TEST_F(AdvanceTest, CrawlAtTheStopLineBecomesAStop) {
  // From 990 at 1 ft/s braking at 0.5, the step covers 0.75 ft, rounded to 991. The stop code then
  // zeroes the speed and the acceleration packed in IVLEN, which started at 5.
  EngineState &s = st();
  current(push(kL, 1, Veh{.pos = 990, .speed = 1.0f, .accel = 5, .id = 1}), 1.0f, -0.5f);
  advance(kStopAtLine, 1000);
  EXPECT_EQ(s.IVPOS(kL, 1, 1), 991);
  EXPECT_EQ(s.VSPD(kL, 1, 1), 0.0f);
  EXPECT_EQ(pack::lastAccelTenths(s.IVLEN(kL, 1, 1)), 0);
}

// For movement 6, MOVGEO packs 30 and 25, and the receiving position is 25 plus the 60-ft pocket,
// 85. The front moves from 995 to 1005, 5 ft past the link end, so IXNEW = 5 + 85 = 90. The
// departure counts on the measured lane.
TEST_F(AdvanceTest, PocketVehicleCrossesIntoItsReceivingLink) {
  EngineState &s = st();
  measure();
  s.LGEO1(kL) = 60; // 60 ft pocket
  s.PKTLEN = 60;
  s.MOVGEO(kL, 6) = pack::packMovgeo(30, 25);
  s.NEWLNK = kNext;
  s.NEWLAN = 1;
  current(push(kL, 1, Veh{.move = 6, .pos = 995, .speed = 10.0f, .id = 1}), 10.0f, 0.0f);
  advance(kPocketCross);
  EXPECT_EQ(s.IXREC, 25 + 60);
  EXPECT_EQ(s.IXNEW, 1005 - 1000 + 85);
  EXPECT_EQ(s.GONE, 1);
  EXPECT_EQ(s.NDEP(kL, 1), 1);
  EXPECT_EQ(s.VEHCOD(kL, 1, 0), 0);
}

TEST_F(AdvanceTest, ShiftsIntoThePocketOrBayLeaveTheNextVehicleInTheSlot) {
  // Each row gives the lane, the position and the expected new lane, with 0 for staying; the
  // pocket is 50 ft and the bay 200 ft. Lane 3 at 960 is within 50 ft of the end and shifts to
  // pocket lane 1; at 900 it is within 200 ft and shifts to bay lane 2; at 700 it stays. Lane 2
  // stays. Lane 7 shifts only within the pocket's reach. A shift sets BUSGONE, not GONE, and
  // empties the slot.
  struct Case {
    int lane, pos, newLane;
  } const cases[] = {{3, 960, 1},
                     {3, 900, 2},
                     {2, 900, 0},
                     {3, 700, 0},
                     // The motorcycle lane does not step into lane 6: it waits for the pocket.
                     {7, 900, 0},
                     {7, 960, 1}};
  EngineState &s = st();
  for (const Case &c : cases) {
    INITRN(s);
    SetUp();
    s.PKTLEN = 50;
    s.RBAYLEN = 200;
    s.LANE = c.lane;
    current(push(kL, c.lane, Veh{.pos = c.pos, .speed = 0.0f, .id = 1}), 0.0f, 0.0f);
    advance(kToPocketOrBay);
    if (c.newLane == 0) {
      EXPECT_EQ(s.VEHCOD(kL, c.lane, 0), 1) << c.pos;
      EXPECT_EQ(s.BUSGONE, 0);
    } else {
      EXPECT_EQ(s.NEWLAN, c.newLane) << c.pos;
      EXPECT_EQ(s.NEWLNK, kL);
      EXPECT_EQ(s.VEHCOD(kL, c.lane, 0), 0);
      EXPECT_EQ(s.BUSGONE, 1);
      EXPECT_EQ(s.GONE, 0) << "a move within the link";
    }
  }
}

// Movement 8 enters lane 9 of its own link at position LEGLOK, 40, with speed 0, and the old lane
// is left empty.
TEST_F(AdvanceTest, MovementEightEntersBoxLane9AtTheLegCrossing) {
  EngineState &s = st();
  measure();
  s.LEGLOK = 40;
  current(push(kL, 1, Veh{.move = 8, .pos = 995, .speed = 10.0f, .id = 1}), 10.0f, 0.0f);
  advance(kToBoxLane9);
  EXPECT_EQ(s.IXNEW, 40);
  EXPECT_EQ(s.ISPNEW, 0);
  EXPECT_EQ(s.NEWLNK, kL);
  EXPECT_EQ(s.NEWLAN, 9);
  EXPECT_FLOAT_EQ(s.TCROSS, 2.5f);
  EXPECT_EQ(s.VEHCOD(kL, 1, 0), 0);
}

// MVDST1(4) and RCVLAN(kL, 4, ...) are set for movement 4, with a 60-ft path. From 1020 at 20 ft/s
// the front reaches 1040, 40 ft along the path, so it stays in kL at 40. From 1050 it reaches
// 1070, 10 ft beyond the path. The code then becomes kToBoxLane, the position 10 + IXREC 12 = 22
// on kNext, and the lane RCVLAN's 2.
TEST_F(AdvanceTest, YieldPointEntryWithinThePathBeyondItIntoTheReceivingLink) {
  EngineState &s = st();
  s.MVDST1(4) = 60;
  s.IXREC = 12;
  s.NEWLNK = kNext;
  s.NEWLAN = 3;
  s.RCVLAN(kL, 4, 1, 2) = 2;
  current(push(kL, 1, Veh{.pos = 1020, .speed = 20.0f, .id = 1}), 20.0f, 0.0f);
  int code = advance(kYieldPoint);
  EXPECT_EQ(code, kYieldPoint);
  EXPECT_EQ(s.IXNEW, 40) << "on the path through the box";
  EXPECT_EQ(s.NEWLNK, kL);
  EXPECT_EQ(s.NEWLAN, 3) << "as the caller set it";

  // NEWLNK is set back to kNext because the first case rewrote it to kL.
  s.NEWLNK = kNext;
  current(push(kL, 1, Veh{.pos = 1050, .speed = 20.0f, .id = 2}), 20.0f, 0.0f);
  code = advance(kYieldPoint);
  EXPECT_EQ(code, kToBoxLane);
  EXPECT_EQ(s.IXNEW, 1070 - 1000 - 60 + 12);
  EXPECT_EQ(s.NEWLNK, kNext);
  EXPECT_EQ(s.NEWLAN, 2) << "the receiving lane";

  current(push(kL, 1, Veh{.pos = 1020, .speed = 20.0f, .id = 3}), 20.0f, 0.0f);
  // Called with kToBoxLane directly, the box lane argument 5 becomes the new lane.
  advance(kToBoxLane, 1999, 5);
  EXPECT_EQ(s.NEWLAN, 5) << "the box lane named";
  EXPECT_EQ(s.VEHCOD(kL, 1, 0), 0);
}

TEST_F(AdvanceTest, MotorcycleBoxChoice) {
  EngineState &s = st();
  const int waiting = 5;
  makeLink(waiting, 2, 500);
  // Not a two-stage turn: its own lane of its own approach.
  s.LANE = 2;
  current(push(kL, 2, Veh{.kind = 1, .move = 2, .pos = 999, .speed = 5.0f, .id = 1}), 5.0f, 0.0f);
  // Without a TWOSTG entry, the motorcycle stays in its own lane 2 of kL at position 10, keeping
  // movement 2.
  advance(kMotorcycleBox);
  EXPECT_EQ(s.NEWLNK, kL);
  EXPECT_EQ(s.NEWLAN, 2);
  EXPECT_EQ(s.IXNEW, 10);
  EXPECT_EQ(s.MOVE2, 2);

  // Two-stage: the least filled waiting lane of the waiting link, the first on ties.
  s.TWOSTG(kL, 2) = waiting;
  s.TSMOV(kL, 2) = 11;
  s.MCBOX(waiting) = 70;
  s.MVLEN1(waiting, 2) = s.MVLEN1(waiting, 3) = s.MVLEN1(waiting, 4) = 10.0f;
  // Lanes 2 to 4 of the waiting link hold 3, 1 and 1 vehicles, so lane 3 wins its tie with lane 4.
  s.BOXCOD(waiting, 2, 0) = 3;
  s.BOXCOD(waiting, 3, 0) = 1;
  s.BOXCOD(waiting, 4, 0) = 1;
  current(push(kL, 2, Veh{.kind = 1, .move = 2, .pos = 999, .speed = 5.0f, .id = 2}), 5.0f, 0.0f);
  s.X0 = 990.0f;
  advance(kMotorcycleWait);
  EXPECT_EQ(s.NEWLNK, waiting);
  EXPECT_EQ(s.NEWLAN, 3);
  EXPECT_EQ(s.TSNEXT, 11);
  EXPECT_FLOAT_EQ(s.TCROSS, (1000.0f - 990.0f + 15.0f) / 10.0f);
  // It waits there for the second stage of its turn, not to turn left again.
  ASSERT_EQ(s.BOXCOD(waiting, 3, 0), 2);
  // The new box entry's movement is TSMOV's 11.
  EXPECT_EQ(pack::vehicleMove(s.BOXCOD(waiting, 3, 1)), 11);
}

// The motorcycle enters lane 2 of link 5 (from TWOSTG) with movement TSNEXT 12. Its box time is
// five seconds after kNow, 105.
TEST_F(AdvanceTest, TwoStageTurnEntersTheWaitingBoxFiveSecondsLater) {
  EngineState &s = st();
  s.TWOSTG(kL, 2) = 5;
  s.TSNEXT = 12;
  s.NEWLAN = 2; // the waiting lane the stop line chose
  current(push(kL, 1, Veh{.kind = 1, .move = 2, .pos = 999, .speed = 5.0f, .id = 1}), 5.0f, 0.0f);
  advance(kTwoStageTurn);
  EXPECT_EQ(s.NEWLNK, 5);
  EXPECT_EQ(s.MOVE2, 12);
  EXPECT_EQ(s.IXNEW, 10);
  EXPECT_FLOAT_EQ(s.TCROSS, 0.5f);
  ASSERT_EQ(s.BOXCOD(5, 2, 0), 1);
  EXPECT_EQ(pack::timeOf(s.IBTIM(5, 2, 1)), kNow + 5);
  EXPECT_EQ(s.IBID(5, 2, 1), 1);
}

// The record moves to lane 9 of kNext at IXWOUT 35, carrying over kind, movement, gap, speed,
// sensitivity, id and stop time. IVLEN keeps only the length 160, without the -20 acceleration.
// IVTIM is the entry time 77 negated, and ITFREE and IVA17 become 1 and -1.
TEST_F(AdvanceTest, HoldingLaneRecord) {
  EngineState &s = st();
  s.IXWOUT(kNext) = 35;
  s.NEWLNK = kNext;
  const int slot = push(kL, 1,
                        Veh{.kind = 2,
                            .move = 8,
                            .gap = 6,
                            .pos = 999,
                            .speed = 6.0f,
                            .lengthTenths = 160,
                            .accel = -20,
                            .id = 4242,
                            .time = 77});
  s.ISTOPT(kL, 1, slot) = 9;
  s.VSENS(kL, 1, slot) = 1.3f;
  current(slot, 6.0f, 0.0f);
  advance(kToHoldingLane);
  ASSERT_EQ(s.VEHCOD(kNext, 9, 0), 1);
  EXPECT_EQ(s.IVPOS(kNext, 9, 1), 35);
  EXPECT_EQ(s.VEHCOD(kNext, 9, 1), pack::packVehcod(2, 8, 6));
  EXPECT_FLOAT_EQ(s.VSPD(kNext, 9, 1), 6.0f);
  EXPECT_FLOAT_EQ(s.VSENS(kNext, 9, 1), 1.3f);
  EXPECT_EQ(s.IVLEN(kNext, 9, 1), 160 * 1000000);
  EXPECT_EQ(s.IVTIM(kNext, 9, 1), -77);
  EXPECT_EQ(s.ITFREE(kNext, 9, 1), 1);
  EXPECT_EQ(s.IVA17(kNext, 9, 1), -1);
  EXPECT_EQ(s.IVID(kNext, 9, 1), 4242);
  EXPECT_EQ(s.ISTOPT(kNext, 9, 1), 9);
  EXPECT_EQ(s.VEHCOD(kL, 1, 0), 0);
  EXPECT_FLOAT_EQ(s.TCROSS, 1.5f);
}

// A holding lane already counting 699 throws EngineStop before anything is written, so the count
// stays 699.
TEST_F(AdvanceTest, FullHoldingLaneStopsTheRunWithoutWriting) {
  EngineState &s = st();
  s.NEWLNK = kNext;
  s.VEHCOD(kNext, 9, 0) = 699;
  current(push(kL, 1, Veh{.pos = 999, .speed = 6.0f, .id = 1}), 6.0f, 0.0f);
  EXPECT_THROW(advance(kToHoldingLane), EngineStop);
  EXPECT_EQ(s.VEHCOD(kNext, 9, 0), 699);
  EXPECT_EQ(consoleLines()[0], " ERROR: NUMBER OF VEHICLES > 700");
}

// kPocketPass from 995 ends 5 ft past the link end and is placed at IXWOUT 30 + PKTLEN 50 + 5 = 85
// on kNext. kPocketLane from 950 ends at 960, within the 50-ft pocket, and shifts to lane 1 of kL.
// From 900 it ends at 910, short of the pocket, and stays in lane 2 as that lane's only vehicle.
TEST_F(AdvanceTest, PocketLaneCases) {
  EngineState &s = st();
  s.PKTLEN = 50;
  s.NEWLNK = kNext;
  s.NEWLAN = 1;
  s.IXWOUT(kNext) = 30;
  s.LANE = 2;
  current(push(kL, 2, Veh{.pos = 995, .speed = 10.0f, .id = 1}), 10.0f, 0.0f);
  advance(kPocketPass);
  EXPECT_EQ(s.IXNEW, 30 + 50 + 5);
  EXPECT_FLOAT_EQ(s.TCROSS, 1.5f);
  EXPECT_EQ(s.GONE, 1);

  s.GONE = 0;
  current(push(kL, 2, Veh{.pos = 950, .speed = 10.0f, .id = 2}), 10.0f, 0.0f);
  advance(kPocketLane);
  EXPECT_EQ(s.NEWLNK, kL);
  EXPECT_EQ(s.NEWLAN, 1);
  EXPECT_EQ(s.BUSGONE, 1);

  current(push(kL, 2, Veh{.pos = 900, .speed = 10.0f, .id = 3}), 10.0f, 0.0f);
  s.BUSGONE = 0;
  advance(kPocketLane);
  EXPECT_EQ(s.IVPOS(kL, 2, 1), 910);
  EXPECT_EQ(s.BUSGONE, 0);
}

// The middle field of the packed IVTIM drops from 6 to 5, and the bus stands at XST 960 with speed
// 0. The record is negated as moved.
TEST_F(AdvanceTest, BusWithDwellLeftIsPlacedAtItsStop) {
  EngineState &s = st();
  const int slot = push(kL, 1, Veh{.kind = 4, .pos = 990, .speed = 3.0f, .id = 1, .time = 50});
  s.IVTIM(kL, 1, slot) = pack::packIvtim(3, 6, 50);
  current(slot, 3.0f, -1.0f);
  s.XST = 960;
  advance(kBusAtStop);
  EXPECT_EQ(s.IVPOS(kL, 1, 1), 960);
  EXPECT_EQ(s.VSPD(kL, 1, 1), 0.0f);
  EXPECT_EQ(s.IVTIM(kL, 1, 1), -pack::packIvtim(3, 5, 50));
}

// With LCKIND 2, LCXPOS 990 and the vehicle at 995, even kExitNetwork moves the vehicle to lane
// NEBOR 3 as a shift within the link, and no departure is counted.
TEST_F(AdvanceTest, CompletedBayEntryMovesTheVehicleWithoutStatistics) {
  EngineState &s = st();
  measure();
  s.NEBOR = 3;
  s.LCKIND = 2;
  s.LCXPOS = 990.0f;
  current(push(kL, 1, Veh{.pos = 995, .speed = 10.0f, .id = 1}), 10.0f, 0.0f);
  advance(kExitNetwork);
  EXPECT_EQ(s.NEWLAN, 3);
  EXPECT_EQ(s.BUSGONE, 1);
  EXPECT_EQ(s.NDEP(kL, 1), 0);
  EXPECT_EQ(s.VEHCOD(kL, 1, 0), 0);

  // Not yet at its completion point: an ordinary move.
  s.BUSGONE = 0;
  s.LCXPOS = 1200.0f;
  current(push(kL, 1, Veh{.pos = 500, .speed = 10.0f, .id = 2}), 10.0f, 0.0f);
  advance(kAdvance);
  EXPECT_EQ(s.BUSGONE, 0);
  EXPECT_EQ(s.IVPOS(kL, 1, 1), 510);
}

} // namespace
} // namespace drovik::testing
