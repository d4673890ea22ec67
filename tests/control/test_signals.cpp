// Pretimed signals second by second against hand-made timetables, the green flags of the
// phases, and the switch of two nodes to their next timing plans.
#include "control/packing.h"
#include "control/signals.h"
#include "support/state_fixture.h"

#include <string>
#include <vector>

namespace drovik {
namespace {

// One interval of a hand-made timetable: from `start` s on, phase `phase` shows `colour`
// (G green, Y yellow, R all-red) until the next entry.
struct Interval {
  double start;
  int phase;
  char colour;
};

// A movement of an approach: leg, entering-link slot, movement code.
struct Movement {
  int leg, slot, move;
};

class Signals : public testing::StateTest {
protected:
  void setPlan(int node, int plan, int phases, int start, int offset, int fixed = 0) {
    st().NODUSE(node) = node;
    st().SIGNOD(node) = 1;
    st().NNODE = std::max(st().NNODE, node);
    st().SIGPLN(node, plan) = pack::packSigpln(phases, start, offset, fixed);
  }
  void setPhase(int node, int plan, int phase, float g, float y, float r, int flag = 0) {
    st().TGRN(node, phase, plan) = g;
    st().TYEL(node, phase, plan) = y;
    st().TRED(node, phase, plan) = r;
    st().IPHFLG(node, phase, plan) = flag;
  }
  // Node 1 with four legs, one entering link each, and an express link beside the local one on
  // leg 1.
  void fourApproaches() {
    st().NLEG(1) = 4;
    for (int leg = 1; leg <= 4; ++leg)
      st().IGOIN(1, leg, 1) = leg;
    st().IGOIN(1, 1, 2) = 5;
  }
  // The colour a movement shows: the colour of the running interval when the running phase
  // gives it green, all-red otherwise.
  char shown(int node, Movement m) {
    if (st().GRNFLG(node, m.leg, m.slot, m.move) == 0)
      return 'R';
    const char colours[] = {'?', 'G', 'Y', 'R'};
    return colours[st().ISTATE(node)];
  }
  static const Interval &at(const std::vector<Interval> &table, double t) {
    std::size_t k = 0;
    while (k + 1 < table.size() && table[k + 1].start <= t)
      ++k;
    return table[k];
  }
  // Runs the signal of node 1 from its start through the steps 0..lastStep, checking after
  // each step every movement against the timetable. After the step of second k a signal shows
  // what holds at k + 1.5: an interval ending within the next half second has already ended.
  void checkTimetable(const std::vector<Interval> &table, int lastStep,
                      const std::vector<std::vector<Movement>> &servedBy) {
    EngineState &s = st();
    s.ISIM = -1;
    SIGINI(s);
    for (;;) {
      const double t = s.ISIM + 1.5;
      const Interval &expected = at(table, t);
      ASSERT_EQ(s.IPHCUR(1), expected.phase) << "t=" << t;
      for (int phase = 0; phase < int(servedBy.size()); ++phase)
        for (Movement m : servedBy[std::size_t(phase)])
          ASSERT_EQ(shown(1, m), phase == expected.phase ? expected.colour : 'R')
              << "t=" << t << " leg " << m.leg << " slot " << m.slot << " move " << m.move;
      if (++s.ISIM > lastStep)
        break;
      SIGSTP(s);
      PLNCHG(s);
    }
  }
};

// The movements that are never green: every other movement of the four approaches.
std::vector<Movement> allMovements() {
  std::vector<Movement> all;
  for (int leg = 1; leg <= 4; ++leg)
    for (int m = 1; m <= 7; ++m)
      all.push_back({leg, 1, m});
  for (int m = 1; m <= 7; ++m)
    all.push_back({1, 2, m});
  return all;
}

TEST_F(Signals, TwoPhasesOverTwoCycles) {
  EngineState &s = st();
  fourApproaches();
  s.NPLAN = 1;
  setPlan(1, 1, 2, 1, 0);
  setPhase(1, 1, 1, 30.0f, 3.0f, 2.0f);
  setPhase(1, 1, 2, 20.0f, 3.0f, 2.0f);
  s.PHMOV(1, 1, 1, 2, 1) = 8000; // phase 1: west and east, every movement
  s.PHMOV(1, 1, 1, 4, 1) = 8000;
  s.PHMOV(1, 1, 2, 1, 1) = 2460; // phase 2: south and north, left, through, right
  s.PHMOV(1, 1, 2, 3, 1) = 2460;
  s.PHMOV(1, 1, 2, 1, 2) = 4000; // and the south express link through only
  std::vector<Movement> phase1,
      phase2 = {{1, 1, 2}, {1, 1, 4}, {1, 1, 6}, {3, 1, 2}, {3, 1, 4}, {3, 1, 6}, {1, 2, 4}};
  for (int m = 1; m <= 7; ++m) {
    phase1.push_back({2, 1, m});
    phase1.push_back({4, 1, m});
  }
  std::vector<Movement> neverGreen;
  for (Movement m : allMovements()) {
    bool served = false;
    for (const auto &list : {phase1, phase2})
      for (Movement g : list)
        served = served || (g.leg == m.leg && g.slot == m.slot && g.move == m.move);
    if (!served)
      neverGreen.push_back(m);
  }
  std::vector<Interval> table;
  for (double c : {0.0, 60.0})
    for (Interval i : {Interval{0, 1, 'G'}, Interval{30, 1, 'Y'}, Interval{33, 1, 'R'},
                       Interval{35, 2, 'G'}, Interval{55, 2, 'Y'}, Interval{58, 2, 'R'}})
      table.push_back({c + i.start, i.phase, i.colour});
  checkTimetable(table, 118, {neverGreen, phase1, phase2});
  EXPECT_EQ(s.PLNSWF(1), 0); // one timing plan: no switch
  EXPECT_TRUE(reportLines().empty());
}

// Four phases with half-second intervals and an offset: the green of phase 1 starts at 15 s, so
// the run starts in the all-red of phase 3; phase 2 has no all-red.
TEST_F(Signals, FourPhasesWithAnOffsetOverTwoCycles) {
  EngineState &s = st();
  fourApproaches();
  s.NPLAN = 1;
  for (int node : {1, 2}) { // node 2 runs the same plan but writes no report line
    setPlan(node, 1, 4, 1, 15);
    setPhase(node, 1, 1, 25.0f, 3.0f, 1.0f);
    setPhase(node, 1, 2, 9.5f, 2.5f, 0.0f);
    setPhase(node, 1, 3, 20.0f, 3.0f, 2.0f);
    setPhase(node, 1, 4, 10.0f, 2.5f, 1.5f);
  }
  const int leg[] = {0, 2, 2, 1, 1}; // phases 1, 2 west and east; 3, 4 south and north
  const int code[] = {0, 4600, 2000, 4600, 2000};
  for (int p = 1; p <= 4; ++p) {
    s.PHMOV(1, 1, p, leg[p], 1) = code[p];
    s.PHMOV(1, 1, p, leg[p] + 2, 1) = code[p];
  }
  s.PHMOV(1, 1, 3, 1, 2) = 4000;
  const std::vector<std::vector<Movement>> servedBy = {
      {{1, 1, 1}, {2, 1, 3}, {3, 1, 5}, {4, 1, 7}, {1, 2, 2}, {1, 2, 6}},
      {{2, 1, 4}, {2, 1, 6}, {4, 1, 4}, {4, 1, 6}},
      {{2, 1, 2}, {4, 1, 2}},
      {{1, 1, 4}, {1, 1, 6}, {3, 1, 4}, {3, 1, 6}, {1, 2, 4}},
      {{1, 1, 2}, {3, 1, 2}}};
  const std::vector<Interval> table = {
      {0, 3, 'R'},   {1, 4, 'G'},     {11, 4, 'Y'},   {13.5, 4, 'R'}, {15, 1, 'G'},  {40, 1, 'Y'},
      {43, 1, 'R'},  {44, 2, 'G'},    {53.5, 2, 'Y'}, {56, 3, 'G'},   {76, 3, 'Y'},  {79, 3, 'R'},
      {81, 4, 'G'},  {91, 4, 'Y'},    {93.5, 4, 'R'}, {95, 1, 'G'},   {120, 1, 'Y'}, {123, 1, 'R'},
      {124, 2, 'G'}, {133.5, 2, 'Y'}, {136, 3, 'G'},  {156, 3, 'Y'},  {159, 3, 'R'}, {161, 4, 'G'}};
  checkTimetable(table, 158, servedBy);
  // Yellow straight to green (no all-red) is noted in the report each time, for node 1 only.
  EXPECT_EQ(reportLines(),
            (std::vector<std::string>{" ALLREAD=0 CALL LIGHT", " ALLREAD=0 CALL LIGHT"}));
}

TEST_F(Signals, AnOffsetStartsTheRunInsideAnEarlierPhase) {
  EngineState &s = st();
  setPlan(1, 1, 2, 1, 10);
  setPhase(1, 1, 1, 30.0f, 3.0f, 2.0f);
  setPhase(1, 1, 2, 20.0f, 3.0f, 2.0f);
  SIGINI(s);
  // Green of phase 2 until 5, yellow 5..8, all-red 8..10, then phase 1.
  EXPECT_EQ(s.IPHCUR(1), 2);
  EXPECT_EQ(s.ISTATE(1), kGreen);
  EXPECT_FLOAT_EQ(s.TREM(1), 5.0f);
  EXPECT_FLOAT_EQ(s.TGSTRT(1), -15.0f);
}

TEST_F(Signals, NodesWithoutSignalControlStayGreenInPhase1) {
  EngineState &s = st();
  s.NODUSE(2) = 2;
  s.SIGNOD(2) = 0;
  SIGINI(s);
  EXPECT_EQ(s.ISTATE(2), kGreen);
  EXPECT_EQ(s.IPHCUR(2), 1);
}

struct LightCase {
  int code;
  const char *green; // movements 1..7
};

TEST_F(Signals, GreenFlagsOfAPhaseMovementWord) {
  EngineState &s = st();
  s.NLEG(1) = 1;
  s.IGOIN(1, 1, 1) = 1;
  s.IPHCUR(1) = 1;
  // 8 first stands for every movement; a digit that is no movement 1..7 gives no green.
  for (LightCase c : {LightCase{8000, "1111111"}, LightCase{2460, "0101010"},
                      LightCase{0, "0000000"}, LightCase{2490, "0101000"}}) {
    s.PHMOV(1, 1, 1, 1, 1) = c.code;
    LIGHT(s, 1);
    std::string flags;
    for (int m = 1; m <= 7; ++m)
      flags += char('0' + s.GRNFLG(1, 1, 1, m));
    EXPECT_EQ(flags, c.green) << c.code;
  }
}

// Node 1 goes from a four-phase plan to a two-phase plan whose phase 2 must start at offset 17
// (mod 80): its adjustable greens are stretched for one transition cycle. Node 2 goes from one
// two-phase plan to another without a starting phase: a plain switch at a cycle end. Each node
// keeps its own plan counter.
TEST_F(Signals, TwoNodesSwitchToTheirNextPlansOnce) {
  EngineState &s = st();
  s.NPLAN = 2;
  s.PLNTND(1) = 300;
  s.PLNTND(2) = 9999;
  s.PLNGMN(1) = 5.0f;
  setPlan(1, 1, 4, 1, 0, 2);
  setPhase(1, 1, 1, 30.0f, 3.0f, 2.0f);    // adjustable
  setPhase(1, 1, 2, 10.0f, 4.0f, 0.0f);    // fixed phase
  setPhase(1, 1, 3, 20.0f, 3.0f, 2.0f, 1); // flagged: not adjusted
  setPhase(1, 1, 4, 21.0f, 3.0f, 2.0f);    // adjustable; cycle 100 s
  setPlan(1, 2, 2, 2, 17);
  setPhase(1, 2, 1, 40.0f, 3.0f, 2.0f);
  setPhase(1, 2, 2, 30.0f, 3.0f, 2.0f); // cycle 80 s
  setPlan(2, 1, 2, 1, 0);
  setPhase(2, 1, 1, 25.0f, 3.0f, 2.0f);
  setPhase(2, 1, 2, 25.0f, 3.0f, 2.0f);
  setPlan(2, 2, 2, 0, 0);
  setPhase(2, 2, 1, 20.0f, 3.0f, 2.0f);
  setPhase(2, 2, 2, 30.0f, 3.0f, 2.0f);
  s.NLEG(2) = 2;
  s.IGOIN(2, 1, 1) = 11;
  s.IGOIN(2, 2, 1) = 12;
  s.PHMOV(1, 2, 1, 1, 1) = 8000; // plan 1 phase 1: leg 1
  s.PHMOV(2, 2, 1, 2, 1) = 8000; // plan 2 phase 1: leg 2

  s.ISIM = -1;
  SIGINI(s);
  int switched[3] = {0, 0, 0};
  for (s.ISIM = 0; s.ISIM <= 600; ++s.ISIM) {
    SIGSTP(s);
    PLNCHG(s);
    if (s.ISIM == 99) {
      // Phase 1 green from 100, next cycle at 200 >= 300 - 100: a transition. Fixed time of a
      // cycle A = 14 + 25 + 5 + 5 = 49, adjustable greens B = 51, earliest end S = 100 + 49 +
      // 2 x 5 = 159; the new plan's phase 2 starts 45 s after its phase 1, so its phase 1 must
      // start at 17 - 45 + 3 x 80 = 212. One cycle of 112 s: greens E = 112 - 49 = 63 shared
      // 30 : 21 -> 37.0 and 25.9, the lost tenth to the running phase 1.
      EXPECT_EQ(s.PLNSWF(1), 1);
      EXPECT_FLOAT_EQ(s.PLNSWT(1), 212.0f);
      EXPECT_FLOAT_EQ(s.TGRN(1, 1, 1), 37.1f);
      EXPECT_FLOAT_EQ(s.TGRN(1, 2, 1), 10.0f);
      EXPECT_FLOAT_EQ(s.TGRN(1, 3, 1), 20.0f);
      EXPECT_FLOAT_EQ(s.TGRN(1, 4, 1), 25.9f);
      EXPECT_FLOAT_EQ(s.TREM(1), 37.1f);
    }
    if (s.ISIM == 179) { // node 2: phase 1 green from 180, next cycle 240 >= 300 - 60
      EXPECT_EQ(s.PLNSWF(2), 1);
      EXPECT_FLOAT_EQ(s.PLNSWT(2), 240.0f);
    }
    for (int n = 1; n <= 2; ++n)
      if (s.IPLAN(n) != 1 && switched[n] == 0)
        switched[n] = s.ISIM;
    ASSERT_LE(s.IPLAN(1), 2);
    ASSERT_LE(s.IPLAN(2), 2);
    if (s.ISIM == 239) { // the first green of the new plan shows the new plan's movements
      EXPECT_EQ(s.GRNFLG(2, 1, 1, 4), 0);
      EXPECT_EQ(s.GRNFLG(2, 2, 1, 4), 1);
    }
    if (s.ISIM == 256) { // the new plan's phase 2 green starts at 257 = 17 + 3 x 80
      EXPECT_EQ(s.IPHCUR(1), 2);
      EXPECT_FLOAT_EQ(s.TGSTRT(1), 257.0f);
    }
  }
  EXPECT_EQ(switched[1], 211); // green start at 212
  EXPECT_EQ(switched[2], 239); // green start at 240
  EXPECT_EQ(s.PLNSWF(1), 0);
  EXPECT_EQ(s.PLNSWF(2), 0);
}

// Plan 1: phase 1 flagged (20/3/2), phase 2 adjustable without green (0/3/2), cycle 30 s.
// Plan 2 must start at 7 s (mod 40). From the green at 0: A = 25 + 5 = 30, S = 0 + 30 + 5 =
// 35, switch at 7 + 40 = 47; E = 47 - 30 = 17 s has no adjustable green to go to, so all of
// it goes to the running phase 1: 37 s.
TEST_F(Signals, AStretchWithoutAdjustableGreenGoesToTheRunningPhase) {
  EngineState &s = st();
  s.NPLAN = 2;
  s.PLNTND(1) = 100;
  s.PLNGMN(1) = 5.0f;
  setPlan(1, 1, 2, 1, 0);
  setPhase(1, 1, 1, 20.0f, 3.0f, 2.0f, 1);
  setPhase(1, 1, 2, 0.0f, 3.0f, 2.0f);
  setPlan(1, 2, 2, 1, 7);
  setPhase(1, 2, 1, 20.0f, 3.0f, 2.0f);
  setPhase(1, 2, 2, 10.0f, 3.0f, 2.0f);
  s.ISIM = -1;
  SIGINI(s);
  int switched = 0;
  for (s.ISIM = 0; s.ISIM <= 100; ++s.ISIM) {
    SIGSTP(s);
    PLNCHG(s);
    if (s.ISIM == 0) {
      EXPECT_FLOAT_EQ(s.PLNSWT(1), 47.0f);
      EXPECT_FLOAT_EQ(s.TGRN(1, 1, 1), 37.0f);
      EXPECT_FLOAT_EQ(s.TGRN(1, 2, 1), 0.0f);
    }
    if (s.IPLAN(1) == 2 && switched == 0)
      switched = s.ISIM;
  }
  EXPECT_EQ(switched, 46);
  EXPECT_EQ(s.IPLAN(1), 2);
}

TEST_F(Signals, ANodeWithoutASignalPlanInTheNextTimingPlanKeepsItsOwn) {
  EngineState &s = st();
  s.NPLAN = 2;
  s.PLNTND(1) = 100;
  setPlan(1, 1, 2, 1, 0);
  setPhase(1, 1, 1, 25.0f, 3.0f, 2.0f);
  setPhase(1, 1, 2, 25.0f, 3.0f, 2.0f);
  s.ISIM = -1;
  SIGINI(s);
  for (s.ISIM = 0; s.ISIM <= 300; ++s.ISIM) {
    SIGSTP(s);
    PLNCHG(s);
  }
  EXPECT_EQ(s.IPLAN(1), 1);
  EXPECT_EQ(s.PLNSWF(1), 0);
  EXPECT_FLOAT_EQ(s.TGSTRT(1), 300.0f); // still cycling: phase 1 green from 300
}

} // namespace
} // namespace drovik
