// Passing and yielding far from the stop line: critical gaps, the neighbour search from the
// back, the move with a new speed, and the rules that decide when to pass or to make room.
#include "dynamics/lane_change_fixture.h"
#include "dynamics/passing.h"
#include "dynamics/target_lanes.h"

namespace drovik::testing {
namespace {

class PassingTest : public LaneChangeTest {
protected:
  // Lanes 1..2 for the current vehicle, far from the line (XSTOP 3000).
  void SetUp() override {
    LaneChangeTest::SetUp();
    st().LCLO = 1;
    st().LCHI = 2;
    st().RANYY = 0.5f;
  }
  // The vehicle ahead in the own lane stands at `lead` with speed `speed`; the current vehicle
  // follows it.
  void behind(int lane, int lead, float speed, const Veh &self) {
    push(kL, lane, car(lead, speed, 2));
    place(lane, self);
  }
};

struct GapByKind {
  const char *name;
  Veh veh;
  float sens, speed, gap;
};

TEST_F(PassingTest, CriticalGapByKind) {
  const GapByKind cases[] = {
      {"motorcycle standing", motorcycle(1000, 0, 1), 1.0f, 0.0f, 1.0968f},
      {"car at the curve's middle", car(1000, 0, 1), 1.0f, 23.411f, 1.2289f},
      {"car, keen driver", car(1000, 0, 1), 0.8f, 23.411f, 0.8f * 1.2289f},
      {"truck at the curve's middle", truck(1000, 0, 1), 1.0f, 21.05f, 2.56735f},
      {"bus like a truck", Veh{.kind = 4, .pos = 1000, .lengthTenths = 400}, 1.0f, 21.05f,
       2.56735f},
  };
  for (const GapByKind &c : cases) {
    SCOPED_TRACE(c.name);
    clearLanes();
    const int slot = place(1, c.veh);
    st().VSENS(kL, 1, slot) = c.sens;
    EXPECT_NEAR(LCGAP(st(), c.speed), c.gap, 2e-4);
  }
}

TEST_F(PassingTest, BackwardSearchTakesLowerLanesOneStepBack) {
  EngineState &s = st();
  Veh ahead = car(1200, 30, 1);
  ahead.accel = 20; // 2 ft/s2 in its last step
  push(kL, 1, car(1400, 40, 4));
  push(kL, 1, ahead);
  push(kL, 1, car(900, 20, 3));
  place(2, car(1000, 20, 9));
  NEBSR2(s, 1);
  EXPECT_EQ(s.LDX, 2);
  EXPECT_FLOAT_EQ(s.LDSPD, 28.0f);
  EXPECT_FLOAT_EQ(s.LDPOS, 1200.0f - 29.0f);
  EXPECT_FLOAT_EQ(s.LDPOSR, 1200.0f);
  EXPECT_FLOAT_EQ(s.LDSPDR, 30.0f);
  EXPECT_FLOAT_EQ(s.LLPOSR, 1400.0f);
  EXPECT_FLOAT_EQ(s.FLPOS, 880.0f);
  EXPECT_FLOAT_EQ(s.FLPOSR, 900.0f);

  // A higher lane: present values; an empty one: the defaults.
  NEBSR2(s, 3);
  EXPECT_EQ(s.LDX, 0);
  EXPECT_EQ(s.LDPOS, 99999.0f);
  EXPECT_EQ(s.FLPOS, -99999.0f);
  EXPECT_EQ(s.LLPOS, 100999.0f);
  EXPECT_EQ(s.LLSPD, 1014.0f);
}

TEST_F(PassingTest, EmptyLaneTakesTheVehicleAtItsPlaceAndSpeed) {
  EngineState &s = st();
  place(1, car(1000, 20, 9));
  s.NEBOR = 2;
  NEBSR2(s, 2);
  ASSERT_TRUE(BAYMOV(s, s.YLEAD, 1));
  EXPECT_EQ(ids(2), std::vector<int>{9});
  EXPECT_EQ(positions(2), std::vector<int>{1000});
  EXPECT_FLOAT_EQ(s.VSPD(kL, 2, 1), 20.0f);

  // Into a lower lane that has moved: one step ahead.
  clearLanes();
  place(2, car(1000, 20, 9));
  s.NEBOR = 1;
  NEBSR2(s, 1);
  ASSERT_TRUE(BAYMOV(s, s.YLEAD, 1));
  EXPECT_EQ(positions(1), std::vector<int>{1020});
}

TEST_F(PassingTest, PassAheadOfTheTargetLanesLeader) {
  EngineState &s = st();
  push(kL, 2, car(700, 40, 1));
  push(kL, 2, car(520, 20, 2));
  place(1, car(500, 20, 9));
  s.NEBOR = 2;
  NEBSR2(s, 2);
  s.LDRLEN = 15.0f;
  ASSERT_TRUE(BAYMOV(s, 600.0f, 2));
  EXPECT_EQ(ids(2), (std::vector<int>{1, 9, 2}));
  EXPECT_EQ(positions(2), (std::vector<int>{700, 555, 520}));
  EXPECT_FLOAT_EQ(s.VSPD(kL, 2, 2), 27.0f);

  // Not without room behind the own vehicle ahead.
  clearLanes();
  push(kL, 2, car(700, 40, 1));
  push(kL, 2, car(520, 20, 2));
  place(1, car(500, 20, 9));
  NEBSR2(s, 2);
  EXPECT_FALSE(BAYMOV(s, 560.0f, 2));
}

TEST_F(PassingTest, TruckMakesRoomWithNobodyBehind) {
  EngineState &s = st();
  place(2, truck(500, 30, 9));
  BAYENT(s);
  EXPECT_EQ(ids(1), std::vector<int>{9});
  EXPECT_EQ(positions(1), std::vector<int>{530});

  // A car with nobody behind and open road ahead stays.
  clearLanes();
  place(2, car(500, 30, 9));
  BAYENT(s);
  EXPECT_EQ(ids(2), std::vector<int>{9});
}

TEST_F(PassingTest, NoWishWhenTheVehicleAheadIsFarAndNotSlower) {
  EngineState &s = st();
  behind(1, 1000, 40, car(500, 40, 9));
  BAYENT(s);
  EXPECT_EQ(ids(1), (std::vector<int>{2, 9}));

  // A slower vehicle close ahead: it passes in the higher lane, at its speed.
  clearLanes();
  behind(1, 560, 20, car(500, 40, 9));
  BAYENT(s);
  EXPECT_EQ(ids(2), std::vector<int>{9});
  EXPECT_FLOAT_EQ(s.VSPD(kL, 2, 1), 40.0f);
}

TEST_F(PassingTest, LowerLaneOnlyForAHighDesiredSpeed) {
  // In the highest lane of its range behind a slower car; the lower lane is empty. The desired
  // speed 50 ft/s is below 1.323 x 40 mph but above 1.323 x 30 mph.
  for (int ffs : {40, 30}) {
    SCOPED_TRACE(ffs);
    clearLanes();
    EngineState &s = st();
    s.IFFS(kL) = ffs;
    behind(2, 560, 20, car(500, 40, 9));
    BAYENT(s);
    EXPECT_EQ(ids(1), ffs == 40 ? std::vector<int>{} : std::vector<int>{9});
  }
  st().IFFS(kL) = 40;
}

TEST_F(PassingTest, CourtesyTowardAFasterVehicleInTheHighestLane) {
  // A car 85 ft behind in the target lane closes in at 45 ft/s: a considerate driver
  // (sensitivity at least 0.95) stays, a keener one passes.
  for (float sens : {1.0f, 0.9f}) {
    SCOPED_TRACE(sens);
    clearLanes();
    EngineState &s = st();
    push(kL, 2, car(400, 45, 3));
    behind(1, 560, 20, car(500, 40, 9));
    s.SEN2 = sens;
    BAYENT(s);
    EXPECT_EQ(ids(2), sens >= 0.95f ? std::vector<int>{3} : (std::vector<int>{9, 3}));
  }
}

TEST_F(PassingTest, NothingNearTheLineOrAtTheLinkStart) {
  EngineState &s = st();
  behind(1, 200, 20, car(100, 40, 9)); // within 120 ft of the link's start
  BAYENT(s);
  EXPECT_EQ(ids(1), (std::vector<int>{2, 9}));
}

} // namespace
} // namespace drovik::testing
