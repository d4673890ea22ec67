// Whole decks read by the card reader: the link order, the movement table and the free turning
// speeds of the sample deck and of two small networks worked out by hand, and whole runs of
// each deck without an error.
#include "control/card_reader.h"
#include "control/clock.h"
#include "control/link_order.h"
#include "support/engine_run.h"
#include "support/network_tables.h"
#include "support/sample_deck.h"
#include "support/state_fixture.h"

#include <array>
#include <sstream>
#include <utility>

namespace drovik {
namespace {

using Row = testing::MovementRow;
using testing::card;

std::string sampleDeckText() { return testing::text(testing::sampleDeck()); }

// Link, upstream node, downstream node, base flag; receiving nodes of left, through, right.
struct TestNetworkLink {
  int id, up, down, base;
  int left = 0, through = 0, right = 0;
  int kmh = 50;
};

// A deck of one 300 s period over the given links: two lanes each, signal control at the
// internal nodes; per signalized node a plan of two phases (30/3/2 and 25/3/2 s) with the given
// offset, phase 1 for the links of `phase1`, phase 2 for those of `phase2`.
struct TestNetworkSignal {
  int node, offset;
  std::vector<int> phase1, phase2;
};

std::string deckOf(const std::vector<TestNetworkLink> &links,
                   const std::vector<TestNetworkSignal> &signals, const std::vector<int> &sources) {
  testing::Lines deck = {card({1, 2, 0, 1, 1}), card({2, 300}), card({3, 0, 1234, 5432})};
  for (const TestNetworkLink &l : links)
    deck.push_back(card({4, l.id, l.up, l.down, 0, l.base}));
  for (const TestNetworkLink &l : links)
    if (l.left + l.through + l.right > 0)
      deck.push_back(card({5, l.id, 0, l.left, 0, l.through, 0, l.right}));
  for (const TestNetworkLink &l : links)
    deck.push_back(card({15, l.id, l.down < 50 ? 1 : 0, 2, 0, l.kmh}));
  for (const TestNetworkLink &l : links)
    deck.push_back(card({17, l.id, 200}));
  // Lane 1 through and right, lane 2 left and through: those of them the link has where it
  // meets a junction (a lane movement must lead somewhere), the lane's other movement if none.
  for (const TestNetworkLink &l : links) {
    const bool exit = l.down >= 50;
    std::vector<int> lane1, lane2;
    if (exit || l.through != 0)
      lane1.push_back(4), lane2.push_back(4);
    if (exit || l.right != 0)
      lane1.push_back(6);
    if (exit || l.left != 0)
      lane2.insert(lane2.begin(), 2);
    for (auto [lane, codes] : {std::pair{1, lane1.empty() ? lane2 : lane1},
                               std::pair{2, lane2.empty() ? lane1 : lane2}}) {
      std::vector<int> fields = {18, l.id, lane};
      fields.insert(fields.end(), codes.begin(), codes.end());
      deck.push_back(card(fields));
    }
  }
  for (const TestNetworkLink &l : links)
    deck.push_back(card({23, l.id, 35}));
  deck.push_back(card({50, 1, 5, 3600}));
  for (const TestNetworkSignal &s : signals) {
    deck.push_back(card({51, 1, s.node, 2, 1, s.offset}));
    deck.push_back(card({52, 1, s.node, 1, 300, 30, 20}));
    deck.push_back(card({52, 1, s.node, 2, 250, 30, 20}));
    for (int phase : {1, 2})
      for (int link : phase == 1 ? s.phase1 : s.phase2)
        deck.push_back(card({53, 1, s.node, phase, link, 2, 4, 6}));
  }
  for (int n : sources)
    deck.push_back(card({60, 1, n, 300, 60, 35}));
  deck.push_back(card({99}));
  return testing::text(deck);
}

// Two signals in series on an east-west street: node 1 (north source 52, south 53) and node
// 2 (north 54, south 55), west end 50, east end 51. Link 1 enters at 59 km/h (37 mph), the
// southbound link 7 at 70 km/h (44 mph), the northbound link 13 at 40 km/h (25 mph).
std::string seriesDeck() {
  return deckOf({{1, 50, 1, 1, 52, 2, 53, 59},
                 {2, 1, 2, 1, 54, 51, 55},
                 {3, 2, 51, 1},
                 {4, 51, 2, 0, 55, 1, 54},
                 {5, 2, 1, 0, 53, 50, 52},
                 {6, 1, 50, 1},
                 {7, 52, 1, 0, 2, 53, 50, 70},
                 {8, 1, 52, 1},
                 {9, 53, 1, 0, 50, 52, 2},
                 {10, 1, 53, 1},
                 {11, 54, 2, 0, 51, 55, 1},
                 {12, 2, 54, 1},
                 {13, 55, 2, 0, 1, 54, 51, 40},
                 {14, 2, 55, 1}},
                {{1, 0, {1, 5}, {7, 9}}, {2, 20, {2, 4}, {11, 13}}}, {50, 51, 52, 53, 54, 55});
}

// A one-way ring 1 -> 2 -> 3 -> 1 (links 1, 2, 3); source 50 feeds node 1 (link 4, 80 km/h =
// 50 mph), 51 node 2 (link 5), 52 node 3 (link 6); each node has an exit (links 7, 8, 9).
std::string ringDeck() {
  return deckOf({{1, 1, 2, 1, 0, 3, 51},
                 {2, 2, 3, 1, 0, 1, 52},
                 {3, 3, 1, 1, 0, 2, 50},
                 {4, 50, 1, 0, 0, 2, 0, 80},
                 {5, 51, 2, 0, 3},
                 {6, 52, 3, 0, 1},
                 {7, 1, 50, 1},
                 {8, 2, 51, 1},
                 {9, 3, 52, 1}},
                {{1, 0, {3}, {4}}, {2, 0, {1}, {5}}, {3, 0, {2}, {6}}}, {50, 51, 52});
}

class NetworkSetup : public testing::StateTest {
protected:
  // Reads the deck as run 1 does and builds the order, the movement table and the speeds.
  void setUp(const std::string &deck) {
    EngineState &s = st();
    std::istringstream in(deck);
    s.deck = loadDeck(in);
    s.ICASE = 1;
    readFirstCard(s);
    INITRN(s);
    READIN(s);
    LNKORD(s);
    MOVTAB(s);
    FREEV(s);
  }
  std::vector<int> order() { return testing::linkOrder(st()); }
  Row row(int link) { return testing::movementRow(st(), link); }
  // Left, through and right receiving links in slots 2, 4, 6; nothing else.
  static Row turns(int left, int through, int right) {
    return Row{0, left, 0, through, 0, right, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  }
};

// Free turning speeds, mph: V4(ffs) / 1.6 for a through movement with V4(25) = 29.738,
// V4(31) = 35.756, V4(37) = 47.112, V4(44) = 62.252, V4(50) = 70.307 km/h; left turns 24 km/h
// (15 mph), right turns 16 km/h (10 mph). Every approach here is the only link of its leg.
constexpr double kThrough25 = 18.5864, kThrough31 = 22.3475, kThrough37 = 29.4448,
                 kThrough44 = 38.9073, kThrough50 = 43.9417;

TEST_F(NetworkSetup, SampleDeck) {
  setUp(sampleDeckText());
  // Exits first, then the approaches.
  EXPECT_EQ(order(), (std::vector<int>{5, 6, 7, 8, 1, 2, 3, 4}));
  EXPECT_EQ(row(1), turns(6, 7, 8));
  EXPECT_EQ(row(2), turns(7, 8, 5));
  EXPECT_EQ(row(3), turns(8, 5, 6));
  EXPECT_EQ(row(4), turns(5, 6, 7));
  for (int exit : {5, 6, 7, 8})
    EXPECT_EQ(row(exit), Row{}) << exit;
  const float ffs[] = {31, 31, 31, 25}; // 50 km/h and 40 km/h
  for (int l = 1; l <= 4; ++l)
    EXPECT_FLOAT_EQ(st().FTSPD(l), ffs[l - 1]) << l;
  EXPECT_NEAR(st().FTSPD(5), kThrough31, 1e-3); // through from link 3
  EXPECT_NEAR(st().FTSPD(6), kThrough25, 1e-3); // through from link 4
  EXPECT_NEAR(st().FTSPD(7), kThrough31, 1e-3);
  EXPECT_NEAR(st().FTSPD(8), kThrough31, 1e-3);
}

TEST_F(NetworkSetup, TwoSignalsInSeries) {
  setUp(seriesDeck());
  // The six exits, then the links into them (the street link 2 and the approaches of node 2
  // and node 1's cross street), then the links that wait for link 2 or link 5.
  EXPECT_EQ(order(), (std::vector<int>{3, 6, 8, 10, 12, 14, 2, 5, 7, 9, 11, 13, 1, 4}));
  EXPECT_EQ(row(1), turns(8, 2, 10));
  EXPECT_EQ(row(5), turns(10, 6, 8));
  EXPECT_EQ(row(7), turns(2, 10, 6));
  EXPECT_EQ(row(9), turns(6, 8, 2));
  EXPECT_EQ(row(2), turns(12, 3, 14));
  EXPECT_EQ(row(4), turns(14, 5, 12));
  EXPECT_EQ(row(11), turns(3, 14, 5));
  EXPECT_EQ(row(13), turns(5, 12, 3));
  for (int exit : {3, 6, 8, 10, 12, 14})
    EXPECT_EQ(row(exit), Row{}) << exit;
  const std::pair<int, double> speeds[] = {
      {1, 37},         {4, 31},          {7, 44},          {9, 31},         {11, 31},
      {13, 25},        {2, kThrough37},  {5, kThrough31},  {3, kThrough31}, {6, kThrough31},
      {8, kThrough31}, {10, kThrough44}, {12, kThrough25}, {14, kThrough31}};
  for (auto [link, v] : speeds)
    EXPECT_NEAR(st().FTSPD(link), v, 1e-3) << link;
}

TEST_F(NetworkSetup, RingOfThreeLinks) {
  setUp(ringDeck());
  // Exits first; then every ring link waits for the next: link 3, which leads back into link
  // 1, opens the ring.
  EXPECT_EQ(order(), (std::vector<int>{7, 8, 9, 3, 2, 5, 6, 1, 4}));
  EXPECT_EQ(row(1), turns(0, 2, 8));
  EXPECT_EQ(row(2), turns(0, 3, 9));
  EXPECT_EQ(row(3), turns(0, 1, 7));
  EXPECT_EQ(row(4), turns(0, 1, 0));
  EXPECT_EQ(row(5), turns(2, 0, 0));
  EXPECT_EQ(row(6), turns(3, 0, 0));
  const std::pair<int, double> speeds[] = {{4, 50},         {5, 31},         {6, 31},
                                           {1, kThrough50}, {2, kThrough31}, {3, kThrough31},
                                           {7, 10},         {8, 10},         {9, 10}};
  for (auto [link, v] : speeds)
    EXPECT_NEAR(st().FTSPD(link), v, 1e-3) << link;
}

struct WholeRun {
  const char *name;
  std::string (*deck)();
  int lastProgress; // the last progress line: the last step of the settling period
};
void PrintTo(const WholeRun &r, std::ostream *os) { *os << r.name; }

class WholeRuns : public ::testing::TestWithParam<WholeRun> {};

TEST_P(WholeRuns, GoThroughEveryStepWithoutAnError) {
  // The vehicles stay in their entry lanes: these decks check the set-up and the clock.
  auto run = testing::runDeck(GetParam().deck(), [](EngineState &st) {
    st.movementDecision = [](EngineState &, int &) {};
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console.back(),
            "   Simulation Time=" + std::string(9, ' ') + std::to_string(GetParam().lastProgress));
  testing::expectNoErrorLine(run);
}

INSTANTIATE_TEST_SUITE_P(NetworkSetup, WholeRuns,
                         ::testing::Values(WholeRun{"SampleDeck", sampleDeckText, 800},
                                           WholeRun{"TwoSignalsInSeries", seriesDeck, 500},
                                           WholeRun{"RingOfThreeLinks", ringDeck, 500}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace drovik
