// Motorcycle rows: the row rule, the front row of a lane, the leader a motorcycle follows past
// its row, moving up into a row gap, the motorcycle-box lanes and the two-stage left turns.
#include "control/messages.h"
#include "control/packing.h"
#include "dynamics/dynamics_fixture.h"
#include "dynamics/motorcycle_rows.h"

namespace drovik::testing {
namespace {

constexpr int kL = 1;
constexpr int kMc = 1, kCar = 2;

class MotorcycleRowsTest : public DynamicsTest {
protected:
  void SetUp() override {
    DynamicsTest::SetUp();
    EngineState &s = st();
    makeLink(kL, 2, 1000);
    s.LANWID(kL) = pack::packLanwid(120, 0, 0); // 12 ft: 3.41 motorcycles a row
    s.KLINK = kL;
    s.LANE = 1;
    s.KNODE = 1;
    s.XSTOP = 1000;
  }

  int moto(int pos, float speed = 0.0f, int lane = 1) {
    return push(kL, lane, Veh{.kind = kMc, .pos = pos, .speed = speed, .lengthTenths = 60});
  }
  int car(int pos, float speed = 0.0f, int lane = 1) {
    return push(kL, lane, Veh{.kind = kCar, .pos = pos, .speed = speed, .lengthTenths = 150});
  }

  // The current vehicle is slot i of lane 1, standing, an average driver.
  void current(int i) {
    EngineState &s = st();
    s.I = i;
    s.KIND2 = pack::vehicleKind(s.VEHCOD(kL, 1, i));
    s.X = s.X0 = float(s.IVPOS(kL, 1, i));
    s.V = 0.0f;
    s.SEN2 = 1.0f;
    s.XRC = 5.0f;
    s.VDESC = 50.0f;
    s.ACCMAX = s.ACC = 5.0f;
    s.DTF = s.DTF2 = 0.5f;
  }
};

// --- The row rule ------------------------------------------------------------------------------

TEST_F(MotorcycleRowsTest, RowRuleAtWidthsAndSensitivities) {
  struct Case {
    double width;
    float sen;
    double xabr;
    int nabr;
  } const cases[] = {
      {10.0, 1.30f, 2.8915, 2}, {10.0, 1.28f, 2.8915, 3},  {2.0, 0.41f, 1.0, 1},
      {2.0, 0.39f, 1.0, 2},     {7.5343, 1.0f, 2.5955, 2}, {7.5343, 0.99f, 2.5955, 3},
      {12.0, 1.0f, 3.4134, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.width);
    SCOPED_TRACE(c.sen);
    const float xabr = rowCapacity(c.width);
    EXPECT_NEAR(xabr, c.xabr, 5e-4);
    EXPECT_EQ(motorcyclesAbreast(xabr, c.sen), c.nabr);
  }
}

TEST_F(MotorcycleRowsTest, RowRuleTakesLaneSevenFromItsOwnWidth) {
  EngineState &s = st();
  s.LANWID(kL) = pack::packLanwid(100, 3, 4);
  s.LGEO4(kL) = pack::lane7WidthPart(20) + pack::motorcycleLaneFlagPart(1);
  EXPECT_FLOAT_EQ(rowLaneWidth(s, kL, 3), 10.0f);
  EXPECT_FLOAT_EQ(rowLaneWidth(s, kL, 7), 2.0f);
  s.SEN2 = 1.0f;
  applyRowRule(s, kL, 1);
  EXPECT_FLOAT_EQ(s.WIDD, 10.0f);
  EXPECT_EQ(s.NABR, 3);
  applyRowRule(s, kL, 7);
  EXPECT_FLOAT_EQ(s.XABR, 1.0f);
  EXPECT_EQ(s.NABR, 1);
}

// --- Front row -----------------------------------------------------------------------------------

TEST_F(MotorcycleRowsTest, FrontRowOfALane) {
  struct Case {
    const char *what;
    std::vector<std::pair<int, int>> vehicles; // kind, position
    int nfront;
  } const cases[] = {
      {"empty lane", {}, 0},
      {"car at the head", {{kCar, 500}, {kMc, 499}}, 1},
      {"motorcycle behind a car", {{kMc, 500}, {kCar, 499}}, 1},
      {"overlapping motorcycles", {{kMc, 500}, {kMc, 498}, {kMc, 495}}, 3},
      {"row size ends the walk", {{kMc, 500}, {kMc, 499}, {kMc, 498}, {kMc, 497}}, 3},
      {"one wholly ahead is passed over", {{kMc, 500}, {kMc, 510}, {kMc, 497}}, 3},
      {"one wholly behind ends the walk", {{kMc, 500}, {kMc, 493}, {kMc, 493}}, 1},
  };
  EngineState &s = st();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    s.VEHCOD(kL, 1, 0) = 0;
    for (auto [kind, pos] : c.vehicles)
      push(kL, 1, Veh{.kind = kind, .pos = pos, .lengthTenths = kind == kMc ? 60 : 150});
    s.XABR = 9.0f;
    int n = 0;
    MCROWS(s, n);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(s.NFRONT, c.nfront);
    EXPECT_FLOAT_EQ(s.XABR, 9.0f);
  }
}

// --- Effective leader
// ------------------------------------------------------------------------------

TEST_F(MotorcycleRowsTest, LeaderPastTheRow) {
  struct Case {
    const char *what;
    std::vector<int> kinds; // slot 1 first; the last is the current vehicle
    int laneTenths;
    int leader; // slot followed, 0 = none
  } const cases[] = {
      {"slot 2 behind a car follows nobody", {kCar, kMc}, 120, 0},
      {"slot 4 behind three motorcycles follows the third ahead", {kMc, kMc, kMc, kMc}, 120, 1},
      {"a car ahead ends the look", {kMc, kCar, kMc, kMc}, 120, 2},
      {"a car follows the vehicle ahead", {kMc, kMc, kCar}, 120, 2},
      {"one motorcycle a row follows the vehicle ahead", {kMc, kMc}, 20, 1},
  };
  EngineState &s = st();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    s.VEHCOD(kL, 1, 0) = 0;
    s.LANWID(kL) = pack::packLanwid(c.laneTenths, 0, 0);
    int pos = 800;
    for (int kind : c.kinds) {
      push(kL, 1, Veh{.kind = kind, .pos = pos, .lengthTenths = kind == kMc ? 60 : 150});
      pos -= 40;
    }
    current(int(c.kinds.size()));
    float a = 0.0f;
    int found = -1;
    MCROW(s, 1, a, found, 4);
    EXPECT_EQ(found, c.leader == 0 ? 0 : 1);
    if (c.leader == 0) {
      EXPECT_FLOAT_EQ(s.DTF, 1.0f);
      EXPECT_FLOAT_EQ(a, 5.0f);
      continue;
    }
    EXPECT_FLOAT_EQ(s.CFPOS, float(s.IVPOS(kL, 1, c.leader)));
    EXPECT_LE(s.ACC, 5.0f);
  }
}

TEST_F(MotorcycleRowsTest, LeaderInTheBoxIsItsRecordAndSlowsTheFollower) {
  EngineState &s = st();
  // Box lane 2 of the link: a standing car 20 ft past the line and a motorcycle behind it.
  s.BOXCOD(kL, 2, 0) = 2;
  s.BOXCOD(kL, 2, 1) = pack::packVehcod(kCar, 4, 5) + 20;
  s.IBLEN(kL, 2, 1) = pack::packIvlen(150, 0);
  s.BSPD(kL, 2, 1) = 0.0f;
  s.IBTIM(kL, 2, 1) = -100;
  s.BOXCOD(kL, 2, 2) = -(pack::packVehcod(kCar, 4, 5) + 8);
  s.LANE = 2;
  s.I = 2;
  s.KIND2 = kCar;
  s.X = -8.0f;
  s.V = 10.0f;
  s.SEN2 = 1.0f;
  s.XRC = 5.0f;
  s.VDESC = 50.0f;
  s.ACCMAX = s.ACC = 5.0f;
  float a = 0.0f;
  int found = 0;
  MCROW(s, 2, a, found, 1);
  EXPECT_EQ(found, 1);
  EXPECT_FLOAT_EQ(s.CFPOS, 20.0f);
  EXPECT_FLOAT_EQ(s.LDRLEN, 15.0f);
  EXPECT_LT(s.ACC, 0.0f); // 8 ft to stop behind the standing car at 10 ft/s
  EXPECT_FLOAT_EQ(a, s.ACC);
}

// --- Moving up
// --------------------------------------------------------------------------------------

TEST_F(MotorcycleRowsTest, MoveUpIntoARowGapAhead) {
  struct Case {
    const char *what;
    std::vector<std::pair<int, float>> ahead; // kind and speed of slots 1.., 40 ft apart
    float trem;
    int nfront;
    int found, slotTaken;
  } const cases[] = {
      {"gap beside a motorcycle two slots ahead", {{kCar, 0}, {kMc, 0}, {kCar, 0}}, 30, 1, 1, 2},
      {"the vehicle directly ahead is never looked at",
       {{kCar, 0}, {kCar, 0}, {kMc, 0}},
       30,
       1,
       0,
       0},
      {"a moving queue ahead", {{kCar, 4.0f}, {kMc, 0}, {kCar, 0}}, 30, 1, 0, 0},
      {"the running interval ends first", {{kCar, 0}, {kMc, 0}, {kCar, 0}}, 5, 1, 0, 0},
      {"a vehicle of the front row stays", {{kCar, 0}, {kMc, 0}, {kCar, 0}}, 30, 4, 0, 0},
  };
  EngineState &s = st();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    s.VEHCOD(kL, 1, 0) = 0;
    int pos = 500;
    for (auto [kind, speed] : c.ahead) {
      kind == kMc ? moto(pos, speed) : car(pos, speed);
      pos -= 40;
    }
    moto(300);
    current(4);
    s.TREM(1) = c.trem;
    s.NFRONT = c.nfront;
    s.NABR = 3;
    int found = -1, xnew = -1;
    MOVEUP(s, found, xnew);
    EXPECT_EQ(found, c.found);
    if (c.found == 1) {
      EXPECT_EQ(xnew, s.IVPOS(kL, 1, c.slotTaken));
    }
  }
}

TEST_F(MotorcycleRowsTest, FullRowIsNoGap) {
  EngineState &s = st();
  car(520);
  moto(500);
  moto(500);
  moto(500);
  moto(300);
  current(5); // looks at slots 1..3: slot 2's row holds three motorcycles
  s.TREM(1) = 30.0f;
  s.NFRONT = 1;
  s.NABR = 3;
  int found = -1, xnew = 0;
  MOVEUP(s, found, xnew);
  EXPECT_EQ(found, 0);
}

// --- Motorcycle box lanes
// ----------------------------------------------------------------------------

class BoxLanesTest : public MotorcycleRowsTest {
protected:
  // Link `link` on leg 1 of node 1, lanes 1..n with the given movement codes.
  void approach(int link, std::vector<std::array<int, 4>> lanes) {
    EngineState &s = st();
    s.NLINK = std::max(s.NLINK, link);
    s.NODLEG(link, 0) = pack::packNodleg(1, 1);
    s.IGOIN(1, 1, 1) = link;
    s.JDB1(link) = 1;
    s.JDB2(link) = int(lanes.size());
    for (int j = 1; j <= int(lanes.size()); ++j) {
      const auto &c = lanes[std::size_t(j - 1)];
      s.LANMOV(link, j) = pack::packMovementCodes(c[0], c[1], c[2], c[3]);
    }
    s.MOVTBL(link, 4) = 9;
  }
};

TEST_F(BoxLanesTest, BoxLanesOfAnApproach) {
  struct Case {
    const char *what;
    std::vector<std::array<int, 4>> lanes;
    int pocket, through;
    int mcbox;
    bool caution;
  } const cases[] = {
      {"through lanes 2 and 3", {{1, 2, 0, 0}, {4, 0, 0, 0}, {4, 6, 0, 0}}, 0, 9, 23, false},
      {"a variant counts by its base", {{1, 0, 0, 0}, {12, 0, 0, 0}}, 0, 9, 22, false},
      {"left turns only", {{1, 0, 0, 0}, {2, 0, 0, 0}}, 0, 9, 1, true},
      {"left turns only with a pocket", {{6, 0, 0, 0}, {2, 0, 0, 0}}, 50, 9, 2, true},
      {"3 without a through movement", {{1, 0, 0, 0}, {3, 0, 0, 0}}, 0, 0, 22, false},
      {"3 beside a through movement", {{1, 0, 0, 0}, {3, 0, 0, 0}}, 0, 9, 1, true},
  };
  EngineState &s = st();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    report_.str("");
    approach(2, c.lanes);
    s.LGEO1(2) = pack::packLgeo1(0, c.pocket);
    s.MOVTBL(2, 4) = c.through;
    BOXLAN(s);
    EXPECT_EQ(s.MCBOX(2), c.mcbox);
    const std::vector<std::string> caution = {" CAUTION:in BOXLAN LINK=           2",
                                              " NO motorcycle box"};
    EXPECT_EQ(reportLines() == caution, c.caution);
  }
}

TEST_F(BoxLanesTest, NoBoxForExpressLinksSourceNodesAndUnusedIds) {
  EngineState &s = st();
  approach(2, {{4, 0, 0, 0}});
  approach(3, {{4, 0, 0, 0}});
  s.IGOIN(1, 1, 2) = 3; // link 3 is the express link of leg 1
  approach(5, {{4, 0, 0, 0}});
  s.NODLEG(5, 0) = pack::packNodleg(1, 60);
  s.NLINK = 6; // link 4 and 6 were never on a card
  BOXLAN(s);
  EXPECT_EQ(s.MCBOX(2), 11);
  EXPECT_EQ(s.MCBOX(3), 0);
  EXPECT_EQ(s.MCBOX(4), 0);
  EXPECT_EQ(s.MCBOX(5), 0);
  EXPECT_TRUE(reportLines().empty());
}

// --- Two-stage left turns
// -----------------------------------------------------------------------------

// A four-leg signalized node 1: link 1 enters on leg 1; legs 2, 3 and 4 are reached by its
// movements 2, 4 and 6 and entered by links 12, 13 and 14. Two phases of plan 1.
class TwoStageTest : public MotorcycleRowsTest {
protected:
  void SetUp() override {
    MotorcycleRowsTest::SetUp();
    EngineState &s = st();
    s.NODLEG(kL, 0) = pack::packNodleg(1, 1);
    s.LGEO2(kL) = pack::controlTypePart(1) + pack::downstreamNodePart(1) + 1000;
    s.LNKOP2(kL) = 1;
    s.IGOIN(1, 1, 1) = kL;
    for (int leg = 2; leg <= 4; ++leg)
      s.IGOIN(1, leg, 1) = 10 + leg;
    s.LEGRCV(1, 1, 2) = 2;
    s.LEGRCV(1, 1, 4) = 3;
    s.LEGRCV(1, 1, 6) = 4;
    s.MOVTBL(kL, 2) = 22;
    s.MOVTBL(kL, 4) = 23;
    s.MOVTBL(kL, 6) = 24;
    // From leg 4 (the waiting leg) leg 2 is straight on.
    s.LEGRCV(1, 4, 4) = 2;
    s.IPLAN(1) = 1;
    s.SIGPLN(1, 1) = pack::packSigpln(2, 1, 0, 0);
    s.PHMOV(1, 1, 1, 1, 1) = pack::packDigits(2, 4, 6, 0);
    s.PHMOV(1, 1, 2, 2, 1) = pack::packDigits(8, 0, 0, 0);
  }
};

TEST_F(TwoStageTest, OpposedLeftTurnWaitsOnTheRightLeg) {
  EngineState &s = st();
  s.PHMOV(1, 1, 1, 3, 1) = pack::packDigits(4, 6, 0, 0); // the opposite leg goes straight on
  STAGE2(s, kL);
  EXPECT_EQ(s.JUMGUN(kL), 1);
  EXPECT_EQ(s.TSLEG(kL, 2), 4);
  EXPECT_EQ(s.TWOSTG(kL, 2), 14);
  EXPECT_EQ(s.TSMOV(kL, 2), 4);
  EXPECT_EQ(s.TSMOV(kL, 10), 4);
  EXPECT_EQ(s.TSMOV(kL, 4), 0);
  EXPECT_TRUE(reportLines().empty());

  s.IGOOUT(1, 4, 2) = 30; // the waiting leg has an express leaving link
  STAGE2(s, kL);
  EXPECT_EQ(s.TSMOV(kL, 2), 12);
}

TEST_F(TwoStageTest, UnopposedLeftTurnIsWaived) {
  EngineState &s = st();
  s.PHMOV(1, 1, 1, 3, 1) = pack::packDigits(2, 6, 0, 0); // neither 4 nor a first 8
  STAGE2(s, kL);
  EXPECT_EQ(s.JUMGUN(kL), 0);
  EXPECT_EQ(s.TWOSTG(kL, 2), 0);
  EXPECT_EQ(s.TSMOV(kL, 2), 0);
  const std::vector<std::string> lines = {
      " CAUTION: LEFT TURNS from LINK=           1", "          are not opposed",
      "          2-stae left turns by motorcycles", "          are not needed and are waived.",
      "          Modify Data Type 16"};
  EXPECT_EQ(reportLines(), lines);
}

TEST_F(TwoStageTest, OppositionIsKeptForTheLaterLeftMovements) {
  EngineState &s = st();
  s.MOVTBL(kL, 1) = 21; // movement 1 reaches leg 5 (none): opposed by the opposite leg's 8
  s.LEGRCV(1, 1, 1) = 5;
  s.IGOIN(1, 5, 1) = 15;
  s.PHMOV(1, 1, 1, 1, 1) = pack::packDigits(1, 4, 0, 0);
  s.PHMOV(1, 1, 1, 3, 1) = pack::packDigits(8, 0, 0, 0);
  s.LEGRCV(1, 1, 5) = 0;
  s.LEGRCV(1, 4, 6) = 5; // from the waiting leg a right turn goes on to leg 5
  STAGE2(s, kL);
  EXPECT_EQ(s.JUMGUN(kL), 1);
  // Movement 1 waits on the leg of movement 6 (none of 5), movement 2 too though it never
  // had green: the opposition found for movement 1 stands.
  EXPECT_EQ(s.TWOSTG(kL, 1), 14);
  EXPECT_EQ(s.TWOSTG(kL, 2), 14);
}

// A left turn that waits on a leg from which no movement reaches its destination would wait
// there for nothing: refused at the set-up, naming the link, the movement and the waiting link.
TEST_F(TwoStageTest, TurnWithoutSecondMovementIsRefused) {
  EngineState &s = st();
  s.PHMOV(1, 1, 1, 3, 1) = pack::packDigits(4, 6, 0, 0);
  s.LEGRCV(1, 4, 4) = 0; // from the waiting leg nothing goes on to leg 2
  EXPECT_THROW(STAGE2(s, kL), EngineStop);
  EXPECT_EQ(consoleLines(),
            (std::vector<std::string>{
                " ERROR: TWO-STAGE LEFT TURN HAS NO SECOND MOVEMENT",
                "        LINK=           1  MOVEMENT=           2  WAITING LINK=          14",
                "        CHECK TYPE 5, 16 & 53 data"}));
}

TEST_F(TwoStageTest, NotSetUpWithoutTheOptionOrASignal) {
  EngineState &s = st();
  s.PHMOV(1, 1, 1, 3, 1) = pack::packDigits(4, 0, 0, 0);
  s.LNKOP2(kL) = 0;
  STAGE2(s, kL);
  EXPECT_EQ(s.TWOSTG(kL, 2), 0);
  EXPECT_EQ(s.JUMGUN(kL), 0);
  s.LNKOP2(kL) = 1;
  s.LGEO2(kL) = pack::controlTypePart(2) + pack::downstreamNodePart(1) + 1000;
  STAGE2(s, kL);
  EXPECT_EQ(s.TWOSTG(kL, 2), 0);
  EXPECT_TRUE(reportLines().empty());
}

TEST_F(TwoStageTest, DisagreeingDownstreamNodeIsReported) {
  EngineState &s = st();
  s.PHMOV(1, 1, 1, 3, 1) = pack::packDigits(4, 0, 0, 0);
  s.LGEO2(kL) = pack::controlTypePart(1) + pack::downstreamNodePart(7) + 1000;
  STAGE2(s, kL);
  const std::vector<std::string> lines = {" IDOWN from linka=           7   100701000",
                                          " ERROR : in subroutine STAGE2",
                                          "        ID of node downstream of link=           1",
                                          "        is not the same as           1"};
  EXPECT_EQ(consoleLines(), lines);
  EXPECT_EQ(s.TWOSTG(kL, 2), 14); // the run goes on with the node of the leg record
}

} // namespace
} // namespace drovik::testing
