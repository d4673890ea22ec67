// Target-lane changes: out of lane 7, up into the left bay, down into the right-turn bay and
// the divided pocket (announced and completed by the advance), and the queue scores near the
// stop line.
#include "dynamics/lane_change_fixture.h"
#include "dynamics/target_lanes.h"
#include "dynamics/vehicle_advance.h"

namespace drovik::testing {
namespace {

class TargetLaneTest : public LaneChangeTest {
protected:
  void range(int lo, int hi) {
    st().LCLO = lo;
    st().LCHI = hi;
  }
};

// --- Right-turn bay and pocket ------------------------------------------------------------------

TEST_F(TargetLaneTest, RightBayEntryIsAnnouncedAndCompletedByTheAdvance) {
  EngineState &s = st();
  s.RBAYLEN = 200; // entry at 2800, lane 2 beside the bay
  range(1, 1);

  place(2, car(2500, 10, 1));
  BAYENT(s); // far: nothing, and no gap test
  EXPECT_EQ(s.LCKIND, 0);
  EXPECT_EQ(s.LCXPOS, 0.0f);
  EXPECT_EQ(s.LCDONE, 0);

  clearLanes();
  place(2, car(2750, 20, 1));
  BAYENT(s); // near, but the entry is not reached in this step
  EXPECT_EQ(s.NEBOR, 1);
  EXPECT_EQ(s.LCXPOS, 2800.0f);
  EXPECT_EQ(s.LCKIND, 0);
  EXPECT_EQ(s.LCDONE, 0);

  clearLanes();
  place(2, car(2790, 10, 1));
  BAYENT(s);
  EXPECT_EQ(s.LCKIND, 1);
  EXPECT_EQ(s.NEBOR, 1);
  EXPECT_EQ(ids(2), std::vector<int>{1});
  int code = kAdvance;
  ADVVEH(s, code, 2999, 0);
  EXPECT_EQ(s.NEWLNK, kL);
  EXPECT_EQ(s.NEWLAN, 1);
  EXPECT_EQ(s.VEHCOD(kL, 2, 0), 0);
}

TEST_F(TargetLaneTest, BeyondTheBayEntryOnlyAReportLine) {
  EngineState &s = st();
  s.RBAYLEN = 200;
  range(1, 1);
  place(2, car(2810, 10, 1));
  BAYENT(s);
  EXPECT_EQ(s.LCKIND, 0);
  EXPECT_EQ(s.LCDONE, 0);
  EXPECT_EQ(reportLines(), std::vector<std::string>{" ERROR: passed the entry point to RT BAY"});

  // Beside the pocket, standing exactly at its entry: near, never a division by zero.
  clearLanes();
  s.RBAYLEN = 0;
  s.PKTLEN = 150;
  place(2, car(2850, 0, 1), 0.0f);
  BAYENT(s);
  EXPECT_EQ(s.LCKIND, 1);
  EXPECT_EQ(s.NEBOR, 1);
}

TEST_F(TargetLaneTest, MotorcycleSlowsToEnterThePocketFromLane7) {
  EngineState &s = st();
  s.WID7K = 4.0f;
  s.PKTLEN = 150; // entry at 2850
  range(1, 1);
  place(7, motorcycle(2750, 30, 1));
  BAYENT(s);
  EXPECT_EQ(s.LCKIND, 1);
  EXPECT_EQ(s.NEBOR, 1);
  EXPECT_EQ(s.LCXPOS, 2850.0f);
  EXPECT_FLOAT_EQ(s.ACC2, -3.375f);
  EXPECT_FLOAT_EQ(s.ACC, -3.375f);

  // Its last vehicle's rear is already beside it: it stops.
  clearLanes();
  push(kL, 1, car(2755, 0, 2));
  place(7, motorcycle(2750, 30, 1));
  BAYENT(s);
  EXPECT_FLOAT_EQ(s.ACC, -30.0f);
}

TEST_F(TargetLaneTest, MotorcyclePastThePocketEntryGoesOnWithAWarning) {
  EngineState &s = st();
  s.WID7K = 4.0f;
  s.PKTLEN = 150;
  range(1, 1);
  place(7, motorcycle(2860, 20, 1));
  EXPECT_NO_THROW(BAYENT(s));
  EXPECT_EQ(s.LCKIND, 0);
  EXPECT_EQ(s.LCDONE, 0);
  EXPECT_EQ(reportLines(), (std::vector<std::string>{
                               " WARNING: Right-Turn Motorcycle fails to",
                               "        ENTER Divided Right-Turn Bay",
                               "        LINK=           1",
                           }));
  EXPECT_TRUE(consoleLines().empty());
}

// --- Left bay and ordinary moves ----------------------------------------------------------------

TEST_F(TargetLaneTest, LeftBayEntryFromTheLaneNextToIt) {
  EngineState &s = st();
  s.NLBAY = 1;
  s.LBAYLEN = 300; // entry at 2700, lane 3 next to the bay lane 4
  range(4, 4);
  place(3, car(2650, 10, 1));
  BAYENT(s);
  EXPECT_EQ(s.NEBOR, 4);
  EXPECT_EQ(s.LCXPOS, 2700.0f);
  EXPECT_EQ(s.LCKIND, 0);

  clearLanes();
  place(3, car(2690, 10, 2));
  BAYENT(s);
  EXPECT_EQ(s.LCKIND, 2);
  EXPECT_EQ(s.LCDONE, 0);

  clearLanes();
  s.ISIM = 321;
  place(3, car(2710, 10, 1));
  BAYENT(s);
  EXPECT_EQ(s.LCKIND, 0);
  EXPECT_EQ(reportLines(), (std::vector<std::string>{
                               " ERROR: NEXTTO LEFT-SIDEBAY,NEED to get into",
                               "         bay,but is downstream of entry point",
                               " ISIM LINK LANE=         321           1           3",
                               " I=           1",
                           }));
}

TEST_F(TargetLaneTest, OrdinaryMovesGoByGapOneLaneAtATime) {
  EngineState &s = st();
  range(3, 3);
  place(1, car(1000, 20, 1));
  BAYENT(s);
  EXPECT_EQ(s.LCKIND, 2);
  EXPECT_EQ(ids(2), std::vector<int>{1});

  clearLanes();
  range(1, 2);
  place(4, car(1000, 20, 1));
  BAYENT(s);
  EXPECT_EQ(s.LCKIND, 1);
  EXPECT_EQ(ids(3), std::vector<int>{1});

  // Out of lane 7 straight into the first lane of the range.
  clearLanes();
  range(3, 3);
  place(7, car(1000, 20, 1));
  BAYENT(s);
  EXPECT_EQ(ids(3), std::vector<int>{1});

  // Nothing below lane 1.
  clearLanes();
  range(0, 0);
  place(1, car(1000, 20, 1));
  BAYENT(s);
  EXPECT_EQ(s.LCKIND, 0);
  EXPECT_EQ(ids(1), std::vector<int>{1});
}

// --- Queue scores near the stop line ------------------------------------------------------------

// A car at 2500 ft in lane 2 of the range 1..3, 500 ft before the line, behind a car standing
// at 2600 ft (its own score -400, its gap one step back 85 ft).
class QueueScoreTest : public TargetLaneTest {
protected:
  void SetUp() override {
    TargetLaneTest::SetUp();
    range(1, 3);
  }
  void self(int leaderMove = 4) {
    push(kL, 2, car(2600, 0, 1, leaderMove));
    place(2, car(2500, 10, 9));
  }
  int laneOf9() {
    for (int lane = 1; lane <= 4; ++lane)
      for (int id : ids(lane))
        if (id == 9)
          return lane;
    return 0;
  }
};

TEST_F(QueueScoreTest, Scores) {
  EngineState &s = st();
  self();
  LaneScores sc = queueScores(s, true, true);
  EXPECT_DOUBLE_EQ(sc.own, -400.0);
  EXPECT_DOUBLE_EQ(sc.d0, 85.0);
  EXPECT_DOUBLE_EQ(sc.lower, 99999.0); // empty
  EXPECT_DOUBLE_EQ(sc.higher, 99999.0);

  // A moving car ahead in the higher lane, one standing further on, a left-turner nearest in
  // the lower lane (walked one step back) and a barred lane.
  push(kL, 3, car(2900, 0, 2));
  push(kL, 3, car(2700, 40, 3));
  push(kL, 1, car(2640, 4, 4, 2));
  sc = queueScores(s, true, false);
  EXPECT_DOUBLE_EQ(sc.higher, -999999.0); // not a candidate
  EXPECT_DOUBLE_EQ(sc.lower, -(360.0 + 4.0 + 70.0));
  sc = queueScores(s, false, true);
  EXPECT_DOUBLE_EQ(sc.lower, -999999.0);
  EXPECT_NEAR(sc.higher, -(25.0 * 0.5 + 100.0), 1e-5);
  push(kL, 3, car(2580, 40, 5));
  EXPECT_DOUBLE_EQ(queueScores(s, false, true).higher, -99999.0);

  // Stuck behind a standing left-turner.
  clearLanes();
  self(2);
  EXPECT_DOUBLE_EQ(queueScores(s, true, true).own, -460.0);
}

TEST_F(QueueScoreTest, EqualNeighboursTryTheHigherLaneFirst) {
  self();
  BAYENT(st());
  EXPECT_EQ(laneOf9(), 3);
}

TEST_F(QueueScoreTest, BarredLaneIsNeverChosen) {
  push(kL, 3, car(2550, 30, 2)); // 20 ft of room, less than the 85 ft the car has now
  self();
  BAYENT(st());
  EXPECT_EQ(laneOf9(), 1);
}

TEST_F(QueueScoreTest, LowerLaneNeedsASmallerMargin) {
  // Standing cars at 2620 (score -380) keep the car; at 2630 (-370) the lower lane beats its
  // -400 by more than 1.5 lengths, the higher not by more than 2.
  for (int front : {2620, 2630}) {
    SCOPED_TRACE(front);
    clearLanes();
    push(kL, 1, car(front, 0, 2));
    push(kL, 3, car(front, 0, 3));
    self();
    BAYENT(st());
    EXPECT_EQ(laneOf9(), front == 2620 ? 2 : 1);
  }
}

TEST_F(QueueScoreTest, FrontRowStays) {
  st().NFRONT = 2;
  self();
  BAYENT(st());
  EXPECT_EQ(laneOf9(), 2);
  st().NFRONT = 0;
}

TEST_F(QueueScoreTest, NoMoveOutOfTheDividedPocket) {
  // A right-turner behind a car standing in lane 1, lane 2 empty: without a pocket it moves up
  // by its score; in the divided pocket it stays.
  EngineState &s = st();
  for (int pocket : {0, 150}) {
    SCOPED_TRACE(pocket);
    clearLanes();
    s.PKTLEN = pocket;
    range(1, 2);
    push(kL, 1, car(2600, 0, 1, 6));
    place(1, car(2500, 10, 9, 6));
    BAYENT(s);
    EXPECT_EQ(laneOf9(), pocket == 0 ? 2 : 1);
  }
  s.PKTLEN = 0;
}

TEST_F(QueueScoreTest, TrucksDoNotMoveByScores) {
  push(kL, 2, car(2600, 0, 1));
  place(2, truck(2500, 10, 9));
  BAYENT(st());
  EXPECT_EQ(laneOf9(), 2);
}

} // namespace
} // namespace drovik::testing
