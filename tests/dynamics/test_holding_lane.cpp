// The holding lane: held vehicles released front first into their receiving lanes while the
// lane ahead is clear, the conflict check lets them go and the per-movement caps allow; the
// record written into the receiving lane.
#include "control/packing.h"
#include "dynamics/dynamics_fixture.h"
#include "dynamics/holding_lane.h"

namespace drovik::testing {
namespace {

constexpr int kNode = 1;
constexpr int kHold = 1;               // the local entry link of leg 1, holding lane 9
constexpr int kLeft = 12, kAhead = 13; // receiving links of movements 3 and 4 (12)
constexpr int kMc = 1, kCar = 2;
constexpr int kHolding = 9;

class HoldingLaneTest : public DynamicsTest {
protected:
  void SetUp() override {
    DynamicsTest::SetUp();
    EngineState &s = st();
    makeLink(kHold, 2, 1000, 40);
    makeLink(kLeft, 2, 800, 30);
    makeLink(kAhead, 2, 600, 50);
    s.NLEG(kNode) = 4;
    s.NODLEG(kHold, 0) = pack::packNodleg(1, kNode);
    s.IGOIN(kNode, 1, 1) = kHold;
    s.JDB1(kHold) = 1;
    s.JDB2(kHold) = 2;
    s.LEGRCV(kNode, 1, 3) = 2;
    s.LEGRCV(kNode, 1, 4) = 3;
    s.IGOOUT(kNode, 2, 1) = kLeft;
    s.IGOOUT(kNode, 3, 1) = kAhead;
    s.MOVTBL(kHold, 3) = kLeft;
    s.MOVTBL(kHold, 4) = s.MOVTBL(kHold, 12) = kAhead;
    s.IXWOUT(kHold) = 40;
    s.IXWIN(kHold) = 30;
    s.IXWIN(kLeft) = 120;
    s.IXWIN(kAhead) = 100;
    s.LVAL28(kHold, 1) = 3.0f;
    s.KLINK = kHold;
    s.KNODE = kNode;
    s.KLEG = 1;
    s.KIN1 = kHold;
    s.KCTRL = 2;
    s.KJDB2 = 2;
    s.ISIM = 200;
  }

  int hold(int kind, int move, int id) {
    return push(kHold, kHolding,
                Veh{.kind = kind,
                    .move = move,
                    .pos = st().IXWOUT(kHold),
                    .lengthTenths = kind == kMc ? 60 : 150,
                    .id = id});
  }
  int held() { return st().VEHCOD(kHold, kHolding, 0); }
  int count(int link) { return st().VEHCOD(link, 1, 0); }
};

TEST_F(HoldingLaneTest, EmptyHoldingLaneReturnsAtOnce) {
  HOLDIN(st());
  EXPECT_EQ(st().ACALL, 1);
  EXPECT_EQ(count(kLeft), 0);
}

TEST_F(HoldingLaneTest, ReleasesUnderThePerMovementCaps) {
  struct Case {
    const char *what;
    std::vector<int> kinds; // held front first, all of movement 3
    int released;
  } const cases[] = {
      {"two cars, then a motorcycle ends the release", {kCar, kCar, kMc}, 2},
      {"a motorcycle, then a car ends the release", {kMc, kCar, kCar}, 1},
      {"a car, then a motorcycle goes too", {kCar, kMc}, 2},
  };
  EngineState &s = st();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    s.VEHCOD(kHold, kHolding, 0) = s.VEHCOD(kLeft, 1, 0) = 0;
    int id = 1;
    for (int kind : c.kinds)
      hold(kind, 3, id++);
    HOLDIN(s);
    EXPECT_EQ(count(kLeft), c.released);
    EXPECT_EQ(held(), int(c.kinds.size()) - c.released);
    for (int k = 1; k <= c.released; ++k)
      EXPECT_EQ(s.IVID(kLeft, 1, k), k);
    if (held() > 0) {
      EXPECT_EQ(s.IVID(kHold, kHolding, 1), c.released + 1);
    }
  }
}

TEST_F(HoldingLaneTest, VehicleStillInTheCrossingAheadEndsTheRelease) {
  EngineState &s = st();
  push(kLeft, 1, Veh{.pos = 50, .lengthTenths = 150}); // rear 35 ft < 40 ft into the link
  hold(kCar, 3, 1);
  hold(kCar, 4, 2); // another receiving link, not looked at in this step
  HOLDIN(s);
  EXPECT_EQ(s.STPFLG, 4);
  EXPECT_EQ(held(), 2);
  EXPECT_EQ(count(kAhead), 0);
}

TEST_F(HoldingLaneTest, EntryPlaceAndSpeed) {
  struct Case {
    const char *what;
    int move;
    int lastPos; // 0 = empty receiving lane
    float lastSpeed;
    int pos;
    float speed;
  } const cases[] = {
      {"straight on into an empty lane: end of the crossing", 12, 0, 0, 100, 10.0f},
      {"turning into an empty lane: half the crossing", 3, 0, 0, 60, 10.0f},
      {"behind a vehicle at 12 ft/s: at most 10 ft/s", 3, 200, 12.0f, 167, 10.0f},
      {"behind a vehicle at 8 ft/s: its speed", 3, 200, 8.0f, 171, 8.0f},
  };
  EngineState &s = st();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const int link = s.MOVTBL(kHold, c.move);
    s.VEHCOD(kHold, kHolding, 0) = s.VEHCOD(link, 1, 0) = s.VEHCOD(link, 2, 0) = 0;
    // Straight on goes to the far lane of the receiving link, a turn to the near lane.
    const int lane = c.move == 12 ? 2 : 1;
    if (c.lastPos > 0)
      push(link, lane, Veh{.pos = c.lastPos, .speed = c.lastSpeed});
    hold(kCar, c.move, 7);
    HOLDIN(s);
    const int slot = c.lastPos > 0 ? 2 : 1;
    ASSERT_EQ(s.VEHCOD(link, lane, 0), slot);
    EXPECT_EQ(s.IVPOS(link, lane, slot), c.pos);
    EXPECT_FLOAT_EQ(s.VSPD(link, lane, slot), c.speed);
    EXPECT_EQ(s.IVID(link, lane, slot), 7);
    EXPECT_EQ(s.RCVLAN(kHold, c.move, kHolding, kCar), lane);
  }
}

TEST_F(HoldingLaneTest, ReleasedRecord) {
  EngineState &s = st();
  const int slot = hold(kMc, 3, 9);
  s.VDES(kHold, kHolding, slot) = 50.0f;
  s.VDES0(kHold, kHolding, slot) = 44.0f;
  s.VSENS(kHold, kHolding, slot) = 0.8f;
  s.ISTOPT(kHold, kHolding, slot) = 6;
  HOLDIN(s);
  ASSERT_EQ(count(kLeft), 1);
  // Free-flow speeds 30 mph on the receiving link and 40 on the holding link.
  EXPECT_FLOAT_EQ(s.VDES(kLeft, 1, 1), float(30.0 * 50.0f / 40.0));
  EXPECT_FLOAT_EQ(s.VDES0(kLeft, 1, 1), float(30.0 * 44.0f / 40.0));
  EXPECT_FLOAT_EQ(s.VSENS(kLeft, 1, 1), 0.8f);
  EXPECT_EQ(s.ISTOPT(kLeft, 1, 1), 6);
  EXPECT_EQ(s.IVTIM(kLeft, 1, 1), -200);
  EXPECT_EQ(s.IVA17(kLeft, 1, 1), -1);
  EXPECT_EQ(pack::lastAccelTenths(s.IVLEN(kLeft, 1, 1)), 0);
  // 800 ft link, entered at 60 ft: (6 + 800 + 6 - 60) ft at 37.5 ft/s take 20 s.
  EXPECT_EQ(s.ITFARR(kLeft, 1, 1), 220);
  EXPECT_EQ(s.ITFREE(kLeft, 1, 1), 800 * 10000 + 220);
}

TEST_F(HoldingLaneTest, MotorcycleDesiredSpeedIsCappedOnBothLinks) {
  EngineState &s = st();
  s.IFFS(kHold) = 50;
  s.IFFS(kLeft) = 60;
  const int slot = hold(kMc, 3, 1);
  s.VDES(kHold, kHolding, slot) = 60.0f;
  hold(kCar, 3, 2);
  s.VDES(kHold, kHolding, 2) = 60.0f;
  s.IXWOUT(kHold) = 0; // the car may follow the motorcycle at once
  HOLDIN(s);
  ASSERT_EQ(count(kLeft), 1);                  // the car waits: a motorcycle of its movement went
  EXPECT_FLOAT_EQ(s.VDES(kLeft, 1, 1), 60.0f); // 43.7 / 43.7
}

TEST_F(HoldingLaneTest, ConflictKeepsAVehicleWaitingAndTheNextIsExamined) {
  EngineState &s = st();
  // A car in the own box, 1.8 s from the common point of the straight-on path.
  s.BOXCOD(kHold, 2, 0) = 1;
  s.BOXCOD(kHold, 2, 1) = pack::packVehcod(kCar, 4, 5);
  s.IBLEN(kHold, 2, 1) = pack::packIvlen(150, 0);
  s.BSPD(kHold, 2, 1) = 10.0f;
  s.IBTIM(kHold, 2, 1) = 100;
  hold(kCar, 12, 1);
  hold(kCar, 3, 2);
  HOLDIN(s);
  EXPECT_EQ(held(), 1);
  EXPECT_EQ(s.IVID(kHold, kHolding, 1), 1);
  EXPECT_EQ(count(kLeft), 1);
}

} // namespace
} // namespace drovik::testing
