// Lane changing: the target range of LCDEC, one step toward lane 7, the neighbour search and
// the gap acceptance that moves a record into a neighbouring lane.
#include "dynamics/lane_change_fixture.h"
#include "dynamics/lane_changes.h"

#include <algorithm>

namespace drovik::testing {
namespace {

// Preset into LCLO and LCHI before each LCDEC call; it is negative, so no lane number equals it,
// and finding it still there afterwards shows the range was never written, which is how a case
// says that no change is sought.
constexpr int kSentinel = -5;

// One row of the target-range table: setup edits the state after defaultContext, veh is placed in
// lane, and lo and hi are the LCLO and LCHI expected once LCDEC returns.
struct RangeCase {
  const char *name;
  void (*setup)(EngineState &);
  Veh veh;
  int lane;
  int lo, hi; // kSentinel: no change sought (the range is not touched)
};

// A 200 ft right-turn bay, with movement 6 of link 1 allowed lanes 1 to 2; the cases expect lane 2
// alone far from the line and both lanes near it.
void rightBay(EngineState &s) {
  s.RBAYLEN = 200;
  s.MVLOB(1, 6) = 1, s.MVHIB(1, 6) = 2;
}
// A divided pocket of 150 ft with the same lanes for movement 6, so the pocket cases can be
// compared with the bay cases above.
void pocket(EngineState &s) {
  s.PKTLEN = 150;
  s.MVLOB(1, 6) = 1, s.MVHIB(1, 6) = 2;
}
// Pocket and bay together give movement 6 three lanes; the cases narrow the range by distance:
// 3..3 far off, 2..3 once within the bay's reach, 1..3 near the pocket.
void pocketAndBay(EngineState &s) {
  s.PKTLEN = 150;
  s.RBAYLEN = 300;
  s.MVLOB(1, 6) = 1, s.MVHIB(1, 6) = 3;
}
// One left bay of 300 ft, with movement 2 on lanes 3 to 4; a left turner is held to lane 3 until
// it nears the bay entry.
void leftBay(EngineState &s) {
  s.NLBAY = 1;
  s.LBAYLEN = 300;
  s.JDA2(1) = 3;
  s.MVLOB(1, 2) = 3, s.MVHIB(1, 2) = 4;
}
// Movement 5 is given a receiving link and lanes 1 to 2; the case expects a motorcycle of movement
// 1 to take exactly that range.
void twoStage(EngineState &s) {
  s.TWOSTG(1, 1) = 9;
  s.MOVTBL(1, 5) = 7;
  s.MVLOB(1, 5) = 1, s.MVHIB(1, 5) = 2;
}
// A nonzero WID7K is the setting under which the motorcycle cases below send through and upstream
// motorcycles to lane 7.
void motorcycleLane(EngineState &s) { s.WID7K = 4.0f; }

// A bus of kind 4 on movement 4, 400 tenths (40 ft) long; its range depends on BUSLC rather than
// on its movement.
Veh bus(int pos, float speed, int id) {
  return Veh{
      .kind = 4, .move = 4, .gap = 5, .pos = pos, .speed = speed, .lengthTenths = 400, .id = id};
}

TEST_F(LaneChangeTest, TargetRangeByMovementBaysAndKind) {
  // Grouped by right turns, left turns, motorcycles, buses and cases where no change is sought;
  // the position of each vehicle is measured against the stop line at 3000 ft.
  const RangeCase cases[] = {
      // Right turns beside a right-turn bay and the divided pocket (XSTOP 3000).
      {"bay far: off the bay", rightBay, car(1000, 30, 1, 6), 3, 2, 2},
      {"bay near: the bay", rightBay, car(2760, 20, 1, 6), 3, 1, 2},
      {"pocket far: off the pocket", pocket, car(1000, 30, 1, 6), 3, 2, 2},
      {"pocket near: the pocket", pocket, car(2800, 20, 1, 6), 3, 1, 2},
      {"pocket with its own receiving link: never the pocket",
       [](EngineState &s) {
         // Giving movement 14 its own receiving link keeps a right turner of movement 6 out of the
         // pocket even when it is close to it.
         pocket(s);
         s.MOVTBL(1, 14) = 5;
       },
       car(2800, 20, 1, 6), 3, 2, 2},
      {"pocket movement far",
       [](EngineState &s) {
         // Only the pocket movement 14 has lanes here; far from the line it is kept to lane 2, off
         // the pocket.
         s.PKTLEN = 150;
         s.MVLOB(1, 14) = 1, s.MVHIB(1, 14) = 2;
       },
       car(1000, 30, 1, 14), 3, 2, 2},
      {"pocket and bay far: off both", pocketAndBay, car(1000, 30, 1, 6), 3, 3, 3},
      {"pocket and bay, past the bay's reach: the bay", pocketAndBay, car(2650, 20, 1, 6), 3, 2, 3},
      {"pocket and bay near the pocket", pocketAndBay, car(2800, 20, 1, 6), 3, 1, 3},
      // Left turns: below the left bay until near its entry, off the right-turn bay.
      {"left bay far: below the bay", leftBay, car(1000, 30, 1, 2), 2, 3, 3},
      {"left bay near: the bay", leftBay, car(2650, 30, 1, 2), 2, 3, 4},
      {"left turn off the right-turn bay", rightBay, car(1000, 30, 1, 1), 3, 2, 4},
      // Motorcycles.
      {"two-stage left turn: the right-hand movement's lanes", twoStage, motorcycle(1000, 30, 1, 1),
       3, 1, 2},
      {"two-stage left turn with a pocket: off the pocket",
       [](EngineState &s) {
         // Adding a pocket to the two-stage setup drops lane 1, leaving lane 2 alone.
         twoStage(s);
         s.PKTLEN = 150;
       },
       motorcycle(1000, 30, 1, 1), 3, 2, 2},
      {"through motorcycle: lane 7", motorcycleLane, motorcycle(1000, 30, 1), 2, 7, 7},
      {"left-turning motorcycle near the line: its movement's lanes",
       [](EngineState &s) {
         // Close to the line at 10 ft/s, a left-turning motorcycle gets its movement's lanes 3..4
         // instead of lane 7.
         motorcycleLane(s);
         s.MVLOB(1, 2) = 3, s.MVHIB(1, 2) = 4;
       },
       motorcycle(2900, 10, 1, 2), 2, 3, 4},
      {"left-turning motorcycle upstream: lane 7", motorcycleLane, motorcycle(1000, 30, 1, 2), 2, 7,
       7},
      {"left-turning motorcycle in the left bay, further back than 150 ft: its movement's lanes",
       [](EngineState &s) {
         // The same motorcycle gets lanes 3..4 while it rides in bay lane 4, but lane 7 from lane
         // 3 beside the bay.
         motorcycleLane(s);
         leftBay(s);
       },
       motorcycle(2800, 5, 1, 2), 4, 3, 4},
      {"left-turning motorcycle beside the left bay, 200 ft back: lane 7",
       [](EngineState &s) {
         motorcycleLane(s);
         leftBay(s);
       },
       motorcycle(2800, 5, 1, 2), 3, 7, 7},
      {"right-turning motorcycle close to the pocket: the pocket",
       [](EngineState &s) {
         // Close to the pocket, a right-turning motorcycle is narrowed to lane 1 alone.
         motorcycleLane(s);
         s.PKTLEN = 150;
       },
       motorcycle(2810, 20, 1, 6), 7, 1, 1},
      {"right-turning motorcycle upstream of the pocket: lane 7",
       [](EngineState &s) {
         motorcycleLane(s);
         s.PKTLEN = 150;
       },
       motorcycle(1000, 20, 1, 6), 2, 7, 7},
      // Buses by their lane code; other codes keep the range the walk set.
      {"bus code 1: one lane down", [](EngineState &s) { s.BUSLC = 1; }, bus(1000, 20, 1), 3, 2, 2},
      {"bus code 2: one lane up", [](EngineState &s) { s.BUSLC = 2; }, bus(1000, 20, 1), 3, 4, 4},
      {"bus, other code: the preset range",
       [](EngineState &s) {
         // An unknown bus code leaves the range alone; setup runs after the sentinel preset, so
         // these 2..3 values are what LCDEC must keep.
         s.BUSLC = -1;
         s.LCLO = 2, s.LCHI = 3;
       },
       bus(1000, 20, 1), 3, 2, 3},
      // No change sought.
      {"through vehicle within two lengths of the line", nullptr, car(2990, 0, 1), 2, kSentinel,
       kSentinel},
      {"through vehicle within 3 s of the line", nullptr, car(2900, 40, 1), 2, kSentinel,
       kSentinel},
      {"lane 8 far from the line", nullptr, car(1000, 30, 1), 8, kSentinel, kSentinel},
      {"lane 1 beside a divided pocket far from the line", [](EngineState &s) { s.PKTLEN = 150; },
       car(1000, 30, 1), 1, kSentinel, kSentinel},
      {"bus lane upstream, with the bus-lane option",
       [](EngineState &s) {
         // With the bus-lane option on link 1, a car already in bus lane 4 seeks no change
         // upstream.
         s.BUSLNK = 4;
         s.BUSLOP(1) = 1;
       },
       car(1000, 30, 1), 4, kSentinel, kSentinel},
      {"bus lane toward a link with a bus lane",
       [](EngineState &s) {
         // Movement 4 now feeds link 2, which has a bus lane, so even near the line the car stays
         // in lane 4.
         s.BUSLNK = 4;
         s.BUSLOP(1) = 1;
         s.MOVTBL(1, 4) = 2;
         s.BUSLN(2) = 1;
       },
       car(2700, 30, 1), 4, kSentinel, kSentinel},
      {"motorcycle already in lane 7", motorcycleLane, motorcycle(1000, 30, 1), 7, kSentinel,
       kSentinel},
  };
  // Each case starts again from defaultContext, then sets the sentinel, then runs setup, so a
  // setup may replace the preset range on purpose.
  for (const RangeCase &c : cases) {
    SCOPED_TRACE(c.name);
    defaultContext();
    EngineState &s = st();
    s.LCLO = s.LCHI = kSentinel;
    if (c.setup)
      c.setup(s);
    place(c.lane, c.veh);
    LCDEC(s);
    EXPECT_EQ(s.LCLO, c.lo);
    EXPECT_EQ(s.LCHI, c.hi);
  }
}

// A bus code of 1 would move a bus from lane 3 to lane 2, as the table shows; while dwell time is
// left, LCDEC must leave the range unset and the record in place.
TEST_F(LaneChangeTest, BusAtItsBerthSeeksNoChange) {
  EngineState &s = st();
  const int slot = push(kL, 3, bus(1000, 0, 1));
  // Packs 5 s of remaining dwell into the bus's IVTIM.
  s.IVTIM(kL, 3, slot) = pack::packIvtim(1, 5, 90); // 5 s of dwell left
  current(3, slot);
  s.BUSLC = 1;
  s.LCLO = s.LCHI = kSentinel;
  LCDEC(s);
  EXPECT_EQ(s.LCLO, kSentinel);
  EXPECT_EQ(s.LCDONE, 0);
  EXPECT_EQ(ids(3), std::vector<int>{1});
}

// Each LCDEC call is expected to move the motorcycle one lane only, from 3 to 2 to 1 and then to
// 7; after each move the helper is pointed at slot 1 of the new lane before the next call.
TEST_F(LaneChangeTest, MotorcycleReachesLane7OneLaneAStep) {
  EngineState &s = st();
  s.WID7K = 4.0f;
  place(3, motorcycle(1000, 30, 7));
  const int path[] = {2, 1, 7};
  for (int lane : path) {
    LCDEC(s);
    ASSERT_EQ(s.LCDONE, 1) << "to lane " << lane;
    EXPECT_EQ(ids(lane), std::vector<int>{7});
    current(lane, 1);
  }
  // A lower lane has moved in this step: the motorcycle is projected one step (30 ft) ahead.
  EXPECT_EQ(positions(7), std::vector<int>{1060});
  // Once in lane 7, a further call changes nothing, which matches the table case for a motorcycle
  // already in lane 7.
  LCDEC(s);
  EXPECT_EQ(s.LCDONE, 0);
}

// Forcing the range to 7 from the pocket lane makes LCHANG look for a neighbour below lane 1; it
// must refuse and keep the record in lane 1.
TEST_F(LaneChangeTest, NoStepBelowLane1TowardLane7) {
  // A motorcycle in the pocket lane bound for lane 7 with no right-turn bay: its neighbour
  // toward lane 7 would be lane 0.
  EngineState &s = st();
  s.WID7K = 4.0f;
  s.PKTLEN = 150;
  place(1, motorcycle(2900, 5, 1));
  s.LCLO = s.LCHI = 7;
  LCHANG(s);
  EXPECT_EQ(s.LCDONE, 0);
  EXPECT_EQ(ids(1), std::vector<int>{1});
}

// Expected XPRJ and VPRJ after NEBSRC from lane 2 toward target, for a car with the given
// position, speed and acceleration in tenths.
struct ProjectionCase {
  const char *name;
  int pos;
  float speed;
  int accelTenths;
  int target;
  float xprj, vprj;
};

TEST_F(LaneChangeTest, NeighbourSearchProjectsIntoLowerLanes) {
  // Toward lane 1 the car is projected one second ahead: 1000 + 20 + 1.0/2 = 1020.5 ft at 20 + 1 =
  // 21 ft/s; the projected speed never drops below 0, and a moving car is held short of the 3000
  // ft line.
  const ProjectionCase cases[] = {
      {"higher lane: present state", 1000, 20, 10, 3, 1000, 20},
      {"lower lane: one step ahead", 1000, 20, 10, 1, 1020.5f, 21},
      {"lower lane: never backwards", 1000, 2, -50, 1, 1001, 0},
      {"lower lane: short of the line while moving", 2990, 20, 0, 1, 2998, 20},
      {"lower lane: standing at the line", 3000, 0, 0, 1, 3000, 0},
  };
  for (const ProjectionCase &c : cases) {
    SCOPED_TRACE(c.name);
    clearLanes();
    EngineState &s = st();
    Veh v = car(c.pos, c.speed, 1);
    v.accel = c.accelTenths;
    place(2, v);
    // NEBSRC must not change XLENSC, so its value before the call is kept for comparison.
    const float lastAccel = s.XLENSC;
    NEBSRC(s, c.target);
    EXPECT_FLOAT_EQ(s.XPRJ, c.xprj);
    EXPECT_FLOAT_EQ(s.VPRJ, c.vprj);
    EXPECT_EQ(s.XLENSC, lastAccel);
  }
}

// With the motorcycle at 1000 ft, the nearest vehicle ahead in lane 3 (1003, slot 1) is the leader
// and the nearest behind (999, slot 2) is the follower.
TEST_F(LaneChangeTest, NeighbourSearchFindsLeaderFollowerAndRows) {
  EngineState &s = st();
  push(kL, 3, motorcycle(1003, 10, 1));
  push(kL, 3, motorcycle(999, 10, 2));
  push(kL, 3, motorcycle(998, 10, 3));
  push(kL, 3, car(900, 10, 4));
  place(2, motorcycle(1000, 0, 9));
  NEBSRC(s, 3);
  EXPECT_EQ(s.LDIDX, 1);
  EXPECT_EQ(s.LDPOS, 1003.0f);
  EXPECT_EQ(s.FLIDX, 2);
  EXPECT_EQ(s.FLPOS, 999.0f);
  EXPECT_EQ(s.LDROW, 2); // the leader and the motorcycle abreast behind it
  EXPECT_EQ(s.FLROW, 2);

  // A car fills its row alone; an empty lane gives the defaults.
  NEBSRC(s, 4);
  // In an empty lane both indices are 0 and the positions fall back to 99999 ahead and -9999
  // behind, so any gap against them is large.
  EXPECT_EQ(s.LDIDX, 0);
  EXPECT_EQ(s.FLIDX, 0);
  EXPECT_EQ(s.LDPOS, 99999.0f);
  EXPECT_EQ(s.FLPOS, -9999.0f);
  // A car ahead fills a row by itself, so the leader's row count reaches NABR.
  push(kL, 4, car(1100, 10, 5));
  NEBSRC(s, 4);
  EXPECT_EQ(s.LDROW, s.NABR);
}

// --- Gap acceptance -----------------------------------------------------------------------------

struct GapCase {
  const char *name;
  Veh self;
  int mode;
  std::vector<Veh> target; // lane 2, front first
  int ixnew;               // -1: refused
  int slot;
};

// The current vehicle rides in lane 1 at 500 ft (motorcycles 1000 ft) and tries lane 2; there
// is no projection toward a higher lane. Cars and trucks: jam gap 5 ft, braking tests at
// 10 ft/s2, trial windows of 12 ft (car) and 8 ft (truck).
TEST_F(LaneChangeTest, GapAcceptanceAroundTheCriticalGaps) {
  // A car at 500 ft keeps its own place with a leader at 518 ft, is shifted back 6 ft at 517 and
  // 10 ft at 512, and is refused at 505; behind it, a follower at 483 ft pushes it 12 ft ahead,
  // the car's trial window, and one at 485 closes the window.
  const GapCase cases[] = {
      // Lead gaps of a car at 20 ft/s behind a car at 20 ft/s: safe from 517.5 ft.
      {"car, lead 518: own state", car(500, 20, 1), 0, {car(518, 20, 2)}, 500, 2},
      {"car, lead 517: 6 ft back", car(500, 20, 1), 0, {car(517, 20, 2)}, 494, 2},
      {"car, lead 512: 10 ft back", car(500, 20, 1), 0, {car(512, 20, 2)}, 490, 2},
      {"car, lead 505: refused", car(500, 20, 1), 0, {car(505, 20, 2)}, -1, 0},
      {"truck, lead 517: 8 ft back", truck(500, 20, 1), 0, {car(517, 20, 2)}, 492, 2},
      {"truck, lead 512: refused", truck(500, 20, 1), 0, {car(512, 20, 2)}, -1, 0},
      // Lag gaps behind, the follower at 20 ft/s.
      {"car, lag 482: own state", car(500, 20, 1), 0, {car(482, 20, 2)}, 500, 1},
      {"car, lag 483: 12 ft ahead", car(500, 20, 1), 0, {car(483, 20, 2)}, 512, 1},
      {"car, lag 485: refused", car(500, 20, 1), 0, {car(485, 20, 2)}, -1, 0},
      {"truck, lag 465: own state", truck(500, 20, 1), 0, {car(465, 20, 2)}, 500, 1},
      {"truck, lag 467: window closed", truck(500, 20, 1), 0, {car(467, 20, 2)}, -1, 0},
      // Discretionary moves need a second of headway plus 7 ft on both sides.
      {"car, discretionary, lead 542", car(500, 20, 1), 1, {car(542, 20, 2)}, 500, 2},
      {"car, discretionary, lead 541: refused", car(500, 20, 1), 1, {car(541, 20, 2)}, -1, 0},
      {"car, discretionary, lag 458", car(500, 20, 1), 1, {car(458, 20, 2)}, 500, 1},
      {"car, discretionary, lag 459: 4 ft ahead", car(500, 20, 1), 1, {car(459, 20, 2)}, 504, 1},
      {"car, discretionary, lag 463: refused", car(500, 20, 1), 1, {car(463, 20, 2)}, -1, 0},
      // Motorcycles fit into rows; refused only in discretionary moves without room.
      {"motorcycle, empty lane", motorcycle(1000, 10, 1), 0, {}, 1000, 1},
      {"motorcycle behind a full row", motorcycle(1000, 10, 1), 0, {car(1004, 10, 2)}, 983, 2},
      {"motorcycle beside a motorcycle leader",
       motorcycle(1000, 10, 1),
       0,
       {motorcycle(1004, 10, 2)},
       1000,
       2},
      {"motorcycle ahead of a full row", motorcycle(1000, 10, 1), 0, {car(998, 10, 2)}, 1010, 1},
      {"motorcycle ahead of a full row up to the line",
       motorcycle(2990, 10, 1),
       0,
       {car(2988, 10, 2)},
       3000,
       1},
      {"motorcycle beside a full row at the line: behind it",
       motorcycle(2995, 10, 1),
       0,
       {car(2990, 10, 2)},
       2972,
       2},
      {"motorcycle beside a full row at the line, discretionary: refused",
       motorcycle(2995, 10, 1),
       1,
       {car(2990, 10, 2)},
       -1,
       0},
      {"motorcycle beside a motorcycle follower",
       motorcycle(1000, 10, 1),
       0,
       {motorcycle(998, 10, 2)},
       1000,
       1},
      {"motorcycle into a wide gap",
       motorcycle(1000, 10, 1),
       0,
       {car(1040, 10, 2), car(990, 10, 3)},
       1000,
       2},
      {"motorcycle into a wide gap, kept off the follower",
       motorcycle(1000, 10, 1),
       0,
       {car(1040, 10, 2), car(996, 10, 3)},
       1005,
       2},
      {"motorcycle squeezes in behind the last vehicle",
       motorcycle(1000, 10, 1),
       0,
       {car(1020, 10, 2), car(999, 10, 3)},
       981,
       3},
      {"motorcycle, discretionary, no room",
       motorcycle(1010, 10, 1),
       1,
       {motorcycle(1030, 10, 2), motorcycle(1006, 10, 3)},
       -1,
       0},
      {"motorcycle, discretionary, room for 2.5 lengths",
       motorcycle(1010, 10, 1),
       1,
       {motorcycle(1030, 10, 2), motorcycle(1005, 10, 3)},
       1014,
       2},
      {"motorcycle, mandatory: room for one length",
       motorcycle(1010, 10, 1),
       0,
       {motorcycle(1030, 10, 2), motorcycle(1006, 10, 3)},
       1015,
       2},
  };
  // The target lane is filled before the vehicle is placed, IVFLG is cleared, and NEBSRC runs for
  // lane 2 before GAPUSE, the order every test here keeps.
  for (const GapCase &c : cases) {
    SCOPED_TRACE(c.name);
    clearLanes();
    EngineState &s = st();
    for (const Veh &v : c.target)
      push(kL, 2, v);
    const int slot = place(1, c.self);
    s.IVFLG(kL, 1, slot) = 0;
    s.NEBOR = 2;
    NEBSRC(s, 2);
    GAPUSE(s, c.mode);
    // On a refusal the vehicle stays in lane 1 and the target lane keeps its count.
    if (c.ixnew < 0) {
      EXPECT_EQ(s.LCDONE, 0);
      EXPECT_EQ(ids(1), std::vector<int>{1});
      EXPECT_EQ(s.VEHCOD(kL, 2, 0), int(c.target.size()));
      continue;
    }
    // On acceptance lane 1 is left empty and the record sits in the expected slot at its new
    // position, with the speed it had.
    ASSERT_EQ(s.LCDONE, 1);
    EXPECT_EQ(s.VEHCOD(kL, 1, 0), 0);
    ASSERT_EQ(s.VEHCOD(kL, 2, 0), int(c.target.size()) + 1);
    EXPECT_EQ(s.IVID(kL, 2, c.slot), 1);
    EXPECT_EQ(s.IVPOS(kL, 2, c.slot), c.ixnew);
    EXPECT_EQ(s.VSPD(kL, 2, c.slot), c.self.speed); // the speed it had
  }
}

// With a leader 5 ft ahead the mandatory move is refused; IVFLG 2 marks the side, and both
// accelerations drop from 3.0 to -5.0.
TEST_F(LaneChangeTest, RefusedMandatoryMoveBrakesAndShowsTheSide) {
  EngineState &s = st();
  push(kL, 2, car(505, 20, 2));
  const int slot = place(1, car(500, 20, 1), 3.0f);
  s.NEBOR = 2;
  NEBSRC(s, 2);
  GAPUSE(s, 0);
  EXPECT_EQ(s.IVFLG(kL, 1, slot), 2);
  EXPECT_FLOAT_EQ(s.ACC, -5.0f);
  EXPECT_FLOAT_EQ(s.ACC2, -5.0f);

  // Toward a lower lane, slowly: never a reversal.
  clearLanes();
  push(kL, 1, car(603, 20, 2));
  const int slow = place(2, car(600, 3, 1), 0.0f);
  s.NEBOR = 1;
  NEBSRC(s, 1);
  GAPUSE(s, 0);
  EXPECT_EQ(s.IVFLG(kL, 2, slow), 1);
  EXPECT_FLOAT_EQ(s.ACC, -3.0f);
}

// NEBOR names the car's own lane 1, so GAPUSE is expected to stop the run with EngineStop and
// write the error line to the console.
TEST_F(LaneChangeTest, RefusedMoveIntoTheOwnLaneStopsTheRun) {
  EngineState &s = st();
  push(kL, 1, car(505, 20, 2));
  place(1, car(500, 20, 1));
  s.I = 2;
  s.NEBOR = 1;
  NEBSRC(s, 1);
  EXPECT_THROW(GAPUSE(s, 0), EngineStop);
  EXPECT_EQ(consoleLines().back(), " ERROR: IN GAPUSE LANE=NEBOR");
}

// With NFRONT set, a discretionary call (mode 1) never moves the car, while a mandatory call (mode
// 0) still does.
TEST_F(LaneChangeTest, FrontRowNeverMovesAtWill) {
  EngineState &s = st();
  place(1, car(500, 20, 1));
  s.NFRONT = 1;
  s.NEBOR = 2;
  NEBSRC(s, 2);
  GAPUSE(s, 1);
  EXPECT_EQ(s.LCDONE, 0);
  GAPUSE(s, 0);
  EXPECT_EQ(s.LCDONE, 1);
}

// Lane 2 is filled to kLaneCapacity for each vehicle in turn; neither a motorcycle nor a car may
// be added to it.
TEST_F(LaneChangeTest, NoLaneChangeIntoAFullLane) {
  EngineState &s = st();
  fill(kL, 2, kLaneCapacity, 20000);
  for (const Veh &self : {motorcycle(1000, 10, 1), car(1000, 10, 1)}) {
    clearLanes();
    fill(kL, 2, kLaneCapacity, 20000);
    place(1, self);
    s.NEBOR = 2;
    NEBSRC(s, 2);
    GAPUSE(s, 0);
    EXPECT_EQ(s.LCDONE, 0);
    EXPECT_EQ(ids(1), std::vector<int>{1});
    EXPECT_EQ(s.VEHCOD(kL, 2, 0), kLaneCapacity);
  }
}

// Pocket lane 1 from 2900 ft, right-turn bay lane 2 from 2700 ft, full lane 3, left-bay lanes
// 4 and 5 from 2800 ft. A move that would put the vehicle into a bay or the pocket short of its
// entry does not happen; past the entry, and into full lanes, moves go on as before.
struct BayEntryCase {
  const char *name;
  int lane, nebor;
  Veh self;
  bool queueBackToEntry; // lane 4 queued from the stop line back to 2810 ft
  bool moved;
};

// Apart from the move into full lane 3, a vehicle that does move must land at or beyond the entry
// of its target lane: 2900, 2700 or 2800 ft.
TEST_F(LaneChangeTest, NoVehicleEntersABayOrPocketShortOfItsEntry) {
  const BayEntryCase cases[] = {
      {"bay lane 2 into the pocket short of it", 2, 1, motorcycle(2850, 10, 1), false, false},
      {"bay lane 2 into the pocket at its entry", 2, 1, motorcycle(2895, 10, 1), false, true},
      {"full lane into the right bay short of it", 3, 2, car(2600, 20, 1), false, false},
      {"full lane into the right bay past its entry", 3, 2, car(2750, 20, 1), false, true},
      {"motorcycle lane into the left bay short of it", 7, 4, motorcycle(2700, 0, 1), false, false},
      {"behind a queue that fills the left bay", 7, 4, motorcycle(2850, 0, 1), true, false},
      {"into the left bay behind a short queue", 7, 4, motorcycle(2850, 0, 1), false, true},
      {"into a full lane anywhere", 2, 3, motorcycle(100, 10, 1), false, true},
  };
  EngineState &s = st();
  for (const BayEntryCase &c : cases) {
    SCOPED_TRACE(c.name);
    defaultContext();
    s.NLANES = 5;
    s.PKTLEN = 100;
    s.RBAYLEN = 300;
    s.NBAYS = 2;
    s.NLBAY = 2;
    s.LBAYLEN = 200;
    if (c.queueBackToEntry) {
      // Cars 18 ft apart from 2990 back to 2810 ft, 11 in all, fill the left bay up to its entry.
      for (int pos = 2990, id = 10; pos >= 2810; pos -= 18)
        push(kL, 4, car(pos, 0, id++));
    } else {
      push(kL, 4, car(2990, 0, 10));
    }
    place(c.lane, c.self, 0.0f);
    s.NEBOR = c.nebor;
    NEBSRC(s, c.nebor);
    GAPUSE(s, 0);
    EXPECT_EQ(s.LCDONE, c.moved ? 1 : 0);
    const std::vector<int> own = ids(c.lane);
    EXPECT_EQ(std::count(own.begin(), own.end(), 1), c.moved ? 0 : 1);
    const std::vector<int> target = ids(c.nebor), at = positions(c.nebor);
    for (std::size_t j = 0; j < target.size(); ++j)
      if (target[j] == 1 && c.nebor != 3) {
        EXPECT_GE(at[j], c.nebor == 1 ? 2900 : c.nebor == 2 ? 2700 : 2800);
      }
  }
}

// With rows of three, the motorcycle at 1000 ft does not fit between the cars at 1020 and 999; it
// joins the row of motorcycle 4 at 970 ft and takes the slot ahead of car 5.
TEST_F(LaneChangeTest, MotorcycleJoinsARowWithRoomBehindTheFollower) {
  EngineState &s = st();
  s.NABR = 3;
  push(kL, 2, car(1020, 10, 2));
  push(kL, 2, car(999, 10, 3));
  push(kL, 2, motorcycle(970, 10, 4));
  push(kL, 2, car(940, 10, 5));
  place(1, motorcycle(1000, 10, 1));
  s.NEBOR = 2;
  NEBSRC(s, 2);
  GAPUSE(s, 0);
  ASSERT_EQ(s.LCDONE, 1);
  EXPECT_EQ(ids(2), (std::vector<int>{2, 3, 4, 1, 5}));
  EXPECT_EQ(positions(2), (std::vector<int>{1020, 999, 970, 970, 940}));
}

// LCACC leaves the acceleration of 3.0 unchanged when the neighbouring lane is empty.
TEST_F(LaneChangeTest, ApproachToTheLastVehicleOfANeighbouringLane) {
  EngineState &s = st();
  place(2, car(1000, 20, 1), 3.0f);
  s.NEBOR = 1;
  LCACC(s); // empty lane: nothing
  EXPECT_FLOAT_EQ(s.ACC, 3.0f);

  // A car at 20 ft/s with 30 ft to its stopping point needs 20² / (2 × 30) = 6.67 ft/s² of
  // braking.
  push(kL, 1, car(1050, 0, 2)); // standing 30 ft ahead of where it must stop
  LCACC(s);
  EXPECT_NEAR(s.ACC, -400.0 / 60.0, 1e-4);

  // Already level with the standing car, the braking is expected to be exactly -10 ft/s².
  clearLanes();
  push(kL, 1, car(1010, 0, 2));
  place(2, car(1000, 20, 1), 3.0f);
  s.NEBOR = 1;
  LCACC(s); // already beside it
  EXPECT_FLOAT_EQ(s.ACC, -10.0f);
}

} // namespace
} // namespace drovik::testing
