// Conflicts at the intersection on a two-approach node: a left turner and the opposing
// approach, timed against the critical gap; the signal and priority rules; the merge from a
// divided right-turn pocket.
#include "control/packing.h"
#include "dynamics/conflicts.h"
#include "dynamics/dynamics_fixture.h"

#include <cmath>

namespace drovik::testing {
namespace {

constexpr int kNode = 1;
constexpr int kOwn = 1, kOpposite = 3; // approach links on legs 1 and 3
// Leaving links on legs 1..4; the legs go round the node so that a left turn from leg 1
// reaches leg 2.
constexpr int kOut[5] = {0, 11, 12, 13, 14};
constexpr int kLength = 1000;
constexpr int kCrossing = 60; // IXWIN of the opposite approach
constexpr int kMc = 1, kCar = 2;

class ConflictsTest : public DynamicsTest {
protected:
  void SetUp() override {
    DynamicsTest::SetUp();
    EngineState &s = st();
    s.NLEG(kNode) = 4;
    approach(kOwn, 1);
    approach(kOpposite, 3);
    for (int leg = 1; leg <= 4; ++leg) {
      s.IGOOUT(kNode, leg, 1) = kOut[leg];
      makeLink(kOut[leg], 2, 800);
    }
    // Legs reached by left (2), through (4) and right (6) from each approach leg.
    for (int leg : {1, 3}) {
      s.LEGRCV(kNode, leg, 2) = leg % 4 + 1;
      s.LEGRCV(kNode, leg, 4) = (leg + 1) % 4 + 1;
      s.LEGRCV(kNode, leg, 6) = (leg + 2) % 4 + 1;
    }
    for (int link : {kOwn, kOpposite}) {
      const int leg = link;
      for (int m : {2, 4, 6})
        s.MOVTBL(link, m) = kOut[s.LEGRCV(kNode, leg, m)];
    }
    s.IXWIN(kOpposite) = kCrossing;
    s.LVAL28(kOwn, 1) = 3.0f;
    control(2);

    // The current vehicle: a car turning left at the stop line of the own approach.
    s.KLINK = kOwn;
    s.KNODE = kNode;
    s.KLEG = 1;
    s.KIN1 = kOwn;
    s.LANE = 2;
    s.KJDB2 = 2;
    s.XSTOP = kLength;
    s.X = float(kLength);
    s.V = 0.0f;
    s.KIND2 = kCar;
    s.MOVE2 = s.MOVE8 = 2;
    s.SEN2 = 1.0f;
    s.NEWLNK = s.MOVTBL(kOwn, 2);
    s.ACALL = 2;
    s.PKTLEN = 0;
    s.MOVGEO(kOwn, 2) = pack::packMovgeo(25, 10);
  }

  void approach(int link, int leg) {
    EngineState &s = st();
    makeLink(link, 2, kLength);
    s.NODLEG(link, 0) = pack::packNodleg(leg, kNode);
    s.IGOIN(kNode, leg, 1) = link;
    s.JDB1(link) = 1;
    s.JDB2(link) = 2;
  }

  // Both approaches under control type `type` (1 = signal).
  void control(int type) {
    EngineState &s = st();
    for (int link : {kOwn, kOpposite})
      s.LGEO2(link) = pack::controlTypePart(type) + pack::downstreamNodePart(kNode) + kLength;
    s.KCTRL = type;
  }

  // Time of the current car (standing at the line, 7 ft/s2) over the 25 ft to the common point.
  static double ownTime() { return std::sqrt(2.0 * 7.0 * 25.0) / 7.0; }

  // A car of the opposite approach (lane 1, movement `move`, at 30 ft/s) placed so that it
  // reaches the middle of the crossing `t` s from now.
  int opposingAt(double t, int move = 4, float speed = 30.0f) {
    const double d = speed * t + 0.5 * 7.0 * t * t;
    const int pos = int(std::lround(kLength + kCrossing / 2 - d));
    return push(kOpposite, 1, Veh{.kind = kCar, .move = move, .pos = pos, .speed = speed});
  }

  int check() {
    int kase = -1;
    CONFCK(st(), kase);
    return st().STPFLG;
  }
};

TEST_F(ConflictsTest, EmptyNodeLetsTheVehicleGo) { EXPECT_EQ(check(), 0); }

TEST_F(ConflictsTest, UTurnLeavesByItsOwnLeg) {
  EngineState &s = st();
  s.MOVE2 = s.MOVE8 = 8;
  s.NEWLNK = kOut[1];
  opposingAt(ownTime() + 1.0, 2);
  check();
  EXPECT_EQ(s.RLEG, 1);
}

TEST_F(ConflictsTest, LeftTurnAgainstOpposingThroughByGap) {
  struct Case {
    const char *what;
    double behind; // s the opposing car arrives after the turner
    float sen;
    int stpflg;
  } const cases[] = {
      {"2 s behind, gap 3 s", 2.0, 1.0f, 1},
      {"4 s behind, gap 3 s", 4.0, 1.0f, 0},
      {"2 s behind, a keen driver needs 1.95 s", 2.0, 0.7f, 0},
      {"1.5 s behind, a keen driver needs 1.95 s", 1.5, 0.7f, 1},
      {"2.9 s behind, gap 3 s", 2.9, 1.0f, 1},
      {"arrives first", -1.0, 1.0f, 0},
  };
  EngineState &s = st();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    s.VEHCOD(kOpposite, 1, 0) = 0;
    opposingAt(ownTime() + c.behind);
    s.SEN2 = c.sen;
    EXPECT_EQ(check(), c.stpflg);
  }
}

TEST_F(ConflictsTest, PathsThatDoNotCross) {
  struct Case {
    const char *what;
    int move;
    int receivingLanes;
    int stpflg;
  } const cases[] = {
      {"opposing left turn passes on the other side", 2, 2, 0},
      {"opposing right turn into a two-lane receiving link", 6, 2, 0},
      {"opposing right turn into a one-lane receiving link", 6, 1, 1},
  };
  EngineState &s = st();
  // A less controlled opposite approach: every pair on crossing or merging paths is timed.
  s.LGEO2(kOpposite) = pack::controlTypePart(0) + pack::downstreamNodePart(kNode) + kLength;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    s.VEHCOD(kOpposite, 1, 0) = 0;
    s.JDA2(s.NEWLNK) = c.receivingLanes;
    opposingAt(ownTime() + 1.0, c.move);
    EXPECT_EQ(check(), c.stpflg);
  }
}

TEST_F(ConflictsTest, PriorityDecidesBetweenUnsignalizedApproaches) {
  EngineState &s = st();
  opposingAt(ownTime() + 1.0, 4);
  EXPECT_EQ(check(), 1); // the left turner yields to the through car
  // A through car does not yield to an opposing left turner: the same timing, roles swapped.
  s.VEHCOD(kOpposite, 1, 0) = 0;
  opposingAt(ownTime() + 1.0, 2);
  s.MOVE2 = s.MOVE8 = 4;
  s.NEWLNK = s.MOVTBL(kOwn, 4);
  s.MOVGEO(kOwn, 4) = pack::packMovgeo(25, 10);
  EXPECT_EQ(check(), 0);
}

TEST_F(ConflictsTest, ALessControlledApproachIsAlwaysTimed) {
  EngineState &s = st();
  s.LGEO2(kOpposite) = pack::controlTypePart(0) + pack::downstreamNodePart(kNode) + kLength;
  opposingAt(ownTime() + 1.0, 2); // even a left turner of lower rank
  s.MOVE2 = s.MOVE8 = 4;
  s.NEWLNK = s.MOVTBL(kOwn, 4);
  s.MOVGEO(kOwn, 4) = pack::packMovgeo(25, 10);
  EXPECT_EQ(check(), 1);
  s.LGEO2(kOpposite) = pack::controlTypePart(3) + pack::downstreamNodePart(kNode) + kLength;
  EXPECT_EQ(check(), 0);
}

TEST_F(ConflictsTest, SignalsDecideWhoGoes) {
  struct Case {
    const char *what;
    bool otherGreen, ownGreen;
    int acall;
    int stpflg;
  } const cases[] = {
      {"other green, own red, at the stop line", true, false, 2, 1},
      {"other green, own red, from the box", true, false, 1, 0},
      {"both green: timed by priority", true, true, 2, 1},
      {"other red: its lane vehicles are not timed", false, true, 2, 0},
  };
  EngineState &s = st();
  control(1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    s.GRNFLG.fill(0);
    s.GRNFLG(kNode, 3, 1, 4) = c.otherGreen ? 1 : 0;
    s.GRNFLG(kNode, 1, 1, 2) = c.ownGreen ? 1 : 0;
    s.VEHCOD(kOpposite, 1, 0) = 0;
    opposingAt(ownTime() + 1.0, 4);
    s.ACALL = c.acall;
    s.X = c.acall == 2 ? float(kLength) : 0.0f;
    EXPECT_EQ(check(), c.stpflg);
  }
}

// A box record of the opposite approach: kind, movement, position past the line, speed.
void boxRecord(EngineState &s, int lane, int kind, int move, int pos, float speed) {
  const int slot = ++s.BOXCOD(kOpposite, lane, 0);
  s.BOXCOD(kOpposite, lane, slot) = pack::packVehcod(kind, move, 5) + pos;
  s.IBLEN(kOpposite, lane, slot) = pack::packIvlen(kind == kMc ? 60 : 150, 0);
  s.BSPD(kOpposite, lane, slot) = speed;
  s.IBTIM(kOpposite, lane, slot) = 100;
}

TEST_F(ConflictsTest, StandingMotorcycleInTheOtherBoxEndsThatLane) {
  EngineState &s = st();
  control(1);
  s.GRNFLG(kNode, 3, 1, 4) = 1;
  s.GRNFLG(kNode, 1, 1, 2) = 1;
  opposingAt(ownTime() + 1.0, 4);
  EXPECT_EQ(check(), 1);
  boxRecord(s, 1, kMc, 4, 5, 0.0f);
  EXPECT_EQ(check(), 0);
}

TEST_F(ConflictsTest, BoxVehicleOfTheOppositeApproachIsTimed) {
  EngineState &s = st();
  // A car standing at the start of the box: 30 ft to the middle of the crossing take it 2.93 s,
  // just after the turner's 2.67 s.
  boxRecord(s, 1, kCar, 4, 0, 0.0f);
  EXPECT_EQ(check(), 1);
  // A motorcycle waiting 10 ft into the box is not on its way.
  s.BOXCOD(kOpposite, 1, 0) = 0;
  boxRecord(s, 1, kMc, 4, 10, 0.0f);
  EXPECT_EQ(check(), 0);
}

// --- Merge from the divided right-turn pocket ---------------------------------------------------

class PocketMergeTest : public ConflictsTest {
protected:
  void SetUp() override {
    ConflictsTest::SetUp();
    EngineState &s = st();
    s.LANE = 1;
    s.PKTLEN = 100;
    s.MOVE2 = s.MOVE8 = 6;
    s.NEWLNK = s.MOVTBL(kOwn, 6);
    s.IXWIN(s.NEWLNK) = 40;   // the merge point lies 60 ft into the receiving link
    s.X = float(kLength - 5); // 0.43 s to the line
    s.V = 10.0f;
  }
  // A car in lane 1 of the receiving link.
  void receiving(int pos, float speed, int lengthTenths = 150) {
    push(st().NEWLNK, 1,
         Veh{.kind = kCar, .move = 4, .pos = pos, .speed = speed, .lengthTenths = lengthTenths});
  }
};

TEST_F(PocketMergeTest, MergeCases) {
  struct Case {
    const char *what;
    int pos;
    float speed;
    int stpflg;
  } const cases[] = {
      {"nobody near the merge", 300, 10.0f, 0},
      {"straddling the merge point, slow", 65, 2.0f, 2},
      {"straddling the merge point, clearing it fast", 65, 20.0f, 0},
      {"approaching the merge point within the gap", 40, 10.0f, 2},
      {"too fast to accelerate, past the merge point first", 40, 66.0f, 0},
      {"too fast to accelerate, arriving with the turner", 0, 66.0f, 2},
  };
  EngineState &s = st();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    s.VEHCOD(s.NEWLNK, 1, 0) = 0;
    receiving(c.pos, c.speed);
    EXPECT_EQ(check(), c.stpflg);
  }
}

} // namespace
} // namespace drovik::testing
