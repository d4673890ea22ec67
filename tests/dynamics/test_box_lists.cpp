// Intersection box lists: insertion at the stop line with the expected departure, re-placing
// after a move, deletion, the leader lookup in a box lane or a lane and the front group of
// motorcycles abreast.
#include "dynamics/box_fixture.h"

namespace drovik::testing {
namespace {

// Drives the box-list routines directly on link 1 (three lanes, XSTOP 500), with link 2 as a
// receiving link. BOXIN inserts the current vehicle, BOXFND re-places a moved record and BOXDEL
// removes one. BOXGET unpacks a record, GETBOX finds a leader and BOXABR counts a front group.
// Lanes and box lanes are filled with push and pushBox, and the tests then read back ids,
// positions and packed words. Box records are kept front first, largest position first, and every
// field of a record must travel with it when slots shift.
constexpr int kL = 1, kRecv = 2;
constexpr int kNow = 100;

class BoxLists : public BoxTest {
protected:
  void SetUp() override {
    BoxTest::SetUp();
    EngineState &s = st();
    makeLink(kL, 3, 500);
    makeLink(kRecv, 2, 800);
    s.KLINK = kL;
    s.LANE = 2;
    s.XSTOP = 500;
    s.ISIM = kNow;
    s.LEGLOK = 21;
    // MVDST1 grows by 10 per movement (move 4 gives 90, move 8 gives 130), so each movement's path
    // length can be told apart in the departure words.
    for (int m = 1; m <= 15; ++m)
      s.MVDST1(m) = 10 * m + 50;
  }

  // The current vehicle from slot 1 of lane 2 of the approach, entering box lane 3 at x.
  void entering(int kind, int move, int x, int speed = 150) {
    EngineState &s = st();
    // The approach record in slot 1 of lane 2 supplies the sensitivity 0.8 and desired speed 44
    // that BOXIN copies into the box record.
    push(kL, 2, Veh{.kind = kind, .move = move, .pos = 500, .id = 77});
    s.VSENS(kL, 2, 1) = 0.8f;
    s.VDES0(kL, 2, 1) = 44.0f;
    currentVehicle(kind, move);
    s.I = 1;
    s.NEWLNK = kL;
    s.NEWLAN = 3;
    // BOXIN writes IXNEW as the position, ISPNEW in tenths as the speed (150 becomes BSPD 15) and
    // ILENS2 into the length word.
    s.IXNEW = x;
    s.ISPNEW = speed;
    s.ILENS2 = -12;
  }
};

TEST_F(BoxLists, BoxinPlacesBehindEqualOrLargerPositions) {
  EngineState &s = st();
  pushBox(kL, 3, BoxRec{.pos = 40, .id = 1});
  pushBox(kL, 3, BoxRec{.pos = 30, .id = 2});
  pushBox(kL, 3, BoxRec{.pos = 10, .id = 3});
  entering(2, 4, 30);
  // Entering at 30 ties with record 2, so the new record goes behind it and ahead of the record at
  // 10, giving the order 1, 2, 77, 3.
  BOXIN(s, kNow);
  EXPECT_EQ(boxIds(kL, 3), (std::vector<int>{1, 2, 77, 3}));
  s.I = 1;
  s.IXNEW = 50;
  // BOXIN does not remove the earlier copy, so a second call at 50 adds another record for 77 at
  // the front.
  BOXIN(s, kNow);
  EXPECT_EQ(boxIds(kL, 3), (std::vector<int>{77, 1, 2, 77, 3}));
}

TEST_F(BoxLists, BoxinIntoAnEmptyLaneWritesEveryField) {
  EngineState &s = st();
  entering(2, 4, 3);
  BOXIN(s, kNow);
  ASSERT_EQ(s.BOXCOD(kL, 3, 0), 1);
  EXPECT_EQ(s.BOXCOD(kL, 3, 1), pack::packBoxcod(2, 4, 5, 3));
  EXPECT_EQ(s.IBID(kL, 3, 1), 77);
  EXPECT_EQ(s.IBSEN(kL, 3, 1), pack::packIvsen(100, 0));
  EXPECT_FLOAT_EQ(s.BSENS(kL, 3, 1), 0.8f);
  EXPECT_EQ(s.IBLEN(kL, 3, 1), pack::packIvlen(150, -12));
  // A negative time marks the record as moved in this step, with kNow as its magnitude.
  EXPECT_EQ(s.IBTIM(kL, 3, 1), -kNow);
  EXPECT_FLOAT_EQ(s.BSPD(kL, 3, 1), 15.0f);
  EXPECT_FLOAT_EQ(s.BDES0(kL, 3, 1), 44.0f);
  EXPECT_EQ(s.IBA17(kL, 3, 1), 0);
  EXPECT_EQ(s.IBSTOP(kL, 3, 1), 0);
  EXPECT_EQ(s.IBGO(kL, 3, 1), 0);
  EXPECT_EQ(s.BSTRT(kL, 3, 1), 0.0f); // a car never waits for a staggered start
  // A record written into a box of a link processed later is marked with -1.
  s.NEWLNK = kRecv;
  s.NEWLAN = 1;
  BOXIN(s, kNow);
  EXPECT_EQ(s.IBA17(kRecv, 1, 1), -1);
}

TEST_F(BoxLists, BoxinDrawsTheStartOfAWaitingMotorcycle) {
  EngineState &s = st();
  // BSTRT is expected to equal the value handed to seedFor, so a motorcycle entering at speed 0
  // stores the draw unchanged.
  s.SDBOX = seedFor(0.375);
  entering(1, 4, 10, 0);
  BOXIN(s, kNow);
  EXPECT_NEAR(s.BSTRT(kL, 3, 1), 0.375f, 1e-6);
}

struct DepartureCase {
  int move, ivdes2, expectedSeconds, distance;
};

TEST_F(BoxLists, ExpectedDepartureByMovement) {
  EngineState &s = st();
  // IBFREE packs the travel distance times 10000 plus the expected departure second. Distances are
  // MVDST1 (10·m+50), except the U-turn, which uses LEGLOK 21. Seconds are distance over speed
  // rounded to the nearest second: 80/7 = 11.4 gives 11, and 110/20 = 5.5 gives 6.
  const DepartureCase cases[] = {
      {4, 500, 2, 90},   // through at the desired speed 50 ft/s over 90 ft: 1.8 s
      {3, 0, 11, 80},    // no desired speed: 7 ft/s over 80 ft
      {1, 500, 4, 60},   // 15 ft/s
      {2, 500, 3, 70},   // 25 ft/s: 2.8 s
      {10, 500, 6, 150}, // the variant of a left turn: 25 ft/s over its own distance
      {6, 500, 6, 110},  // 20 ft/s: 5.5 s rounds up
      {7, 500, 8, 120},  // 15 ft/s
      {8, 500, 3, 21},   // U-turn: LEGLOK at 7 ft/s
  };
  for (const DepartureCase &c : cases) {
    SCOPED_TRACE(c.move);
    // Both lists are emptied so each case inserts into slot 1 from a fresh approach record.
    s.BOXCOD(kL, 3, 0) = 0;
    s.VEHCOD(kL, 2, 0) = 0;
    entering(2, c.move, 0);
    s.IVDES2 = c.ivdes2;
    BOXIN(s, kNow);
    EXPECT_EQ(s.IBFREE(kL, 3, 1), c.distance * 10000 + kNow + c.expectedSeconds);
  }
}

TEST_F(BoxLists, DepartureBeyondFourDigitsStopsTheRun) {
  EngineState &s = st();
  entering(2, 4, 0);
  // 90 ft at 1 ft/s takes 90 s, and from ISIM 9950 the departure 10040 needs five digits. BOXIN
  // therefore throws EngineStop and inserts nothing.
  s.IVDES2 = 10; // 1 ft/s over 90 ft
  EXPECT_THROW(BOXIN(s, 9950), EngineStop);
  EXPECT_EQ(reportLines(),
            (std::vector<std::string>{" ERROR: EXPECTED DEPARTURE TIME >9999s",
                                      "        SHORTEN SIMULATION PERIOD", "        TYPE 2 data"}));
  EXPECT_EQ(s.BOXCOD(kL, 3, 0), 0);
}

TEST_F(BoxLists, AFullBoxLaneRefusesTheFiftyFirst) {
  EngineState &s = st();
  // Fifty records at positions 60 down to 11 fill the lane; the insert throws, the count stays at
  // kBoxCapacity and the console gets the error and the link line.
  for (int k = 0; k < kBoxCapacity; ++k)
    pushBox(kL, 3, BoxRec{.pos = 60 - k, .id = k + 1});
  entering(2, 4, 0);
  EXPECT_THROW(BOXIN(s, kNow), EngineStop);
  EXPECT_EQ(s.BOXCOD(kL, 3, 0), kBoxCapacity);
  const auto lines = consoleLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], " ERROR: NUMBER OF VEH > 50 in BOX of");
  EXPECT_EQ(lines[1], freeLine("       LINK=", kL));
}

class BoxMoves : public BoxLists {
protected:
  void SetUp() override {
    BoxLists::SetUp();
    // Lane 1 holds ids 1 to 4 at positions 60, 50, 40 and 30, with distinct free words,
    // alternating go flags and starts 0 to 0.3, so any field left behind during a shift shows up.
    for (int k = 0; k < 4; ++k)
      pushBox(kL, 1,
              BoxRec{.pos = 60 - 10 * k,
                     .id = k + 1,
                     .freeWord = 1000 + k,
                     .go = k % 2,
                     .start = 0.1f * k});
    for (int k = 1; k <= 4; ++k) {
      st().IBSTOP(kL, 1, k) = 10 + k;
      // Stop times 11 to 14 and an IBA17 of -1 on the last record are further fields that must
      // follow their record.
      st().IBA17(kL, 1, k) = k == 4 ? -1 : 0;
    }
    st().LANE = 1;
    currentVehicle(1, 6);
  }
  // Record `slot` as seen by its own fields: id, free word, go, stop time.
  std::vector<int> carried(int slot) {
    EngineState &s = st();
    return {s.IBID(kL, 1, slot),   s.IBFREE(kL, 1, slot), s.IBGO(kL, 1, slot),
            s.IBSTOP(kL, 1, slot), s.IBA17(kL, 1, slot),  int(s.BSTRT(kL, 1, slot) * 10 + 0.5f)};
  }
};

TEST_F(BoxMoves, BoxfndMovesAnOvertakingRecordForward) {
  EngineState &s = st();
  const auto second = carried(2), third = carried(3), fourth = carried(4);
  s.I = 4;
  // Record 4 moves from 30 to 55, past the records at 50 and 40 but still behind 60, so it lands
  // in slot 2 and records 2 and 3 shift back one slot.
  s.IXNEW = 55;
  // The negative new speed is stored as 0 in BSPD.
  s.ISPNEW = -3;
  BOXFND(s);
  EXPECT_EQ(s.JSLOT, 2);
  EXPECT_EQ(boxIds(kL, 1), (std::vector<int>{1, 4, 2, 3}));
  EXPECT_EQ(carried(2), fourth);
  EXPECT_EQ(carried(3), second);
  EXPECT_EQ(carried(4), third);
  EXPECT_EQ(s.BOXCOD(kL, 1, 2), pack::packBoxcod(1, 6, 5, 55));
  EXPECT_EQ(s.BSPD(kL, 1, 2), 0.0f);
  EXPECT_EQ(s.IBTIM(kL, 1, 2), -7);
  EXPECT_FLOAT_EQ(s.BDES0(kL, 1, 2), 50.0f);
  EXPECT_EQ(boxPosition(s, kL, 1, 3), 50);
}

TEST_F(BoxMoves, BoxfndKeepsEqualPositionsAheadAndTheFrontInPlace) {
  EngineState &s = st();
  s.I = 4;
  // Moving record 4 to 50 ties with record 2, which stays ahead, so record 4 takes slot 3.
  s.IXNEW = 50;
  BOXFND(s);
  EXPECT_EQ(s.JSLOT, 3);
  EXPECT_EQ(boxIds(kL, 1), (std::vector<int>{1, 2, 4, 3}));
  s.I = 1;
  // The front record moved forward has no one to pass, so it keeps slot 1 and only its position
  // changes.
  s.IXNEW = 70;
  BOXFND(s);
  EXPECT_EQ(s.JSLOT, 1);
  EXPECT_EQ(boxIds(kL, 1), (std::vector<int>{1, 2, 4, 3}));
  EXPECT_EQ(boxPosition(s, kL, 1, 1), 70);
}

TEST_F(BoxMoves, BoxdelClosesTheGap) {
  EngineState &s = st();
  const auto third = carried(3);
  s.I = 4;
  // Deleting the last record only shortens the list, while deleting slot 2 pulls record 3 and all
  // its fields up into slot 2.
  BOXDEL(s);
  EXPECT_EQ(boxIds(kL, 1), (std::vector<int>{1, 2, 3}));
  s.I = 2;
  BOXDEL(s);
  EXPECT_EQ(boxIds(kL, 1), (std::vector<int>{1, 3}));
  EXPECT_EQ(carried(2), third);
}

TEST_F(BoxMoves, BoxgetUnpacksASignedPosition) {
  EngineState &s = st();
  s.BOXCOD(kL, 1, 2) = pack::packBoxcod(3, 12, 9, -4);
  s.IBSEN(kL, 1, 2) = pack::packIvsen(87, 5);
  s.IBLEN(kL, 1, 2) = pack::packIvlen(352, -71);
  // The moved mark on IBTIM does not hide the line, dwell and time fields that BOXGET unpacks.
  s.IBTIM(kL, 1, 2) = pack::movedMark(pack::packIvtim(6, 14, 903));
  // 12.37 ft/s is 123.7 in tenths, and ISPDG comes out as 123.
  s.BSPD(kL, 1, 2) = 12.37f;
  BOXGET(s, kL, 1, 2);
  EXPECT_EQ(s.KINDG, 3);
  EXPECT_EQ(s.MOVEG, 12);
  EXPECT_EQ(s.IRG, 9);
  EXPECT_EQ(s.IPOSG, -4);
  EXPECT_EQ(s.XPOSG, -4.0f);
  EXPECT_EQ(s.ISENG, 87);
  EXPECT_EQ(s.ISENL, 5);
  EXPECT_EQ(s.ILENG, 352);
  EXPECT_EQ(s.ILENS, -71);
  EXPECT_EQ(s.ISPDG, 123);
  EXPECT_EQ(s.LINEG, 6);
  EXPECT_EQ(s.IDWLG, 14);
  EXPECT_EQ(s.ITIMG, 903);
}

// --- GETBOX ----------------------------------------------------------------------------------

class Leader : public BoxLists {
protected:
  void SetUp() override {
    BoxLists::SetUp();
    EngineState &s = st();
    // The leader is searched in lane NGET of link LGET, with IXREC 12 as the entry point into that
    // lane.
    s.LGET = kRecv;
    s.NGET = 1;
    s.IXREC = 12;
    s.LANWID(kRecv) = pack::packLanwid(75, 0, 0); // 7.5 ft: two motorcycles abreast
    currentVehicle(2, 4, 20.0f, 10.0f);
    s.I = 1;
  }
  float acc = 0.0f;
  int found = -1;
};

TEST_F(Leader, NoLeaderInAnEmptyList) {
  EngineState &s = st();
  // With no records, GETBOX sets far-away defaults (position 99999, speed 99, length 8 ft) and
  // leaves both ACC and acc at 3.
  GETBOX(s, 2, acc, found);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(s.CFPOS, 99999.0f);
  EXPECT_EQ(s.X0, 99999.0f);
  EXPECT_EQ(s.CFSPD, 99.0f);
  EXPECT_EQ(s.CFSPD0, 99.0f);
  EXPECT_EQ(s.LDRLEN, 8.0f);
  EXPECT_EQ(s.ACC, 3.0f);
  EXPECT_EQ(acc, 3.0f);
  EXPECT_FLOAT_EQ(s.WIDD, 7.5f);
}

struct FrameCase {
  int jcase;
  float leaderPos;
};

TEST_F(Leader, LeaderBeyondTheEntryPointInTheVehiclesFrame) {
  EngineState &s = st();
  push(kRecv, 1, Veh{.pos = 300, .speed = 20.0f, .id = 1});
  push(kRecv, 1, Veh{.pos = 100, .speed = 10.0f, .lengthTenths = 200, .accel = -15, .id = 2});
  push(kRecv, 1, Veh{.pos = 10, .id = 3});
  pushBox(kRecv, 1, BoxRec{.pos = 40, .id = 4});
  pushBox(kRecv, 1, BoxRec{.pos = 30, .speed = 6.0f, .id = 5});
  pushBox(kRecv, 1, BoxRec{.pos = -2, .id = 6});
  // Vehicle 3 at 10 stands behind the entry point 12, so vehicle 2 at 100 is the lane leader.
  // Jcases 1 and 4 take its position as it is, jcase 2 adds the 90 ft path less the entry 12, and
  // jcase 3 also adds XSTOP 500. Jcase 5 takes the box record at 30, shifted by 500.
  const int path = s.MVDST1(4); // 90
  const FrameCase cases[] = {
      {1, 100.0f},
      {4, 100.0f},
      {2, float(path + 100 - 12)},
      {3, float(100 + 500 - 12 + path)},
      {5, 30.0f + 500.0f},
  };
  for (const FrameCase &c : cases) {
    SCOPED_TRACE(c.jcase);
    s.ACC = 3.0f;
    GETBOX(s, c.jcase, acc, found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(s.CFPOS, c.leaderPos);
    EXPECT_EQ(s.X0, c.leaderPos);
    EXPECT_EQ(s.CFSPD, c.jcase == 5 ? 6.0f : 10.0f);
    EXPECT_FLOAT_EQ(s.LDRLEN, c.jcase == 5 ? 15.0f : 20.0f);
    EXPECT_LE(s.ACC, 3.0f);
    // ACC becomes the smaller of its starting 3 and the car-following result acc.
    EXPECT_EQ(s.ACC, std::min(3.0f, acc));
  }
}

TEST_F(Leader, MotorcycleRidesAbreastWithTheLastMotorcycles) {
  EngineState &s = st();
  push(kRecv, 1, Veh{.pos = 300, .id = 1});
  for (int k = 0; k < 3; ++k)
    push(kRecv, 1, Veh{.kind = 1, .pos = 200 - 50 * k, .lengthTenths = 60, .id = 2 + k});
  currentVehicle(1, 4, 20.0f, 10.0f);
  s.I = 1;
  // With 7.5 ft of lane GETBOX allows two abreast, so the current motorcycle follows the second
  // motorcycle from the back (150) rather than the last one (100).
  GETBOX(s, 1, acc, found);
  EXPECT_EQ(s.NABR, 2);
  EXPECT_EQ(s.CFPOS, 150.0f); // the counter goes 0, 1, 2: the second record from the back
  s.I = 2;
  // I = 2 shifts the leader one record further back, to 100.
  GETBOX(s, 1, acc, found);
  EXPECT_EQ(s.CFPOS, 100.0f);
  s.VEHCOD(kRecv, 1, 0) = 1; // only the car
  // With only the car left in the list, the car at 300 is the leader.
  GETBOX(s, 1, acc, found);
  EXPECT_EQ(s.CFPOS, 300.0f);
}

TEST_F(Leader, LeftTurnThatCannotClearStopsAtTheEndOfItsPath) {
  EngineState &s = st();
  push(kRecv, 1, Veh{.pos = 100, .id = 1});
  // 658 - 15 - 5 - 569 = 69 ft free, less than the 70 ft path: the target stands 1 ft ahead.
  currentVehicle(2, 2, 569.0f, 30.0f);
  // Jcase 3 measures in the approach frame, and the standing target at 70+500+8+5 = 583 forces
  // heavy braking.
  GETBOX(s, 3, acc, found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(s.CFPOS, float(s.MVDST1(2) + 500 + 8 + 5));
  EXPECT_EQ(s.CFSPD, 0.0f);
  EXPECT_EQ(s.LDRLEN, 8.0f);
  EXPECT_LT(s.ACC, -40.0f);
  // With room beyond the path the leader itself is followed.
  currentVehicle(2, 2, 560.0f, 30.0f);
  GETBOX(s, 3, acc, found);
  EXPECT_EQ(s.CFPOS, float(100 + 500 - 12 + s.MVDST1(2)));
}

TEST_F(Leader, WithinThreeFeetBehindTheLeaderNoAcceleration) {
  EngineState &s = st();
  push(kRecv, 1, Veh{.pos = 45, .id = 1});
  currentVehicle(2, 4, 23.0f, 0.0f); // 45 - 15 - 5 - 3 = 22
  GETBOX(s, 1, acc, found);
  // Both the returned acc and ACC are forced to 0 inside the 3 ft band.
  EXPECT_EQ(acc, 0.0f);
  EXPECT_EQ(s.ACC, 0.0f);
}

TEST_F(Leader, LaneZeroWritesTheDebugLinesAndFindsNoLeader) {
  EngineState &s = st();
  s.NGET = 0;
  s.KLINK = 4;
  s.LANE = 2;
  s.I = 3;
  // Lane 0 is reported with jcase, KLINK, LANE, I, ISIM and the current move and kind, and no
  // leader is returned.
  GETBOX(s, 2, acc, found);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(reportLines(),
            (std::vector<std::string>{
                FreeLine("ERROR NGET=0 JCASE=").integer(2).str(),
                FreeLine("KLINK LANE I=").integer(4).integer(2).integer(3).str(),
                FreeLine("    ISIM MOVE2 KIND2=").integer(kNow).integer(4).integer(2).str()}));
}

// --- BOXABR ----------------------------------------------------------------------------------

struct AbreastCase {
  const char *name;
  std::vector<std::pair<int, int>> records; // kind, position
  int nmax, nfront;
};

TEST_F(BoxLists, FrontGroupOfMotorcyclesAbreast) {
  EngineState &s = st();
  // NFRONT counts motorcycles from the front while their positions lie within the first one's 6 ft
  // length (40 down to 34), stopping at a car or at the limit. The front record counts even when
  // it is a car or the limit is 0.
  const AbreastCase cases[] = {
      {"empty", {}, 3, 0},
      {"a car in front", {{2, 40}, {1, 39}}, 3, 1},
      {"three within the first one's length, limit 3", {{1, 40}, {1, 36}, {1, 34}, {1, 34}}, 3, 3},
      {"the fourth behind the first one's length", {{1, 40}, {1, 36}, {1, 35}, {1, 20}}, 5, 3},
      {"a car among them ends the group", {{1, 40}, {2, 38}, {1, 37}}, 5, 1},
      {"a stale zero limit still takes the front", {{1, 40}, {1, 39}}, 0, 1},
  };
  // Box lane 5 of link 1 is used: each case empties it, loads 6 ft records front first and calls
  // BOXABR with limit nmax.
  s.LANE = 5;
  for (const AbreastCase &c : cases) {
    SCOPED_TRACE(c.name);
    s.BOXCOD(kL, 5, 0) = 0;
    for (auto [kind, pos] : c.records)
      pushBox(kL, 5, BoxRec{.kind = kind, .pos = pos, .lengthTenths = 60});
    BOXABR(s, c.nmax);
    EXPECT_EQ(s.NFRONT, c.nfront);
  }
}

} // namespace
} // namespace drovik::testing
