// Whole runs of a one-approach deck: vehicles enter a 600 m link from source node 50, follow
// each other and leave the network at node 51. A stand-in for the movement decision at the link
// end lets them follow the vehicle ahead and, while a stop point is active, stop at it; the
// advance, the lane walk and the link driver do the rest. The whole-run checks watch every step.
#include "dynamics/stand_in_link_end.h"
#include "support/deck_card.h"
#include "support/engine_run.h"

#include <algorithm>
#include <map>

namespace drovik::testing {
namespace {

constexpr int kLink = 1;
constexpr int kStopPoint = 1500; // ft from the link start
constexpr int kRedFrom = 400, kRedTo = 460;

// Link 1 from source 50 to source 51 (and link 2 back), two 3.5 m lanes of 600 m at 50 km/h;
// two periods of 300 s with `flow` cars per hour entering at node 50. The network needs an
// internal node: node 1, signalized, on a spur from source 52 that carries no traffic.
std::string oneApproachDeck(int flow) {
  Lines deck = {card({1, 2, 0, 1, 1}),      card({2, 300, 300}),        card({3, 0, 1234, 5432}),
                card({4, 1, 50, 51, 0, 1}), card({4, 2, 51, 50, 0, 1}), card({4, 3, 52, 1, 0, 1}),
                card({4, 4, 1, 52, 0, 1}),  card({5, 3, 0, 0, 0, 52})};
  // The spur's lanes into node 1 lead nowhere (its through movement turns back to 52): it has no
  // lane movements.
  for (int l : {1, 2, 3, 4}) {
    deck.insert(deck.end(),
                {card({15, l, l == 3 ? 1 : 0, 2, 0, 50}), card({17, l, 600}), card({23, l, 35})});
    if (l != 3)
      deck.insert(deck.end(), {card({18, l, 1, 4}), card({18, l, 2, 4})});
  }
  deck.insert(deck.end(),
              {card({50, 1, 5, 3600}), card({51, 1, 1, 2, 1, 0}), card({52, 1, 1, 1, 300, 30, 20}),
               card({52, 1, 1, 2, 250, 30, 20}), card({53, 1, 1, 1, 3, 2, 4, 6})});
  for (int p : {1, 2})
    deck.push_back(card({60, p, 50, flow, 0, 100}));
  deck.push_back(card({99}));
  return text(deck);
}

struct Watch {
  float slowestFree = 999.0f; // the lowest speed / desired speed on the free second half
  int longestQueue = 0;       // vehicles standing behind the stop point
  bool queueInOrder = true;   // standing vehicles keep their length and jam gap apart
};

// Stops at the stop point while it is red, for the vehicles short of it.
StandInLinkEnd stopPointDriver(bool active) {
  StandInLinkEnd driver;
  if (active)
    driver.stopAt = [](const EngineState &st) {
      const bool red = st.ISIM >= kRedFrom && st.ISIM < kRedTo;
      return red && st.X <= kStopPoint ? kStopPoint : -1;
    };
  return driver;
}

EngineRun runOneApproach(int flow, StandInLinkEnd &driver, Watch &watch) {
  return runDeck(oneApproachDeck(flow), [&](EngineState &st) {
    st.movementDecision = [&driver](EngineState &s, int &limpos) { driver(s, limpos); };
    auto check = st.afterStep;
    st.afterStep = [&watch, check](const EngineState &s) {
      check(s);
      for (int lane = 1; lane <= 2; ++lane) {
        int standing = 0;
        for (int i = 1; i <= s.VEHCOD(kLink, lane, 0); ++i) {
          const int pos = s.IVPOS(kLink, lane, i);
          const float v = s.VSPD(kLink, lane, i);
          const bool quiet = s.ISIM < kRedFrom - 30; // no queue yet
          if (quiet && pos > 1000 && pos < 1800 && s.ISIM > 60)
            watch.slowestFree = std::min(watch.slowestFree, v / s.VDES(kLink, lane, i));
          if (v == 0.0f && pos <= kStopPoint && pos > 0) {
            ++standing;
            if (i > 1 && s.VSPD(kLink, lane, i - 1) == 0.0f) {
              const int rearAhead = s.IVPOS(kLink, lane, i - 1) -
                                    pack::lengthTenths(s.IVLEN(kLink, lane, i - 1)) / 10;
              const int gap = pack::vehicleGap(s.VEHCOD(kLink, lane, i));
              watch.queueInOrder &= pos <= rearAhead - gap + 1;
            }
          }
        }
        watch.longestQueue = std::max(watch.longestQueue, standing);
      }
    };
  });
}

TEST(OneApproach, FreeRoadCarsReachTheirDesiredSpeedAndLeaveWithoutDelay) {
  StandInLinkEnd driver = stopPointDriver(false);
  Watch watch;
  const EngineRun run = runOneApproach(300, driver, watch);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.steps, 900);
  ASSERT_GT(driver.departures.size(), 30u);
  EXPECT_GT(watch.slowestFree, 0.95f);
  int measured = 0;
  for (const Departure &d : driver.departures) {
    if (!d.measured)
      continue;
    ++measured;
    EXPECT_LT(d.isim + d.tcross - d.freeArrival - 0.5, 2.0) << d.id;
  }
  EXPECT_GT(measured, 10);
}

TEST(OneApproach, StopPointBuildsAQueueThatDischarges) {
  StandInLinkEnd driver = stopPointDriver(true);
  Watch watch;
  const EngineRun run = runOneApproach(900, driver, watch);
  EXPECT_EQ(run.status, 0);
  EXPECT_GE(watch.longestQueue, 4);
  EXPECT_TRUE(watch.queueInOrder);
  // Those that waited were delayed by at least their stopped time.
  int waited = 0;
  for (const Departure &d : driver.departures) {
    if (!d.measured || d.stopped == 0)
      continue;
    ++waited;
    const double delay = d.isim + d.tcross - d.freeArrival - 0.5;
    EXPECT_GE(delay, d.stopped - 1.0) << d.id;
    EXPECT_LT(delay, d.stopped + 25.0) << d.id;
  }
  EXPECT_GE(waited, 4);
}

// The lane's statistics are the sums of the departure records of the vehicles followed.
TEST(OneApproach, LaneStatisticsSumTheDepartures) {
  StandInLinkEnd driver = stopPointDriver(true);
  std::map<int, float> tdelay, stopd, suminv;
  std::map<int, int> ndep;
  int reportTime = 0;
  auto run = runDeck(oneApproachDeck(900), [&](EngineState &st) {
    st.movementDecision = [&driver](EngineState &s, int &limpos) { driver(s, limpos); };
    auto check = st.afterStep;
    st.afterStep = [&, check](const EngineState &s) {
      check(s);
      reportTime = s.IRPT;
      for (int lane = 1; lane <= 2; ++lane) {
        ndep[lane] = s.NDEP(kLink, lane);
        tdelay[lane] = s.TDELAY(kLink, lane);
        stopd[lane] = s.STOPD(kLink, lane);
        suminv[lane] = s.SUMINV(kLink, lane);
      }
    };
  });
  ASSERT_EQ(run.status, 0);
  int count = 0;
  double delays = 0, stopped = 0, inverse = 0;
  for (const Departure &d : driver.departures) {
    if (!d.measured)
      continue;
    ++count;
    delays += std::max(0.0, d.isim + double(d.tcross) - d.freeArrival - 0.5);
    stopped += d.stopped;
    inverse += (d.isim + double(d.tcross) - d.entered) / d.linkLength;
  }
  ASSERT_GT(count, 20);
  EXPECT_EQ(ndep[1] + ndep[2], count);
  EXPECT_NEAR(tdelay[1] + tdelay[2], delays, 1e-3 * delays + 0.01);
  EXPECT_NEAR(stopd[1] + stopd[2], stopped, 1e-6);
  EXPECT_NEAR(suminv[1] + suminv[2], inverse, 1e-3 * inverse);
  EXPECT_GT(stopped, 0.0);
  EXPECT_EQ(reportTime, 699);
}

} // namespace
} // namespace drovik::testing
