// The sample deck run through the engine with long periods: what the source nodes and the bus
// line generate, and how the two runs of an antithetic pair relate.
#include "control/card_reader.h"
#include "control/clock.h"
#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "dynamics/vehicle_lists.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>

namespace drovik {
namespace {

constexpr int kPeriod = 1800; // s, each of the deck's two periods
constexpr int kFirstNode = 50, kLastNode = 53;
constexpr int kBusKind = 4;

// The sample deck asking for `runs` runs of two periods of kPeriod s.
std::vector<std::string> sampleDeck(int runs) {
  std::ifstream in(SAMPLE_DECK);
  std::vector<std::string> deck = loadDeck(in);
  auto setField = [](std::string &line, int k, int value) { // field Dk, k = 2..10
    line.resize(std::max<std::size_t>(line.size(), kCardColumns), ' ');
    line.replace(std::size_t(kFieldStart[k - 1]), 5, fmtI(value, 5));
  };
  for (std::string &line : deck) {
    const int type = parseCard(line).d[0];
    if (type == 1)
      setField(line, 4, runs);
    if (type == 2) {
      setField(line, 2, kPeriod);
      setField(line, 3, kPeriod);
    }
  }
  return deck;
}

// One vehicle as it stands in its entry lane (nothing moves it on).
struct Vehicle {
  int kind, lengthTenths, due;
};

struct DeckRun {
  std::ostringstream console, report;
  std::unique_ptr<EngineState> st = makeEngineState(console, report);
  // Vehicles by origin node, in the order they were created.
  std::map<int, std::map<int, Vehicle>> byNode;

  explicit DeckRun(int runs) {
    st->deck = sampleDeck(runs);
    st->movementDecision = [](EngineState &, int &) {}; // the vehicles stay where they entered
    SIMMAIN(*st);
    for (int link = 1; link <= st->NLINK; ++link)
      for (int lane = 1; lane <= 9; ++lane)
        for (int s = 1; s <= vehicleCount(*st, link, lane); ++s) {
          const int id = st->IVID(link, lane, s);
          byNode[id % 100][id / 100] = {pack::vehicleKind(st->VEHCOD(link, lane, s)),
                                        pack::lengthTenths(st->IVLEN(link, lane, s)),
                                        pack::timeOf(st->IVTIM(link, lane, s))};
        }
  }
};

class SampleDeck : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    single_ = new DeckRun(1);
    pair_ = new DeckRun(2); // the state after its second, antithetic run
  }
  static void TearDownTestSuite() {
    delete single_;
    delete pair_;
  }
  static inline DeckRun *single_ = nullptr, *pair_ = nullptr;
};

TEST_F(SampleDeck, EveryNodeReleasesTheDemandOfEachPeriod) {
  const EngineState &st = *single_->st;
  for (int node = kFirstNode; node <= kLastNode; ++node) {
    // 400 veh/h: 200 in each period, and the settling period rounds 433.3 up to 433.
    EXPECT_EQ(st.PERSET(node, 1), 200) << node;
    EXPECT_EQ(st.PERSET(node, 2), 200) << node;
    EXPECT_EQ(st.PERSET(node, 3), 33) << node;
    int total = 0, first = 0, second = 0;
    for (auto [serial, v] : single_->byNode[node]) {
      if (v.kind == kBusKind)
        continue;
      ++total;
      first += v.due <= kPeriod;
      second += v.due > kPeriod && v.due <= 2 * kPeriod;
    }
    EXPECT_EQ(total, 433) << node;
    EXPECT_NEAR(first, 200, 1) << node; // due times are rounded to whole seconds
    EXPECT_NEAR(second, 200, 1) << node;
  }
}

TEST_F(SampleDeck, KindsFollowTheSharesOfTheDemandCards) {
  // 60 % motorcycles, 35 % cars, 5 % others in each node and input period of 200 vehicles.
  // The kind balance of the schedule corrects the draws by a pre-draw from another part of the
  // node's stream, which adds a spread of its own: four standard deviations of twice the
  // binomial variance, and one vehicle for a due time rounded across the period's end.
  const double share[] = {0.60, 0.35, 0.05};
  for (int node = kFirstNode; node <= kLastNode; ++node) {
    for (int period = 1; period <= 2; ++period) {
      int count[4] = {0, 0, 0, 0};
      for (auto [serial, v] : single_->byNode[node])
        if (v.kind != kBusKind && v.due > (period - 1) * kPeriod && v.due <= period * kPeriod)
          ++count[v.kind];
      for (int kind = 1; kind <= 3; ++kind) {
        const double p = share[kind - 1], expected = 200 * p;
        EXPECT_NEAR(count[kind], expected, 4 * std::sqrt(2 * expected * (1 - p)) + 1)
            << node << " " << period << " " << kind;
      }
    }
  }
}

TEST_F(SampleDeck, BusLineCreatesEachScheduledBusOnce) {
  // One schedule period of 600 s with a bus every 300 s: the first within 30 s, then one every
  // 270 to 330 s while the period lasts.
  std::vector<int> due;
  for (auto [serial, v] : single_->byNode[kFirstNode])
    if (v.kind == kBusKind)
      due.push_back(v.due);
  ASSERT_GE(due.size(), 2u);
  ASSERT_LE(due.size(), 3u);
  EXPECT_LE(due.front(), 31);
  for (std::size_t k = 1; k < due.size(); ++k) {
    EXPECT_GE(due[k] - due[k - 1], 270 - 1) << k;
    EXPECT_LE(due[k] - due[k - 1], 330 + 1) << k;
  }
  EXPECT_LE(due.back(), 601);
  EXPECT_GE(due.back() + 330, 600); // no further bus fitted the period
}

TEST_F(SampleDeck, AntitheticRunDrawsOneMinusUForTheLengths) {
  // The n-th vehicle of a node draws its length from the node's length stream: u in the first
  // run of the pair, 1 - u in the second. Two motorcycles therefore measure 2 x 0.7 x 5.7 +
  // 0.6 x 5.7 = 11.4 ft together, two cars 29.4 ft, two trucks 60 ft.
  // Node 50 is left out: its bus line draws from the same stream at times that differ between
  // the two runs.
  const std::map<int, int> pairLength = {{1, 114}, {2, 294}, {3, 600}};
  int compared = 0;
  for (int node = kFirstNode + 1; node <= kLastNode; ++node) {
    std::vector<Vehicle> plain, anti;
    for (auto [serial, v] : single_->byNode[node])
      if (v.kind != kBusKind)
        plain.push_back(v);
    for (auto [serial, v] : pair_->byNode[node])
      if (v.kind != kBusKind)
        anti.push_back(v);
    ASSERT_EQ(plain.size(), anti.size()) << node;
    for (std::size_t k = 0; k < plain.size(); ++k) {
      if (plain[k].kind != anti[k].kind)
        continue;
      EXPECT_NEAR(plain[k].lengthTenths + anti[k].lengthTenths, pairLength.at(plain[k].kind), 1)
          << node << " " << k;
      ++compared;
    }
  }
  EXPECT_GT(compared, 150); // u and 1 - u both give a motorcycle for u in 0.4 .. 0.6
}

TEST_F(SampleDeck, AntitheticRunMovesTheFirstBusToTheOtherEndOfItsWindow) {
  auto firstBus = [](DeckRun *run) {
    for (auto [serial, v] : run->byNode[kFirstNode])
      if (v.kind == kBusKind)
        return v.due;
    return -1;
  };
  const int sum = firstBus(single_) + firstBus(pair_); // 30 u and 30 (1 - u), whole steps
  EXPECT_GE(sum, 30);
  EXPECT_LE(sum, 32);
}

} // namespace
} // namespace drovik
