// The stop-line decision: red (stop, run the red, queue leaders), yellow, the start of green with
// its departure times, the movement-8 queue, the right-turn pocket and the two-stage waiting
// area.
#include "control/line_writer.h"
#include "control/random.h"
#include "dynamics/link_end_fixture.h"
#include "dynamics/vehicle_advance.h"

#include <cmath>

namespace drovik::testing {
namespace {

using StopLine = LinkEndTest;

// --- Red --------------------------------------------------------------------------------------

struct RedCase {
  // Each case puts one vehicle in lane 2 of the link under test; as the case names read, pos 1000
  // is the stop line, so pos 955 is 45 ft short of it.
  const char *name;
  int kind, pos;
  float v;
  int ahead; // vehicles standing ahead of it in the lane
  // dcase is the decision that decide must return and limpos the limit position it must write
  // back; kStopAtLine and kAdvance cases expect 1000, the line itself.
  int dcase, limpos;
};

TEST_F(StopLine, Red) {
  const RedCase cases[] = {
      {"car at 40 ft/s 45 ft before the line runs the red", 2, 955, 40, 0, kYieldPoint, 1999},
      {"car that can stop: stops at the line", 2, 900, 20, 0, kStopAtLine, 1000},
      {"car standing at the line", 2, 1000, 0, 0, kStopAtLine, 1000},
      {"car at the line still moving: a finite stop", 2, 1000, 5, 0, kStopAtLine, 1000},
      {"car behind another: ordinary advance, never past the line", 2, 900, 20, 1, kAdvance, 1000},
      {"motorcycle behind a car: follows it, never past the line", 1, 900, 20, 1, kAdvance, 1000},
  };
  EngineState &s = st();
  for (const RedCase &c : cases) {
    SCOPED_TRACE(c.name);
    s.LSIG = 3;
    // Setting slot 0 to zero empties lane 2, so the vehicles pushed by the previous case do not
    // stay ahead of this one.
    s.VEHCOD(kL, 2, 0) = 0;
    for (int k = 0; k < c.ahead; ++k)
      push(kL, 2, Veh{.pos = kXstop - 20 * k, .id = 10 + k});
    // The vehicle under test is pushed last and made current, so with ahead = 0 it heads the lane.
    current(2, push(kL, 2, Veh{.kind = c.kind, .pos = c.pos, .speed = c.v, .id = 1}), 3.0f);
    int limpos = 0;
    EXPECT_EQ(decide(limpos), c.dcase);
    EXPECT_EQ(limpos, c.limpos);
    // The car at the line still moving has no gap left; its acceleration must still be a finite
    // number.
    EXPECT_TRUE(std::isfinite(s.ACC));
  }
}

// A motorcycle that came up beside a truck standing at the line has no gap to keep to it: the
// hardest braking still carries it 8 ft, which must not take it past the line.
TEST_F(StopLine, MotorcycleBesideATruckStopsAtTheLineAtRed) {
  EngineState &s = st();
  s.LSIG = 3;
  s.VEHCOD(kL, 2, 0) = 0;
  // The truck stands at the line with a length of 400 tenths, 40 ft, in slot 1.
  push(kL, 2, Veh{.kind = 3, .pos = kXstop, .lengthTenths = 400, .id = 10});
  // The motorcycle is 7 ft short of the line at 16.4 ft/s, one foot less than the 8 ft its hardest
  // braking needs.
  current(2, push(kL, 2, Veh{.kind = 1, .pos = kXstop - 7, .speed = 16.4f, .id = 11}), 0.0f);
  s.NABR = 3;
  int code = 0, limpos = kFreeLimit;
  STOPLN(s, code, limpos);
  // The motorcycle ends exactly at the line beside the truck, not 1 ft past it.
  EXPECT_EQ(s.IVPOS(kL, 2, 1), kXstop);
  EXPECT_EQ(s.IVPOS(kL, 2, 2), kXstop);
  EXPECT_EQ(s.IVID(kL, 2, 1), 10) << "the truck stays at the head of the lane";
}

// Beside a truck still braking toward the line, a motorcycle that chose to go at yellow cannot
// stop before the line any more: it runs the red instead of standing past the line in its lane.
TEST_F(StopLine, MotorcycleBesideABrakingTruckTooFastToStopRunsTheRed) {
  EngineState &s = st();
  s.LSIG = 3;
  s.VEHCOD(kL, 2, 0) = 0;
  // The truck is 16 ft short and still moving at 15.3 ft/s, so it does not fix a stopping point at
  // the line.
  push(kL, 2, Veh{.kind = 3, .pos = kXstop - 16, .speed = 15.3f, .lengthTenths = 308, .id = 10});
  // At 36.5 ft/s with 18 ft left, the motorcycle can no longer stop before the line, and the
  // decision is the same one the red-running car gets.
  current(2, push(kL, 2, Veh{.kind = 1, .pos = kXstop - 18, .speed = 36.5f, .id = 11}), 0.0f);
  int limpos = 0;
  EXPECT_EQ(decide(limpos), kYieldPoint);
  EXPECT_EQ(s.IXREC, 5) << "the entry position of the movement's path";
}

TEST_F(StopLine, RunningTheRedHeadsForTheReceivingLink) {
  EngineState &s = st();
  s.LSIG = 3;
  // Same numbers as the first red case: 45 ft short at 40 ft/s.
  only(2, Veh{.pos = 955, .speed = 40.0f});
  int limpos = 0;
  decide(limpos);
  EXPECT_EQ(s.IXREC, 5) << "the entry position of the movement's path";
}

struct RefineCase {
  const char *name;
  // gap is the distance in feet to the line, v the speed, acc the planned acceleration, expected
  // what refineStop leaves in ACC.
  float gap, v, acc, expected;
};

TEST_F(StopLine, StoppingRefinement) {
  // The braking values match −v²/(2·gap): 20 ft at 20 ft/s gives −400/40 = −10, and a zero gap
  // counted as 0.1 ft at 5 ft/s gives −25/0.2 = −125.
  const RefineCase cases[] = {
      {"room to spare: planned acceleration kept", 100, 20, 2.0f, 2.0f},
      {"room to spare while braking: kept", 100, 20, -1.0f, -1.0f},
      {"room to spare: capped by the stopping limit", 40, 10, 15.0f, 11.925824f},
      {"too close: stops over the gap", 20, 20, 2.0f, -10.0f},
      {"at the line still moving: 0.1 ft counts", 0, 5, 2.0f, -125.0f},
  };
  EngineState &s = st();
  for (const RefineCase &c : cases) {
    SCOPED_TRACE(c.name);
    // X is placed relative to kXstop so that the case's gap is the distance left to the line.
    s.X = kXstop - c.gap;
    s.V = c.v;
    s.ACC = c.acc;
    refineStop(s);
    EXPECT_NEAR(s.ACC, c.expected, 1e-4);
  }
}

struct LeaderCase {
  const char *name;
  // kinds lists the vehicle kinds from slot 1 back; a 0 ends the list, so at most five vehicles
  // are pushed.
  int kinds[5]; // vehicles from slot 1, 0 = none
  // leader is the expected result of redQueueLeader; both 0 and −1 appear for a vehicle that heads
  // the queue, one for the first vehicle and one for a motorcycle in the first row.
  int slot, nabr, leader;
};

TEST_F(StopLine, QueueLeaderAtRed) {
  const LeaderCase cases[] = {
      {"the first vehicle heads the queue", {2, 0}, 1, 3, 0},
      {"a car follows the vehicle ahead", {1, 1, 1, 2, 0}, 4, 3, 3},
      {"motorcycle behind three motorcycles, three abreast: the third ahead",
       {1, 1, 1, 1, 0},
       4,
       3,
       1},
      {"motorcycle behind a car: the car", {1, 2, 1, 0}, 3, 3, 2},
      {"motorcycle in one-abreast rows: the vehicle ahead", {1, 1, 1, 0}, 3, 1, 2},
      {"motorcycle in the first row: heads the queue", {1, 1, 0}, 2, 3, -1},
  };
  EngineState &s = st();
  for (const LeaderCase &c : cases) {
    SCOPED_TRACE(c.name);
    s.VEHCOD(kL, 2, 0) = 0;
    for (int k = 0; k < 5 && c.kinds[k] != 0; ++k)
      push(kL, 2, Veh{.kind = c.kinds[k], .pos = kXstop - 5 * k});
    current(2, c.slot);
    s.NABR = c.nabr;
    EXPECT_EQ(redQueueLeader(s), c.leader);
  }
}

// --- Green: departure times -------------------------------------------------------------------

class StartOfGreen : public LinkEndTest {
protected:
  void SetUp() override {
    LinkEndTest::SetUp();
    EngineState &s = st();
    // Green started at 100.4 s; every departure time below is built from it.
    s.TGSTRT(1) = 100.4f;
    // With YELSTP set, the green start draws new departure times; NoYellowSinceNoNewDepartureTimes
    // clears it and none are drawn.
    s.YELSTP(kL, 2) = 1;
    // The seed is chosen so that the first draw is 0.3, the value used in the expected times.
    s.SDMOV = seedFor(0.3);
  }
  // The queue of lane 2: a car at the line, a motorcycle beside it, a moving car and a car
  // standing 7 ft short of the line.
  void queue(int currentMove) {
    push(kL, 2, Veh{.kind = 2, .move = currentMove, .pos = kXstop, .id = 1});
    push(kL, 2, Veh{.kind = 1, .pos = kXstop - 1, .lengthTenths = 60, .id = 2});
    push(kL, 2, Veh{.kind = 2, .pos = kXstop - 2, .speed = 5.0f, .id = 3});
    // This car stands 7 ft short, beyond the 2 ft limit, so it gets no departure time.
    push(kL, 2, Veh{.kind = 2, .pos = kXstop - 7, .id = 4});
    current(2, 1);
  }
};

TEST_F(StartOfGreen, DepartureTimesOfTheQueue) {
  EngineState &s = st();
  queue(4);
  // A copy of the seed replays the two draws the engine is expected to make, in the same order.
  int seed = s.SDMOV;
  const float u1 = draw(seed), u2 = draw(seed);
  int limpos = 0;
  const int dcase = decide(limpos);
  // With u1 = 0.3 the car departs at 100.4 + 1.5 − 0.2 = 101.7.
  EXPECT_NEAR(s.DEPTIM(kL, 2, 1), 100.4 + 1.5 + (u1 - 0.5), 1e-4) << "car: start-up lag";
  EXPECT_NEAR(s.DEPTIM(kL, 2, 2), 100.4 + (u2 - 0.5), 1e-4) << "motorcycle: no lag";
  EXPECT_EQ(s.DEPTIM(kL, 2, 3), 100.0f) << "moving";
  EXPECT_EQ(s.DEPTIM(kL, 2, 4), 100.0f) << "more than 2 ft short of the line";
  EXPECT_EQ(s.DEPTIM(kL, 2, 5), 100.0f) << "empty slot";
  EXPECT_EQ(s.YELSTP(kL, 2), 0);
  EXPECT_EQ(s.STRFLG(kL), 1);
  // The seed must have advanced by exactly the two replayed draws: the moving car and the one 7 ft
  // short draw nothing.
  EXPECT_EQ(s.SDMOV, seed) << "two draws, one per standing vehicle";
  // u1 = 0.3: the car leaves at 101.7, after this step: it holds at the line.
  EXPECT_EQ(dcase, kStopAtLine);
  EXPECT_EQ(limpos, kXstop);
  // The car is not due to depart within this step, so it holds at the line and DTF stays zero.
  EXPECT_EQ(s.DTF, 0.0f);
}

TEST_F(StartOfGreen, TwoStageLeftTurnLinkReleasesTheQueueEarlyForALeftTurner) {
  EngineState &s = st();
  // With JUMGUN set and a left-turn movement on lane 2, the two vehicles at the line get 99.9
  // instead of the drawn times of the plain link.
  s.JUMGUN(kL) = 1;
  s.LANMOV(kL, 2) = pack::packMovementCodes(2, 4, 0, 0);
  movement(2, kLeft, 2, 2, 3);
  queue(2);
  int limpos = 0;
  decide(limpos);
  EXPECT_NEAR(s.DEPTIM(kL, 2, 1), 99.9f, 1e-4);
  EXPECT_NEAR(s.DEPTIM(kL, 2, 2), 99.9f, 1e-4);
  EXPECT_NEAR(s.DEPTIM(kL, 2, 4), 100.0f, 1e-4);
}

TEST_F(StartOfGreen, DepartureDueWithinTheStepShortensIt) {
  EngineState &s = st();
  // With a first draw of 0.05 and a lag of 0.3, the car departs at 100.4 + 0.3 + 0.05 − 0.5 =
  // 100.25, and DTF is 101.0 − 100.25 = 0.75.
  s.SDMOV = seedFor(0.05);
  s.T27VAL(kL) = 0.3f;
  queue(4);
  int limpos = 0;
  EXPECT_EQ(decide(limpos), kToBoxLane);
  EXPECT_NEAR(s.DTF, 101.0 - (100.4 + 0.3 + 0.05 - 0.5), 1e-4);
}

TEST_F(StartOfGreen, NoYellowSinceNoNewDepartureTimes) {
  EngineState &s = st();
  s.YELSTP(kL, 2) = 0;
  queue(4);
  const int seed = s.SDMOV;
  int limpos = 0;
  decide(limpos);
  // −999 is left in DEPTIM when no departure time was drawn, and the seed is untouched.
  EXPECT_EQ(s.DEPTIM(kL, 2, 1), -999.0f);
  EXPECT_EQ(s.SDMOV, seed);
}

TEST_F(StopLine, GreenStartingJustBeforeTheFirstStepDrawsOnceAndNotesLink1) {
  EngineState &s = st();
  s.ISIM = 0;
  // The green began half a second before step 0, so the first decision of the run handles the
  // start of green.
  s.TGSTRT(1) = -0.5f;
  only(2, Veh{.pos = 900, .speed = 20.0f});
  const int seed = s.SDSTRT;
  int limpos = 0;
  EXPECT_EQ(decide(limpos), kToBoxLane);
  EXPECT_EQ(s.STRFLG(kL), 1);
  EXPECT_EQ(s.SDSTRT, nextSeed(seed));
  ASSERT_EQ(reportLines().size(), 1u);
  EXPECT_EQ(reportLines()[0], FreeLine(" I JUMGUN LASTGG=").integer(1).integer(0).integer(0).str());
  decide(limpos);
  // The second decision in the same green neither draws again nor writes a second report line.
  EXPECT_EQ(reportLines().size(), 1u) << "once per green";
}

// --- Yellow -----------------------------------------------------------------------------------

TEST_F(StopLine, Yellow) {
  struct Case {
    const char *name;
    // gap is the distance in feet to the line, slot the vehicle's place in the lane, elapsed the
    // seconds since the yellow began.
    int kind, slot, gap;
    float v, elapsed;
    int dcase;
  } cases[] = {
      {"car that stops", 2, 1, 40, 10, 1, kStopAtLine},
      {"motorcycle that stops waits in the box", 1, 1, 40, 10, 1, kMotorcycleBox},
      {"car that goes", 2, 1, 30, 10, 1, kToBoxLane},
      {"front over the line already: goes", 2, 1, 2, 12, 4, kToBoxLane},
      {"behind the first rows: ordinary advance", 2, 4, 40, 10, 1, kAdvance},
  };
  EngineState &s = st();
  s.LSIG = 2;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // TYSTRT is set back from kNow, so the yellow has lasted c.elapsed seconds.
    s.TYSTRT(1) = kNow - c.elapsed;
    s.VEHCOD(kL, 2, 0) = 0;
    for (int k = 1; k < c.slot; ++k)
      push(kL, 2, Veh{.pos = kXstop - 5 * (k - 1), .speed = 20.0f});
    current(2, push(kL, 2, Veh{.kind = c.kind, .pos = kXstop - c.gap, .speed = c.v}));
    s.NFRONT = 1;
    s.NABR = 1;
    int limpos = 0;
    EXPECT_EQ(decide(limpos), c.dcase);
    // Only a stop at the line writes kXstop; the motorcycle waiting in the box gets the free limit
    // like the vehicles that go.
    EXPECT_EQ(limpos, c.dcase == kStopAtLine ? kXstop : kFreeLimit);
  }
}

// --- Right turn on red ------------------------------------------------------------------------

TEST_F(StopLine, RightTurnOnRedByTheLinkOption) {
  EngineState &s = st();
  s.LSIG = 3;
  s.IPHCUR(1) = 1;
  s.D7PH = 2;
  for (int option : {1, 2}) {
    SCOPED_TRACE(option);
    // Option 1 lets the right-turner at the line go on red; option 2 holds it and sets RTBLK.
    s.LNKOP1(kL) = option;
    only(1, Veh{.move = 6, .pos = kXstop});
    int limpos = 0;
    EXPECT_EQ(decide(limpos), option == 1 ? kToBoxLane : kStopAtLine);
    EXPECT_EQ(s.RTBLK, option == 1 ? 0 : 1);
  }
}

// --- Movement 8 -------------------------------------------------------------------------------

TEST_F(StopLine, MovementEightStopsBehindItsQueueInTwoColumns) {
  EngineState &s = st();
  s.LEGLOK = 40;
  struct Rec {
    int kind, move, lengthTenths;
  };
  // Three of the four records are movement 8; the movement-4 truck between them does not count.
  const Rec recs[] = {{2, 8, 150}, {1, 8, 50}, {2, 4, 400}, {1, 8, 50}};
  int n = 0;
  for (const Rec &r : recs) {
    ++n;
    // Each record's position is 40 − 3n, inside the LEGLOK of 40, so all four lie on the U-turn.
    s.BOXCOD(kL, 9, n) = pack::packVehcod(r.kind, r.move, 5) + 40 - 3 * n;
    s.IBLEN(kL, 9, n) = pack::packIvlen(r.lengthTenths, 0);
  }
  s.BOXCOD(kL, 9, 0) = n;
  s.XRC = 5.0f;
  MOV8SP(s);
  // The car in column 1 (15), both motorcycles in one row of column 2 (5); the record of
  // movement 4 is not part of the queue.
  EXPECT_FLOAT_EQ(s.CFPOS, float(kXstop + 40 - 15 + 8 + 5));
  EXPECT_FLOAT_EQ(s.LDRLEN, 8.0f);
  EXPECT_EQ(s.CFSPD, 0.0f);

  // A record count of zero empties box lane 9, so nothing shortens the U-turn.
  s.BOXCOD(kL, 9, 0) = 0;
  MOV8SP(s);
  EXPECT_FLOAT_EQ(s.CFPOS, float(kXstop + 40 + 8 + 5)) << "empty: at the end of the U-turn";
}

TEST_F(StopLine, MovementEightEntersBoxLane9) {
  EngineState &s = st();
  s.XLANE8(kL) = 1;
  s.MOVTBL(kL, 8) = 5;
  // A movement-8 vehicle 10 ft short of the line, on a link with XLANE8 set and a table entry for
  // movement 8.
  only(3, Veh{.move = 8, .pos = 990, .speed = 5.0f});
  int limpos = 0;
  EXPECT_EQ(decide(limpos), kToBoxLane9);
}

// --- Links ending at a source node, the pocket ------------------------------------------------

TEST_F(StopLine, LinkToASourceNodeLeavesTheNetwork) {
  EngineState &s = st();
  // The signal is red, yet a link ending at node 60 lets the vehicle leave the network.
  s.KNODE = 60;
  s.LSIG = 3;
  only(2, Veh{.pos = 990, .speed = 20.0f});
  int limpos = 0;
  EXPECT_EQ(decide(limpos), kExitNetwork);
}

TEST_F(StopLine, PocketVehicleIgnoresTheSignal) {
  EngineState &s = st();
  s.PKTLEN = 100;
  for (int lsig : {1, 2, 3}) {
    SCOPED_TRACE(lsig);
    s.LSIG = lsig;
    only(1, Veh{.move = 6, .pos = 990, .speed = 10.0f});
    int limpos = 0;
    // For all three signal values, the lane-1 right-turner crosses the line without a conflict.
    EXPECT_EQ(decide(limpos), kPocketCross) << "no conflict: over the line";
    // Its entry position is the movement's 5 plus the 100 ft of the pocket.
    EXPECT_EQ(s.IXREC, 5 + 100) << "enters behind the pocket's length";
    only(2, Veh{.move = 6, .pos = 850, .speed = 10.0f});
    EXPECT_EQ(decide(limpos), kToPocketOrBay) << "heading for the pocket";
    only(2, Veh{.move = 6, .pos = 995, .speed = 10.0f});
    EXPECT_EQ(decide(limpos), kPocketPass) << "crossing outside the pocket";
  }
}

// --- Two-stage left turns ---------------------------------------------------------------------

class TwoStage : public LinkEndTest {
protected:
  static constexpr int kWait = 6; // the cross street's approach, where the turn waits
  void SetUp() override {
    LinkEndTest::SetUp();
    EngineState &s = st();
    // The waiting link holds 100 ft of waiting length, 30 ft in each of lanes 1 and 2; lane 3 has
    // none.
    makeLink(kWait, 3, 900);
    s.MVLEN1(kWait, 0) = 100.0f;
    s.MVLEN1(kWait, 1) = s.MVLEN1(kWait, 2) = 30.0f;
    s.TWOSTG(kL, 2) = kWait;
    s.TSLEG(kL, 2) = 3;
    // TSMOV is the movement the turn takes on the waiting link; TSNEXT must carry it on.
    s.TSMOV(kL, 2) = 4;
  }
  // Records of box lane `lane` of the waiting link at `pos`, each `tenths` long.
  void boxRecords(int lane, int count, int pos, int tenths) {
    EngineState &s = st();
    for (int k = 1; k <= count; ++k) {
      // Every record is a motorcycle of movement 4, all at the same position.
      s.BOXCOD(kWait, lane, k) = pack::packVehcod(1, 4, 5) + pos;
      s.IBLEN(kWait, lane, k) = pack::packIvlen(tenths, 0);
    }
    // Slot 0 holds the record count, as for the movement-8 box lane.
    s.BOXCOD(kWait, lane, 0) = count;
  }
};

TEST_F(TwoStage, WaitingLane) {
  EngineState &s = st();
  EXPECT_EQ(twoStageWaitingLane(s, kWait), 1) << "the first empty lane";
  boxRecords(1, 2, 10, 60);
  EXPECT_EQ(twoStageWaitingLane(s, kWait), 2);
  // A 15 ft car 12 ft from the line tips the choice back to lane 1.
  boxRecords(2, 1, 12, 150); // a car near the line weighs 5
  EXPECT_EQ(twoStageWaitingLane(s, kWait), 1);
  boxRecords(2, 1, 40, 150); // beyond 10 ft of the line: weighs nothing
  EXPECT_EQ(twoStageWaitingLane(s, kWait), 2);
  boxRecords(3, 50, 5, 60); // no waiting length: not a waiting lane, but counts to the limit
  boxRecords(4, 49, 5, 60);
  // The lanes hold 2 + 1 + 50 + 49 = 102 records in all, too many for any lane to be chosen.
  EXPECT_EQ(twoStageWaitingLane(s, kWait), 0) << "more records than the limit";
}

TEST_F(TwoStage, ChosenLaneWithFiftyRecordsIsFull) {
  EngineState &s = st();
  // With 200 ft of waiting length, only the 50 records in each lane keep the turn out.
  s.MVLEN1(kWait, 0) = 200.0f;
  boxRecords(1, 50, 40, 60);
  boxRecords(2, 50, 40, 60);
  EXPECT_EQ(twoStageWaitingLane(s, kWait), 0);
}

TEST_F(TwoStage, MotorcycleSetsOffOrStopsWhenTheAreaIsFull) {
  EngineState &s = st();
  s.LANMOV(kL, 2) = pack::packMovementCodes(2, 4, 0, 0);
  only(2, Veh{.kind = 1, .move = 2, .pos = 990, .speed = 5.0f, .lengthTenths = 60});
  int limpos = 0;
  // The left-turning motorcycle sets off for lane 1 of the waiting link, the first empty lane.
  EXPECT_EQ(decide(limpos), kTwoStageTurn);
  EXPECT_EQ(s.NEWLNK, kWait);
  EXPECT_EQ(s.NEWLAN, 1);
  EXPECT_EQ(s.TSNEXT, 4);

  boxRecords(1, 50, 40, 60);
  // Lane 1 is full with 50 records and lane 2 holds one; with no waiting lane the motorcycle stops
  // at the line.
  boxRecords(2, 1, 40, 60);
  only(2, Veh{.kind = 1, .move = 2, .pos = 990, .speed = 5.0f, .lengthTenths = 60});
  EXPECT_EQ(decide(limpos), kStopAtLine);
  EXPECT_EQ(limpos, kXstop);
}

} // namespace
} // namespace drovik::testing
