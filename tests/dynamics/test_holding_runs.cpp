// Whole run of an isolated intersection built to need the holding lane
// (tests/scenarios/holding_lane.txt): many cars of the west approach turn left from its last lane
// against a heavy opposing flow, and the crossing is wide enough (3 m further width) that the
// next left turner waits in the holding lane while one already waits in the box. Watched after
// every step: the holding lane fills and releases, every held vehicle is released into the
// receiving link of its movement, and every vehicle created leaves the network.
#include "control/packing.h"
#include "deck_runs.h"

#include <map>
#include <set>

namespace drovik::testing {
namespace {

constexpr int kHoldingLane = 9;

class HoldingWatch {
public:
  std::map<int, int> held;              // vehicle -> link of the holding lane it waited in
  std::map<int, int> heldMove;          // vehicle -> its movement while held
  std::set<int> released;               // held vehicles seen afterwards on their receiving link
  std::map<int, int> releasedElsewhere; // vehicle -> the link it turned up on instead
  int fills = 0, releases = 0;          // holding-lane entries and exits over the run
  int mostHeld = 0;                     // most vehicles held at once in one holding lane
  int created = 0, left = 0, present = 0;

  void operator()(const EngineState &st) {
    std::map<int, int> inHolding; // vehicle -> link
    std::map<int, int> onLink;    // vehicle -> link of its lane list (lanes 1..7) or box
    for (int n = 1; n <= st.NLINK; ++n) {
      const int link = st.LNKLST(n);
      const int nh = st.VEHCOD(link, kHoldingLane, 0);
      mostHeld = std::max(mostHeld, nh);
      for (int s = 1; s <= nh; ++s) {
        const int id = st.IVID(link, kHoldingLane, s);
        inHolding[id] = link;
        heldMove[id] = pack::vehicleMove(st.VEHCOD(link, kHoldingLane, s));
      }
      for (int lane = 1; lane <= 7; ++lane)
        for (int s = 1; s <= st.VEHCOD(link, lane, 0); ++s)
          onLink[st.IVID(link, lane, s)] = link;
      for (int lane = 1; lane <= 9; ++lane)
        for (int s = 1; s <= st.BOXCOD(link, lane, 0); ++s)
          onLink[st.IBID(link, lane, s)] = link;
    }
    for (const auto &[id, link] : inHolding)
      if (!holding_.count(id)) {
        ++fills;
        held[id] = link;
      }
    for (const auto &[id, link] : holding_)
      if (!inHolding.count(id)) {
        ++releases;
        const int receiving = st.MOVTBL(link, heldMove[id]);
        const auto at = onLink.find(id);
        if (at != onLink.end() && at->second == receiving)
          released.insert(id);
        else
          releasedElsewhere[id] = at == onLink.end() ? 0 : at->second;
      }
    holding_ = std::move(inHolding);
    created = st.NSERL;
    left = st.vehiclesLeft;
    present = int(onLink.size() + holding_.size());
  }

private:
  std::map<int, int> holding_; // vehicle -> link, after the previous step
};

TEST(HoldingRuns, HoldingLaneFillsAndReleasesEveryHeldVehicleIntoItsReceivingLink) {
  HoldingWatch watch;
  const EngineRun run = watchedRun(deckFile("holding_lane.txt"), std::ref(watch));
  EXPECT_EQ(run.status, 0);
  expectNoErrorLine(run);
  EXPECT_GE(watch.fills, 10);
  EXPECT_GE(watch.mostHeld, 2);
  EXPECT_EQ(watch.releases, watch.fills);
  EXPECT_EQ(watch.released.size(), watch.held.size());
  for (const auto &[id, link] : watch.releasedElsewhere)
    ADD_FAILURE() << "held vehicle " << id << " released onto link " << link;
  EXPECT_GT(watch.created, 100);
  EXPECT_EQ(watch.present, 0);
  EXPECT_EQ(watch.left, watch.created);
}

} // namespace
} // namespace drovik::testing
