// Acceleration capability, car following, heavy-vehicle acceleration and the stop target. The
// expected values were worked out by hand (in double precision) from the model's formulas.
#include "dynamics/car_following.h"
#include "dynamics/dynamics_fixture.h"

#include <cmath>
#include <random>

namespace drovik::testing {
namespace {

// The one link every case drives on. SetUp points both of its end nodes at kSource, and the
// capability table switches one end to node 1, per row, to mark it internal.
constexpr int kL = 1;
constexpr int kSource = 60;
// Absolute tolerance against the hand-worked double values. The engine works in float, so derived
// results are compared with this margin and not for equality.
constexpr double kTol = 1e-4;

// Fixture with a two-lane, 1000 ft link and a current vehicle on it. Each case calls vehicle() and
// then leader() before the rule under test; any field a case leaves unset keeps SetUp's value, or
// the value an earlier row of the same test left behind.
class CarFollowingTest : public DynamicsTest {
protected:
  void SetUp() override {
    DynamicsTest::SetUp();
    EngineState &s = st();
    makeLink(kL, 2, 1000, 40);
    s.IDNN(kL) = kSource;
    s.IUPN(kL) = kSource;
    s.DRATE(kL, 1) = 1706.0f;
    s.DRATE(kL, 2) = 1550.0f;
    s.DRATE(kL, 3) = 1537.0f;
    s.CFTHR(kL) = s.CFLFT(kL) = s.CFRGT(kL) = 0.2f;
    s.NLTLN(kL) = 2;
    s.MODEL = 1;
    s.TRKWGT = 20000.0f;
    s.TRKPOW = 150.0f;
    s.TRKFMX = float(0.375 * 196132.0 * 0.6);
    s.KLINK = kL;
    s.LANE = 1;
    s.I = 1;
    // The stop target is the link's end, so rows at x = 900, 930 or 950 are 100, 70 or 50 ft short
    // of it.
    s.XSTOP = 1000;
    s.SEN2 = 1.0f;
    s.VDESC = 50.0f;
    s.XRC = 5.0f;
    s.GRDV = 0.0f;
    // A full one-second step. FollowingTable relies on DTF2 staying 1 when it checks the step
    // fraction handed back.
    s.DTF = s.DTF2 = 1.0f;
  }

  // X0 is set with X here, but leader() overwrites X0 with the leader's position. Calling
  // vehicle() then leader() leaves X0 at the leader; calling vehicle() alone, as the capability
  // table does, leaves it at the follower.
  void vehicle(int kind, int move8, float v, float x) {
    EngineState &s = st();
    s.KIND2 = kind;
    s.MOVE2 = s.MOVE8 = move8;
    s.V = v;
    s.X = s.X0 = x;
  }

  // The current and previous leader speeds are both set to `speed`, so the leader is seen as not
  // having changed speed.
  void leader(float pos, float speed, float length, float acc) {
    EngineState &s = st();
    s.CFPOS = s.X0 = pos;
    s.CFSPD = s.CFSPD0 = speed;
    s.LDRLEN = length;
    s.CFACC = acc;
  }
};

// One capability row. sen goes to SEN2 and grade to GRDV; the two flags make the link's downstream
// or upstream node internal; accmax and acc are the expected ACCMAX and ACC.
struct CapabilityCase {
  const char *name;
  int kind, move8;
  float sen, v, x, grade;
  bool downInternal, upInternal;
  double accmax, acc;
};

TEST_F(CarFollowingTest, CapabilityByKindMovementGradeAndLimits) {
  const CapabilityCase cases[] = {
      {"motorcycle through", 1, 4, 1.0f, 10, 100, 0, false, false, 9.194199, 9.194199},
      {"car through", 2, 4, 1.0f, 10, 100, 0, false, false, 4.236630, 4.236630},
      {"timid car driver, f at its upper clamp", 2, 4, 0.3f, 0, 100, 0, false, false, 11.020694,
       11.020694},
      {"truck", 3, 4, 1.0f, 10, 100, 0, false, false, 2.936061, 2.936061},
      {"bus below 14 km/h", 4, 4, 1.0f, 2, 100, 0, false, false, 3.238678, 3.238678},
      {"car on a grade", 2, 4, 1.0f, 10, 100, 4, false, false, 4.211266, 4.211266},
      {"car above its grade speed", 2, 4, 1.0f, 45, 100, 4, false, false, -0.025364, -0.025364},
      {"truck on a grade", 3, 4, 1.0f, 10, 100, 4, false, false, 2.398744, 2.398744},
      {"left turn slow near the line", 2, 2, 1.0f, 5, 950, 0, false, false, 5.456883, 5.456883},
      {"movement 1", 2, 1, 1.0f, 5, 100, 0, false, false, 4.882474, 4.882474},
      {"motorcycle right turn 7 near the line", 1, 7, 1.0f, 5, 950, 0, false, false, 7.306692,
       7.306692},
      {"car right turn 7", 2, 7, 1.0f, 5, 100, 0, false, false, 4.060371, 4.060371},
      {"movement 8", 2, 8, 1.0f, 5, 100, 0, false, false, 3.282335, 3.282335},
      {"approach, braking kept", 2, 4, 1.0f, 52, 930, 0, true, false, 1.316249, -3.198214},
      {"approach, cap overrides", 2, 4, 1.0f, 60, 900, 0, true, false, 1.100315, -3.0},
      {"approach within a second", 2, 4, 1.0f, 60, 950, 0, true, false, 1.100315, -12.5},
      {"leaving an intersection too fast", 2, 4, 1.0f, 55, 100, 0, false, true, 1.228213, -5.0},
      {"speed cap", 2, 4, 1.0f, 48, 100, 0, false, false, 1.448755, 1.448755},
  };
  EngineState &s = st();
  // Rows share one state that is never reset between them, so a new row must set every field an
  // earlier row changed.
  for (const CapabilityCase &c : cases) {
    SCOPED_TRACE(c.name);
    s.IDNN(kL) = c.downInternal ? 1 : kSource;
    s.IUPN(kL) = c.upInternal ? 1 : kSource;
    s.SEN2 = c.sen;
    s.GRDV = c.grade;
    vehicle(c.kind, c.move8, c.v, c.x);
    // ACCMAX is the capability. ACC is the value to be used: in the approach and leaving rows it
    // goes negative (kept braking, or a cap of -3, -5 or -12.5) while ACCMAX stays positive.
    accelerationCapability(s);
    EXPECT_NEAR(s.ACCMAX, c.accmax, kTol);
    EXPECT_NEAR(s.ACC, c.acc, kTol);
  }
  // Checked once, after the loop, so it is the value the last row's call left in URAND.
  EXPECT_NEAR(s.URAND, 0.368155, kTol) << "1 - the driver's percentile";
}

TEST_F(CarFollowingTest, HeavyVehicleWithoutWeightGetsNoAcceleration) {
  EngineState &s = st();
  s.TRKWGT = 0.0f;
  // am starts at 99 so the test can see that MAXACC wrote it.
  float am = 99.0f;
  MAXACC(s, 10.0f, am);
  EXPECT_EQ(am, 0.0f);
}

// --- Car following ------------------------------------------------------------------------------

TEST_F(CarFollowingTest, StandingLeaderCases) {
  EngineState &s = st();
  // 9 and 7 are sentinels: an output still holding one after the call was not written by CARFOL.
  float accOut = 9.0f, acc2 = 7.0f, dt = 0.0f;
  // Already at the place behind the leader: stop within the step.
  vehicle(2, 4, 6.0f, 500);
  // The leader's rear is at 520 - 15 = 505, and less XRC 5 that gives 500, the follower's own
  // position. So accOut = -6 takes its 6 ft/s to zero in the step.
  leader(520, 0.0f, 15, 0);
  CARFOL(s, accOut, acc2, 0, dt, 1);
  EXPECT_FLOAT_EQ(accOut, -6.0f);
  EXPECT_FLOAT_EQ(acc2, 7.0f) << "left as it was";
  // Standing follower: half the gap, at most 4.
  for (auto [pos, expected] : {std::pair{526.0f, 3.0f}, {540.0f, 4.0f}}) {
    accOut = 9.0f;
    vehicle(2, 4, 0.0f, 500);
    leader(pos, 0.0f, 15, 0);
    CARFOL(s, accOut, acc2, 0, dt, 1);
    EXPECT_FLOAT_EQ(accOut, expected) << pos;
  }
  // Moving towards it: the braking that stops exactly behind it.
  accOut = 9.0f;
  vehicle(2, 4, 20.0f, 500);
  // The place is 560 - 15 - 5 = 540, 40 ft ahead. Stopping from 20 ft/s in 40 ft takes 20² / (2 ×
  // 40) = 5 ft/s².
  leader(560, 0.0f, 15, 0);
  CARFOL(s, accOut, acc2, 0, dt, 1);
  EXPECT_FLOAT_EQ(acc2, -5.0f);
  EXPECT_FLOAT_EQ(accOut, -5.0f);
}

TEST_F(CarFollowingTest, StartUpHoldKeepsAStandingVehicleStanding) {
  EngineState &s = st();
  float accOut = 9.0f, acc2 = 7.0f, dt = 0.0f;
  // A follower crawling at 0.2 ft/s behind a leader that moved this step (moved = 1) is set to V =
  // 0, acc2 = 0, and accOut is left at its sentinel.
  vehicle(2, 4, 0.2f, 500);
  leader(521, 1.5f, 15, 1.0f); // moved this step: it stood at 520 at 0.5 ft/s
  CARFOL(s, accOut, acc2, 1, dt, 1);
  EXPECT_EQ(s.V, 0.0f);
  EXPECT_EQ(acc2, 0.0f);
  EXPECT_EQ(accOut, 9.0f);

  // A motorcycle behind a long leader keeps 6.5 ft for the rest of its step.
  vehicle(1, 4, 0.1f, 500);
  // XRC is lowered to 2 first, so the 6.5 read afterwards shows that CARFOL set it.
  s.XRC = 2.0f;
  leader(522, 1.5f, 15, 1.0f);
  CARFOL(s, accOut, acc2, 1, dt, 1);
  EXPECT_EQ(s.XRC, 6.5f);
  EXPECT_EQ(s.V, 0.0f);
}

TEST_F(CarFollowingTest, FreeRoadLeavesAccOutAlone) {
  EngineState &s = st();
  s.ACCMAX = 4.0f;
  float accOut = 9.0f, acc2 = 0.0f, dt = 0.0f;
  vehicle(2, 4, 20.0f, 100);
  // The leader is 300 ft ahead and faster, so acc2 is just the capability ACCMAX = 4 and accOut
  // keeps its sentinel.
  leader(400, 30.0f, 15, 0);
  CARFOL(s, accOut, acc2, 0, dt, 1);
  EXPECT_EQ(accOut, 9.0f);
  EXPECT_EQ(acc2, 4.0f);

  vehicle(2, 4, 60.0f, 100);
  leader(800, 30.0f, 15, 0);
  CARFOL(s, accOut, acc2, 0, dt, 1);
  EXPECT_EQ(acc2, -3.0f) << "above the desired speed, at most -3 from the cap";
}

// One following row. moved is the fourth CARFOL argument; xrc, accmax and grade go to XRC, ACCMAX
// and GRDV; acc2 is expected in both outputs and dtf in DTF.
struct FollowCase {
  const char *name;
  int kind, move8;
  float v, x, cfpos, cfspd, ldrlen, cfacc;
  int moved;
  float xrc, accmax, grade;
  double acc2, dtf;
};

TEST_F(CarFollowingTest, FollowingTable) {
  const FollowCase cases[] = {
      {"gap short of the desired one", 2, 4, 20, 500, 550, 21, 15, 0.5f, 0, 5, 5, 0, 0.942230, 1},
      {"slower than the leader, gap to spare", 2, 4, 20, 500, 560, 21, 15, 0.5f, 0, 5, 12, 0,
       9.326689, 1},
      {"slower, closing speed beyond one second of capability", 2, 4, 20, 500, 556, 28, 15, 0, 0, 5,
       5, 0, 5.0, 1},
      {"faster, gap enough to hold the speed", 2, 4, 30, 500, 600, 28, 15, 0.5f, 0, 5, 5, 0, 0.0,
       1},
      {"faster, braking to the leader's speed", 2, 4, 30, 500, 560, 15, 15, 0, 0, 5, 5, 0,
       -11.010353, 1},
      {"faster, no gap left", 2, 4, 30, 500, 535, 10, 15, 0, 0, 5, 5, 0, -16.0, 1},
      {"leader already moved", 2, 4, 20, 500, 570, 24, 15, 2.0f, 1, 5, 5, 0, 2.442230, 1},
      {"on a grade", 2, 4, 20, 500, 550, 21, 15, 0.5f, 0, 5, 5, 5, 0.912230, 1},
      {"motorcycle", 1, 4, 15, 500, 532, 18, 6, 0, 0, 2, 8, 0, 2.975876, 1},
      {"truck turning near the line", 3, 2, 15, 920, 990, 18, 30, 0, 0, 8, 3, 0, 1.509814, 1},
      {"would reverse: moves a sixteenth of the step", 2, 4, 1, 500, 512, 1.5f, 15, 0, 0, 5, 5, 0,
       -16.0, 0.0625},
  };
  EngineState &s = st();
  for (const FollowCase &c : cases) {
    SCOPED_TRACE(c.name);
    vehicle(c.kind, c.move8, c.v, c.x);
    leader(c.cfpos, c.cfspd, c.ldrlen, c.cfacc);
    s.XRC = c.xrc;
    s.ACCMAX = c.accmax;
    s.GRDV = c.grade;
    // accOut starts at 99. Every row expects it to equal acc2, so the rule writes both outputs
    // here.
    float accOut = 99.0f, acc2 = 0.0f, dt = 0.0f;
    CARFOL(s, accOut, acc2, c.moved, dt, 1);
    EXPECT_NEAR(acc2, c.acc2, kTol);
    EXPECT_NEAR(accOut, c.acc2, kTol);
    // Only the last row shortens the step: braking at -16 from 1 ft/s reaches zero after 1 / 16 =
    // 0.0625 s.
    EXPECT_NEAR(s.DTF, c.dtf, kTol);
    EXPECT_EQ(dt, 1.0f) << "the step fraction handed back is DTF2";
  }
}

TEST_F(CarFollowingTest, CrawlingVehicleNeverReverses) {
  EngineState &s = st();
  // The place is 512 - 15 - 5 = 492, so the follower at 500 is 8 ft past it. Both outputs are
  // expected to be 0, not a braking value that would take 0.04 ft/s below zero.
  vehicle(2, 4, 0.04f, 500);
  leader(512, 1.5f, 15, 0);
  s.ACCMAX = 5.0f;
  float accOut = 9.0f, acc2 = 0.0f, dt = 0.0f;
  CARFOL(s, accOut, acc2, 0, dt, 1);
  EXPECT_EQ(acc2, 0.0f);
  EXPECT_EQ(accOut, 0.0f);
}

TEST_F(CarFollowingTest, ZeroCapabilityDoesNotDivide) {
  EngineState &s = st();
  vehicle(2, 4, 20.0f, 500);
  leader(560, 20.0f, 15, 0);
  // The leader matches the follower's 20 ft/s. With zero capability, acc2 must come out 0 and not
  // NaN.
  s.ACCMAX = 0.0f;
  float accOut = 9.0f, acc2 = 0.0f, dt = 0.0f;
  CARFOL(s, accOut, acc2, 0, dt, 1);
  EXPECT_FALSE(std::isnan(acc2));
  EXPECT_EQ(acc2, 0.0f);
}

TEST_F(CarFollowingTest, VehicleAheadOfItsLeaderStopsTheRun) {
  EngineState &s = st();
  vehicle(2, 4, 10.0f, 530);
  leader(520, 5.0f, 15, 0);
  s.I = 3;
  s.ISIM = 77;
  float accOut = 9.0f, acc2 = 0.0f, dt = 0.0f;
  EXPECT_THROW(CARFOL(s, accOut, acc2, 0, dt, 17), EngineStop);
  const auto console = consoleLines();
  ASSERT_EQ(console.size(), 4u);
  EXPECT_EQ(console[0], "ERROR:X2 > X1 =     530.0     520.0");
  EXPECT_EQ(console[1], "   I ISIM=           3          77");
  EXPECT_EQ(console[2], "   KLINK,LANE=           1           1");
  EXPECT_EQ(console[3], "    V1 V2=        5.00       10.00");
  EXPECT_EQ(reportLines(), std::vector<std::string>{" IOD=          17"});
}

// Any follower behind any leader: the main rule stays within its bounds and is never NaN.
TEST_F(CarFollowingTest, MainRuleStaysWithinBounds) {
  EngineState &s = st();
  // A fixed seed makes the 20000 draws repeat from run to run, so a failing n can be replayed.
  std::mt19937 gen(12345);
  auto real = [&](double lo, double hi) {
    return float(std::uniform_real_distribution<double>(lo, hi)(gen));
  };
  for (int n = 0; n < 20000; ++n) {
    vehicle(1 + int(gen() % 4), 1 + int(gen() % 8), real(0, 70), real(0, 990));
    s.SEN2 = real(0.3, 3.0);
    s.VDESC = real(20, 70);
    s.XRC = real(2, 12);
    // real(-2, 6) > 0 holds with probability 6/8, so three rows in four get a grade between 0 and
    // 6; the rest are level.
    s.GRDV = real(-2, 6) > 0 ? real(0, 6) : 0.0f;
    const float accmax = real(0, 12);
    s.ACCMAX = accmax;
    // The leader is always 0.5 to 150 ft ahead of the follower's position, so these rows never
    // reach the ahead-of-leader stop.
    leader(s.X + real(0.5, 150), real(1, 70), real(6, 40), real(-10, 10));
    const int moved = int(gen() % 2);
    float accOut = 99.0f, acc2 = 0.0f, dt = 0.0f;
    CARFOL(s, accOut, acc2, moved, dt, 1);
    ASSERT_FALSE(std::isnan(acc2)) << n;
    ASSERT_FALSE(std::isnan(accOut)) << n;
    ASSERT_GE(acc2, -16.0f) << n;
    // The rule may rewrite ACCMAX, so acc2 is bounded by the larger of the capability given and
    // the value left afterwards.
    ASSERT_LE(acc2, std::max({s.ACCMAX, accmax, -3.0f}) + 1e-4f) << n;
    ASSERT_GT(s.DTF, 0.0f) << n;
    ASSERT_LE(s.DTF, 1.0f) << n;
  }
}

TEST_F(CarFollowingTest, StopTargetAndTheVehicleAhead) {
  EngineState &s = st();
  // Alone: the target stands 8 ft plus the jam gap beyond P, so the vehicle stops at P.
  vehicle(4, 4, 0.0f, 480);
  s.ACC = 5.0f;
  s.ACC2 = 10.0f; // a standing follower's rule leaves ACC2 as it was
  ACCSTP(s, 486.0f);
  // CFPOS = 486 + 8 + XRC 5 = 499. With an 8 ft leader length, the place behind it is 499 - 8 - 5
  // = 486, which is P itself. ACC is half of the 486 - 480 = 6 ft gap.
  EXPECT_FLOAT_EQ(s.CFPOS, 499.0f);
  EXPECT_FLOAT_EQ(s.X0, 499.0f);
  EXPECT_FLOAT_EQ(s.LDRLEN, 8.0f);
  EXPECT_FLOAT_EQ(s.ACC, 3.0f) << "half the 6 ft left";

  // A standing vehicle ahead short of P is followed instead.
  push(kL, 1, Veh{.kind = 2, .pos = 497, .speed = 0.0f, .lengthTenths = 150});
  push(kL, 1, Veh{.kind = 4, .pos = 480, .speed = 0.0f, .lengthTenths = 400});
  s.I = 2;
  s.ACC = 5.0f;
  ACCSTP(s, 486.0f);
  EXPECT_FLOAT_EQ(s.CFPOS, 497.0f);
  EXPECT_FLOAT_EQ(s.LDRLEN, 15.0f);
  EXPECT_EQ(s.ACC, -0.0f) << "no room behind it: the bus stays";
}

TEST_F(CarFollowingTest, StandingBusStartsTowardAFarStopTargetWhateverCameBefore) {
  EngineState &s = st();
  vehicle(4, 4, 0.0f, 480);
  s.ACC = 3.0f;
  s.ACC2 = -6.0f; // another vehicle's candidate
  // With P at 700 the result stays 3, as it entered. The -6 left in ACC2 does not pull it down.
  ACCSTP(s, 700.0f);
  EXPECT_FLOAT_EQ(s.ACC, 3.0f);
}

} // namespace
} // namespace drovik::testing
