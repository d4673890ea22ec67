// Queues at the signal of the isolated intersection: cars of the approach with the motorcycle
// lane (link 5, green in phase 2 of a 70 s cycle) queue at red and discharge at green, their
// stopped delay rises with the demand, and a demand beyond the approach's capacity (about
// 1700 veh/h on its two lanes) gives level of service F.
#include "test_whole_runs_decks.h"

#include "dynamics/vehicle_lists.h"

#include <set>

namespace drovik::testing {
namespace {

constexpr int kWarmUp = 300, kMeasured = 900, kRuns = 2;
constexpr int kNode = 1, kApproach = 5;

// Cars only from node 51 onto link 5 at `flow` veh/h; no other demand.
Lines carDemand(int flow) {
  Lines deck = withRuns(isolatedDeck(), kRuns, kWarmUp, kMeasured);
  std::vector<Edit> edits;
  for (int period : {1, 2}) {
    edits.push_back({Edit::replace, {60, period, 51}, card({60, period, 51, flow, 0, 100})});
    edits.push_back({Edit::replace, {60, period, 53}, card({60, period, 53, 0, 0, 0})});
  }
  return edited(deck, edits);
}

struct Approach {
  double flow = 0, stoppedDelay = 0; // over the car lanes of link 5, flow-weighted
  std::string worstLevel = "A";
};

Approach approachOf(const EngineRun &run) {
  Approach a;
  double weighted = 0;
  for (const auto &[key, row] : summaryRows(run.report)) {
    if (key.first != kApproach || key.second == 7)
      continue;
    const double flow = std::stod(row[2]), delay = std::stod(row[3]);
    a.flow += flow;
    weighted += flow * delay;
    a.worstLevel = std::max(a.worstLevel, row[4]);
  }
  a.stoppedDelay = a.flow > 0 ? weighted / a.flow : 0;
  return a;
}

// The cars standing on the approach's two lanes when a green of its through movement starts,
// and how many of them are still on the approach when that green ends, for each green that lies
// wholly in the measured period of the first run.
class QueueWatch {
public:
  struct Green {
    int queued = 0, left = 0;
  };
  std::vector<Green> greens;

  void operator()(const EngineState &st) {
    if (st.ICASE != 1)
      return;
    const bool green = throughGreen(st);
    const bool measured = st.ISIM >= kWarmUp && st.ISIM < kWarmUp + kMeasured;
    if (green && !wasGreen_ && measured) {
      queued_.clear();
      eachCar(st, [this](const EngineState &s, int lane, int i) {
        if (s.VSPD(kApproach, lane, i) < 1.0f)
          queued_.insert(s.IVID(kApproach, lane, i));
      });
      open_ = true;
    } else if (!green && open_) {
      open_ = false;
      Green g{int(queued_.size()), 0};
      eachCar(st, [this, &g](const EngineState &s, int lane, int i) {
        g.left += int(queued_.count(s.IVID(kApproach, lane, i)));
      });
      if (measured)
        greens.push_back(g);
    }
    wasGreen_ = green;
  }

private:
  static bool throughGreen(const EngineState &st) {
    for (int leg = 1; leg <= st.NLEG(kNode); ++leg)
      if (st.IGOIN(kNode, leg, 1) == kApproach)
        return st.GRNFLG(kNode, leg, 1, 4) == 1;
    ADD_FAILURE() << "no leg of node 1 enters from link 5";
    return false;
  }
  template <class F> static void eachCar(const EngineState &st, F f) {
    for (int lane = 1; lane <= 2; ++lane)
      for (int i = 1; i <= vehicleCount(st, kApproach, lane); ++i)
        f(st, lane, i);
  }
  bool open_ = false, wasGreen_ = false;
  std::set<int> queued_;
};

EngineRun runWatched(int demand, QueueWatch &watch) {
  return runDeck(text(carDemand(demand)), [&watch](EngineState &st) {
    st.afterStep = [checks = st.afterStep, &watch](const EngineState &s) {
      checks(s);
      watch(s);
    };
  });
}

TEST(Queues, FormAtRedAndDischargeAtGreenUnderCapacity) {
  QueueWatch watch;
  const EngineRun run = runWatched(800, watch);
  expectCompleteExecution(run, kRuns, stepsPerRun(kWarmUp, kMeasured));
  // 900 s of 70 s cycles: twelve whole greens or more.
  ASSERT_GE(watch.greens.size(), 12u);
  int queued = 0;
  for (const QueueWatch::Green &g : watch.greens) {
    EXPECT_GE(g.queued, 2) << "no queue at the end of red";
    EXPECT_EQ(g.left, 0) << "the queue did not clear during green";
    queued += g.queued;
  }
  // About 800 / 3600 * 35 = 8 cars arrive during the 35 s without green.
  EXPECT_GE(queued, 4 * int(watch.greens.size()));
}

TEST(Queues, StoppedDelayRisesWithDemand) {
  const int demands[] = {150, 800, 1400};
  double previous = 0; // even the lightest demand waits at red
  for (int demand : demands) {
    const EngineRun run = runDeck(text(carDemand(demand)));
    expectCompleteExecution(run, kRuns, stepsPerRun(kWarmUp, kMeasured));
    const Approach a = approachOf(run);
    EXPECT_NEAR(a.flow, demand, 0.1 * demand) << demand;
    EXPECT_GT(a.stoppedDelay, previous + 1.0) << demand;
    EXPECT_NE(a.worstLevel, "F") << demand;
    previous = a.stoppedDelay;
  }
}

TEST(Queues, BeyondCapacityNeverClearAndGiveLevelOfServiceF) {
  QueueWatch watch;
  const EngineRun run = runWatched(3000, watch);
  expectCompleteExecution(run, kRuns, stepsPerRun(kWarmUp, kMeasured));
  ASSERT_GE(watch.greens.size(), 12u);
  for (const QueueWatch::Green &g : watch.greens) {
    EXPECT_GT(g.left, 0) << "the queue cleared although the demand exceeds the capacity";
    // A saturated green of 30 s on two lanes lets about 30 of the standing cars go.
    EXPECT_GE(g.queued - g.left, 20);
    EXPECT_LE(g.queued - g.left, 45);
  }
  const Approach a = approachOf(run);
  EXPECT_LT(a.flow, 2000);
  EXPECT_EQ(a.worstLevel, "F");
  EXPECT_GT(a.stoppedDelay, 80);
}

} // namespace
} // namespace drovik::testing
