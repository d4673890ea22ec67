// Entry into a lane: the slot by position, the record's fields from a lane or a box record,
// the desired speed carried between links and lanes, the free-flow arrival on a new link and
// the next movement drawn there.
#include "dynamics/box_fixture.h"
#include "dynamics/receiving_lane_entry.h"

namespace drovik::testing {
namespace {

// kL is the link the vehicle leaves and kNext the one it enters; a record written on kBefore gets
// IVA17 1 instead of the -1 written on kNext.
constexpr int kL = 3, kNext = 5, kBefore = 2;
// A record entering a new link is stamped with IVTIM -kNow, and its free arrival is kNow plus the
// free travel time.
constexpr int kNow = 200;

class LaneEntry : public BoxTest {
protected:
  // The source is vehicle 41, slot 1 of lane 2 on kL at 590 ft and 20 ft/s, with stop time 9, free
  // record (600, 150), arrival 150, desired speed 58 and sensitivity 1.3, and all three queue
  // flags set; GONE 1 marks it as leaving kL.
  void SetUp() override {
    BoxTest::SetUp();
    EngineState &s = st();
    makeLink(kL, 3, 600, 40);
    makeLink(kNext, 2, 800, 40);
    makeLink(kBefore, 2, 800, 40);
    s.KLINK = kL;
    s.LANE = 2;
    s.ISIM = kNow;
    s.NSTOPK = 0;
    push(kL, 2, Veh{.pos = 590, .speed = 20.0f, .id = 41, .flag3 = 1, .flag4 = 1, .flag8 = 1});
    s.ISTOPT(kL, 2, 1) = 9;
    s.ITFREE(kL, 2, 1) = pack::packItfree(600, 150);
    s.ITFARR(kL, 2, 1) = 150;
    s.VDES0(kL, 2, 1) = 58.0f;
    s.VSENS(kL, 2, 1) = 1.3f;
    s.I = 1;
    currentVehicle(2, 4);
    // 17 shows up again in IVSEN when a move within the link draws no new movement.
    s.ISENL2 = 17;
    s.GONE = 1;
    to(kNext, 1, 12, 205);
  }
  // The speed is given in tenths: the default 205 becomes VSPD 20.5. ILENS2 14 turns up as the
  // second part of the new record's IVLEN.
  void to(int link, int lane, int x, int speed) {
    EngineState &s = st();
    s.NEWLNK = link;
    s.NEWLAN = lane;
    s.IXNEW = x;
    s.ISPNEW = speed;
    s.ILENS2 = 14;
  }
};

// Lane 2 of kNext holds positions 300, 12 and 5 from the front. An entry at 12 goes behind the
// vehicle already at 12 and ahead of the one at 5, so slot 3; an entry at 400 is ahead of all, so
// slot 1.
TEST_F(LaneEntry, SlotByPosition) {
  EngineState &s = st();
  LNKIN(s, 1);
  EXPECT_EQ(s.JSLOT, 1);
  EXPECT_EQ(laneIds(kNext, 1), (std::vector<int>{41}));
  push(kNext, 2, Veh{.pos = 300, .id = 1});
  push(kNext, 2, Veh{.pos = 12, .id = 2});
  push(kNext, 2, Veh{.pos = 5, .id = 3});
  to(kNext, 2, 12, 0);
  LNKIN(s, 1);
  EXPECT_EQ(s.JSLOT, 3); // behind the vehicle at the same position
  EXPECT_EQ(laneIds(kNext, 2), (std::vector<int>{1, 2, 41, 3}));
  to(kNext, 2, 400, 0);
  LNKIN(s, 1);
  EXPECT_EQ(s.JSLOT, 1);
}

TEST_F(LaneEntry, NewLinkRecordFromALaneRecord) {
  EngineState &s = st();
  s.SDMOV = seedFor(0.5);
  LNKIN(s, 1);
  EXPECT_EQ(s.IVPOS(kNext, 1, 1), 12);
  EXPECT_EQ(s.VEHCOD(kNext, 1, 1), pack::packVehcod(2, 4, 5));
  EXPECT_FLOAT_EQ(s.VSPD(kNext, 1, 1), 20.5f);
  EXPECT_FLOAT_EQ(s.VDES0(kNext, 1, 1), 58.0f); // links of the same speed
  EXPECT_FLOAT_EQ(s.VDES(kNext, 1, 1), 58.0f);
  EXPECT_FLOAT_EQ(s.VSENS(kNext, 1, 1), 1.3f);
  EXPECT_EQ(s.IVSEN(kNext, 1, 1), pack::packIvsen(100, 0)); // the class is cleared
  EXPECT_EQ(s.IVLEN(kNext, 1, 1), pack::packIvlen(150, 14));
  EXPECT_EQ(s.IVID(kNext, 1, 1), 41);
  EXPECT_EQ(s.IVTIM(kNext, 1, 1), -kNow);
  EXPECT_EQ(s.IVA17(kNext, 1, 1), -1);
  EXPECT_EQ(s.ISTOPT(kNext, 1, 1), 0);
  EXPECT_EQ(s.IFLG3(kNext, 1, 1) + s.IFLG4(kNext, 1, 1) + s.IFLG8(kNext, 1, 1), 0);
  // 800 - 12 + 15 = 803 ft left; (15 + 803) / 58 = 14.1 s.
  EXPECT_EQ(s.ITFREE(kNext, 1, 1), pack::packItfree(803, kNow + 14));
  EXPECT_EQ(s.ITFARR(kNext, 1, 1), kNow + 14);
  // kBefore is processed before kL, so the entry there is marked 1.
  to(kBefore, 1, 0, 0);
  LNKIN(s, 1);
  EXPECT_EQ(s.IVA17(kBefore, 1, 1), 1); // a link processed before this one
}

// At 9990 + 14 = 10004 the arrival needs five digits; ITFARR keeps it whole and the length part of
// ITFREE still reads 803.
TEST_F(LaneEntry, FreeArrivalBeyondFourDigitsKeptWhole) {
  EngineState &s = st();
  s.ISIM = 9990;
  LNKIN(s, 1);
  EXPECT_EQ(s.ITFARR(kNext, 1, 1), 9990 + 14);
  EXPECT_EQ(pack::freeLinkLength(s.ITFREE(kNext, 1, 1)), 803);
}

// An entry at 830 ft on an 800 ft link leaves a negative distance, which is held at 1 ft.
TEST_F(LaneEntry, EntryPastTheEndOfAShortLinkStillTimesADistance) {
  EngineState &s = st();
  to(kNext, 1, 830, 100);
  LNKIN(s, 1);
  EXPECT_EQ(pack::freeLinkLength(s.ITFREE(kNext, 1, 1)), 1);
}

// With source 2, the record is read from box lane 4 of kL, and the id, sensitivity and desired
// speed come from the box record.
TEST_F(LaneEntry, FromABoxRecord) {
  EngineState &s = st();
  s.LANE = 4;
  pushBox(kL, 4, BoxRec{.pos = 30, .id = 88, .sens = 0.7f, .vdes = 44.0f});
  LNKIN(s, 2);
  EXPECT_EQ(s.IVID(kNext, 1, 1), 88);
  EXPECT_FLOAT_EQ(s.VSENS(kNext, 1, 1), 0.7f);
  EXPECT_FLOAT_EQ(s.VDES0(kNext, 1, 1), 44.0f);
}

struct SpeedCase {
  const char *name;
  int kind, fromLane, toLane, ffsFrom, ffsTo;
  float expected; // times the source's 58 ft/s
};

// Desired speed is scaled by the ratio of the two links' free-flow speeds, for example 58 x 40 /
// 30 = 77.33 for a car. Motorcycles in lane 7 use 36.3 on a 40 mph link and 33.1 on a 35 mph one,
// and a source link with speed 0 leaves it unchanged.
TEST_F(LaneEntry, DesiredSpeedCarriedByTheFreeFlowSpeeds) {
  EngineState &s = st();
  const SpeedCase cases[] = {
      {"car, faster link", 2, 2, 1, 30, 40, 40.0f / 30.0f},
      {"motorcycle, lane 7 to lane 7", 1, 7, 7, 40, 30, 1.0f},
      {"motorcycle into lane 7 of a 40 mph link", 1, 2, 7, 40, 40, 36.3f / 40.0f},
      {"motorcycle into lane 7 of a 35 mph link", 1, 2, 7, 40, 35, 33.1f / 40.0f},
      {"motorcycle out of lane 7", 1, 7, 1, 40, 40, 40.0f / 36.3f},
      {"motorcycle between fast links is held to 43.7 mph", 1, 2, 1, 50, 60, 1.0f},
      {"car from a link without a speed", 2, 2, 1, 0, 40, 1.0f},
  };
  for (const SpeedCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Both lane counts are cleared for each case, so the vehicle is slot 1 on each side and
    // earlier cases do not shift it.
    s.VEHCOD(kNext, c.toLane, 0) = 0;
    s.VEHCOD(kL, c.fromLane, 0) = 0;
    push(kL, c.fromLane, Veh{.kind = c.kind, .pos = 590, .id = 41});
    s.VDES0(kL, c.fromLane, 1) = 58.0f;
    s.IFFS(kL) = c.ffsFrom;
    s.IFFS(kNext) = c.ffsTo;
    currentVehicle(c.kind, 4);
    s.GONE = 1;
    s.LANE = c.fromLane;
    s.I = 1;
    to(kNext, c.toLane, 12, 0);
    LNKIN(s, 1);
    EXPECT_NEAR(s.VDES0(kNext, c.toLane, 1), 58.0f * c.expected, 1e-3);
  }
}

// GONE 0 keeps the vehicle on kL. A lane change keeps its free-flow record and arrival but clears
// the stop time and the queue flags.
TEST_F(LaneEntry, MoveWithinTheLinkKeepsTheFreeArrival) {
  EngineState &s = st();
  s.GONE = 0;
  to(kL, 3, 590, 200);
  LNKIN(s, 1);
  EXPECT_EQ(s.ITFREE(kL, 3, 1), pack::packItfree(600, 150));
  EXPECT_EQ(s.ITFARR(kL, 3, 1), 150);
  EXPECT_EQ(s.IVTIM(kL, 3, 1), -7); // its own time
  EXPECT_EQ(s.ISTOPT(kL, 3, 1), 0); // a lane change clears the stop time and queue flags
  EXPECT_EQ(s.IFLG3(kL, 3, 1) + s.IFLG4(kL, 3, 1) + s.IFLG8(kL, 3, 1), 0);
  EXPECT_EQ(s.IVSEN(kL, 3, 1), pack::packIvsen(100, 17)); // no new movement drawn
  // The same lane keeps them.
  to(kL, 2, 591, 200);
  LNKIN(s, 1);
  EXPECT_EQ(s.JSLOT, 1);
  EXPECT_EQ(s.ISTOPT(kL, 2, 1), 9);
  EXPECT_EQ(s.IFLG3(kL, 2, 1) * 100 + s.IFLG4(kL, 2, 1) * 10 + s.IFLG8(kL, 2, 1), 111);
}

// A lane already holding 699 records is full: LNKIN throws EngineStop before writing, and the
// count stays 699.
TEST_F(LaneEntry, AFullLaneStopsTheRunBeforeWriting) {
  EngineState &s = st();
  fill(kNext, 1, 699);
  EXPECT_THROW(LNKIN(s, 1), EngineStop);
  EXPECT_EQ(s.VEHCOD(kNext, 1, 0), 699);
  EXPECT_EQ(consoleLines().at(0), " ERROR: NUMBER OF VEHICLES > 700");
}

// Lane 0 on the receiving link means no lane was found, and the run stops with the link named in
// the console line.
TEST_F(LaneEntry, NoReceivingLaneStopsTheRun) {
  EngineState &s = st();
  to(kNext, 0, 12, 0);
  EXPECT_THROW(LNKIN(s, 1), EngineStop);
  EXPECT_EQ(consoleLines().at(0), freeLine("ERROR: NO RECEIVING LANE FOR LINK=", kL));
}

// TRNPCT rows give each movement its three-digit shares. A draw of 0.1 gives movement 1 and resets
// ISENL2 to 0; a draw of 0.5 into lane 2 gives 12, and VEHCOD carries it too.
TEST_F(LaneEntry, NextMovementFromTheTurnShares) {
  EngineState &s = st();
  s.TRNPCT(kNext, 1) = pack::packThreeDigits(30, 30, 30);
  s.TRNPCT(kNext, 2) = pack::packThreeDigits(100, 100, 100);
  s.TRNPCT(kNext, 3) = pack::packThreeDigits(100, 100, 0);
  s.TRNPCT(kNext, 5) = pack::packThreeDigits(100, 0, 0); // through always by its variant
  s.SDMOV = seedFor(0.1);
  LNKIN(s, 1);
  EXPECT_EQ(s.MOVE2, 1);
  EXPECT_EQ(s.ISENL2, 0);
  s.SDMOV = seedFor(0.5);
  to(kNext, 2, 12, 0);
  LNKIN(s, 1);
  EXPECT_EQ(s.MOVE2, 12);
  EXPECT_EQ(pack::vehicleMove(s.VEHCOD(kNext, 2, 1)), 12);
}

// With IANTI 1 the seed for 0.9 is used as 0.1, so the result matches the 0.1 draw above.
TEST_F(LaneEntry, AntitheticRunsDrawOneMinusU) {
  EngineState &s = st();
  s.TRNPCT(kNext, 1) = pack::packThreeDigits(30, 30, 30);
  s.TRNPCT(kNext, 2) = pack::packThreeDigits(100, 100, 100);
  s.IANTI = 1;
  s.SDMOV = seedFor(0.9); // 1 - 0.9 = 0.1
  LNKIN(s, 1);
  EXPECT_EQ(s.MOVE2, 1);
}

// A bus on route 1 from kL to kNext to link 7. Movement 2 of kNext leads to 7 and movement 6 leads
// back to kL.
class BusEntry : public LaneEntry {
protected:
  void SetUp() override {
    LaneEntry::SetUp();
    EngineState &s = st();
    currentVehicle(4, 4);
    s.GONE = 1;
    s.NRTLK(1) = 3;
    s.ROUTE(1, 1) = kL;
    s.ROUTE(1, 2) = kNext;
    s.ROUTE(1, 3) = 7;
    s.MOVTBL(kNext, 2) = 7;
    s.MOVTBL(kNext, 6) = kL;
  }
};

// The next route link 7 is reached by movement 2. Once kNext is no longer on the route, the bus
// goes through, movement 4.
TEST_F(BusEntry, FollowsItsRoute) {
  EngineState &s = st();
  LNKIN(s, 1);
  EXPECT_EQ(s.MOVE2, 2);
  // Off its route: through.
  s.ROUTE(1, 2) = 9;
  to(kNext, 2, 12, 0);
  LNKIN(s, 1);
  EXPECT_EQ(s.MOVE2, 4);
}

// A route that ends at kNext with BLOPT 1 heads back to its first link kL, by movement 6; with
// BLOPT 0 it goes through.
TEST_F(BusEntry, LastLinkOfARepeatingRouteHeadsForItsFirst) {
  EngineState &s = st();
  s.NRTLK(1) = 2;
  s.BLOPT(1) = 1;
  LNKIN(s, 1);
  EXPECT_EQ(s.MOVE2, 6);
  s.BLOPT(1) = 0;
  to(kNext, 2, 12, 0);
  LNKIN(s, 1);
  EXPECT_EQ(s.MOVE2, 4);
}

// With no movement of kNext toward link 7, the bus goes through and a console line reports it.
TEST_F(BusEntry, NoMovementTowardTheNextLinkGoesThrough) {
  EngineState &s = st();
  s.MOVTBL(kNext, 2) = 0;
  LNKIN(s, 1);
  EXPECT_EQ(s.MOVE2, 4);
  EXPECT_EQ(consoleLines(), (std::vector<std::string>{" ERROR 5 UPBOX"}));
}

// kNext gets two stops, and the bus entering it is given stop 2 as its next stop.
TEST_F(BusEntry, GetsTheNextStopOfItsLineOnTheNewLink) {
  EngineState &s = st();
  s.LGEO3(kNext) += pack::busStopsPart(2);
  s.BSLIN1(kNext, 1) = pack::packServedLines(3, 0, 0, 0);
  s.BSLIN1(kNext, 2) = pack::packServedLines(2, 1, 0, 0);
  LNKIN(s, 1);
  EXPECT_EQ(s.INSTOP(kNext, 1, 1), 2);
  EXPECT_EQ(s.NSTOPK, 0); // the current link's count is left alone
}

// A zero desired speed still gives a finite time, 1150.
TEST(FreeTravelTime, OverDistanceAndLength) {
  EXPECT_EQ(IRND10(100.0, 23.0, 150), 5);
  EXPECT_EQ(IRND10(100.0, 0.0, 150), 1150); // a vehicle without a desired speed crawls
}

} // namespace
} // namespace drovik::testing
