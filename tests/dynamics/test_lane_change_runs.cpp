// Whole runs of the sample deck with bays on every approach (tests/scenarios/bays_pocket.txt):
// link 1 and link 4 with a left bay, link 2 with a right-turn bay, link 3 with a left bay, a
// right-turn bay and a divided right-turn pocket. Cars and trucks change lanes toward the lanes
// of their movements and reach the stop line in them; the whole-run checks watch every step.
#include "control/packing.h"
#include "deck_runs.h"

#include <set>
#include <tuple>

namespace drovik::testing {
namespace {

constexpr int kApproaches = 4; // links 1..4 end at the signal
constexpr int kAtTheLine = 10; // ft before the stop line

Lines bayDeck() { return deckFile("bays_pocket.txt"); }

// Cars and trucks seen within kAtTheLine of the stop line of an approach outside the lanes of
// their movement.
struct LaneWatch {
  std::set<std::tuple<int, int>> seen;  // (link, vehicle)
  std::set<std::tuple<int, int>> wrong; // (link, vehicle)
  std::set<int> turnsSeen;              // base movements of the vehicles seen

  void operator()(const EngineState &st) {
    for (int link = 1; link <= kApproaches; ++link) {
      const int xstop = pack::linkLength(st.LGEO2(link));
      for (int lane = 1; lane <= 6; ++lane)
        for (int j = 1; j <= st.VEHCOD(link, lane, 0); ++j)
          look(st, link, lane, j, xstop);
    }
  }

  void look(const EngineState &st, int link, int lane, int j, int xstop) {
    const int code = st.VEHCOD(link, lane, j);
    const int kind = pack::vehicleKind(code), move = pack::vehicleMove(code);
    if (kind < 2 || kind > 3 || st.IVPOS(link, lane, j) < xstop - kAtTheLine)
      return;
    const std::tuple<int, int> key{link, st.IVID(link, lane, j)};
    seen.insert(key);
    turnsSeen.insert(move > 8 ? move - 8 : move);
    if (lane < st.MVLOB(link, move) || lane > st.MVHIB(link, move))
      wrong.insert(key);
  }
};

int missedEntries(const Lines &report) {
  int n = 0;
  for (const std::string &line : report)
    if (line.find("passed the entry point") != std::string::npos ||
        line.find("NEXTTO LEFT-SIDEBAY") != std::string::npos)
      ++n;
  return n;
}

TEST(LaneChangeRuns, TurningVehiclesReachTheLineInTheirLanes) {
  LaneWatch watch;
  const EngineRun run = watchedRun(bayDeck(), std::ref(watch));
  EXPECT_EQ(run.status, 0);
  for (const std::string &line : run.console)
    EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
  EXPECT_GT(watch.seen.size(), 100u);
  EXPECT_TRUE(watch.turnsSeen.count(2) && watch.turnsSeen.count(6));
  // Only a vehicle the bay rules let miss its entry may reach the line in a wrong lane.
  EXPECT_LE(int(watch.wrong.size()), missedEntries(run.report));
  EXPECT_LE(watch.wrong.size(), watch.seen.size() / 50);
}

} // namespace
} // namespace drovik::testing
