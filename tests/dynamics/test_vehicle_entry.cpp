// Entry of a due vehicle: its drawn attributes, entry lane and position, and the checks that
// stop the run.
#include "control/random.h"
#include "dynamics/bus_routes.h"
#include "dynamics/dynamics_fixture.h"
#include "dynamics/entry_lanes.h"
#include "dynamics/vehicle_entry.h"
#include "dynamics/vehicle_lists.h"

namespace drovik {
namespace {

using testing::seedFor;
using testing::Veh;
using Lines = std::vector<std::string>;

// Tests vehicle entry at a source. ENTEXP draws a due vehicle's kind, length, jam gap, driver
// sensitivity, desired speed and movement, picks its entry lane and writes its record into the
// link. It stops the run on inconsistent data or on a full or spilled-back lane. The draws are
// forced by seeding the source's streams so each one returns a chosen u. ROOMCK gives the entry
// position and speed behind a lane's last vehicle, and ENTLAN chooses among the upstream lanes.
// BTURN and BSTNXT pick a bus's movement along its line's route and its next serving stop.
constexpr int kLink = 5, kNode = 50, kSrc = 1;

// Source node 50 feeding link 5 (2 full lanes, 800 ft, 40 mph); draws forced to u = 0.5.
class Entry : public testing::DynamicsTest {
protected:
  // The due time 12.6 of node 50 is recorded as entry second 13 in IVTIM. The shares make every
  // vehicle a car unless a test changes them.
  void SetUp() override {
    DynamicsTest::SetUp();
    EngineState &s = st();
    makeLink(kLink, 2, 800);
    makeSource(kNode, kLink);
    s.IPER = 1;
    s.NODE = kNode;
    s.LLINK = kLink;
    s.IBUSGN = 0;
    s.TNXVEH(kNode) = 12.6f;
    shares(0.0f, 1.0f, 0.0f);
    force(0.5, 0.5, 0.5, 0.5, 0.5);
  }
  void shares(float mc, float car, float other) {
    st().SHRKND(kNode, 1) = mc;
    st().SHRKND(kNode, 2) = car;
    st().SHRKND(kNode, 3) = other;
  }
  // Next draws of the kind, length, jam-gap, driver and turn streams.
  void force(double kind, double length, double gap, double driver, double turn) {
    // Seeds go to SDENT for the kind and to SDSRC streams 1, 3, 4 and 7. Stream 6, the
    // turn-variant draw, is fixed at 0.5; TurnVariantByItsShare seeds it itself.
    EngineState &s = st();
    s.SDENT(kSrc, 1) = seedFor(kind);
    s.SDSRC(kSrc, 1) = seedFor(length);
    s.SDSRC(kSrc, 3) = seedFor(gap);
    s.SDSRC(kSrc, 4) = seedFor(driver);
    s.SDSRC(kSrc, 7) = seedFor(turn);
    s.SDSRC(kSrc, 6) = seedFor(0.5);
  }
  // vehicleCount gives a lane's count of link 5; code() gives a slot's packed VEHCOD, read by the
  // pack helpers for kind and gap.
  int count(int lane) { return vehicleCount(st(), kLink, lane); }
  int code(int lane, int slot) { return st().VEHCOD(kLink, lane, slot); }
};

// With every draw at 0.5, the car enters lane 1 at position 0 moving at its desired speed, with no
// stop time and no next stop.
TEST_F(Entry, CarRecordFromItsDraws) {
  ENTEXP(st());
  EngineState &s = st();
  ASSERT_EQ(count(1), 1);
  EXPECT_EQ(s.NSERL, 1);
  EXPECT_EQ(s.IVID(kLink, 1, 1), 150);
  EXPECT_EQ(code(1, 1), 204070000);           // car, through, R = trunc(6.5 + 0.5)
  EXPECT_EQ(s.IVLEN(kLink, 1, 1), 146000000); // 14.7 ft as a float is 14.6999998
  EXPECT_EQ(s.IVSEN(kLink, 1, 1), 88000);
  EXPECT_FLOAT_EQ(s.VSENS(kLink, 1, 1), 0.8803236f);
  EXPECT_EQ(s.ISPDIN, 588); // v = 0.5 on a 40-mph link
  EXPECT_EQ(s.VDES(kLink, 1, 1), float(588 * double(0.1f)));
  EXPECT_EQ(s.VSPD(kLink, 1, 1), s.VDES(kLink, 1, 1));
  EXPECT_EQ(s.IVPOS(kLink, 1, 1), 0);
  EXPECT_EQ(s.IVTIM(kLink, 1, 1), 13);
  EXPECT_EQ(s.ITFREE(kLink, 1, 1), 8000000 + 13 + 14);
  EXPECT_EQ(s.ISTOPT(kLink, 1, 1), 0);
  EXPECT_EQ(s.INSTOP(kLink, 1, 1), 0);
}

// The antithetic run with IANTI = 1 is fed 0.8, 0.7 and 0.6 where the plain run had 0.2, 0.3 and
// 0.4. It must reproduce the plain run's length, gap, sensitivity and entry speed.
TEST_F(Entry, AntitheticRunDrawsOneMinusU) {
  force(0.5, 0.2, 0.3, 0.4, 0.5);
  ENTEXP(st());
  const int plain = st().IVLEN(kLink, 1, 1), plainGap = pack::vehicleGap(code(1, 1));
  const int plainSens = st().IVSEN(kLink, 1, 1), plainSpeed = st().ISPDIN;

  SetUp();
  st().IANTI = 1;
  force(0.5, 0.8, 0.7, 0.6, 0.5);
  ENTEXP(st());
  EXPECT_EQ(st().IVLEN(kLink, 1, 1), plain);
  EXPECT_EQ(pack::vehicleGap(code(1, 1)), plainGap);
  EXPECT_EQ(st().IVSEN(kLink, 1, 1), plainSens);
  EXPECT_EQ(st().ISPDIN, plainSpeed);
}

struct BodyCase {
  float mc, car, other; // shares
  int model;
  double u; // length and jam-gap draws
  int kind, lengthTenths, gap;
};

TEST_F(Entry, LengthAndJamGapByKind) {
  // Rows at u = 0 and 0.999 give the ends of each kind's length range: a motorcycle 39 to 74
  // tenths, a car 131 to 161, and another kind under MODEL 1 250 to 349. Under MODEL 0 the other
  // kind at u = 0.5 is 400 tenths.
  const BodyCase cases[] = {
      {1, 0, 0, 0, 0.0, 1, 39, 2},     {1, 0, 0, 0, 0.999, 1, 74, 2}, // a motorcycle always 2
      {0, 1, 0, 0, 0.0, 2, 131, 5},    {0, 1, 0, 0, 0.999, 2, 161, 8}, {0, 0, 1, 1, 0.0, 3, 250, 6},
      {0, 0, 1, 1, 0.999, 3, 349, 10}, {0, 0, 1, 0, 0.5, 3, 400, 8},
  }; // 13.2 ft is 13.1999998 as a float: 131 tenths
  for (const BodyCase &c : cases) {
    SetUp();
    shares(c.mc, c.car, c.other);
    st().MODEL = c.model;
    force(0.5, c.u, c.u, 0.5, 0.5);
    ENTEXP(st());
    EXPECT_EQ(pack::vehicleKind(code(1, 1)), c.kind) << c.u;
    EXPECT_EQ(pack::lengthTenths(st().IVLEN(kLink, 1, 1)), c.lengthTenths) << c.kind << c.u;
    EXPECT_EQ(pack::vehicleGap(code(1, 1)), c.gap) << c.kind << " " << c.u;
  }
}

TEST_F(Entry, MotorcycleSensitivityBounds) {
  // The sensitivity floor 0.65 is already reached at u = 0.03 and holds at u = 0, while u = 0.98
  // gives the top value 1.6.
  const std::pair<double, float> cases[] = {{0.03, 0.65f}, {0.98, 1.6f}, {0.0, 0.65f}};
  for (auto [u, sens] : cases) {
    SetUp();
    shares(1, 0, 0);
    force(0.5, 0.5, 0.5, u, 0.5);
    ENTEXP(st());
    EXPECT_EQ(st().SENSN, sens) << u;
  }
}

TEST_F(Entry, MotorcycleLaneOfThreeFeetKeepsTheSpeedCap) {
  struct {
    int lane7Tenths;
    int lane, ispdin;
  } cases[] = {{30, 7, 624}, {31, 7, 518}, {29, 1, 624}};
  // A motorcycle takes lane 7 only when that lane is 3.0 ft wide or more. At exactly 3.0 ft the
  // entry speed is 624, the same as in lane 1 at 2.9 ft, while 3.1 ft gives 518.
  for (auto c : cases) {
    SetUp();
    shares(1, 0, 0);
    st().IFFS(kLink) = 50;
    st().LGEO4(kLink) = c.lane7Tenths * 1000;
    st().WID7(kLink) = float(c.lane7Tenths * double(0.1f));
    st().WIDL(kLink, 7) = st().WID7(kLink);
    ENTEXP(st());
    EXPECT_EQ(st().LANEN, c.lane) << c.lane7Tenths;
    EXPECT_EQ(st().ISPDIN, c.ispdin) << c.lane7Tenths;
  }
}

TEST_F(Entry, MotorcyclesAbreastFromTheLaneWidth) {
  shares(1, 0, 0);
  st().WID7(kLink) = 12.0f;
  st().WIDL(kLink, 7) = 12.0f;
  ENTEXP(st());
  EngineState &s = st();
  // The expected XABR divides the 12-ft lane by sw and converts with 3.28 ft per metre.
  const double sw = 1.0737f - 0.3774f / (1 + std::exp((12.0 - double(7.5343f)) / 0.84425f));
  EXPECT_FLOAT_EQ(s.XABR, float(12.0 / sw / 3.28f));
  EXPECT_EQ(s.NABR, 3); // 3.41 abreast: a fourth only for a rider of sensitivity below 0.81
  EXPECT_EQ(s.NMCENT, s.NABR);

  SetUp();
  shares(1, 0, 0);
  st().WID7(kLink) = 12.0f;
  force(0.5, 0.5, 0.5, 0.03, 0.5); // sensitivity 0.65
  ENTEXP(st());
  EXPECT_EQ(st().NABR, 4);
}

// Link 8: a right-side bay, 3 full lanes (lanes 2..4).
struct LaneCase {
  // Each row gives the kind shares, the turn draw, the link length, LNKOP2, the lane-7 width and
  // the expected entry lane.
  float mc, car;
  double turn; // 0.25 left, 0.6 through, 0.9 right
  int length, option;
  float lane7;
  int lane;
};

TEST_F(Entry, EntryLaneByKindAndMovement) {
  const LaneCase cases[] = {
      {0, 1, 0.25, 800, 0, 0, 4}, {0, 1, 0.9, 800, 0, 0, 2},  {0, 1, 0.6, 800, 0, 0, 2},
      {1, 0, 0.25, 800, 0, 0, 2}, {1, 0, 0.25, 600, 0, 0, 4}, {1, 0, 0.25, 600, 1, 0, 2},
      {1, 0, 0.6, 600, 0, 0, 2},  {1, 0, 0.25, 600, 0, 3, 7},
  };
  // A car picks its lane by movement: a left turn (0.25) enters lane 4, right and through enter
  // lane 2. A left-turning motorcycle enters lane 2 on an 800-ft link but lane 4 on a 600-ft one,
  // unless LNKOP2 is 1. Going through, it takes lane 2, and with a 3-ft lane 7 it takes lane 7.
  for (const LaneCase &c : cases) {
    SetUp();
    makeLink(8, 3, c.length);
    makeSource(kNode, 8);
    EngineState &s = st();
    s.LLINK = 8;
    s.LGEO1(8) = 100 * 10000;
    s.JDA1(8) = 2;
    s.JDA2(8) = 4;
    s.LNKOP2(8) = c.option;
    s.WID7(8) = c.lane7;
    // With these cumulative bands, a draw below 0.5 turns left, below 0.8 goes through, and
    // anything higher turns right.
    s.TRNPCT(8, 1) = 50050;    // left 50 %
    s.TRNPCT(8, 2) = 80080100; // through 30 %, right 20 %
    s.TRNPCT(8, 3) = 100100000;
    shares(c.mc, c.car, 0);
    force(0.5, 0.5, 0.5, 0.5, c.turn);
    ENTEXP(s);
    EXPECT_EQ(s.LANEN, c.lane) << c.mc << " " << c.turn << " " << c.length;
    EXPECT_EQ(vehicleCount(s, 8, c.lane), 1);
  }
}

// A draw of exactly 1.0 still falls in the last band and gives movement 6.
TEST_F(Entry, TurnDrawOfExactlyOneTakesTheLastSharedTurn) {
  st().TRNPCT(kLink, 1) = 50050;
  st().TRNPCT(kLink, 2) = 80080100;
  st().TRNPCT(kLink, 3) = 100100000;
  force(0.5, 0.5, 0.5, 0.5, 1.0);
  ENTEXP(st());
  EXPECT_EQ(st().MOVEN, 6);
}

TEST_F(Entry, TurnVariantByItsShare) {
  // A variant share of 40 % takes the draw 0.3 into variant 12 and leaves 0.5 on the plain through
  // movement 4.
  for (auto [u, move] : {std::pair{0.3, 12}, std::pair{0.5, 4}}) {
    SetUp();
    st().TRNPCT(kLink, 5) = 40000000; // variant 12 of the through movement: 40 %
    st().SDSRC(kSrc, 6) = seedFor(u);
    ENTEXP(st());
    EXPECT_EQ(st().MOVEN, move) << u;
  }
}

TEST_F(Entry, KindOnTheLinksOfANodeWithAnExpressLink) {
  struct {
    bool express;
    double u;
    int kind;
  } cases[] = {{true, 0.3, 2}, {true, 0.7, 3}, {false, 0.3, 1}, {false, 0.5, 2}, {false, 0.9, 3}};
  // On the local link, P1 = 1/3 and P12 = 0.833, so 0.3 draws a motorcycle, 0.5 a car and 0.9
  // another kind. On the express link, with shares 0.2, 0.4 and 0.4 set after the draws are
  // forced, no motorcycle is drawn. There 0.3 gives a car and 0.7 another kind.
  for (auto c : cases) {
    SetUp();
    makeLink(6, 1, 800);
    makeSource(kNode, kLink, 6);
    shares(0.2f, 0.6f, 0.2f);
    st().SHREXP(kNode) = 0.5f; // local link: P1 = 0.2 / 0.6, P12 = P1 + 0.3 / 0.6
    st().LLINK = c.express ? 6 : kLink;
    force(c.u, 0.5, 0.5, 0.5, 0.5);
    if (c.express) {
      shares(0.2f, 0.4f, 0.4f);
    }
    ENTEXP(st());
    EXPECT_EQ(st().KINDN, c.kind) << c.express << " " << c.u;
  }
}

// With only motorcycles destined for the express link, both error lines are printed and a car
// enters instead.
TEST_F(Entry, ExpressLinkWithoutCarsOrOthersWarnsAndTakesACar) {
  makeLink(6, 1, 800);
  makeSource(kNode, kLink, 6);
  shares(1, 0, 0);
  st().LLINK = 6;
  ENTEXP(st());
  EXPECT_EQ(st().KINDN, 2);
  EXPECT_EQ(consoleLines(), (Lines{" ERROR: MOTORCYCLES ENTERING EXPRESS LINK",
                                   " ERROR: LINK INVOLVED is=           6"}));
}

// SHREXP 1.0 sends every vehicle to the express link, so a vehicle due on local link 5 stops the
// run with the data message before any serial number is spent.
TEST_F(Entry, AllVehiclesForTheExpressLinkStopAVehicleOnTheLocalLink) {
  makeLink(6, 1, 800);
  makeSource(kNode, kLink, 6);
  st().SHREXP(kNode) = 1.0f;
  EXPECT_THROW(ENTEXP(st()), EngineStop);
  EXPECT_EQ(consoleLines(),
            (Lines{" ERROR: According to TYPE 60 data, all vehs",
                   "        are supposed to enter express link",
                   "        but one veh is trying to enter ", "        local link=           5",
                   "        CHECK DATA TYPE 60"}));
  EXPECT_EQ(st().NSERL, 0);
}

// Motorcycles have a KBAL of -1 and other kinds 2. The drawn motorcycle becomes kind 3, and both
// balances move one step toward zero. When no kind has a positive balance, the motorcycle stays
// and its -1 is kept.
TEST_F(Entry, KindBalanceReplacesAnOverdrawnKind) {
  shares(1, 0, 0);
  st().KBAL(kNode, 1) = -1;
  st().KBAL(kNode, 2) = 0;
  st().KBAL(kNode, 3) = 2;
  ENTEXP(st());
  EXPECT_EQ(st().KINDN, 3);
  EXPECT_EQ(st().KBAL(kNode, 1), 0);
  EXPECT_EQ(st().KBAL(kNode, 3), 1);

  SetUp();
  shares(1, 0, 0);
  st().KBAL(kNode, 1) = -1;
  ENTEXP(st());
  EXPECT_EQ(st().KINDN, 1); // nothing short of its expectation
  EXPECT_EQ(st().KBAL(kNode, 1), -1);
}

// With kLaneCapacity - 1 vehicles present, the next entry fills the lane to capacity as id 150.
// One more throws with the discontinue message, leaving the count and NSERL unchanged.
TEST_F(Entry, TheSixHundredNinetyNinthVehicleEntersTheSeventiethHundredthStops) {
  makeLink(kLink, 1, 800);
  fill(kLink, 1, kLaneCapacity - 1);
  ENTEXP(st());
  EXPECT_EQ(count(1), kLaneCapacity);
  EXPECT_EQ(st().IVID(kLink, 1, kLaneCapacity), 150);

  EXPECT_THROW(ENTEXP(st()), EngineStop);
  EXPECT_EQ(consoleLines(),
            (Lines{" NUMBER OF VEHICLES EXCEEDS 700 on LINK=           5", "     Lane=           1",
                   " SIMULATION DISCONTINUED; reduce input flow"}));
  EXPECT_EQ(count(1), kLaneCapacity);
  EXPECT_EQ(st().NSERL, 1);
}

// A last vehicle at -99990 stands for a queue far upstream of the link start, and the entry stops
// with the source node named.
TEST_F(Entry, QueueSpillingFarUpstreamStopsTheRun) {
  makeLink(kLink, 1, 800);
  push(kLink, 1, Veh{.pos = -99990});
  EXPECT_THROW(ENTEXP(st()), EngineStop);
  EXPECT_EQ(consoleLines(), (Lines{" ERROR: Excessive Queue spilloveron link=            5",
                                   "       REDUCE INPUT FLOW at SOURCE NODE=          50"}));
}

// Entry position behind the last vehicle: jam gap 3.4 ft, desired entry speed 58.8 ft/s.
class Room : public testing::DynamicsTest {
protected:
  // ISPDIN 588 is the desired entry speed in tenths, 58.8 ft/s, and caps ISPENT.
  void SetUp() override {
    DynamicsTest::SetUp();
    makeLink(kLink, 2, 800);
    st().GAPENT = 3.4f;
    st().ISPDIN = 588;
  }
  // ROOMCK writes IXENT and ISPENT for lane 1. mode and nmc default to 2 and 1; the motorcycle
  // tests pass mode 1 with the number that fits abreast.
  std::pair<int, int> room(int mode = 2, int nmc = 1) {
    ROOMCK(st(), kLink, 1, nmc, mode);
    return {st().IXENT, st().ISPENT};
  }
};

// ISPENT follows sqrt(128 D + 1024) / 2 - 16 ft/s, where D is the clear space plus v^2 / 32 for a
// moving leader. D = 32 gives sqrt(5120) / 2 - 16 = 19.78, stored as 197. A lower ISPDIN of 150
// caps it, and D = 0 at standstill gives 0. Behind a rear at 0 the position is -3.4, truncated to
// -3, at speed 0.
TEST_F(Room, EntryPositionAndSpeedBehindTheLastVehicle) {
  EXPECT_EQ(room(), (std::pair{0, 588})); // empty lane
  push(kLink, 1, Veh{.pos = 500, .speed = 30.0f});
  push(kLink, 1, Veh{.pos = 10, .lengthTenths = 100}); // rear 0, less the jam gap: -3.4
  EXPECT_EQ(room(), (std::pair{-3, 0}));

  SetUp();
  push(kLink, 1, Veh{.pos = 48, .speed = 8.0f}); // D = 48 - 15 - 3 = 30, SP = 30 + 64 / 32
  st().GAPENT = 3.0f;
  EXPECT_EQ(room(), (std::pair{0, 197}));
  st().ISPDIN = 150;
  EXPECT_EQ(room(), (std::pair{0, 150}));
  st().GAPENT = 33.0f; // D = 0 at standstill: no speed
  st().VSPD(kLink, 1, 1) = 0.0f;
  EXPECT_EQ(room(), (std::pair{0, 0}));
}

TEST_F(Room, SpaceOfThirtyTwoFeetGivesNineteenPointSeven) {
  push(kLink, 1, Veh{.pos = 40, .lengthTenths = 46});
  st().GAPENT = 3.4f; // D = 40 - 4.6 - 3.4 = 32
  EXPECT_EQ(room(), (std::pair{0, 197}));
}

TEST_F(Room, MotorcycleEntersBesideMotorcycles) {
  push(kLink, 1, Veh{.kind = 2, .pos = 100, .lengthTenths = 150});
  push(kLink, 1, Veh{.kind = 1, .pos = 50, .lengthTenths = 60});
  push(kLink, 1, Veh{.kind = 1, .pos = 50, .lengthTenths = 60});
  st().GAPENT = 2.0f;
  st().ISPDIN = 10000;
  // With nmc 2, the two motorcycles at 50 fill a row, so the space is 50 - 6 - 2 = 42 ft. With nmc
  // 3 they do not, and the space runs to the car: 100 - 15 - 2 = 83 ft.
  EXPECT_EQ(room(1, 2).second, 0 + int((std::sqrt(128 * 42.0 + 1024) * 0.5 - 16) * 10));
  EXPECT_EQ(room(1, 3).second, int((std::sqrt(128 * 83.0 + 1024) * 0.5 - 16) * 10)); // the car
  EXPECT_EQ(room(1, 3).first, 0);

  SetUp();
  push(kLink, 1, Veh{.kind = 1, .pos = 50, .lengthTenths = 60});
  push(kLink, 1, Veh{.kind = 1, .pos = 50, .lengthTenths = 60});
  EXPECT_EQ(room(1, 3), (std::pair{0, 588})); // fewer motorcycles than fit abreast
}

TEST_F(Room, MotorcycleNeverEntersAheadOfTheLastVehicle) {
  push(kLink, 1, Veh{.kind = 2, .pos = 100, .lengthTenths = 150});
  push(kLink, 1, Veh{.kind = 1, .pos = -5, .lengthTenths = 60});
  st().GAPENT = 2.0f;
  // Behind a motorcycle at -5 the entry goes to -6, even though there is room for three abreast.
  EXPECT_EQ(room(1, 3).first, -6);
}

// Link 9: lanes 1..3 at the upstream end.
class EntryLane : public testing::DynamicsTest {
protected:
  // Link 9 has three upstream lanes, a jam gap of 5 ft and an entry speed of 500 tenths.
  void SetUp() override {
    DynamicsTest::SetUp();
    makeLink(9, 3, 800);
    st().LLINK = 9;
    st().GAPENT = 5.0f;
    st().ISPDIN = 500;
  }
};

// Equal room of 200 in all three lanes picks lane 1, and giving lane 3 300 picks it, at position 0
// and full speed 500. An empty lane is taken at once, ahead of a lane with more room.
TEST_F(EntryLane, EqualSpaceTakesTheLowerLaneAnEmptyLaneAtOnce) {
  for (int lane = 1; lane <= 3; ++lane)
    push(9, lane, Veh{.pos = 200});
  ENTLAN(st(), 4);
  EXPECT_EQ(st().LANEN, 1);
  st().IVPOS(9, 3, 1) = 300;
  ENTLAN(st(), 4);
  EXPECT_EQ(st().LANEN, 3);
  EXPECT_EQ(st().IXENT, 0);
  EXPECT_EQ(st().ISPENT, 500);

  SetUp();
  push(9, 1, Veh{.pos = 600});
  push(9, 2, Veh{.pos = 900});
  ENTLAN(st(), 4);
  EXPECT_EQ(st().LANEN, 3); // empty, though lane 2 has more room
}

// The lanes have room 210, 200 and 205. Movements 2, 8 and 10 take lane 3, while 6, 15 and 4 take
// lane 1, which has the most room. With a bus lane marked in LGEO3, lane 1 is skipped, so movement
// 4 takes lane 3 (205 over 200) and movement 6 takes lane 2.
TEST_F(EntryLane, CandidatesByMovementSkippingTheBusLane) {
  struct {
    int move, busLane, lane;
  } cases[] = {{2, 0, 3},  {8, 0, 3}, {10, 0, 3}, {6, 0, 1},
               {15, 0, 1}, {4, 0, 1}, {4, 1, 3},  {6, 1, 2}};
  const int room[] = {210, 200, 205};
  for (auto c : cases) {
    SetUp();
    for (int lane = 1; lane <= 3; ++lane)
      push(9, lane, Veh{.pos = room[lane - 1]});
    st().LGEO3(9) += c.busLane * 10000000;
    ENTLAN(st(), c.move);
    EXPECT_EQ(st().LANEN, c.lane) << c.move << " " << c.busLane;
  }
}

// With JDA1 and JDA2 zero the link has no entry lane, so the run stops and the report names link 9
// with lane 0.
TEST_F(EntryLane, NoLaneAtTheLinkStopsTheRun) {
  st().JDA1(9) = st().JDA2(9) = 0;
  EXPECT_THROW(ENTLAN(st(), 4), EngineStop);
  EXPECT_EQ(reportLines(), (Lines{" LLINK LANE=           9           0"}));
}

// Bus line 3 of node 50 on route 5 -> 7 -> 9.
class BusRoute : public testing::DynamicsTest {
protected:
  // MOVTBL maps a link and movement to the next link: 5 to 7 by movement 2, 3 to 5 and 9 to 3 by
  // movement 4, and 9 to 11 by movement 6. IDNN(11) = 50 matches IUPN(5), the line's entry node.
  void SetUp() override {
    DynamicsTest::SetUp();
    EngineState &s = st();
    for (int l : {3, 5, 7, 9, 11})
      s.noteLink(l);
    s.LINEC = 3;
    s.NRTLK(3) = 3;
    s.ROUTE(3, 1) = 5;
    s.ROUTE(3, 2) = 7;
    s.ROUTE(3, 3) = 9;
    s.IUPN(5) = 50;
    s.MOVTBL(5, 2) = 7;
    s.MOVTBL(3, 4) = 5;
    s.MOVTBL(9, 6) = 11;
    s.MOVTBL(9, 4) = 3;
    s.IDNN(9) = 4;
    s.IDNN(11) = 50;
    s.IDNN(3) = 8;
  }
  // KLINK is the bus's current link. BTURN writes the movement into move, which starts at -1 so an
  // unwritten result shows.
  int route(int link) {
    st().KLINK = link;
    int move = -1;
    BTURN(st(), move);
    return move;
  }
};

// On link 5 the route continues to 7 by movement 2, and LNRPOS becomes 1. From link 3, off the
// route, movement 4 leads to link 5, and LNRPOS resets to 0. At link 9 the route ends and movement
// 4 is returned. With BLOPT 1 it takes movement 6 to link 11, whose downstream node is the entry
// node 50.
TEST_F(BusRoute, MovementTowardTheNextLinkOfTheRoute) {
  EXPECT_EQ(route(5), 2);
  EXPECT_EQ(st().LNRPOS(3), 1);
  EXPECT_EQ(route(3), 4); // not on the route: toward its first link
  EXPECT_EQ(st().LNRPOS(3), 0);
  EXPECT_EQ(route(9), 4); // the route ends
  st().BLOPT(3) = 1;      // a circular line heads back to its entry node
  EXPECT_EQ(route(9), 6);
  EXPECT_TRUE(consoleLines().empty());
}

// With IDNN(11) = 51, no movement from link 9 reaches node 50. With MOVTBL(5, 2) cleared, no
// movement from link 5 reaches link 7. Both fall back to movement 4 and print the same message.
TEST_F(BusRoute, NoMovementLeadsOnGoesThroughWithAMessage) {
  st().BLOPT(3) = 1;
  st().IDNN(11) = 51;
  EXPECT_EQ(route(9), 4);
  st().MOVTBL(5, 2) = 0;
  EXPECT_EQ(route(5), 4);
  EXPECT_EQ(consoleLines(), (Lines(2, " ERROR in BTURN: ITURN=0")));
}

// Link 5 has NSTOPK 3 stops. From stop 0 the next stop serving the line is 2, from 2 it is 3, and
// after 3 none is left, giving 0. INSTOP starts at 9 so each call is seen to overwrite it.
TEST_F(BusRoute, NextStopServingTheLine) {
  EngineState &s = st();
  s.IVTIM(5, 1, 1) = pack::packIvtim(3, 0, 100);
  s.NSTOPK = 3;
  s.BSLIN1(5, 1) = 1020000;
  s.BSLIN2(5, 2) = 5040300;
  s.BSLIN1(5, 3) = 3;
  s.INSTOP(5, 1, 1) = 9;
  BSTNXT(s, 0, 5, 1, 1);
  EXPECT_EQ(s.INSTOP(5, 1, 1), 2);
  BSTNXT(s, 2, 5, 1, 1);
  EXPECT_EQ(s.INSTOP(5, 1, 1), 3);
  BSTNXT(s, 3, 5, 1, 1);
  EXPECT_EQ(s.INSTOP(5, 1, 1), 0);
}

} // namespace
} // namespace drovik
