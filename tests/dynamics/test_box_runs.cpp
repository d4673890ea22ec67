// Whole runs of an isolated intersection whose north-south street has two-stage left turns of
// motorcycles (tests/scenarios/two_stage_box.txt). Watched through the engine's tables after every
// step: motorcycles stand abreast in the queues, move up into the motorcycle box at red, turn
// left in two stages through the waiting area in the box of the cross street, and every vehicle
// created leaves the network once the demand has stopped. The same watch runs over the
// affected-intersection template with two-stage turns at both of its signals.
#include "control/packing.h"
#include "deck_runs.h"

#include <fstream>
#include <map>
#include <set>

namespace drovik::testing {
namespace {

constexpr int kMotorcycle = 1;
// Approach links of the two decks: node 1 of both, and node 2 of the affected intersection.
constexpr int kApproaches[] = {1, 3, 5, 7, 6, 8, 9, 11, 13};

int baseMove(int move) { return move > 8 ? move - 8 : move; }

// Where a vehicle was after a step.
struct Place {
  int link = 0, lane = 0;
  bool box = false;
  int pos = 0;
  int kind = 0, move = 0;
};

class MotorcycleWatch {
public:
  std::set<int> abreast;                  // motorcycles that stood beside another one in a row
  std::set<int> intoBoxAtRed;             // left their lane for the box of their approach at red
  std::map<int, int> twoStage;            // motorcycle -> receiving link of its left turn
  std::set<int> secondStage;              // two-stage turners later seen on that receiving link
  int created = 0, left = 0, present = 0; // after the last step

  void operator()(const EngineState &st) {
    std::map<int, Place> now;
    for (int n = 1; n <= st.NLINK; ++n) {
      const int link = st.LNKLST(n);
      for (int lane = 1; lane <= 9; ++lane) {
        for (int s = 1; s <= st.VEHCOD(link, lane, 0); ++s)
          now[st.IVID(link, lane, s)] =
              place(link, lane, false, st.IVPOS(link, lane, s), st.VEHCOD(link, lane, s));
        for (int s = 1; s <= st.BOXCOD(link, lane, 0); ++s)
          now[st.IBID(link, lane, s)] =
              place(link, lane, true, pack::boxcodPosition(st.BOXCOD(link, lane, s)),
                    st.BOXCOD(link, lane, s));
      }
    }
    for (const auto &[id, p] : now)
      if (const auto was = last_.find(id); was != last_.end() && p.kind == kMotorcycle)
        moved(st, id, was->second, p);
    standingAbreast(st);
    created = st.NSERL;
    left = st.vehiclesLeft;
    present = int(now.size());
    last_ = std::move(now);
    red_ = redMovements(st);
  }

private:
  static Place place(int link, int lane, bool box, int pos, int code) {
    return {link, lane, box, pos, pack::vehicleKind(code), pack::vehicleMove(code)};
  }

  // Approach movements without green in the running phase, as (link, base movement). The
  // signal steps after the vehicles, so these hold for the vehicles of the next step.
  static std::set<std::pair<int, int>> redMovements(const EngineState &st) {
    std::set<std::pair<int, int>> red;
    for (int link : kApproaches) {
      const int node = pack::nodlegNode(st.NODLEG(link, 0));
      const int leg = pack::nodlegLeg(st.NODLEG(link, 0));
      if (node < 1 || node > st.NINT || leg < 1)
        continue; // an exit link here
      const int k = st.IGOIN(node, leg, 1) == link ? 1 : 2;
      for (int m = 1; m <= 7; ++m)
        if (st.GRNFLG(node, leg, k, m) == 0)
          red.insert({link, m});
    }
    return red;
  }

  void moved(const EngineState &st, int id, const Place &from, const Place &to) {
    const bool red = red_.count({from.link, baseMove(from.move)}) > 0;
    if (!from.box && to.box && to.link == from.link && to.pos == 10 && red)
      intoBoxAtRed.insert(id);
    if (!from.box && to.box && to.link != from.link)
      twoStage[id] = st.MOVTBL(from.link, from.move);
    if (const auto turner = twoStage.find(id);
        turner != twoStage.end() && !to.box && to.link == turner->second)
      secondStage.insert(id);
  }

  // Neighbouring motorcycles of a lane list standing still side by side (overlapping lengths).
  void standingAbreast(const EngineState &st) {
    for (int link : kApproaches)
      for (int lane = 1; lane <= 7; ++lane)
        for (int b = 2; b <= st.VEHCOD(link, lane, 0); ++b) {
          const int a = b - 1;
          if (pack::vehicleKind(st.VEHCOD(link, lane, a)) != kMotorcycle ||
              pack::vehicleKind(st.VEHCOD(link, lane, b)) != kMotorcycle ||
              st.VSPD(link, lane, a) > 1.0f || st.VSPD(link, lane, b) > 1.0f)
            continue;
          const int length = pack::lengthTenths(st.IVLEN(link, lane, b)) / 10;
          if (st.IVPOS(link, lane, a) - st.IVPOS(link, lane, b) < length) {
            abreast.insert(st.IVID(link, lane, a));
            abreast.insert(st.IVID(link, lane, b));
          }
        }
  }

  std::map<int, Place> last_;
  std::set<std::pair<int, int>> red_;
};

void expectCleanRunThatEmpties(const EngineRun &run, const MotorcycleWatch &watch) {
  EXPECT_EQ(run.status, 0);
  expectNoErrorLine(run);
  // The demand stops after the first period: at the end every vehicle created has left.
  EXPECT_GT(watch.created, 100);
  EXPECT_EQ(watch.present, 0);
  EXPECT_EQ(watch.left, watch.created);
}

TEST(BoxRuns, MotorcyclesQueueAbreastTurnLeftInTwoStagesAndAllLeave) {
  MotorcycleWatch watch;
  const EngineRun run = watchedRun(deckFile("two_stage_box.txt"), std::ref(watch));
  expectCleanRunThatEmpties(run, watch);
  EXPECT_GE(watch.abreast.size(), 30u);
  EXPECT_GE(watch.twoStage.size(), 30u);
  for (const auto &[id, link] : watch.twoStage)
    EXPECT_TRUE(watch.secondStage.count(id)) << "vehicle " << id << " never reached link " << link;
}

// The stop-line rules send a queued motorcycle into the box only from the head of its lane while
// it is still far (200 ft or more) from the line and slow (7 ft/s or less), and only when it
// reaches the line at 10 ft/s before the running signal interval ends. Short, slow approaches
// with light demand make that happen: lone motorcycles arrive at the start of the red.
Lines slowApproachDeck() {
  return edited(deckFile("two_stage_box.txt"),
                {{Edit::replace, {2}, card({2, 900, 300})},
                 {Edit::replace, {15, 5}, card({15, 5, 1, 2, 0, 8})},
                 {Edit::replace, {15, 7}, card({15, 7, 1, 2, 0, 8})},
                 {Edit::replace, {17, 5}, card({17, 5, 90})},
                 {Edit::replace, {17, 7}, card({17, 7, 90})},
                 {Edit::replace, {60, 1, 51}, card({60, 1, 51, 300, 100})},
                 {Edit::replace, {60, 1, 53}, card({60, 1, 53, 300, 100})}});
}

TEST(BoxRuns, MotorcyclesMoveUpIntoTheBoxAtRedAndTwoStageTurnersGoOnFromTheWaitingArea) {
  MotorcycleWatch watch;
  const EngineRun run = watchedRun(slowApproachDeck(), std::ref(watch));
  expectCleanRunThatEmpties(run, watch);
  EXPECT_GE(watch.intoBoxAtRed.size(), 2u);
  // Among them a left turner that jumps straight into the waiting area of the cross street: it
  // goes on with the second stage of its turn like the others.
  EXPECT_GE(watch.twoStage.size(), 30u);
  for (const auto &[id, link] : watch.twoStage)
    EXPECT_TRUE(watch.secondStage.count(id)) << "vehicle " << id << " never reached link " << link;
}

// The affected-intersection template (two signals in a row, a motorcycle lane through both) with
// two-stage left turns on the four links of the motorcycle lane's street, waiting areas on the
// four cross-street approaches, more left turns, and demand in the first period only.
Lines affectedTwoStageDeck() {
  std::ifstream in(DROVIK_AFFECTED_DECK);
  std::vector<Edit> edits{{Edit::replace, {1}, card({1, 2, 0, 1, 1})},
                          {Edit::replace, {2}, card({2, 600, 300})}};
  for (int link : {5, 6, 8, 9}) {
    edits.push_back({Edit::after, {15, 14}, card({16, link, 0, 1})});
    edits.push_back({Edit::replace, {25, link}, card({25, link, 0, 30, 0, 50, 0, 20})});
  }
  for (int link : {1, 3, 11, 13})
    edits.push_back({Edit::before, {49}, card({34, link, 1, 5, 5})});
  for (int node = 50; node <= 55; ++node)
    edits.push_back({Edit::replace, {60, 2, node}, card({60, 2, node})});
  return edited(loadDeck(in), edits);
}

TEST(BoxRuns, TwoStageTurnsAtBothSignalsOfTheAffectedIntersection) {
  MotorcycleWatch watch;
  const EngineRun run = watchedRun(affectedTwoStageDeck(), std::ref(watch));
  expectCleanRunThatEmpties(run, watch);
  EXPECT_GE(watch.abreast.size(), 100u);
  EXPECT_GE(watch.twoStage.size(), 60u);
  for (const auto &[id, link] : watch.twoStage)
    EXPECT_TRUE(watch.secondStage.count(id)) << "vehicle " << id << " never reached link " << link;
}

} // namespace
} // namespace drovik::testing
