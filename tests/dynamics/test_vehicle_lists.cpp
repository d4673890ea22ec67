// Lane vehicle lists: unpacking, deletion, re-sorting, lane changes and bus returns.
#include "dynamics/dynamics_fixture.h"
#include "dynamics/vehicle_lists.h"

namespace drovik {
namespace {

using testing::Veh;

// Link and source lane of the four-vehicle list; kTarget further down is the lane that lane
// changes and bus returns write into.
constexpr int kL = 3, kLane = 2;

// Four vehicles at 400, 300, 300 and 100 ft, IDs 11..14, each with its own queue flags.
class LaneList : public testing::DynamicsTest {
protected:
  void SetUp() override {
    DynamicsTest::SetUp();
    st().noteLink(kL);
    push(kL, kLane, Veh{.pos = 400, .speed = 20.0f, .id = 11, .flag3 = 1});
    push(kL, kLane, Veh{.pos = 300, .speed = 10.0f, .id = 12, .flag4 = 1});
    push(kL, kLane, Veh{.pos = 300, .speed = 5.0f, .id = 13, .flag8 = 1});
    push(kL, kLane, Veh{.pos = 100, .speed = 0.0f, .id = 14, .flag3 = 1, .flag4 = 1});
    // KLINK and LANE select the list that VEHDEL, CLSSLT, VEHSRT and the source side of OPNSLT
    // work on, since those calls take only the state.
    st().KLINK = kL;
    st().LANE = kLane;
  }
  // Slot 0 of VEHCOD holds the lane's vehicle count, not a packed code, so the loop reads the IDs
  // of slots 1 through that count.
  std::vector<int> ids(int link = kL, int lane = kLane) {
    std::vector<int> v;
    for (int s = 1; s <= st().VEHCOD(link, lane, 0); ++s)
      v.push_back(st().IVID(link, lane, s));
    return v;
  }
  // Packs each slot's queue flags as three digits, IFLG3 IFLG4 IFLG8, so 110 means flags 3 and 4
  // are set; `slots` may pass the count to show what lies behind the last vehicle.
  std::vector<int> flags(int slots, int link = kL, int lane = kLane) {
    std::vector<int> v;
    for (int s = 1; s <= slots; ++s)
      v.push_back(st().IFLG3(link, lane, s) * 100 + st().IFLG4(link, lane, s) * 10 +
                  st().IFLG8(link, lane, s));
    return v;
  }
  // The lane walk's current vehicle: a truck moving to `x` at 12.3 ft/s.
  void current(int slot, int x) {
    EngineState &s = st();
    s.I = slot;
    s.KIND2 = 3;
    s.MOVE2 = 6;
    s.IR2 = 8;
    s.ISEN2 = 120;
    s.ISENL2 = 0;
    s.ILEN2 = 310;
    s.ILENS2 = -45;
    s.IVDES2 = 512;
    s.LINE2 = 0;
    s.IDWL2 = 0;
    s.ITIM2 = 77;
    s.IXNEW = x;
    s.ISPNEW = 123;
  }
};

TEST_F(LaneList, VehgetUnpacksEveryField) {
  EngineState &s = st();
  s.VEHCOD(kL, kLane, 2) = pack::packVehcod(4, 12, 9);
  s.IVSEN(kL, kLane, 2) = pack::packIvsen(87, 5);
  s.IVLEN(kL, kLane, 2) = pack::packIvlen(352, -71);
  s.IVTIM(kL, kLane, 2) = pack::movedMark(pack::packIvtim(6, 14, 903));
  s.VSPD(kL, kLane, 2) = 12.37f;
  s.NN = 2;
  VEHGET(s, kL, kLane);
  EXPECT_EQ(s.KINDG, 4);
  EXPECT_EQ(s.MOVEG, 12);
  EXPECT_EQ(s.IRG, 9);
  EXPECT_EQ(s.XRG, 9.0f);
  EXPECT_EQ(s.IPOSG, 300);
  EXPECT_EQ(s.XPOSG, 300.0f);
  EXPECT_EQ(s.ISENG, 87);
  EXPECT_EQ(s.ISENL, 5);
  // Sensitivity is held in hundredths and lengths and accelerations in tenths, so 87 reads as 0.87
  // and 352 as 35.2 ft.
  EXPECT_FLOAT_EQ(s.SENSG, 0.87f);
  EXPECT_EQ(s.ILENG, 352);
  EXPECT_FLOAT_EQ(s.XLENG, 35.2f);
  EXPECT_EQ(s.ILENS, -71);
  EXPECT_FLOAT_EQ(s.XLENS, -7.1f);
  // The integer speed is in tenths and truncated: 12.37 gives 123.7, read as 123.
  EXPECT_EQ(s.ISPDG, 123);
  EXPECT_EQ(s.VSPDG, 12.37f);
  EXPECT_EQ(s.LINEG, 6);
  EXPECT_EQ(s.IDWLG, 14);
  EXPECT_EQ(s.ITIMG, 903);
}

TEST_F(LaneList, VehgetStopsOnANegativeSpeed) {
  // A negative speed in the slot being read throws EngineStop after writing link, lane, slot and
  // ISIM to the report.
  st().VSPD(kL, kLane, 3) = -0.5f;
  st().ISIM = 417;
  st().NN = 3;
  EXPECT_THROW(VEHGET(st(), kL, kLane), EngineStop);
  EXPECT_EQ(reportLines(),
            (std::vector<std::string>{" speed L<0 LNK LAN NN=           3           2           3",
                                      " ISIM=         417"}));
}

TEST_F(LaneList, DeletingMovesEveryFieldForward) {
  st().I = 2;
  VEHDEL(st());
  EXPECT_EQ(ids(), (std::vector<int>{11, 13, 14}));
  EXPECT_EQ(flags(4), (std::vector<int>{100, 1, 110, 110})); // slot 4 keeps a copy
  EXPECT_EQ(st().IVPOS(kL, kLane, 3), 100);
}

TEST_F(LaneList, DeletingOrClosingTheLastSlotOnlyCounts) {
  // The first pass deletes slot 4 and the second closes slot 3 of the now three-long list; in both
  // only the count changes, so slot 4 still holds vehicle 14 and no flag moves.
  for (auto op : {VEHDEL, CLSSLT}) {
    st().I = st().VEHCOD(kL, kLane, 0);
    const std::vector<int> before = flags(4);
    op(st());
    EXPECT_EQ(st().IVID(kL, kLane, 4), 14);
    EXPECT_EQ(flags(4), before);
  }
  EXPECT_EQ(ids(), (std::vector<int>{11, 12}));
}

TEST_F(LaneList, ClosingLeavesTheQueueFlagsWithTheirSlots) {
  st().I = 2;
  CLSSLT(st());
  EXPECT_EQ(ids(), (std::vector<int>{11, 13, 14}));
  EXPECT_EQ(flags(4), (std::vector<int>{100, 10, 1, 110}));
  EXPECT_EQ(st().VSPD(kL, kLane, 2), 5.0f);
}

TEST_F(LaneList, ResortOfTheFrontVehicleRewritesItInPlace) {
  current(1, 450);
  // With nothing ahead of slot 1, the vehicle is rewritten where it stands from the walk's values.
  VEHSRT(st());
  EngineState &s = st();
  EXPECT_EQ(ids(), (std::vector<int>{11, 12, 13, 14}));
  EXPECT_EQ(s.IVPOS(kL, kLane, 1), 450);
  // packVehcod(3, 6, 8) gives 306080000 from KIND2, MOVE2 and IR2.
  EXPECT_EQ(s.VEHCOD(kL, kLane, 1), 306080000);
  // Tenths are scaled by 0.1f in double and then narrowed to float, so the expectation repeats
  // that rounding.
  EXPECT_EQ(s.VSPD(kL, kLane, 1), float(123 * double(0.1f)));
  EXPECT_EQ(s.VDES(kL, kLane, 1), float(512 * double(0.1f)));
  EXPECT_EQ(s.VDES0(kL, kLane, 1), s.VDES(kL, kLane, 1));
  EXPECT_EQ(s.IVSEN(kL, kLane, 1), 120000);
  // packIvlen(310, -45) is negative because the acceleration is; the time word -77 is time 77 with
  // the moved mark.
  EXPECT_EQ(s.IVLEN(kL, kLane, 1), -310000045);
  EXPECT_EQ(s.IVTIM(kL, kLane, 1), -77);
  // The rewritten slot gets IVA17 1 and keeps its own flags, 100.
  EXPECT_EQ(s.IVA17(kL, kLane, 1), 1);
  EXPECT_EQ(flags(1), (std::vector<int>{100}));
}

TEST_F(LaneList, ResortReachingTheVehicleAheadStaysBehindIt) {
  // Moving slot 4 to 300 only draws level with slots 2 and 3, so an equal position does not
  // overtake and the order stays the same.
  current(4, 300);
  VEHSRT(st());
  EXPECT_EQ(ids(), (std::vector<int>{11, 12, 13, 14}));
  EXPECT_EQ(st().IVPOS(kL, kLane, 4), 300);
}

TEST_F(LaneList, ResortOvertakingTwoCarriesItsOwnFlags) {
  // At 350 the vehicle passes both vehicles at 300 but not the one at 400, so it lands in slot 2
  // with its flags 110 while 12 and 13 shift back with theirs.
  current(4, 350);
  st().ISPNEW = -7; // a negative speed is written as 0
  VEHSRT(st());
  EngineState &s = st();
  EXPECT_EQ(ids(), (std::vector<int>{11, 14, 12, 13}));
  EXPECT_EQ(flags(4), (std::vector<int>{100, 110, 10, 1}));
  EXPECT_EQ(s.IVPOS(kL, kLane, 2), 350);
  EXPECT_EQ(s.ISPNEW, 0);
  EXPECT_EQ(s.VSPD(kL, kLane, 2), 0.0f);
  // The moved slot gets the moved mark and IVA17 1, the shifted vehicle keeps its 10 ft/s, and the
  // count stays 4.
  EXPECT_LT(s.IVTIM(kL, kLane, 2), 0);
  EXPECT_EQ(s.IVA17(kL, kLane, 2), 1);
  EXPECT_EQ(s.VSPD(kL, kLane, 3), 10.0f);
  EXPECT_EQ(s.VEHCOD(kL, kLane, 0), 4);
}

constexpr int kTarget = 1;

TEST_F(LaneList, LaneChangeAppendsWithoutMovingRecords) {
  push(kL, kTarget, Veh{.pos = 500, .id = 21, .flag4 = 1});
  st().IVID(kL, kLane, 2) = 12;
  st().INSTOP(kL, kLane, 2) = 3;
  st().IVFLG(kL, kTarget, 2) = 2; // left behind by a former vehicle
  current(2, 290);
  st().JSLOT = 2;
  ASSERT_TRUE(OPNSLT(st(), kL, kTarget));
  EngineState &s = st();
  EXPECT_EQ(ids(kL, kTarget), (std::vector<int>{21, 12}));
  EXPECT_EQ(s.IVPOS(kL, kTarget, 2), 290);
  EXPECT_EQ(s.VSPD(kL, kTarget, 2), 10.0f); // the source's speed
  EXPECT_EQ(s.VEHCOD(kL, kTarget, 2), 306080000);
  EXPECT_EQ(s.INSTOP(kL, kTarget, 2), 3);
  EXPECT_EQ(s.IVFLG(kL, kTarget, 2), 0);
  EXPECT_EQ(s.LCDONE, 1);
  EXPECT_EQ(s.VEHCOD(kL, kLane, 0), 4); // the caller closes the source slot
}

TEST_F(LaneList, LaneChangeInsertsAndMovesTheRecordsBehind) {
  push(kL, kTarget, Veh{.pos = 500, .id = 21});
  push(kL, kTarget, Veh{.pos = 200, .id = 22, .flag3 = 1});
  // Vehicle 13 at 350 falls between 500 and 200 and goes to slot 2; vehicle 22 moves to slot 3
  // without its flag, and slot 2 still reads 100.
  current(3, 350);
  st().JSLOT = 2;
  ASSERT_TRUE(OPNSLT(st(), kL, kTarget));
  EXPECT_EQ(ids(kL, kTarget), (std::vector<int>{21, 13, 22}));
  EXPECT_EQ(flags(3, kL, kTarget), (std::vector<int>{0, 100, 0})); // flags stay with slots
}

struct QueueCase {
  int aheadFlag4;
  int aheadPos;
  float aheadSpeed;
  int aheadLength; // 0.1 ft
  int x;           // new position
  float speed;     // speed of the moving vehicle
  int expected;    // IFLG3 * 10 + IFLG4 of the new slot (the slot held 0 and 0)
};

TEST_F(LaneList, QueueRuleOfALaneChange) {
  // The rear of the vehicle ahead is at 100 - 15 = 85, so 70 is 15 ft behind and queues while 64
  // is 21 ft behind and does not; at 4 ft/s the rear is taken one second earlier at 81, leaving 65
  // 16 ft behind.
  const QueueCase cases[] = {
      {1, 100, 0.0f, 150, 70, 5.0f, 11}, // rear at 85: 15 ft ahead
      {1, 100, 0.0f, 150, 64, 5.0f, 0},  // 21 ft ahead
      {1, 100, 4.0f, 150, 65, 5.0f, 11}, // rear a second ago at 81
      {0, 100, 0.0f, 150, 70, 5.0f, 0},  // the vehicle ahead is not queued
      {1, 100, 0.0f, 150, 70, 10.0f, 0}, // too fast to queue
  };
  for (const QueueCase &c : cases) {
    // Rerunning the setup restores the four-vehicle source lane for each case.
    SetUp();
    push(kL, kTarget,
         Veh{.pos = c.aheadPos,
             .speed = c.aheadSpeed,
             .lengthTenths = c.aheadLength,
             .flag4 = c.aheadFlag4});
    // The rule reads the source slot's stored speed, not ISPNEW.
    st().VSPD(kL, kLane, 3) = c.speed;
    current(3, c.x);
    st().JSLOT = 2;
    ASSERT_TRUE(OPNSLT(st(), kL, kTarget));
    EXPECT_EQ(st().IFLG3(kL, kTarget, 2) * 10 + st().IFLG4(kL, kTarget, 2), c.expected)
        << c.x << " " << c.speed;
  }
}

TEST_F(LaneList, SecondFormTakesTheNewSpeedAndLeavesTheFrontFlags) {
  push(kL, kTarget, Veh{.pos = 200, .id = 21, .flag3 = 1, .flag4 = 1});
  current(1, 450);
  st().JSLOT = 1;
  // OPNSL2 takes the speed from ISPNEW, 123 tenths, and keeps the flags already in the slot, so
  // vehicle 11 inherits 110 from the former occupant of slot 1.
  ASSERT_TRUE(OPNSL2(st(), kL, kTarget));
  EXPECT_EQ(st().VSPD(kL, kTarget, 1), float(123 * double(0.1f)));
  EXPECT_EQ(flags(2, kL, kTarget), (std::vector<int>{110, 0})); // slot 1 kept its flags
  EXPECT_EQ(ids(kL, kTarget), (std::vector<int>{11, 21}));

  SetUp();
  push(kL, kTarget, Veh{.pos = 200, .id = 21, .flag3 = 1, .flag4 = 1});
  current(1, 450);
  st().JSLOT = 1;
  ASSERT_TRUE(OPNSLT(st(), kL, kTarget));
  EXPECT_EQ(flags(2, kL, kTarget), (std::vector<int>{0, 0})); // the first form clears them
}

TEST_F(LaneList, LaneChangeIntoAFullLaneDoesNotHappen) {
  // Both forms refuse a lane at capacity: they return false and leave the records, the count and
  // LCDONE unchanged.
  fill(kL, kTarget, kLaneCapacity);
  const int lastId = st().IVID(kL, kTarget, kLaneCapacity);
  current(2, 290);
  st().JSLOT = 1;
  st().LCDONE = 0;
  EXPECT_FALSE(OPNSLT(st(), kL, kTarget));
  EXPECT_FALSE(OPNSL2(st(), kL, kTarget));
  EXPECT_EQ(st().VEHCOD(kL, kTarget, 0), kLaneCapacity);
  EXPECT_EQ(st().IVID(kL, kTarget, 1), 1);
  EXPECT_EQ(st().IVID(kL, kTarget, kLaneCapacity), lastId);
  EXPECT_EQ(st().LCDONE, 0);
}

// A bus of line 6 in berth 2 of stop 1, returning into lane kTarget.
class BusReturn : public LaneList {
protected:
  void SetUp() override {
    LaneList::SetUp();
    EngineState &s = st();
    // IFFS 30 scaled by 1.617 in double becomes the returning bus's desired speed.
    s.IFFS(kL) = 30;
    s.BRCOD(kL, 1, 2) = pack::packVehcod(4, 4, 8);
    s.BRSEN(kL, 1, 2) = pack::packIvsen(140, 0);
    s.BRLEN(kL, 1, 2) = pack::packIvlen(350, 0);
    s.BRTIM(kL, 1, 2) = pack::movedMark(pack::packIvtim(6, 3, 240));
    s.BRSTT(kL, 1, 2) = 9;
    s.BRFREE(kL, 1, 2) = pack::packItfree(900, 300);
    s.BRPOS(kL, 1, 2) = 250;
    s.BRID(kL, 1, 2) = 4257;
    s.NSTOPK = 2;
    s.BSLIN1(kL, 2) = 3060000; // stop 2 serves lines 3 and 6
  }
  // Code 404080000 is packVehcod(4, 4, 8) and ITFREE 9000300 is packItfree(900, 300); the berth's
  // code, ID and position must be zeroed once the bus is in the lane.
  void expectBusIn(int slot) {
    EngineState &s = st();
    EXPECT_EQ(s.VEHCOD(kL, kTarget, slot), 404080000);
    EXPECT_EQ(s.IVPOS(kL, kTarget, slot), 250);
    EXPECT_EQ(s.IVSEN(kL, kTarget, slot), 140000);
    EXPECT_EQ(s.ISTOPT(kL, kTarget, slot), 9);
    EXPECT_EQ(s.ITFREE(kL, kTarget, slot), 9000300);
    EXPECT_EQ(s.IVID(kL, kTarget, slot), 4257);
    EXPECT_EQ(s.VSPD(kL, kTarget, slot), 5.0f);
    EXPECT_EQ(s.VDES(kL, kTarget, slot), float(30 * double(1.617f)));
    EXPECT_EQ(s.VSENS(kL, kTarget, slot), 1.0f);
    EXPECT_EQ(s.INSTOP(kL, kTarget, slot), 2);
    EXPECT_EQ(s.IVFLG(kL, kTarget, slot), 0);
    EXPECT_EQ(s.BRCOD(kL, 1, 2), 0);
    EXPECT_EQ(s.BRID(kL, 1, 2), 0);
    EXPECT_EQ(s.BRPOS(kL, 1, 2), 0);
  }
};

TEST_F(BusReturn, AppendedBusDropsItsDwellAndIsNotMarkedMoved) {
  push(kL, kTarget, Veh{.pos = 400, .id = 21});
  st().IVA17(kL, kTarget, 2) = -1;
  st().IVFLG(kL, kTarget, 2) = 2;
  // The bus at 250 lies behind vehicle 21 at 400, so it is appended in slot 2.
  VEHINS(st(), 2, kTarget, 1, 2);
  expectBusIn(2);
  // 60000240 is packIvtim(6, 0, 240): dwell 3 is dropped and no moved mark is set, and the slot's
  // stale IVA17 and IVFLG are reset.
  EXPECT_EQ(st().IVTIM(kL, kTarget, 2), 60000240);
  EXPECT_EQ(st().IVA17(kL, kTarget, 2), 0);
  EXPECT_EQ(st().VEHCOD(kL, kTarget, 0), 2);
}

TEST_F(BusReturn, InsertedBusIsMarkedMovedAndQueuesBehindAQueuedVehicle) {
  // The rear of vehicle 21 is at 270 - 15 = 255, 5 ft ahead of the bus, and it is queued, so the
  // bus's slot adds flags 3 and 4 to slot 2's flag 8 and reads 111.
  push(kL, kTarget, Veh{.pos = 270, .lengthTenths = 150, .id = 21, .flag4 = 1});
  push(kL, kTarget, Veh{.pos = 100, .id = 22, .flag8 = 1});
  st().IVA17(kL, kTarget, 2) = -1;
  VEHINS(st(), 2, kTarget, 1, 2);
  expectBusIn(2);
  // Inserting between vehicles sets the moved mark, so the time word turns negative.
  EXPECT_EQ(st().IVTIM(kL, kTarget, 2), -60000240);
  EXPECT_EQ(flags(3, kL, kTarget), (std::vector<int>{10, 111, 0}));
  EXPECT_EQ(st().IVA17(kL, kTarget, 2), -1); // kept by the slot
  EXPECT_EQ(ids(kL, kTarget), (std::vector<int>{21, 4257, 22}));
}

TEST_F(BusReturn, FullLaneStopsTheRunWithoutWriting) {
  fill(kL, kTarget, kLaneCapacity);
  // At capacity VEHINS throws EngineStop after the console message, leaving both the lane and the
  // berth as they were.
  EXPECT_THROW(VEHINS(st(), 5, kTarget, 1, 2), EngineStop);
  EXPECT_EQ(consoleLines(), (std::vector<std::string>{" ERROR: NUMBER OF VEHICLES > 700",
                                                      "        in lane=           1",
                                                      "         of LINK=           3"}));
  EXPECT_EQ(st().VEHCOD(kL, kTarget, 0), kLaneCapacity);
  EXPECT_EQ(st().IVID(kL, kTarget, 5), 5);
  EXPECT_EQ(st().BRID(kL, 1, 2), 4257);
}

} // namespace
} // namespace drovik
