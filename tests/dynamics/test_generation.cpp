// Arrival schedules and vehicle generation at the source nodes and on the bus lines.
#include "control/random.h"
#include "control/real_math.h"
#include "dynamics/arrivals.h"
#include "dynamics/dynamics_fixture.h"
#include "dynamics/generation.h"
#include "dynamics/vehicle_lists.h"

#include <algorithm>
#include <map>

namespace drovik {
namespace {

using testing::seedFor;
using Lines = std::vector<std::string>;

// kSrc indexes the source's row in the seed tables SDGEN, SDARR, SDENT and SDSRC.
constexpr int kLink = 5, kNode = 50, kSrc = 1;

// Source node 50 feeding link 5 (3 full lanes, 5000 ft); every vehicle a car.
class Generation : public testing::DynamicsTest {
protected:
  // Fixed, distinct seeds for periods 1..91 and draw streams 1..15 make every run repeat its
  // draws. Tests call SetUp() again to start over from these same seeds.
  void SetUp() override {
    DynamicsTest::SetUp();
    makeLink(kLink, 3, 5000);
    makeSource(kNode, kLink);
    shares(0.0f, 1.0f);
    EngineState &s = st();
    for (int p = 1; p <= 91; ++p)
      s.SDGEN(kSrc, p) = s.SDARR(kSrc, p) = s.SDENT(kSrc, p) = 1234567 + 7 * p;
    for (int j = 1; j <= 15; ++j)
      s.SDSRC(kSrc, j) = 7654321 + 11 * j;
  }
  // Kind 3 gets the rest of each period's share: runPeriods sets it to 1 - mc - car.
  void shares(float mc, float car) {
    for (int p = 1; p <= 90; ++p) {
      st().DMMC(kNode, p) = mc;
      st().DMCAR(kNode, p) = car;
    }
  }
  // Periods of the given durations at `flow` veh/h, stepped as the clock steps them.
  void runPeriods(const std::vector<int> &durations, float flow) {
    // Period starts accumulate: durations {300, 300} give TPSTRT 0 and 300. In each period, ISIM
    // is incremented before each GENVEH. ARRSCH runs once, at the period's first step, before
    // NEWPER is set to 1 for every node and before that step's GENVEH.
    EngineState &s = st();
    s.NPER = int(durations.size());
    float start = 0.0f;
    for (int p = 1; p <= s.NPER; ++p) {
      s.IDUR(p) = durations[std::size_t(p - 1)];
      s.TPSTRT(p) = start;
      start += float(s.IDUR(p));
    }
    for (s.IPER = 1; s.IPER <= s.NPER; ++s.IPER) {
      const int p = s.IPER;
      s.PERSET(kNode, p) = 0;
      s.QPER(kNode, p) = flow;
      s.SHRKND(kNode, 1) = s.DMMC(kNode, p);
      s.SHRKND(kNode, 2) = s.DMCAR(kNode, p);
      s.SHRKND(kNode, 3) = float(1.0 - s.DMMC(kNode, p) - s.DMCAR(kNode, p));
      s.SHREXP(kNode) = s.DMEXP(kNode, p);
      s.MOREV(kNode) = 1;
      s.NGENP(kNode) = 0;
      for (int jt = 1; jt <= s.IDUR(p); ++jt) {
        ++s.ISIM;
        if (jt == 1) {
          ARRSCH(s);
          s.NEWPER.fill(1);
        }
        GENVEH(s);
      }
    }
  }
  // Due times of the vehicles on `link` by serial.
  std::map<int, int> dueTimes(int link = kLink) {
    // Serials are IVID / 100. The map keeps them in creation order whatever lane each vehicle
    // entered.
    std::map<int, int> due;
    for (int lane = 1; lane <= 9; ++lane)
      for (int slot = 1; slot <= vehicleCount(st(), link, lane); ++slot)
        due[st().IVID(link, lane, slot) / 100] = pack::timeOf(st().IVTIM(link, lane, slot));
    return due;
  }
};

TEST_F(Generation, VehiclesOfAPeriodFromTheCumulativeDemand) {
  EngineState &s = st();
  s.IPER = 1;
  s.IDUR(1) = 900;
  s.QPER(kNode, 1) = 500.0f;
  // 500 veh/h over 900 s is 500 × 900 / 3600 = 125 vehicles.
  EXPECT_EQ(periodVehicles(s, kNode), 125);

  s.IDUR(1) = s.IDUR(2) = 300;
  s.QPER(kNode, 1) = s.QPER(kNode, 2) = 90.0f;
  EXPECT_EQ(periodVehicles(s, kNode), 8); // trunc(7.5 + 0.5)
  s.PERSET(kNode, 1) = 8;
  s.IPER = 2;
  EXPECT_EQ(periodVehicles(s, kNode), 7); // trunc(7.5 + 7.5 + 0.5) - 8
}

TEST_F(Generation, HeadwayLaws) {
  // With u = 0.5, -ln u = ln 2. On one lane at 1800 veh/h (a 2 s mean), the expected headway is
  // the 1 s minimum plus (2 - 1) ln 2. At 3600 veh/h the mean is 1 s, so it is exactly 1. At 5000
  // veh/h the mean of 0.72 s falls below the minimum, so it is 0.72 ln 2. Two lanes get 2 ln 2,
  // with no minimum.
  EXPECT_NEAR(headway(0.5f, 1800.0f, 1), 1.0 + std::log(2.0), 1e-9); // at least 1 s apart
  EXPECT_NEAR(headway(0.5f, 1800.0f, 2), 2 * std::log(2.0), 1e-9);
  EXPECT_DOUBLE_EQ(headway(0.5f, 3600.0f, 1), 1.0);
  EXPECT_NEAR(headway(0.5f, 5000.0f, 1), 0.72 * std::log(2.0), 1e-9); // never negative
  EXPECT_GT(headway(0.002f, 99999.0f, 1), 0.0);
}

TEST_F(Generation, LanesOfTheHeadwayLaw) {
  EngineState &s = st();
  EXPECT_EQ(headwayLanes(s, kNode), 3);
  s.LGEO4(kLink) = 4000; // lane 7 of 0.4 ft does not count
  EXPECT_EQ(headwayLanes(s, kNode), 3);
  // LGEO4 is set to tenths × 1000. Here 0.5 ft and up counts as a fourth lane, while 0.4 ft did
  // not.
  for (int tenths : {5, 10, 30}) {
    s.LGEO4(kLink) = tenths * 1000;
    EXPECT_EQ(headwayLanes(s, kNode), 4) << tenths;
  }
  makeLink(6, 1, 500);
  s.IGOOUT(kNode, 1, 2) = 6;
  // Giving the node a second leaving link of one lane brings the expected count down to 2.
  EXPECT_EQ(headwayLanes(s, kNode), 2);
}

TEST_F(Generation, ScheduleLeavesNodesWithoutVehiclesAlone) {
  EngineState &s = st();
  s.IPER = 1;
  s.IDUR(1) = 300;
  s.HWSCAL(kNode) = 0.5f;
  s.KBAL(kNode, 2) = 4;
  s.QPER(kNode, 1) = 0.2f;
  // 0.2 veh/h over 300 s rounds to no vehicle, so HWSCAL is expected back at 1.
  ARRSCH(s);
  EXPECT_EQ(s.HWSCAL(kNode), 1.0f);

  s.HWSCAL(kNode) = 0.5f;
  s.QPER(kNode, 1) = 10.0f; // one vehicle: no headway
  const int seed = s.SDARR(kSrc, 1);
  ARRSCH(s);
  EXPECT_EQ(s.HWSCAL(kNode), 0.5f);
  EXPECT_EQ(s.KBAL(kNode, 2), 4);
  EXPECT_EQ(s.SDARR(kSrc, 1), seed);
}

// 720 veh/h over 10 s gives 2 vehicles, and the 200-vehicle period after it gives 800 × 900 /
// 3600. In each, the balances across the three kinds sum to zero.
TEST_F(Generation, KindBalanceOfTheSchedule) {
  EngineState &s = st();
  s.IPER = 1;
  s.IDUR(1) = 10;
  s.QPER(kNode, 1) = 720.0f; // two vehicles
  s.SHRKND(kNode, 1) = 0.2f;
  s.SHRKND(kNode, 2) = 0.2f;
  s.SHRKND(kNode, 3) = 0.6f;
  ARRSCH(s); // expected 0, 0 and 1: a single kind is not pre-drawn
  EXPECT_EQ(s.KBAL(kNode, 1), 0);
  EXPECT_EQ(s.KBAL(kNode, 2), 0);
  EXPECT_EQ(s.KBAL(kNode, 3), 1);

  s.IDUR(1) = 900;
  s.QPER(kNode, 1) = 800.0f; // 200 vehicles: 40, 40, 120 expected
  ARRSCH(s);
  EXPECT_EQ(s.KBAL(kNode, 1) + s.KBAL(kNode, 2) + s.KBAL(kNode, 3), 0);
  for (int kind = 1; kind <= 3; ++kind)
    EXPECT_LE(std::abs(s.KBAL(kNode, kind)), 25) << kind;
}

TEST_F(Generation, VehiclesFillThePeriod) {
  runPeriods({900}, 500.0f);
  EngineState &s = st();
  EXPECT_EQ(s.NSERL, 125);
  EXPECT_EQ(s.PERSET(kNode, 1), 125);
  // 500 veh/h for 900 s gives 125 vehicles. The first is due at 0, so the last is expected 124
  // scaled headways later, near 892.8 s.
  EXPECT_NEAR(s.TNXVEH(kNode), 900.0 * 124 / 125, 0.05); // the scaled headways span D M / N
  const std::map<int, int> due = dueTimes();
  ASSERT_EQ(due.size(), 125u);
  EXPECT_EQ(due.begin()->second, 0);
  int previous = 0;
  for (auto [serial, time] : due) {
    EXPECT_GE(time, previous) << serial;
    previous = time;
  }
  EXPECT_LE(previous, 900);
}

TEST_F(Generation, ScheduleAndGeneratorAgreeForEveryLaneLaw) {
  struct {
    float flow;
    int lanes, lane7Tenths;
  } cases[] = {{300, 1, 0}, {1200, 1, 0}, {900, 1, 7}, {2000, 2, 0}, {5000, 1, 0}};
  for (auto c : cases) {
    // Resets the fixture for each row. makeLink then rebuilds link 5 with the row's lane count.
    SetUp();
    makeLink(kLink, c.lanes, 5000);
    st().LGEO4(kLink) = c.lane7Tenths * 1000;
    runPeriods({300}, c.flow);
    // For example, 2000 veh/h over 300 s is 166.7, which rounds to 167; 5000 veh/h gives 416.7,
    // which rounds to 417.
    const int n = roundInt(300.0 * c.flow / 3600);
    EXPECT_EQ(st().NSERL, n) << c.flow;
    EXPECT_NEAR(st().TNXVEH(kNode), 300.0 * (n - 1) / n, 0.05) << c.flow << " " << c.lanes;
  }
}

TEST_F(Generation, EmptyPeriodsDoNotCountAsScheduled) {
  // 90 veh/h in 10-s periods: 0.25 vehicle a period, 10 in all.
  runPeriods(std::vector<int>(40, 10), 90.0f);
  EXPECT_EQ(st().NSERL, 10);
  EXPECT_EQ(st().PERSET(kNode, 1), 0);
}

TEST_F(Generation, PeriodOfOneVehicleReleasesItAtTheStartWithoutADraw) {
  // Period 2's generation seed must be the same after the run, since its single vehicle needs no
  // draw.
  const int seed = st().SDGEN(kSrc, 2);
  runPeriods({300, 300}, 12.0f); // 1 vehicle a period
  EXPECT_EQ(st().NSERL, 2);
  EXPECT_EQ(dueTimes(), (std::map<int, int>{{1, 0}, {2, 300}}));
  EXPECT_EQ(st().SDGEN(kSrc, 2), seed);
}

TEST_F(Generation, VehiclesDueInOneSecondAreAllReleasedInOrder) {
  EngineState &s = st();
  s.IPER = 1;
  s.IDUR(1) = 100;
  s.QPER(kNode, 1) = 360.0f; // 10 vehicles
  // A tiny headway scale puts every due time into second 0, so one GENVEH call releases all 10.
  s.HWSCAL(kNode) = 0.001f;
  s.NEWPER(kNode) = 1;
  s.ISIM = 0;
  GENVEH(s);
  EXPECT_EQ(s.NSERL, 10);
  const std::map<int, int> due = dueTimes();
  ASSERT_EQ(due.size(), 10u);
  EXPECT_EQ(due.rbegin()->first, 10);
  for (auto [serial, time] : due)
    EXPECT_EQ(time, 0) << serial;
}

TEST_F(Generation, ExpressChoiceDrawsOnlyWhereThereIsAnExpressLink) {
  // 240 veh/h over 300 s gives 20 vehicles. Without an express link, SDSRC(kSrc, 8) is untouched.
  const int seed = st().SDSRC(kSrc, 8);
  runPeriods({300}, 240.0f);
  EXPECT_EQ(st().NSERL, 20);
  EXPECT_EQ(st().SDSRC(kSrc, 8), seed);

  SetUp();
  makeLink(6, 1, 5000);
  makeSource(kNode, kLink, 6);
  for (int p = 1; p <= 90; ++p)
    st().DMEXP(kNode, p) = 0.5f;
  runPeriods({300}, 240.0f);
  // With link 6 as the express link and a 0.5 share, the seed advances once per vehicle: 20
  // nextSeed calls in all.
  int expected = seed;
  for (int k = 0; k < 20; ++k)
    expected = nextSeed(expected);
  EXPECT_EQ(st().SDSRC(kSrc, 8), expected);
  const int express = int(dueTimes(6).size());
  EXPECT_EQ(express + int(dueTimes(kLink).size()), 20);
  EXPECT_GT(express, 3);
  EXPECT_LT(express, 17);
}

TEST_F(Generation, SharesOfTheKindsFollowTheDemand) {
  shares(0.5f, 0.3f);
  runPeriods({1800, 1800}, 1000.0f); // 1000 vehicles: 500, 300, 200 expected
  std::map<int, int> kinds;
  for (int lane = 1; lane <= 9; ++lane)
    for (int slot = 1; slot <= vehicleCount(st(), kLink, lane); ++slot)
      ++kinds[pack::vehicleKind(st().VEHCOD(kLink, lane, slot))];
  EXPECT_EQ(st().NSERL, 1000);
  // The tolerances are four times √(1000 p (1 - p)): about 15.8, 14.5 and 12.6, rounded up to 16,
  // 15 and 13.
  EXPECT_NEAR(kinds[1], 500, 4 * 16); // four standard deviations of the binomial counts
  EXPECT_NEAR(kinds[2], 300, 4 * 15);
  EXPECT_NEAR(kinds[3], 200, 4 * 13);
}

TEST_F(Generation, AntitheticRunOfThePairDrawsOneMinusU) {
  runPeriods({600}, 300.0f);
  const std::map<int, int> plain = dueTimes();
  std::map<int, int> lengths;
  // Lengths are read only from lanes 1..3, since link 5 has three lanes.
  for (int lane = 1; lane <= 3; ++lane)
    for (int slot = 1; slot <= vehicleCount(st(), kLink, lane); ++slot)
      lengths[st().IVID(kLink, lane, slot) / 100] =
          pack::lengthTenths(st().IVLEN(kLink, lane, slot));

  SetUp();
  st().IANTI = 1;
  runPeriods({600}, 300.0f);
  EXPECT_EQ(st().NSERL, int(plain.size()));
  // The antithetic run makes the same number of vehicles but gives them different due times.
  EXPECT_NE(dueTimes(), plain);
  for (int lane = 1; lane <= 3; ++lane) {
    for (int slot = 1; slot <= vehicleCount(st(), kLink, lane); ++slot) {
      const int serial = st().IVID(kLink, lane, slot) / 100;
      // A car is 3 u + 13.2 ft long: u and 1 - u give 29.4 ft together.
      EXPECT_NEAR(lengths[serial] + pack::lengthTenths(st().IVLEN(kLink, lane, slot)), 294, 1)
          << serial;
    }
  }
}

TEST_F(Generation, NodeWithoutALinkToEnterStopsTheRun) {
  // A source whose only leaving link is 0 makes GENVEH stop the run and write three console lines.
  st().IGOOUT(kNode, 1, 1) = 0;
  EXPECT_THROW(runPeriods({300}, 100.0f), EngineStop);
  EXPECT_EQ(consoleLines(),
            (Lines{" ERROR:NO LINK TO RECEIVE generated veh", "       CHECK DATA TYPE 4 and 60 for",
                   "       at node=          50"}));
}

// Bus line 1 from node 50 onto link 5.
class BusLine : public Generation {
protected:
  void SetUp() override {
    Generation::SetUp();
    EngineState &s = st();
    s.NSRC = 0; // no other traffic
    s.NBUSL = 1;
    s.BLNODE(1) = kNode;
    s.NRTLK(1) = 1;
    s.ROUTE(1, 1) = kLink;
  }
  void schedule(std::initializer_list<std::pair<int, int>> periods) {
    EngineState &s = st();
    float end = 0.0f;
    // BSCUM holds each period's running end. For example, {{2000, 1800}, {2000, 1801}} gives 2000
    // and 4000.
    for (auto [duration, headway] : periods) {
      const int r = ++s.NSCHED(1);
      s.BSPDUR(1, r) = float(duration);
      s.BSHDWY(1, r) = float(headway);
      s.BSCUM(1, r) = end += float(duration);
    }
  }
  // Steps 0..last; the steps in which a bus was created.
  std::vector<int> busSteps(int last) {
    std::vector<int> steps;
    // Steps from 0 to last inclusive, one GENVEH each. A step appears once for every serial it
    // created.
    for (st().ISIM = 0; st().ISIM <= last; ++st().ISIM) {
      const int before = st().NSERL;
      GENVEH(st());
      for (int k = before; k < st().NSERL; ++k)
        steps.push_back(st().ISIM);
    }
    return steps;
  }
};

TEST_F(BusLine, HeadwayOf1800RunsBuses1801None) {
  schedule({{2000, 1800}, {2000, 1801}});
  const std::vector<int> steps = busSteps(3999);
  ASSERT_EQ(steps.size(), 2u);
  // The first bus comes within the first 30 s. The second follows at between 0.9 and 1.1 of 1800 s
  // (1620 to 1980), with one step of slack either way.
  EXPECT_LT(steps[0], 31);
  EXPECT_GE(steps[1] - steps[0], 1620 - 1);
  EXPECT_LE(steps[1] - steps[0], 1980 + 1);
}

TEST_F(BusLine, FirstBusOfAPeriodIsDueHalfASecondIntoItsStep) {
  schedule({{600, 1801}, {600, 300}});
  // The 1801 s first period runs no bus, so the first one falls in the second period, which starts
  // at 600.
  st().SDLIN(1) = seedFor(0.41); // 600 + 30 u = 612.3
  const std::vector<int> steps = busSteps(612);
  EXPECT_EQ(steps, std::vector<int>{612});
  EXPECT_EQ(pack::timeOf(st().IVTIM(kLink, 1, 1)), 613); // due 612.5, rounded
  EXPECT_EQ(pack::busLine(st().IVTIM(kLink, 1, 1)), 1);
  EXPECT_EQ(pack::vehicleKind(st().VEHCOD(kLink, 1, 1)), 4);
}

TEST_F(BusLine, FirstBusAtAWholeSecondIsCreatedOnce) {
  schedule({{600, 1801}, {600, 300}});
  st().SDLIN(1) = seedFor(0.4); // 600 + 30 u rounds to 612.0 exactly
  EXPECT_EQ(busSteps(700), std::vector<int>{612});
}

TEST_F(BusLine, LaterBusesFollowAtNineTenthsToElevenTenthsOfTheHeadway) {
  schedule({{3600, 120}});
  // At 120 s apart, the gaps are expected to stay within 108 to 132 s. That is at least 25 buses
  // in 3600 s.
  const std::vector<int> steps = busSteps(3599);
  ASSERT_GE(steps.size(), 25u);
  for (std::size_t k = 1; k < steps.size(); ++k) {
    EXPECT_GE(steps[k] - steps[k - 1], 108 - 1) << k;
    EXPECT_LE(steps[k] - steps[k - 1], 132 + 1) << k;
  }
}

TEST_F(BusLine, OnlyTheFirstBusDrawsAreAntithetic) {
  schedule({{3600, 300}});
  // u = 0.5 and 1 - u = 0.5 give the same 15 s. Identical steps in both runs then show that the
  // later headway draws are not antithetic.
  st().SDLIN(1) = seedFor(0.5); // first bus at 15 s in both runs of the pair
  const std::vector<int> plain = busSteps(3599);
  SetUp();
  schedule({{3600, 300}});
  st().SDLIN(1) = seedFor(0.5);
  st().IANTI = 1;
  EXPECT_EQ(busSteps(3599), plain);

  SetUp();
  schedule({{3600, 300}});
  st().SDLIN(1) = seedFor(0.2);
  // 30 × 0.2 = 6 in the plain run, and 30 × (1 - 0.2) = 24 in the antithetic one.
  EXPECT_EQ(busSteps(20).front(), 6);
  SetUp();
  schedule({{3600, 300}});
  st().SDLIN(1) = seedFor(0.2);
  st().IANTI = 1;
  EXPECT_EQ(busSteps(30).front(), 24);
}

TEST_F(BusLine, LineWithoutARouteStopsTheRun) {
  schedule({{600, 300}});
  // A route whose first link is 0 stops the run with the same message as a source that has no link
  // to enter.
  st().ROUTE(1, 1) = 0;
  st().SDLIN(1) = seedFor(0.0);
  EXPECT_THROW(busSteps(10), EngineStop);
  EXPECT_EQ(consoleLines().front(), " ERROR:NO LINK TO RECEIVE generated veh");
}

} // namespace
} // namespace drovik
