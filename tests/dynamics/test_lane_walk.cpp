// The lane walk: what it derives for each vehicle, the lane's signal indication, the queue
// state and cycle queue, the cycle close, and its tolerance of records leaving the lane. A
// stand-in movement decision records what the walk hands on.
#include "control/real_math.h"
#include "dynamics/dynamics_fixture.h"
#include "dynamics/lane_measurement.h"
#include "dynamics/lane_walk.h"
#include "dynamics/vehicle_advance.h"
#include "dynamics/vehicle_lists.h"

#include <cmath>
#include <functional>

namespace drovik::testing {
namespace {

// The link under test; the walk in most tests runs over this link, and every cycle and measurement
// check indexes its lane tables with it.
constexpr int kL = 1;
constexpr int kNode = 1;

// Each test starts from an unsignalized link with the stop line at 1000 ft and the clock at second
// 100. Vehicles are placed with push, and SIGCON then walks the lane and hands each vehicle on to
// movementDecision.
class LaneWalkTest : public DynamicsTest {
protected:
  void SetUp() override {
    DynamicsTest::SetUp();
    EngineState &s = st();
    makeLink(kL, 2, 1000);
    s.KLINK = kL;
    s.XSTOP = 1000;
    s.KCTRL = 0;
    s.KNODE = 60;
    s.ISIM = 100;
    s.ITSUM = 600;
    // The hook records each vehicle's id in the order the walk hands it on, then runs the test's
    // observer, so observers read the engine state at the moment of hand-off.
    s.movementDecision = [this](EngineState &e, int &) {
      seen.push_back(e.IVID(e.KLINK, e.LANE, e.I));
      if (onVehicle)
        onVehicle(e);
    };
  }
  // The hook captures this fixture, so it is cleared here and no later call can reach a destroyed
  // test object.
  void TearDown() override { st().movementDecision = nullptr; }

  // A signalized approach on leg 1 of node 1 in phase 2 of plan 1, this link entering locally.
  void signalized(int state) {
    // KIN2 = 9 makes link 9 the other entering link, read as entry 2 of the leg. In the LaneSignal
    // cases, state 1 is green, 2 yellow and 3 all-red. D7PH = 0 clears the node's fixed phase,
    // which otherwise forces red.
    EngineState &s = st();
    s.KNODE = kNode;
    s.KLEG = 1;
    s.KCTRL = 1;
    s.KIN1 = kL;
    s.KIN2 = 9;
    s.IPHCUR(kNode) = 2;
    s.ISTATE(kNode) = state;
    s.D7PH = 0;
  }

  // Ids in hand-off order; one entry per hand-off, so a repeat or a skip shows here.
  std::vector<int> seen;
  // Optional per-test observer; empty unless a test sets it.
  std::function<void(EngineState &)> onVehicle;
};

// --- Derived values ----------------------------------------------------------------------------

TEST_F(LaneWalkTest, MotorcyclesAbreastAndDriverRank) {
  // The rank rows built from the logistic form use (sen - 0.82437) / 0.2379; for example, sen 0.9
  // gives 0.07563 / 0.2379. The rows for sen 0.33 and sen 2.8 expect the fixed values 0.003 and
  // 0.999. NABR depends on sensitivity as well as width: width 7.5343 gives 2 at sen 1.0 but 3 at
  // sen 0.9.
  struct Case {
    float width, sen;
    int nabr;
    double xabr, rank;
  } const cases[] = {
      {7.5343f, 1.0f, 2, 7.5343 / 0.885 / 3.28,
       0.99017 - 1.11058 / (1 + std::exp(0.17563 / 0.2379))},
      {7.5343f, 0.9f, 3, 7.5343 / 0.885 / 3.28,
       0.99017 - 1.11058 / (1 + std::exp(0.07563 / 0.2379))},
      {1.0f, 1.0f, 1, 1.0, 0.99017 - 1.11058 / (1 + std::exp(0.17563 / 0.2379))},
      {1.0f, 0.33f, 2, 1.0, 0.003},
      {5.2f, 0.65f, 2, 2.206002, 0.99017 - 1.11058 / (1 + std::exp(-0.17437 / 0.2379))},
      {5.5f, 0.65f, 3, 2.305191, 0.99017 - 1.11058 / (1 + std::exp(-0.17437 / 0.2379))},
      {12.0f, 2.8f, 3, 3.413432, 0.999},
  };
  EngineState &s = st();
  int nabr = 0;
  float xabr = 0, rank = 0;
  onVehicle = [&](EngineState &e) {
    nabr = e.NABR;
    xabr = e.XABR;
    rank = e.RANYY;
  };
  // One vehicle is reused. Each case only rewrites the lane width and its sensitivity, then reruns
  // the walk.
  const int slot = push(kL, 1, Veh{.kind = 1, .pos = 500, .speed = 10.0f, .id = 1});
  for (const Case &c : cases) {
    s.WIDL(kL, 1) = c.width;
    s.VSENS(kL, 1, slot) = c.sen;
    SIGCON(s);
    EXPECT_EQ(nabr, c.nabr) << c.width << " " << c.sen;
    EXPECT_NEAR(xabr, c.xabr, 1e-4) << c.width;
    EXPECT_NEAR(rank, c.rank, 1e-5) << c.sen;
  }
}

// The rear vehicle of a moving pair is handed on with sensitivity 1.0 and the link's free-flow
// speed of 40, converted by 1.47 to ft/s. This replaces its own 1.4 and 60.
TEST_F(LaneWalkTest, LastOfAMovingQueueDrivesAsAnAverageDriver) {
  EngineState &s = st();
  s.IFFS(kL) = 40;
  push(kL, 1, Veh{.pos = 900, .speed = 5.0f, .id = 1});
  const int last = push(kL, 1, Veh{.pos = 700, .speed = 5.0f, .id = 2});
  s.VSENS(kL, 1, last) = 1.4f;
  s.VDES(kL, 1, last) = 60.0f;
  float sen = 0, vdes = 0;
  int ivdes2 = 0;
  onVehicle = [&](EngineState &e) {
    sen = e.SEN2;
    vdes = e.VDESC;
    ivdes2 = e.IVDES2;
  };
  SIGCON(s);
  EXPECT_FLOAT_EQ(sen, 1.0f);
  EXPECT_FLOAT_EQ(vdes, 40 * 1.47f);
  // 600 is ten times the record's own desired speed of 60, read before the replacement.
  EXPECT_EQ(ivdes2, 600) << "taken before the change";
}

// Segments are (0, 300] at +3 and (300, 600] at -2. Position 300 falls in the first and 600 in the
// second. Position 0 lies in neither, so it gets grade 0. Grades come out front vehicle first.
TEST_F(LaneWalkTest, GradeOfTheSegmentHoldingTheVehicle) {
  EngineState &s = st();
  s.NGRAD(kL) = 2;
  s.GRDBEG(kL, 1) = 0;
  s.GRDEND(kL, 1) = 300;
  s.GRADE(kL, 1) = 3.0f;
  s.GRDBEG(kL, 2) = 300;
  s.GRDEND(kL, 2) = 600;
  s.GRADE(kL, 2) = -2.0f;
  push(kL, 1, Veh{.pos = 600, .id = 1});
  push(kL, 1, Veh{.pos = 300, .id = 2});
  push(kL, 1, Veh{.pos = 0, .id = 3});
  std::vector<float> grades;
  onVehicle = [&](EngineState &e) { grades.push_back(e.GRDV); };
  SIGCON(s);
  EXPECT_EQ(grades, (std::vector<float>{-2.0f, 3.0f, 0.0f}));
}

// --- Signal indication ---------------------------------------------------------------------------

TEST_F(LaneWalkTest, LaneSignal) {
  // A lane reads 1 (green) only when the node is green, no fixed phase is set, and its entry's
  // green flag is set for a movement its lane code covers. Yellow gives 2. Every other signalized
  // case gives 3.
  struct Case {
    const char *name;
    int state, lane, codes, link, fixedPhase, flagEntry, flagMove;
    int lsig;
  } const cases[] = {
      {"green for a through lane", 1, 1, 4060000, kL, 0, 1, 4, 1},
      {"yellow", 2, 1, 4060000, kL, 0, 1, 6, 2},
      {"all-red", 3, 1, 4060000, kL, 0, 1, 4, 3},
      {"no green for its movements", 1, 1, 4060000, kL, 0, 1, 2, 3},
      {"the node's fixed phase is red", 1, 1, 4060000, kL, 2, 1, 4, 3},
      {"variant 12 is movement 4", 1, 2, 12000000, kL, 0, 1, 4, 1},
      {"8 first: all movements", 1, 2, 8000000, kL, 0, 1, 7, 1},
      {"lane 7 serves all movements", 1, 7, 2000000, kL, 0, 1, 6, 1},
      {"the inner entering link reads its own flags", 1, 1, 4000000, 9, 0, 2, 4, 1},
      {"... not the outer link's", 1, 1, 4000000, 9, 0, 1, 4, 3},
  };
  EngineState &s = st();
  for (const Case &c : cases) {
    signalized(c.state);
    // noteLink registers the link so its lane tables can be indexed, which the link 9 cases need.
    s.KLINK = c.link;
    s.noteLink(c.link);
    s.LANE = c.lane;
    s.LANMOV(c.link, c.lane) = c.codes;
    s.D7PH = c.fixedPhase;
    // Each case sets exactly one flag, so the flags of the previous case must be cleared first.
    s.GRNFLG.fill(0);
    s.GRNFLG(kNode, 1, c.flagEntry, c.flagMove) = 1;
    EXPECT_EQ(laneSignal(s), c.lsig) << c.name;
  }
  s.KCTRL = 0;
  EXPECT_EQ(laneSignal(s), 0) << "unsignalized";
}

// --- Queue state ------------------------------------------------------------------------------

TEST_F(LaneWalkTest, QueueStateOfEachVehicle) {
  // Example: for the leader at 800 ft moving at 5 ft/s, rear less speed is 780. A follower at 740
  // is 40 ft back and counts as queued only while not accelerating. At 770 it is 10 ft back and
  // queued. Behind a leader at 30 ft/s the reference drops to 755, which the follower at 760 is
  // already past.
  struct Case {
    const char *name;
    int leaderPos;
    float leaderSpeed;
    int pos;
    float speed;
    int accel;
    int queued;
  } const cases[] = {
      // A leader standing at the line is queued: its rear less its speed is at 980 ft. A
      // leader 200 ft back at 5 ft/s is not: its rear less its speed is at 780 ft.
      {"close behind a queued leader", 995, 0.0f, 960, 12.0f, 0, 1},
      {"within 45 ft and not accelerating", 800, 5.0f, 740, 12.0f, 0, 1},
      {"within 45 ft but accelerating", 800, 5.0f, 740, 12.0f, 5, 0},
      {"within 50 ft at 17 ft/s behind a queued leader", 995, 0.0f, 935, 17.0f, 5, 1},
      {"within 50 ft at 17 ft/s behind a leader not queued", 800, 5.0f, 735, 17.0f, 5, 0},
      {"too fast", 995, 0.0f, 960, 18.0f, 0, 0},
      {"far back", 995, 0.0f, 920, 5.0f, 0, 0},
      {"behind a fast leader that is not queued", 800, 30.0f, 760, 5.0f, 0, 0},
      {"behind a slow leader", 800, 5.0f, 770, 5.0f, 0, 1},
  };
  EngineState &s = st();
  // A negative LUSTRT is the negated start second of measuring. Start 10 is before ISIM 100, so
  // queued seconds count.
  s.LUSTRT(kL, 1) = -10;
  for (const Case &c : cases) {
    // The slot-0 entry is the lane's vehicle count. Zeroing it lets each case push a fresh leader
    // into slot 1 and follower into slot 2.
    s.VEHCOD(kL, 1, 0) = 0;
    push(kL, 1, Veh{.pos = c.leaderPos, .speed = c.leaderSpeed, .lengthTenths = 150, .id = 1});
    const int f = push(kL, 1, Veh{.pos = c.pos, .speed = c.speed, .accel = c.accel, .id = 2});
    // Reset so ISTOPT holds only this single walk's queued second.
    s.ISTOPT(kL, 1, f) = 0;
    SIGCON(s);
    EXPECT_EQ(s.IFLG3(kL, 1, f), c.queued) << c.name;
    EXPECT_EQ(s.IFLG4(kL, 1, f), c.queued) << c.name;
    EXPECT_EQ(s.ISTOPT(kL, 1, f), c.queued) << c.name << ": a queued second on a measured lane";
  }
  // Slot 1 now holds the last case's leader, at 800 ft.
  EXPECT_EQ(s.IFLG3(kL, 1, 1), 0) << "a leader 200 ft from the line is not queued";
}

// With no leader, the front vehicle at 995 ft is queued. LUSTRT is left unset, so the lane is not
// measuring and no queued second is added.
TEST_F(LaneWalkTest, FrontVehicleAtTheLineIsQueuedButCountsNoSecondBeforeMeasuring) {
  EngineState &s = st();
  push(kL, 1, Veh{.pos = 995, .speed = 2.0f, .id = 1});
  SIGCON(s);
  EXPECT_EQ(s.IFLG3(kL, 1, 1), 1);
  EXPECT_EQ(s.ISTOPT(kL, 1, 1), 0);
}

// --- Cycle queue and cycle close ----------------------------------------------------------------

TEST_F(LaneWalkTest, CycleQueueGrowsWithTheVehiclesJoiningIt) {
  // The queue runs from the stop line to the rear of the third vehicle: 1000 - 958 + 15 = 57 ft.
  // The vehicle at 880 ft is too far back to join, so it gets no IFLG8 mark.
  EngineState &s = st();
  s.TCOUNT(kL, 1) = 50;
  push(kL, 1, Veh{.pos = 998, .speed = 0.0f, .lengthTenths = 150, .id = 1});
  push(kL, 1, Veh{.pos = 978, .speed = 0.0f, .lengthTenths = 150, .id = 2});
  push(kL, 1, Veh{.pos = 958, .speed = 5.0f, .lengthTenths = 150, .id = 3});
  push(kL, 1, Veh{.pos = 880, .speed = 0.0f, .lengthTenths = 150, .id = 4}); // far behind
  SIGCON(s);
  EXPECT_EQ(s.QMAXC(kL, 1), truncInt(1000 - 958 + 15.0));
  EXPECT_EQ(s.QNOW(kL, 1), s.QMAXC(kL, 1));
  EXPECT_EQ(s.QCNT2(kL, 1), 3);
  EXPECT_EQ(s.IFLG8(kL, 1, 3), 1);
  EXPECT_EQ(s.IFLG8(kL, 1, 4), 0);
  EXPECT_FLOAT_EQ(s.CNT4(kL, 1), 3.0f) << "queued vehicle-seconds from TCOUNT on";
  EXPECT_FLOAT_EQ(s.CNT8(kL, 1), 3.0f);
  EXPECT_EQ(s.LDONE(kL, 1), 1);
}

// QSUM packs the summed cycle maxima times 1000 plus the cycle count: 120001, then (120 + 60) *
// 1000 + 2. QUEUE is their mean (180 / 2 = 90). QVEH is (5 + 2) / 2 = 3.5. TMEAS is ISIM 100 - 40
// = 60. SDMEAN is 30 / 4. MSPEED is 4 / 0.1.
TEST_F(LaneWalkTest, CycleCloseSumsTheMaximumQueues) {
  EngineState &s = st();
  s.KLINK = kL;
  s.LUSTRT(kL, 1) = -40;
  s.NDEP(kL, 1) = 4;
  s.STOPD(kL, 1) = 30.0f;
  s.NDEP4(kL, 1) = 4;
  s.SUMINV(kL, 1) = 0.1f;
  s.QMAXC(kL, 1) = 120;
  s.QCNT2(kL, 1) = 5;
  closeCycle(s, 1, 103);
  EXPECT_EQ(s.QSUM(kL, 1), 120001);
  EXPECT_EQ(s.QSUM2(kL, 1), 5);
  EXPECT_EQ(s.TCOUNT(kL, 1), 103);
  EXPECT_FLOAT_EQ(s.TMEAS(kL, 1), 60.0f);
  EXPECT_FLOAT_EQ(s.QUEUE(kL, 1), 120.0f);
  EXPECT_FLOAT_EQ(s.SDMEAN(kL, 1), 7.5f);
  EXPECT_FLOAT_EQ(s.MSPEED(kL, 1), 40.0f);
  EXPECT_EQ(s.QMAXC(kL, 1), 0) << "next cycle";
  EXPECT_EQ(s.QNEW(kL, 1), 1);

  s.QMAXC(kL, 1) = 60;
  s.QCNT2(kL, 1) = 2;
  closeCycle(s, 1, 190);
  EXPECT_EQ(s.QSUM(kL, 1), 180002);
  EXPECT_FLOAT_EQ(s.QUEUE(kL, 1), 90.0f);
  EXPECT_FLOAT_EQ(s.QVEH(kL, 1), 3.5f);

  // After the input periods the sums stay, TCOUNT still moves.
  s.ISIM = 700;
  s.QMAXC(kL, 1) = 300;
  closeCycle(s, 1, 702);
  EXPECT_EQ(s.QSUM(kL, 1), 180002);
  EXPECT_EQ(s.TCOUNT(kL, 1), 702);
  EXPECT_FLOAT_EQ(s.TMEAS(kL, 1), 60.0f);
}

// The yellow began at 98, two seconds before ISIM 100. Yellows of 3 and 4 s close the cycle; 5 s
// does not. QSUM is preset to -1 each pass, so only a close makes it positive.
TEST_F(LaneWalkTest, EmptyLaneClosesItsCycleOnlyAfterAShortYellow) {
  EngineState &s = st();
  signalized(2);
  s.LANMOV(kL, 1) = 4000000;
  s.GRNFLG(kNode, 1, 1, 4) = 1;
  s.TYSTRT(kNode) = 98.0f;
  s.LUSTRT(kL, 1) = -40;
  for (auto [yellow, closed] : {std::pair{3.0f, true}, {4.0f, true}, {5.0f, false}}) {
    s.TYEL(kNode, 2, 1) = yellow;
    s.QSUM(kL, 1) = -1;
    s.QMAXC(kL, 1) = 33;
    SIGCON(s);
    EXPECT_EQ(s.QSUM(kL, 1) > 0, closed) << yellow;
    EXPECT_EQ(s.QMAXC(kL, 1), 0) << "a new cycle either way";
    EXPECT_EQ(s.YELSTP(kL, 1), 1);
  }
  EXPECT_EQ(s.TCOUNT(kL, 1), truncInt(98.0 + 4.0 - 2.0 + 2.0));
}

// Both vehicles stand at the line at the close. Their 37 ft queue over one cycle gives 37 * 1000 +
// 1.
TEST_F(LaneWalkTest, LastVehicleClosesTheCycleAtYellow) {
  EngineState &s = st();
  signalized(2);
  s.LANMOV(kL, 1) = 4000000;
  s.GRNFLG(kNode, 1, 1, 4) = 1;
  s.TYSTRT(kNode) = 98.0f;
  s.TYEL(kNode, 2, 1) = 3.0f;
  s.LUSTRT(kL, 1) = -40;
  push(kL, 1, Veh{.pos = 998, .speed = 0.0f, .id = 1});
  push(kL, 1, Veh{.pos = 978, .speed = 0.0f, .id = 2});
  SIGCON(s);
  EXPECT_EQ(s.QSUM(kL, 1), 37 * 1000 + 1) << "the queue of the two at its close";
  EXPECT_EQ(s.TCOUNT(kL, 1), truncInt(98.0 + 3.0 - 2.0 + 3.0));
}

// --- The walk -----------------------------------------------------------------------------------

TEST_F(LaneWalkTest, EveryVehicleIsHandedOnOnceWhenRecordsLeave) {
  // Vehicles sit at 870, 840, 810, 780 and 750 ft.
  EngineState &s = st();
  for (int k = 1; k <= 5; ++k)
    push(kL, 1, Veh{.pos = 900 - 30 * k, .id = k});
  onVehicle = [](EngineState &e) {
    const int id = e.IVID(e.KLINK, e.LANE, e.I);
    // GONE after VEHDEL tells the walk this record left the lane, so the record now in this slot
    // must not be skipped.
    if (id == 2 || id == 3) { // these leave the lane
      VEHDEL(e);
      e.GONE = 1;
    }
    // BUSGONE marks a move to another lane of the link, which also frees this slot.
    if (id == 4) { // this one moves to another lane of the link
      VEHDEL(e);
      e.BUSGONE = 1;
    }
  };
  SIGCON(s);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
  // Ids 2, 3 and 4 were removed, leaving 1 and 5.
  EXPECT_EQ(s.VEHCOD(kL, 1, 0), 2);
}

TEST_F(LaneWalkTest, RecordsMarkedToBePassedOverAreNotMoved) {
  EngineState &s = st();
  push(kL, 1, Veh{.pos = 900, .id = 1});
  const int marked = push(kL, 1, Veh{.pos = 800, .id = 2});
  push(kL, 1, Veh{.pos = 700, .id = 3});
  // IVA17 at 99999 makes the walk pass over the record without handing it on.
  s.IVA17(kL, 1, marked) = 99999;
  SIGCON(s);
  EXPECT_EQ(seen, (std::vector<int>{1, 3}));
}

// 699 vehicles are all walked. Setting the slot-0 count to 700 makes SIGCON throw EngineStop after
// printing three lines.
TEST_F(LaneWalkTest, LaneOf699IsWalkedAndOf700StopsTheRun) {
  EngineState &s = st();
  fill(kL, 2, 699, 15000);
  SIGCON(s);
  EXPECT_EQ(seen.size(), 699u);
  s.VEHCOD(kL, 2, 0) = 700;
  EXPECT_THROW(SIGCON(s), EngineStop);
  EXPECT_EQ(consoleLines(), (std::vector<std::string>{" ERROR: NUMBER OF VEHICLES > 700",
                                                      "        in lane=           2",
                                                      "         of LINK=           1"}));
}

// LCDONE set on every hand-off keeps the vehicle in slot 1. The walk hands it on 1000 times, then
// stops the run as overcongested.
TEST_F(LaneWalkTest, VehicleThatNeverLeavesItsSlotStopsTheWalk) {
  EngineState &s = st();
  push(kL, 3, Veh{.pos = 900, .id = 1});
  onVehicle = [](EngineState &e) { e.LCDONE = 1; };
  EXPECT_THROW(SIGCON(s), EngineStop);
  EXPECT_EQ(seen.size(), 1000u);
  EXPECT_EQ(consoleLines(),
            (std::vector<std::string>{"  SIGCON KLINK LANE I=           1           3           1",
                                      "   KTIME > 1000 at ISIM=         100", "   OVERCONGESTED"}));
}

// Slots past the one vehicle (2, 5, 699) carry stale marks; after the walk their flags, ISTOPT and
// IVA17 read zero.
TEST_F(LaneWalkTest, FreeSlotsLoseTheirMarks) {
  EngineState &s = st();
  push(kL, 1, Veh{.pos = 900, .id = 1});
  s.IFLG3(kL, 1, 2) = s.IFLG4(kL, 1, 2) = s.IFLG8(kL, 1, 2) = 1;
  s.ISTOPT(kL, 1, 699) = 4;
  s.IVA17(kL, 1, 5) = -1;
  SIGCON(s);
  EXPECT_EQ(s.IFLG3(kL, 1, 2) + s.IFLG4(kL, 1, 2) + s.IFLG8(kL, 1, 2), 0);
  EXPECT_EQ(s.ISTOPT(kL, 1, 699), 0);
  EXPECT_EQ(s.IVA17(kL, 1, 5), 0);
}

} // namespace
} // namespace drovik::testing
