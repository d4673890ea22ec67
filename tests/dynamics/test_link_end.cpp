// The movement decision at the link end: the corrections of the movement, the near/far split,
// the turning speed, the stop-or-go at yellow and the jump of a waiting motorcycle into the box.
#include "dynamics/link_end.h"
#include "dynamics/link_end_fixture.h"

#include <cmath>

namespace drovik::testing {
namespace {

using LinkEnd = LinkEndTest;

// --- Turning speed ----------------------------------------------------------------------------

struct TurnCase {
  const char *name;
  int m, kind;
  // x and target are positions along the link, and v is the current speed; target is written into
  // XTGT before the call.
  float sen, x, v, target;
  // a is the expected acceleration; targetAfter is XTGT after the call, which drops when a sharp
  // or right turn moves its target back (1005 becomes 988, and 994 becomes 989).
  float a, targetAfter;
};

// Each case sets the vehicle kind, sensitivity, position, speed and turning target, calls TRNSPD
// for movement m, and compares both the returned acceleration and the moved target. An expected
// acceleration written as a difference is a target speed minus V. For example, a light left turn
// at sensitivity 1.0 gives 0.94834 × 20 = 18.96687 ft/s, less V = 10, so a = 8.96687.
TEST_F(LinkEnd, TurningSpeedAcceleration) {
  // c = 0.94834 at sensitivity 1.0, 1.25 at or below 0.33, 0.815 above 2.758.
  const TurnCase cases[] = {
      {"at or past the target: no restriction", 4, 2, 1.0f, 990, 10, 985, 16.0f, 985},
      {"sharp left target moved back 17 ft", 1, 2, 1.0f, 990, 10, 1005, 16.0f, 988},
      {"right target moved back 5 ft", 6, 2, 1.0f, 990, 10, 994, 16.0f, 989},
      {"left, light: c x left-turn base speed", 2, 2, 1.0f, 990, 10, 1020, 18.96687f - 10, 1003},
      {"left, heavy: 18 c", 2, 4, 1.0f, 990, 10, 1020, 17.07018f - 10, 1003},
      {"sharp left, heavy: 10 c", 1, 3, 1.0f, 995, 4, 1020, 9.48343f - 4, 1003},
      {"right, light: c x right-turn base speed", 6, 1, 1.0f, 990, 0, 1000, 15.17349f, 995},
      {"sharp right, light, keen driver: 15 x 1.25", 7, 2, 0.2f, 995, 0, 1005, 18.75f, 1000},
      {"sharp right, heavy, calm driver: 6 x 0.815", 7, 3, 3.0f, 995, 2, 1005, 4.89f - 2, 1000},
      {"movement 8: 10 c", 8, 2, 0.2f, 995, 6, 1010, 12.5f - 6, 1005},
      {"far: decelerate at 5 ft/s2 after one second", 4, 2, 1.0f, 500, 20, 1020, 66.60254f, 1020},
  };
  EngineState &s = st();
  for (const TurnCase &c : cases) {
    SCOPED_TRACE(c.name);
    s.KIND2 = c.kind;
    s.SEN2 = c.sen;
    s.X = c.x;
    s.V = c.v;
    // VDESC is reset to 50 on every pass, so no case depends on a desired speed left over from the
    // case before.
    s.VDESC = 50.0f;
    s.XTGT = c.target;
    // TRNSPD writes its result through this reference, so it starts from zero on each pass.
    float a = 0.0f;
    TRNSPD(s, c.m, a);
    // The tolerance of 2e-3 allows for expected values that are rounded to five decimals.
    EXPECT_NEAR(a, c.a, 2e-3);
    EXPECT_FLOAT_EQ(s.XTGT, c.targetAfter);
  }
}

// --- Stop or go at yellow ---------------------------------------------------------------------

struct YellowCase {
  const char *name;
  float elapsed, gap, v, sen;
  // stop is the expected STPFLG: 1 to stop at the line, 0 to go through.
  int stop;
};

// The first three rows show the boundary at the line: 3.0 s into yellow still goes, 3.5 s stops,
// and 20 ft away at 3 s stops. The remaining rows vary speed, distance and sensitivity so that the
// same distance gives opposite answers for keen and calm drivers.
TEST_F(LinkEnd, StopOrGoAtYellow) {
  const YellowCase cases[] = {
      {"slow, 20 ft away, 3 s into yellow", 3.0f, 20, 12, 1.0f, 1},
      {"slow, at the line, exactly 3 s", 3.0f, 10, 12, 1.0f, 0},
      {"slow, at the line, past 3 s", 3.5f, 10, 12, 1.0f, 1},
      {"crawling: stops", 1.0f, 40, 5, 1.0f, 1},
      {"three seconds or more away: stops", 1.0f, 40, 10, 1.0f, 1},
      {"under three seconds away: goes", 1.0f, 30, 10, 1.0f, 0},
      {"fast, reaches the line within the yellow's 3 s", 0.0f, 30, 30, 1.0f, 0},
      {"40 ft/s, 50 ft: E' = 4.11, stops however keen", 3.0f, 50, 40, 0.2f, 1},
      {"40 ft/s, 50 ft: calm driver stops too", 3.0f, 50, 40, 3.0f, 1},
      {"E' = 3.1, willing: keen driver goes", 3.0f, 5, 50, 0.2f, 0},
      {"E' = 3.1, calm driver stops", 3.0f, 5, 50, 3.0f, 1},
  };
  EngineState &s = st();
  for (const YellowCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Setting the yellow start to kNow minus elapsed puts the run elapsed seconds into the yellow.
    s.TYSTRT(1) = float(kNow - c.elapsed);
    s.X = kXstop - c.gap;
    s.V = c.v;
    s.SEN2 = c.sen;
    // Starting from -1, a call that leaves STPFLG unset fails both expected values.
    s.STPFLG = -1;
    STPDEC(s);
    EXPECT_EQ(s.STPFLG, c.stop);
  }
}

// --- Movement corrections ---------------------------------------------------------------------

TEST_F(LinkEnd, LinkToASourceNodeGoesThroughForTheStep) {
  EngineState &s = st();
  // A downstream node of 60 makes this link lead to a source node, which the test name says goes
  // through for the step.
  s.KNODE = 60;
  only(3, Veh{.move = 2, .pos = 300, .speed = 20.0f});
  int limpos = 0;
  MOVDEC(s, limpos);
  EXPECT_EQ(s.MOVE2, 4);
  // limpos is set 999 ft past the stop line, so nothing holds the vehicle back at the line this
  // step.
  EXPECT_EQ(limpos, kXstop + 999);
}

TEST_F(LinkEnd, MovementOnlyInTheBusLaneGoesToTheFirstOtherLane) {
  EngineState &s = st();
  s.BUSLNK = 1;
  movement(6, kRight, 4, 1, 1);
  // Kinds 2 and 4 run over the same lane set-up; only the bus (kind 4) keeps the bus-lane movement
  // 6.
  for (int kind : {2, 4}) {
    SCOPED_TRACE(kind);
    only(1, Veh{.kind = kind, .move = 6, .pos = 300, .speed = 20.0f});
    int limpos = 0;
    MOVDEC(s, limpos);
    EXPECT_EQ(s.MOVE2, kind == 4 ? 6 : 4) << "a bus keeps its movement";
    // The packed vehicle code in lane 1 must be rewritten too, so the stored record matches the
    // corrected MOVE2.
    EXPECT_EQ(pack::vehicleMove(s.VEHCOD(kL, 1, 1)), s.MOVE2);
  }
}

TEST_F(LinkEnd, MovementWithoutLaneTakesTheFirstCodeOfTheFirstLaneSearched) {
  EngineState &s = st();
  struct Case {
    const char *name;
    int lane3, expected;
  } cases[] = {
      {"left turns search from the last lane down", pack::packMovementCodes(2, 4, 0, 0), 2},
      {"a lane open to every movement gives through", pack::packMovementCodes(8, 0, 0, 0), 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Lane 3's packed movement codes decide the outcome. Codes 2 and 4 yield the first code, 2.
    // Code 8, open to every movement, yields through (4).
    s.LANMOV(kL, 3) = c.lane3;
    only(3, Veh{.move = 1, .pos = 300, .speed = 20.0f});
    int limpos = 0;
    MOVDEC(s, limpos);
    EXPECT_EQ(s.MOVE2, c.expected);
  }
}

TEST_F(LinkEnd, NoLaneToGoToStopsTheRun) {
  EngineState &s = st();
  // Clearing lane 3's movement codes leaves the sharp left with no lane to go to, so MOVDEC writes
  // two console lines and throws EngineStop.
  s.LANMOV(kL, 3) = 0;
  only(3, Veh{.move = 1, .pos = 300, .speed = 20.0f});
  int limpos = 0;
  EXPECT_THROW(MOVDEC(s, limpos), EngineStop);
  const auto lines = consoleLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], " ERROR=");
  // rfind with start 0 tests that the line begins with this text; the link and movement numbers
  // follow it.
  EXPECT_EQ(lines[1].rfind(" NO LANE TO GO TO,LINK MOVE2=", 0), 0u);
}

TEST_F(LinkEnd, MotorcycleTurningIntoAnExpressLegTakesTheLocalLink) {
  EngineState &s = st();
  // The two IGOOUT indices are taken as node and leg, per the inline note; the third index marks a
  // second leaving link of that leg.
  s.IGOOUT(1, 2, 2) = 9; // leg 2 has an express link
  s.MOVTBL(kL, 10) = 5;  // left turn into the local link of leg 2
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    // MVLO and MVHI are cleared on each pass, so the kind-2 check cannot pass on values written by
    // the motorcycle pass.
    s.MVLO(kL, 10) = s.MVHI(kL, 10) = 0;
    only(3, Veh{.kind = kind, .move = 2, .pos = 300, .speed = 20.0f});
    int limpos = 0;
    MOVDEC(s, limpos);
    if (kind == 1) {
      EXPECT_EQ(s.MOVE2, 10);
      EXPECT_EQ(s.MVLO(kL, 10), 3);
      EXPECT_EQ(s.MVHI(kL, 10), 3);
      EXPECT_EQ(s.NEWLNK, 5);
    } else {
      EXPECT_EQ(s.MOVE2, 2);
    }
  }
}

TEST_F(LinkEnd, PocketLaneTurnsRight) {
  EngineState &s = st();
  s.PKTLEN = 100;
  only(1, Veh{.move = 4, .pos = 300, .speed = 20.0f});
  int limpos = 0;
  MOVDEC(s, limpos);
  EXPECT_EQ(s.MOVE2, 6);

  // Both right-turn links received, the right leg with its express link: the code 14.
  s.IGOOUT(1, 4, 2) = 8;
  // limpos is not reset before this second call; MOVDEC gives it a fresh value each time.
  s.MOVTBL(kL, 14) = 8;
  only(1, Veh{.move = 6, .pos = 300, .speed = 20.0f});
  MOVDEC(s, limpos);
  EXPECT_EQ(s.MOVE2, 14);
}

TEST_F(LinkEnd, PastThePocketStartWithoutARightTurnTheHighestLeftSideMovement) {
  EngineState &s = st();
  s.PKTLEN = 100;
  struct Case {
    const char *name;
    int move5, move13, expected;
  } cases[] = {
      {"bear right received", 6, 0, 5},
      {"only its local variant", 0, 7, 13},
      {"down to through", 0, 0, 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Movement 5 wins when it has a receiving link. Otherwise movement 13 wins, and with neither
    // the choice falls to through (4).
    s.MOVTBL(kL, 5) = c.move5;
    s.MOVTBL(kL, 13) = c.move13;
    only(2, Veh{.move = 6, .pos = 950, .speed = 0.0f});
    int limpos = 0;
    MOVDEC(s, limpos);
    EXPECT_EQ(s.MOVE2, c.expected);
  }
}

TEST_F(LinkEnd, MovementsWithoutReceivingLinkAreChosenAgain) {
  EngineState &s = st();
  struct Case {
    const char *name;
    int move, noLink, expected;
  } cases[] = {
      {"through without link: first right-side movement", 4, 4, 6},
      {"sharp left without link: first movement from the left", 1, 0, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    movement(4, kThrough, 3, 1, 3);
    movement(1, 0, 0, 3, 3);
    // A noLink of 0 leaves the movement table untouched, so the sharp left case keeps every
    // receiving link.
    if (c.noLink != 0)
      s.MOVTBL(kL, c.noLink) = 0;
    only(3, Veh{.move = c.move, .pos = 300, .speed = 20.0f});
    int limpos = 0;
    MOVDEC(s, limpos);
    EXPECT_EQ(s.MOVE2, c.expected);
  }
}

TEST_F(LinkEnd, SecondEnteringLinkTurnsRightIntoAnExpressLegOnlyFromAWideLeg) {
  EngineState &s = st();
  s.KIN1 = 7;
  s.KIN2 = kL;
  s.IGOOUT(1, 4, 2) = 8;
  // With LEGLOK 5 the right turn into the express leg is refused and becomes through (4); with 6
  // it is kept.
  for (int leglok : {5, 6}) {
    SCOPED_TRACE(leglok);
    s.LEGLOK = leglok;
    only(2, Veh{.move = 6, .pos = 300, .speed = 20.0f});
    int limpos = 0;
    MOVDEC(s, limpos);
    EXPECT_EQ(s.MOVE2, leglok < 6 ? 4 : 6);
  }
}

// --- Near or far ------------------------------------------------------------------------------

TEST_F(LinkEnd, NearWithinTheLookAheadOrWhenStoppingNeedsMoreThan5) {
  struct Case {
    int gap;
    float v;
    bool near;
  } cases[] = {
      {199, 30.0f, true}, {201, 30.0f, false}, // look-ahead 200 ft
      {249, 50.0f, true},                      // look-ahead 5 V
      {419, 60.0f, true}, {421, 60.0f, false}, // stopping needs 5.01 / 4.99 ft/s2
  };
  EngineState &s = st();
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.gap << " ft at " << c.v);
    // Count slot 0 of the lane is cleared first, so the lane holds only the vehicle placed by
    // only().
    s.VEHCOD(kL, 2, 0) = 0;
    only(2, Veh{.pos = kXstop - c.gap, .speed = c.v}, 0.0f);
    // XTGT starts at -1, so a far case that never sets it cannot match kXstop + 60 by chance.
    s.XTGT = -1.0f;
    int limpos = 0;
    MOVDEC(s, limpos);
    // Near the line the turning target lies beyond the movement's path.
    EXPECT_EQ(s.XTGT == float(kXstop + 60), c.near);
  }
}

// --- Waiting motorcycles ----------------------------------------------------------------------

struct JumpCase {
  const char *name;
  int move, lane, lnkop2, pocket, nabr;
  // boxes holds the count written to BOXCOD slot 0 of box lanes 1 to 3.
  int boxes[3];
  int expected;
};

// With NABR 2, two rows hold 4 motorcycles, so counts of {4, 4, 5} leave no lane to jump to and
// the result is 0. A tie between lanes goes to the lowest lane.
TEST_F(LinkEnd, MotorcycleJumpLane) {
  const JumpCase cases[] = {
      {"through: emptiest lane", 4, 2, 0, 0, 2, {2, 0, 1}, 2},
      {"tie: the lowest lane", 4, 2, 0, 0, 2, {1, 1, 3}, 1},
      {"two rows everywhere: none", 4, 2, 0, 0, 2, {4, 4, 5}, 0},
      {"right turn: its lanes", 6, 1, 0, 0, 2, {1, 0, 0}, 1},
      {"right turn past a pocket: from lane 2 only", 6, 1, 0, 100, 2, {0, 0, 0}, 0},
      {"left turn: its lane", 2, 3, 0, 0, 2, {0, 0, 1}, 3},
      {"two-stage left turn: the first two lanes", 2, 3, 1, 0, 2, {3, 1, 0}, 2},
  };
  EngineState &s = st();
  for (const JumpCase &c : cases) {
    SCOPED_TRACE(c.name);
    // MOVE2 and MOVE8 get the same movement, so the choice of lanes does not hang on which of the
    // two is read.
    s.MOVE2 = s.MOVE8 = c.move;
    s.LANE = c.lane;
    s.LNKOP2(kL) = c.lnkop2;
    s.PKTLEN = c.pocket;
    s.NABR = c.nabr;
    for (int lane = 1; lane <= 3; ++lane)
      s.BOXCOD(kL, lane, 0) = c.boxes[lane - 1];
    EXPECT_EQ(motorcycleJumpLane(s), c.expected);
  }
}

// A through motorcycle at red, first in an 11-ft lane.
class WaitingMotorcycle : public LinkEndTest {
protected:
  void SetUp() override {
    LinkEndTest::SetUp();
    st().LSIG = 3;
    st().NABR = 2;
  }
  // The motorcycle is 6 ft long (60 tenths) and stands gap feet short of the line at 7 ft/s; trem
  // sets TREM(1), and the function returns the limit MOVDEC chose.
  int run(int gap, float trem) {
    EngineState &s = st();
    s.TREM(1) = trem;
    only(2, Veh{.kind = 1, .pos = kXstop - gap, .speed = 7.0f, .lengthTenths = 60}, 0.0f);
    int limpos = 0;
    MOVDEC(s, limpos);
    return limpos;
  }
};

TEST_F(WaitingMotorcycle, FarAndWithinReachOfTheIntervalJumpsIntoTheBox) {
  EngineState &s = st();
  // It jumps to 10 ft past the line. The crossing time is the 250 ft gap plus the 6 ft length,
  // over 10: 256 / 10 = 25.6 s.
  EXPECT_EQ(run(250, 30.0f), kXstop + 10);
  EXPECT_EQ(s.GONE, 1);
  EXPECT_EQ(s.VEHCOD(kL, 2, 0), 0) << "left the lane for the box";
  EXPECT_NEAR(s.TCROSS, (250.0 + 6.0) / 10.0, 1e-4) << "crossing timed from where it stood";
}

TEST_F(WaitingMotorcycle, OutOfReachAdvancesOnceAndNeverPastTheLine) {
  EngineState &s = st();
  EXPECT_EQ(run(250, 5.0f), kXstop);
  EXPECT_EQ(s.GONE, 0);
  // A single 7 ft step takes the position from kXstop - 250 to kXstop - 243, while the limit stays
  // at the line.
  EXPECT_EQ(s.IVPOS(kL, 2, 1), kXstop - 250 + 7) << "one step of 7 ft, not two";
}

TEST_F(WaitingMotorcycle, NearTheLineStopsAtIt) {
  EngineState &s = st();
  EXPECT_EQ(run(150, 30.0f), kXstop);
  EXPECT_EQ(s.GONE, 0);
  // The lane count still reads 1, so the motorcycle stayed in its lane rather than moving to the
  // box.
  EXPECT_EQ(s.VEHCOD(kL, 2, 0), 1);
}

TEST_F(LinkEnd, BusAtTheLinkEndWithDwellLeftStopsForTheStep) {
  EngineState &s = st();
  s.VEHCOD(kL, 2, 0) = 0;
  const int slot = push(kL, 2, Veh{.kind = 4, .pos = 300, .speed = 20.0f});
  // The packed IVTIM gives the bus a dwell time still to run, and XST = 300 matches its position.
  s.IVTIM(kL, 2, slot) = pack::packIvtim(1, 3, 50);
  current(2, slot);
  s.XST = 300;
  int limpos = 0;
  MOVDEC(s, limpos);
  EXPECT_EQ(consoleLines().at(0), " ***ERROR: NOT SUPPOSE TO REACH THIS POINT");
  // The bus keeps its place at 300 with speed 0, even though the console reports the point as one
  // it should not reach.
  EXPECT_EQ(s.IVPOS(kL, 2, 1), 300);
  EXPECT_EQ(s.VSPD(kL, 2, 1), 0.0f);
}

} // namespace
} // namespace drovik::testing
