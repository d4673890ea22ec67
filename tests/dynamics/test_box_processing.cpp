// Processing the intersection box: the move of a box record and its entry into the receiving
// lane, waiting motorcycles at the waiting line and at the start of green, the release of the
// front groups at green, the U-turn queue and a full box lane.
#include "dynamics/box_fixture.h"
#include "dynamics/box_processing.h"

namespace drovik::testing {
namespace {

// Runs PROBOX and BOXMOV on the box lanes of link 1. Every movement leads to link 2 along a 60 ft
// path entering at 12 ft, except the U-turn (move 8), which leads to link 3 along 20 ft entering
// at 15. Each test loads box records with pushBox and may set green flags and signal start times
// for node 1, leg 1. It then runs one step and checks where the records end up. A record either
// stays in the box with a negative time as its moved mark or appears in a receiving lane. Seeds
// from seedFor fix the draws for releases and staggered starts.
constexpr int kL = 1, kRecv = 2, kUTurnLink = 3, kNode = 1, kLeg = 1;
constexpr int kNow = 300;
// kPath and kEntry are packed into MOVGEO and also set as MVDST1, so a vehicle passing the path
// end reappears at its position − kPath + kEntry.
constexpr int kPath = 60, kEntry = 12;

class BoxProcessing : public BoxTest {
protected:
  void SetUp() override {
    BoxTest::SetUp();
    EngineState &s = st();
    makeLink(kL, 3, 500);
    makeLink(kRecv, 2, 800);
    makeLink(kUTurnLink, 2, 600);
    s.IUPN(kL) = 50;
    s.DRATE(kL, 1) = 1800.0f;
    s.DRATE(kL, 2) = 1600.0f;
    s.DRATE(kL, 3) = 1600.0f;
    s.LANWID(kL) = pack::packLanwid(120, 0, 0);
    s.SDMOV = seedFor(0.5);
    for (int m = 1; m <= 15; ++m) {
      s.MOVTBL(kL, m) = kRecv;
      s.MOVGEO(kL, m) = pack::packMovgeo(kPath, kEntry);
      s.MVDST1(m) = kPath;
      for (int lane = 1; lane <= 9; ++lane)
        for (int kind = 1; kind <= 4; ++kind)
          s.RCVLAN(kL, m, lane, kind) = 1;
    }
    s.MOVTBL(kL, 8) = kUTurnLink;
    s.MOVGEO(kL, 8) = pack::packMovgeo(20, 15);
    s.ISIM = kNow;
    s.KLINK = kL;
    s.KNODE = kNode;
    s.KLEG = kLeg;
    s.KIN1 = kL;
    s.KIN2 = 0;
    s.XSTOP = 500;
    // KCTRL 0 leaves the node uncontrolled, and green and yellow began long ago at -100. Tests
    // that want a signal call signalized and set TGSTRT themselves.
    s.KCTRL = 0;
    s.KJDB1 = 1;
    s.KJDB2 = 3;
    s.NABR = 0;
    s.TGSTRT(kNode) = -100.0f;
    s.TYSTRT(kNode) = -100.0f;
  }
  // Makes the node signalized with green flags for the given movements only; an empty list means
  // no green.
  void signalized(std::initializer_list<int> greenMoves) {
    EngineState &s = st();
    s.KCTRL = 1;
    for (int m : greenMoves)
      s.GRNFLG(kNode, kLeg, 1, m) = 1;
  }
  // Slot `slot` of box lane `lane` as the current vehicle, moving at v with acceleration acc.
  void current(int lane, int slot, float v, float acc) {
    EngineState &s = st();
    s.LANE = lane;
    s.I = slot;
    BOXGET(s, kL, lane, slot);
    // The box record's kind, move and position become the current vehicle, moving at v and heading
    // for lane 1 of link 2.
    currentVehicle(s.KINDG, s.MOVEG, s.XPOSG, v);
    s.ACC = acc;
    s.NEWLNK = kRecv;
    s.NEWLAN = 1;
  }
  // Counts the records in the box lane whose release flag IBGO is set.
  int goCount(int lane) {
    int n = 0;
    for (int k = 1; k <= st().BOXCOD(kL, lane, 0); ++k)
      n += st().IBGO(kL, lane, k);
    return n;
  }
};

struct MoveCase {
  const char *name;
  int code, pos;
  float v, acc;
  bool leaves;
  int position; // on the receiving link when it leaves, else in the box
  float speed;
};

TEST_F(BoxProcessing, BoxmovMovesOrHandsOver) {
  EngineState &s = st();
  // Over one second, 50 + 20 = 70 passes 60 and enters at 70 − 60 + 12 = 22, while 57 + 3 and 54 +
  // 6 end exactly at 60 and stay. At 4 ft/s, braking at 8 ft/s² stops after 16/16 = 1 ft, at 21.
  // Code 99 hands the record over at once, at entry + 1.
  const MoveCase cases[] = {
      {"passes the end of its path", 1, 50, 20.0f, 0.0f, true, 70 - kPath + kEntry, 20.0f},
      {"reaches the end exactly, following", 1, 57, 3.0f, 0.0f, false, 60, 3.0f},
      {"stops at the end of its path below 5 ft/s", 2, 57, 3.0f, 0.0f, false, 60, 0.0f},
      {"keeps its speed above 5 ft/s", 2, 54, 6.0f, 0.0f, false, 60, 6.0f},
      {"brakes to a stop within the step", 4, 20, 4.0f, -8.0f, false, 21, 0.0f},
      {"leaves at once", 99, 20, 4.0f, 0.0f, true, kEntry + 1, 0.0f},
  };
  for (const MoveCase &c : cases) {
    SCOPED_TRACE(c.name);
    s.BOXCOD(kL, 1, 0) = 0;
    s.VEHCOD(kRecv, 1, 0) = 0;
    pushBox(kL, 1, BoxRec{.pos = c.pos, .speed = c.v, .id = 9});
    current(1, 1, c.v, c.acc);
    BOXMOV(s, c.code);
    if (c.leaves) {
      EXPECT_EQ(s.GONE, 1);
      EXPECT_EQ(s.BOXCOD(kL, 1, 0), 0);
      ASSERT_EQ(laneIds(kRecv, 1), (std::vector<int>{9}));
      EXPECT_EQ(s.IVPOS(kRecv, 1, 1), c.position);
      EXPECT_FLOAT_EQ(s.VSPD(kRecv, 1, 1), c.speed);
    } else {
      EXPECT_EQ(s.GONE, 0);
      ASSERT_EQ(boxIds(kL, 1), (std::vector<int>{9}));
      EXPECT_EQ(boxPosition(s, kL, 1, 1), c.position);
      EXPECT_FLOAT_EQ(s.BSPD(kL, 1, 1), c.speed);
      // A record left in the box is marked as moved in this step.
      EXPECT_LT(s.IBTIM(kL, 1, 1), 0);
    }
  }
}

TEST_F(BoxProcessing, BoxDelayOfAMeasuredLane) {
  EngineState &s = st();
  s.LUSTRT(kL, 1) = -10;
  // The free word says the record was expected to leave at kNow − 5. Leaving now adds 5 s of box
  // delay and its 3 stops to lane 1, whose LUSTRT is set.
  pushBox(kL, 1, BoxRec{.pos = 50, .speed = 20.0f, .id = 9, .freeWord = kPath * 10000 + kNow - 5});
  s.IBSTOP(kL, 1, 1) = 3;
  current(1, 1, 20.0f, 0.0f);
  BOXMOV(s, 1);
  EXPECT_FLOAT_EQ(s.TDELB(kL, 1), 5.0f);
  EXPECT_FLOAT_EQ(s.STOPDB(kL, 1), 3.0f);
}

TEST_F(BoxProcessing, VehicleCrossesAndEntersItsReceivingLane) {
  EngineState &s = st();
  pushBox(kL, 2, BoxRec{.pos = 55, .speed = 30.0f, .id = 5});
  pushBox(kL, 2, BoxRec{.pos = 10, .speed = 0.0f, .id = 6});
  // The record at 55 moving at 30 ft/s passes the path end and leaves, while the standing one at
  // 10 stays, marked as moved.
  PROBOX(s);
  EXPECT_EQ(boxIds(kL, 2), (std::vector<int>{6}));
  ASSERT_EQ(laneIds(kRecv, 1), (std::vector<int>{5}));
  EXPECT_GT(s.IVPOS(kRecv, 1, 1), kEntry);
  EXPECT_EQ(pack::vehicleMove(s.VEHCOD(kRecv, 1, 1)), 4); // drawn on the receiving link
  EXPECT_LT(s.IBTIM(kL, 2, 1), 0);                        // moved in this step
}

TEST_F(BoxProcessing, MotorcycleWithoutGreenShortOfTheWaitingLine) {
  EngineState &s = st();
  signalized({});
  for (float v : {8.0f, 12.0f}) {
    SCOPED_TRACE(v);
    s.BOXCOD(kL, 1, 0) = 0;
    pushBox(kL, 1, BoxRec{.pos = 40, .id = 1});
    pushBox(kL, 1, BoxRec{.kind = 1, .pos = 5, .speed = v, .lengthTenths = 60, .id = 2});
    PROBOX(s);
    // The motorcycle may have passed the car record, so its slot is found by id.
    const int slot = s.IBID(kL, 1, 1) == 2 ? 1 : 2;
    if (v == 8.0f) { // (64 / 2) / 5 = 6.4: it can stop at 10 ft
      EXPECT_EQ(boxPosition(s, kL, 1, slot), 10);
      EXPECT_EQ(s.BSPD(kL, 1, slot), 0.0f);
    } else { // (144 / 2) / 5 = 14.4: it follows its receiving lane
      EXPECT_GT(boxPosition(s, kL, 1, slot), 10);
    }
  }
}

TEST_F(BoxProcessing, MotorcycleWaitsAtTheLineWithoutGreen) {
  EngineState &s = st();
  signalized({});
  pushBox(kL, 1, BoxRec{.kind = 1, .pos = 10, .lengthTenths = 60, .id = 2, .time = 5});
  PROBOX(s);
  // Without green a motorcycle at the waiting line stays, and its time 5 is kept, only negated as
  // the moved mark.
  EXPECT_EQ(boxPosition(s, kL, 1, 1), 10);
  EXPECT_EQ(s.IBTIM(kL, 1, 1), -5);
}

struct StartCase {
  float start, green;
  float dtf;
  bool waits;
};

TEST_F(BoxProcessing, StaggeredStartOfWaitingMotorcycles) {
  EngineState &s = st();
  signalized({4});
  // The expected values fit a start time t0 = TGSTRT + 1.6·(BSTRT − 0.5) and DTF = 1 − (t0 −
  // ISIM), kept within 0..1. A DTF of 0 leaves the motorcycle at the line.
  const StartCase cases[] = {
      {0.5f, float(kNow), 1.0f, false},        // t0 = green
      {0.75f, float(kNow), 0.6f, false},       // t0 = ISIM + 0.4
      {1.0f, float(kNow) + 0.5f, 0.0f, true},  // t0 = ISIM + 1.3: not yet
      {0.0f, float(kNow) - 0.5f, 1.0f, false}, // t0 = ISIM - 1.3: d = 2.3, a whole step
  };
  for (const StartCase &c : cases) {
    SCOPED_TRACE(c.start);
    s.BOXCOD(kL, 1, 0) = 0;
    s.TGSTRT(kNode) = c.green;
    pushBox(kL, 1, BoxRec{.kind = 1, .pos = 10, .lengthTenths = 60, .id = 2, .start = c.start});
    PROBOX(s);
    EXPECT_NEAR(s.DTF, c.dtf, 1e-5);
    if (c.waits)
      EXPECT_EQ(boxPosition(s, kL, 1, 1), 10);
    else
      EXPECT_GT(boxPosition(s, kL, 1, 1), 10);
  }
}

TEST_F(BoxProcessing, FrontGroupsReleasedAtTheStartOfGreen) {
  EngineState &s = st();
  signalized({2, 4});
  s.TGSTRT(kNode) = float(kNow);
  // Lane 1 gets five cars 8 ft apart and lane 2 fourteen motorcycles 2 ft apart, all waiting with
  // no release flag.
  auto load = [&] {
    s.BOXCOD(kL, 1, 0) = s.BOXCOD(kL, 2, 0) = 0;
    for (int k = 0; k < 5; ++k)
      pushBox(kL, 1, BoxRec{.pos = 40 - 8 * k, .id = 1 + k});
    for (int k = 0; k < 14; ++k)
      pushBox(kL, 2, BoxRec{.kind = 1, .pos = 40 - 2 * k, .lengthTenths = 60, .id = 10 + k});
  };
  load();
  s.SDBOX = seedFor(0.3);
  PROBOX(s);
  EXPECT_EQ(goCount(1), 3);
  EXPECT_EQ(goCount(2), 11); // 0.3 added in 32-bit reals reaches 3.0 after the eleventh
  load();
  // With the draw 0.6, no record of either lane is released.
  s.SDBOX = seedFor(0.6);
  PROBOX(s);
  EXPECT_EQ(goCount(1) + goCount(2), 0);
}

TEST_F(BoxProcessing, YellowTakesEveryReleaseBack) {
  EngineState &s = st();
  s.KCTRL = 1;
  // GRNFLG 2 with yellow starting now clears every release flag.
  s.GRNFLG(kNode, kLeg, 1, 2) = 2;
  s.TYSTRT(kNode) = float(kNow);
  for (int k = 0; k < 4; ++k)
    pushBox(kL, 3, BoxRec{.pos = 40 - 8 * k, .id = 1 + k, .go = 1});
  // Slot 30 lies beyond the lane's four records, yet it must still be cleared.
  s.IBGO(kL, 3, 30) = 1; // a stale slot
  PROBOX(s);
  EXPECT_EQ(goCount(3), 0);
  EXPECT_EQ(s.IBGO(kL, 3, 30), 0);
}

TEST_F(BoxProcessing, AFullBoxLaneIsMovedWhole) {
  EngineState &s = st();
  // A 200 ft path keeps every record in the box, so all 50 stay and each is marked as moved.
  for (int m = 1; m <= 15; ++m)
    s.MVDST1(m) = 200;
  for (int k = 0; k < kBoxCapacity; ++k)
    pushBox(kL, 4, BoxRec{.pos = 100 - 2 * k, .id = 1 + k});
  PROBOX(s);
  ASSERT_EQ(s.BOXCOD(kL, 4, 0), kBoxCapacity);
  for (int k = 1; k <= kBoxCapacity; ++k)
    EXPECT_LT(s.IBTIM(kL, 4, k), 0) << k;
}

TEST_F(BoxProcessing, SkippedRecordsArePassedOver) {
  EngineState &s = st();
  pushBox(kL, 1, BoxRec{.pos = 30, .id = 1});
  // A time of 99999 or an IBA17 of 99999 makes PROBOX pass the record without moving it.
  s.IBTIM(kL, 1, 1) = 99999;
  pushBox(kL, 1, BoxRec{.pos = 20, .id = 2});
  s.IBA17(kL, 1, 2) = 99999;
  PROBOX(s);
  EXPECT_EQ(boxPosition(s, kL, 1, 1), 30);
  EXPECT_EQ(boxPosition(s, kL, 1, 2), 20);
}

TEST_F(BoxProcessing, UTurnsLeaveAtTheirExpectedDeparture) {
  EngineState &s = st();
  // Lane 9 holds U-turns: the free word 21·10000 + kNow departs now, and the second record departs
  // 3 s later.
  pushBox(kL, 9, BoxRec{.move = 8, .pos = 21, .id = 1, .freeWord = 210000 + kNow});
  pushBox(kL, 9, BoxRec{.move = 8, .pos = 21, .id = 2, .freeWord = 210000 + kNow + 3});
  PROBOX(s);
  EXPECT_EQ(boxIds(kL, 9), (std::vector<int>{2}));
  ASSERT_EQ(laneIds(kUTurnLink, 2), (std::vector<int>{1}));
  // It enters link 3, lane 2, at 15, the entry packed into MOVGEO for move 8.
  EXPECT_EQ(s.IVPOS(kUTurnLink, 2, 1), 15);
  // Without a link for the U-turn the vehicle leaves the network.
  s.MOVTBL(kL, 8) = 0;
  // At its departure second and with no U-turn link, the remaining record leaves the network and
  // vehiclesLeft grows by one.
  s.ISIM = kNow + 3;
  const int left = s.vehiclesLeft;
  PROBOX(s);
  EXPECT_EQ(s.BOXCOD(kL, 9, 0), 0);
  EXPECT_EQ(s.vehiclesLeft, left + 1);
}

TEST_F(BoxProcessing, WaitingAreaFullAboveItsLimit) {
  EngineState &s = st();
  constexpr int kWaiting = 4;
  s.noteLink(kWaiting);
  s.MVLEN1(kWaiting, 0) = 100.0f;
  for (int lane = 1; lane <= 6; ++lane)
    s.BOXCOD(kWaiting, lane, 0) = lane == 6 ? 15 : 17; // 100
  EXPECT_FALSE(waitingAreaFull(s, kWaiting));
  s.BOXCOD(kWaiting, 6, 0) = 16;
  EXPECT_TRUE(waitingAreaFull(s, kWaiting));
}

TEST_F(BoxProcessing, TwoStageTurnMovesToTheLeastCrowdedWaitingLane) {
  EngineState &s = st();
  constexpr int kWaiting = 4;
  makeLink(kWaiting, 2, 400);
  signalized({2});
  // Move 2 turns in two stages: it waits on link 4 and continues there as move 4.
  s.TWOSTG(kL, 2) = kWaiting;
  s.TSMOV(kL, 2) = 4;
  s.MVLEN1(kWaiting, 0) = 100.0f;
  s.MVLEN1(kWaiting, 1) = s.MVLEN1(kWaiting, 2) = 5.0f;
  pushBox(kWaiting, 1, BoxRec{.kind = 1, .pos = 10, .lengthTenths = 60, .id = 30});
  pushBox(kL, 1, BoxRec{.kind = 1, .move = 2, .pos = 10, .lengthTenths = 60, .id = 7});
  PROBOX(s);
  EXPECT_EQ(s.BOXCOD(kL, 1, 0), 0);
  // Waiting lane 1 already holds a record, so the emptier lane 2 takes it, now as move 4.
  ASSERT_EQ(boxIds(kWaiting, 2), (std::vector<int>{7}));
  EXPECT_EQ(pack::vehicleMove(s.BOXCOD(kWaiting, 2, 1)), 4);
  EXPECT_EQ(pack::timeOf(s.IBTIM(kWaiting, 2, 1)), kNow + 5);
  // A full waiting area holds the next one at the line.
  s.MVLEN1(kWaiting, 0) = 1.0f;
  pushBox(kL, 1, BoxRec{.kind = 1, .move = 2, .pos = 10, .lengthTenths = 60, .id = 8});
  PROBOX(s);
  EXPECT_EQ(boxIds(kL, 1), (std::vector<int>{8}));
  // A waiting lane of 50 records is never chosen.
  s.MVLEN1(kWaiting, 0) = 1000.0f;
  // Lane 2 is forced to capacity, so lane 1 is chosen even though it already holds a record.
  s.BOXCOD(kWaiting, 2, 0) = kBoxCapacity;
  s.ISIM += 1;
  PROBOX(s);
  EXPECT_EQ(boxIds(kWaiting, 1), (std::vector<int>{30, 8}));
}

} // namespace
} // namespace drovik::testing
