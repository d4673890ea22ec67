// The lane of the receiving link: the rank of the vehicle's lane among the approach lanes of
// its movement, and the choice by lane, kind, movement and the lane layout of both links.
#include "dynamics/box_fixture.h"
#include "dynamics/receiving_lane.h"

namespace drovik::testing {
namespace {

constexpr int kApproach = 1, kRecv = 2, kNode = 1, kLeg = 1;

class ReceivingLane : public BoxTest {
protected:
  void SetUp() override {
    BoxTest::SetUp();
    EngineState &s = st();
    makeLink(kApproach, 3, 500);
    makeLink(kRecv, 3, 800);
    for (int m = 1; m <= 15; ++m)
      s.MOVTBL(kApproach, m) = kRecv;
    s.NODLEG(kApproach, 0) = pack::packNodleg(kLeg, kNode);
    s.IGOIN(kNode, kLeg, 1) = kApproach;
    s.KLINK = kApproach;
    s.KNODE = kNode;
    s.KLEG = kLeg;
    s.KJDB1 = 1;
    s.KJDB2 = 3;
    s.ACALL = 1;
    s.PKTLEN = 0;
    lanes({4, 4, 4});
  }
  // Movement codes of the approach lanes 1.., one code each.
  void lanes(std::vector<int> codes) {
    for (int lane = 1; lane <= 3; ++lane)
      st().NODLEG(kApproach, lane) =
          lane <= int(codes.size()) ? pack::packMovementCodes(codes[lane - 1], 0, 0, 0) : 0;
  }
  int assign(int kind, int move, int lane) {
    EngineState &s = st();
    push(kApproach, lane, Veh{.kind = kind, .move = move, .pos = 490});
    currentVehicle(kind, move);
    s.LANE = lane;
    s.I = s.VEHCOD(kApproach, lane, 0);
    ASSIGN(s);
    return s.RCVLAN(kApproach, s.MOVE2, lane, kind);
  }
};

TEST_F(ReceivingLane, LegcntRanksTheLaneAmongTheLanesOfItsMovement) {
  EngineState &s = st();
  lanes({6, 4, 4});
  int count = -1, rank = -1;
  LEGCNT(s, kApproach, 3, 4, 1, 3, count, rank);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(rank, 2);
  // A lane that does not list the movement: the first for right-side and through movements,
  // the last for left-side ones.
  LEGCNT(s, kApproach, 1, 4, 1, 3, count, rank);
  EXPECT_EQ(rank, 1);
  lanes({2, 2, 4});
  LEGCNT(s, kApproach, 3, 10, 1, 3, count, rank);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(rank, 0);
  LEGCNT(s, kApproach, 3, 2, 1, 3, count, rank);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(rank, 2);
}

struct AlignCase {
  const char *name;
  std::vector<int> codes;
  int kind, move, lane;
  int j1, j2, busLane;
  int expected;
};

TEST_F(ReceivingLane, GeneralRuleAlignsByRank) {
  EngineState &s = st();
  const AlignCase cases[] = {
      {"through, second of three", {4, 4, 4}, 2, 4, 2, 1, 3, 0, 2},
      {"left turn from its only lane", {2, 4, 4}, 2, 2, 1, 1, 3, 0, 3},
      {"right turn from the first lane", {6, 4, 4}, 2, 6, 1, 1, 3, 0, 1},
      {"left, first of two left lanes", {4, 2, 2}, 2, 2, 2, 1, 3, 0, 2},
      {"the bus lane is passed over", {4, 4, 4}, 2, 4, 1, 1, 3, 1, 2},
      {"the last lane is the bus lane", {4, 4, 4}, 2, 4, 3, 1, 3, 3, 2},
      {"receiving link starting in lane 2", {4, 4, 4}, 2, 4, 1, 2, 4, 0, 2},
      {"receiving link starting in lane 2, second", {4, 4, 4}, 2, 4, 2, 2, 4, 0, 3},
      {"U-turn to the last lane", {4, 4, 4}, 2, 8, 3, 1, 3, 0, 3},
      {"U-turn of a car beside a bus lane", {4, 4, 4}, 2, 8, 3, 1, 3, 3, 2},
      {"bus into the bus lane", {4, 4, 4}, 4, 4, 3, 1, 3, 1, 1},
      {"the bay and turn list to the last lane", {4, 4, 4}, 2, 4, 8, 1, 3, 0, 3},
  };
  for (const AlignCase &c : cases) {
    SCOPED_TRACE(c.name);
    lanes(c.codes);
    s.JDA1(kRecv) = c.j1;
    s.JDA2(kRecv) = c.j2;
    s.BUSLN(kRecv) = c.busLane;
    EXPECT_EQ(assign(c.kind, c.move, c.lane), c.expected);
  }
}

TEST_F(ReceivingLane, LocalAndExpressPairs) {
  EngineState &s = st();
  s.JDA1(kRecv) = 1;
  s.JDA2(kRecv) = 3;
  lanes({4, 4, 2});
  // The local link of a pair into a single link: through right-aligned one lane further out.
  s.IGOIN(kNode, kLeg, 2) = 5;
  EXPECT_EQ(assign(2, 4, 2), 1);
  EXPECT_EQ(assign(2, 2, 3), 3);
  // A single approach into the local link of a pair: every movement left-aligned.
  s.IGOIN(kNode, kLeg, 2) = 0;
  s.NODLEG(kRecv, 0) = pack::packNodleg(2, 3);
  s.IGOIN(3, 2, 1) = kRecv;
  s.IGOIN(3, 2, 2) = 6;
  EXPECT_EQ(assign(2, 4, 1), 2);
}

TEST_F(ReceivingLane, MotorcyclesToTheMotorcycleLaneOrTheEmptiestWaitingArea) {
  EngineState &s = st();
  s.JDA2(kRecv) = 3;
  EXPECT_EQ(assign(1, 4, 2), 2); // no motorcycle lane: as a car
  s.WID7(kRecv) = 4.0f;
  EXPECT_EQ(assign(1, 4, 1), 7);
  s.WID7(kRecv) = 0.0f;
  s.MCLFLG(kRecv) = 1;
  EXPECT_EQ(assign(1, 6, 3), 7);
  // A two-stage left turn: the waiting area with the fewest records.
  constexpr int kWaiting = 9;
  s.noteLink(kWaiting);
  s.TWOSTG(kApproach, 2) = kWaiting;
  for (int j : {2, 3, 4})
    s.MVLEN1(kWaiting, j) = 5.0f;
  s.BOXCOD(kWaiting, 2, 0) = 3;
  s.BOXCOD(kWaiting, 3, 0) = 1;
  s.BOXCOD(kWaiting, 4, 0) = 1;
  s.BOXCOD(kWaiting, 1, 0) = 0; // no waiting area there
  EXPECT_EQ(assign(1, 2, 1), 3);
}

TEST_F(ReceivingLane, HoldingListToTheFirstOrLastLane) {
  EngineState &s = st();
  s.JDA1(kRecv) = 1;
  s.JDA2(kRecv) = 3;
  for (int m = 1; m <= 7; ++m)
    s.LEGRCV(kNode, kLeg, m) = 2;
  s.IGOOUT(kNode, 2, 1) = kRecv;
  EXPECT_EQ(assign(2, 6, 9), 1);
  EXPECT_EQ(assign(2, 4, 9), 3);
  s.IGOOUT(kNode, 2, 2) = 7; // two leaving links
  EXPECT_EQ(assign(2, 4, 9), 1);
  EXPECT_EQ(assign(2, 12, 9), 3);
  EXPECT_EQ(assign(2, 3, 9), 3);
  EXPECT_EQ(assign(2, 5, 9), 1);
}

TEST_F(ReceivingLane, PocketVehicleTurnsRightWithItsMovementCorrected) {
  EngineState &s = st();
  constexpr int kRight = 4;
  s.noteLink(kRight);
  s.PKTLEN = 100;
  s.ACALL = 2;
  s.LEGRCV(kNode, kLeg, 6) = 3;
  s.IGOOUT(kNode, 3, 1) = kRight;
  s.MOVTBL(kApproach, 6) = kRight;
  s.LGEO1(kRight) = pack::packLgeo1(200, 0); // a right bay at its start
  EXPECT_EQ(assign(2, 4, 1), 2);
  EXPECT_EQ(s.MOVE2, 6);
  EXPECT_EQ(s.VEHCOD(kApproach, 1, s.I), pack::packVehcod(2, 6, 5));
  EXPECT_EQ(consoleLines(), (std::vector<std::string>{" ERROR2 in ASSIGN"}));
  s.IGOOUT(kNode, 3, 2) = 8; // the leg has an express link too: movement 14
  EXPECT_EQ(assign(2, 6, 1), 2);
  EXPECT_EQ(s.MOVE2, 14);
}

TEST_F(ReceivingLane, PocketWithoutARightTurnLegOrLinkLeavesTheEntryOpen) {
  EngineState &s = st();
  s.PKTLEN = 100;
  s.ACALL = 2;
  EXPECT_EQ(assign(2, 6, 1), 0);
  EXPECT_EQ(consoleLines(),
            (std::vector<std::string>{" ERROR: NO RECEIVING LEG FOR RIGHT TURN FROM",
                                      freeLine("       LINK=", kApproach)}));
  console_.str("");
  s.LEGRCV(kNode, kLeg, 6) = 3;
  EXPECT_EQ(assign(2, 6, 1), 0);
  EXPECT_EQ(consoleLines(),
            (std::vector<std::string>{" ERROR3 IN ASSIGN: NO RECEIVING LINK FOR",
                                      freeLine("     RIGHT TURN FROM LINK=", kApproach)}));
}

TEST_F(ReceivingLane, NoReceivingLinkNoLane) {
  EngineState &s = st();
  s.MOVTBL(kApproach, 4) = 0;
  EXPECT_EQ(assign(2, 4, 8), 0);
}

} // namespace
} // namespace drovik::testing
