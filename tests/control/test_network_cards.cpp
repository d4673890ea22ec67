// The network, link, lane, bus, chain, signal and demand cards of the sample deck and of small
// changes of it: the tables they fill, checked against values worked out by hand, and the lines
// that let the reading go on.
#include "control/cards.h"
#include "control/packing.h"
#include "support/sample_deck.h"

#include <gtest/gtest.h>
#include <set>

namespace drovik {
namespace {

using testing::card;
using testing::DeckReader;
using testing::Edit;
using testing::Lines;

// A free-format line: one blank, the text, then each integer right-aligned in 12 columns.
std::string fl(const std::string &text, std::initializer_list<long long> values = {}) {
  std::string line = " " + text;
  for (long long v : values) {
    std::string digits = std::to_string(v);
    line += std::string(12 - digits.size(), ' ') + digits;
  }
  return line;
}

// One reader for the whole file: a state is large.
class SampleDeck : public ::testing::Test {
protected:
  static void SetUpTestSuite() { reader_ = new DeckReader(); }
  static void TearDownTestSuite() { delete reader_; }

  // Reads the sample deck with the given changes; expects a clean read unless told otherwise.
  DeckReader::Result read(const std::vector<Edit> &edits = {}) {
    return reader_->read(testing::edited(testing::sampleDeck(), edits));
  }
  EngineState &st() { return reader_->st(); }

  static inline DeckReader *reader_ = nullptr;
};

TEST_F(SampleDeck, ReadsWithoutAnyLine) {
  auto r = read();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, Lines{});
  EXPECT_EQ(r.report, Lines{});
}

TEST_F(SampleDeck, NetworkBuild) {
  ASSERT_EQ(read().status, 0);
  EngineState &s = st();
  EXPECT_EQ(s.NLINK, 8);
  EXPECT_EQ(s.NNODE, 1);
  EXPECT_EQ(s.NSRC, 4);
  EXPECT_EQ(s.TPSTRT(1), 0.0f);
  EXPECT_EQ(s.TPSTRT(2), 300.0f);
  EXPECT_EQ(s.TPSTRT(3), 600.0f);
  EXPECT_EQ(s.BASELK(1), 1);
  EXPECT_EQ(s.BASELK(52), 7);
  EXPECT_EQ(s.NODUSE(53), 53);
  EXPECT_EQ(s.NODLNK(1, 0), 4);
  EXPECT_EQ(s.NODLNK(1, 4), 4);
  EXPECT_EQ(s.SIGNOD(1), 1);
  // Node 1: leg 1 from the base link's upstream node, legs 2-4 from its left, through and
  // right receiving nodes. Each leg holds its approach (in) and its exit link (out), local slot.
  EXPECT_EQ(s.NLEG(1), 4);
  for (int j = 1; j <= 4; ++j) {
    EXPECT_EQ(s.LEGNOD(1, j), 49 + j) << j;
    EXPECT_EQ(s.IGOIN(1, j, 1), j) << j;
    EXPECT_EQ(s.IGOOUT(1, j, 1), j + 4) << j;
    EXPECT_EQ(s.IGOIN(1, j, 2), 0) << j;
    EXPECT_EQ(s.NODLEG(j, 0), j * 1000 + 1) << j;
    // Source node 49 + j: one leg, towards node 1.
    EXPECT_EQ(s.NLEG(49 + j), 1) << j;
    EXPECT_EQ(s.LEGNOD(49 + j, 1), 1) << j;
    EXPECT_EQ(s.IGOIN(49 + j, 1, 1), j + 4) << j;
    EXPECT_EQ(s.IGOOUT(49 + j, 1, 1), j) << j;
    EXPECT_EQ(s.NODLEG(j + 4, 0), 1000 + 49 + j) << j;
  }
  // Left, through and right of each approach reach the legs one, two and three further on.
  for (int j = 1; j <= 4; ++j) {
    EXPECT_EQ(s.LEGRCV(1, j, 2), j % 4 + 1) << j;
    EXPECT_EQ(s.LEGRCV(1, j, 4), (j + 1) % 4 + 1) << j;
    EXPECT_EQ(s.LEGRCV(1, j, 6), (j + 2) % 4 + 1) << j;
    EXPECT_EQ(s.LEGRCV(1, j, 1), 0) << j;
  }
  EXPECT_EQ(s.LEGRCV(50, 1, 4), 0);
}

TEST_F(SampleDeck, LinksAndLanes) {
  ASSERT_EQ(read().status, 0);
  EngineState &s = st();
  // Link 1: signal x 1e8 + node 1 x 1e5 + 300 m = 983.99999 ft truncated.
  EXPECT_EQ(s.LGEO2(1), 100100983);
  EXPECT_EQ(s.LGEO2(5), 5000655); // no control, node 50, 200 m
  // 2 lanes, 1 bus stop, 1 left-bay lane of 40 m = 131.2 ft rounded.
  EXPECT_EQ(s.LGEO3(1), 200110131);
  EXPECT_EQ(s.LGEO3(4), 200010098); // left bay 30 m = 98.4 ft
  EXPECT_EQ(s.LGEO1(1), 0);
  EXPECT_EQ(s.LGEO1(2), 1310000); // right-side bay 40 m
  // Lane 7: 2.0 m = 65.6 tenths of a foot truncated, and the motorcycle-lane flag.
  EXPECT_EQ(s.LGEO4(1), 65100);
  EXPECT_EQ(pack::lane7WidthTenths(s.LGEO4(1)), 65);
  EXPECT_EQ(pack::motorcycleLaneFlag(s.LGEO4(1)), 1);
  EXPECT_EQ(s.IFFS(1), 31); // 50 km/h
  EXPECT_EQ(s.IFFS(4), 25); // 40 km/h
  // 3.5 m = 11.48 ft: 114 tenths; link 3 3.3 m = 108 tenths and 2.5 m parking = 8 ft.
  EXPECT_EQ(s.LANWID(1), 1140000);
  EXPECT_EQ(s.LANWID(3), 1080800);
  // Carriageway: lanes x width rounded: 3 x 11.48, 2 x 11.48, 2 x 10.824.
  EXPECT_EQ(s.LCODE(1), 3400);
  EXPECT_EQ(s.LCODE(2), 3400); // two lanes and the right-side bay
  EXPECT_EQ(s.LCODE(5), 2300);
  EXPECT_EQ(s.LCODE(3), 2200);
  EXPECT_EQ(s.MVLEN1(1, 0), 100.0f);
  EXPECT_EQ(s.NODLEG(1, 1), 4060000);
  EXPECT_EQ(s.NODLEG(1, 7), 8000000);
  EXPECT_EQ(s.NODLEG(2, 3), 2040000);
  EXPECT_EQ(s.NLTLN(1), 2); // code 2 on lane 3, code 8 on lane 7
  EXPECT_EQ(s.NLTLN(2), 1);
  EXPECT_EQ(s.NLTLN(5), 0);
  EXPECT_EQ(s.LNKOP1(2), 1);
  EXPECT_EQ(s.PKACT(3), 10.0f);
  EXPECT_EQ(s.BUSLOP(1), 0);
}

TEST_F(SampleDeck, BusesAndChains) {
  ASSERT_EQ(read().status, 0);
  EngineState &s = st();
  EXPECT_EQ(s.NBUSL, 1);
  EXPECT_EQ(s.BLNODE(1), 50);
  EXPECT_EQ(s.NSCHED(1), 1);
  EXPECT_EQ(s.BSPDUR(1, 1), 600.0f);
  EXPECT_EQ(s.BSHDWY(1, 1), 300.0f);
  EXPECT_EQ(s.BSCUM(1, 1), 600.0f);
  EXPECT_EQ(s.NRTLK(1), 2);
  EXPECT_EQ(s.ROUTE(1, 1), 1);
  EXPECT_EQ(s.ROUTE(1, 2), 7);
  EXPECT_EQ(s.BSTOP(1, 1), 20492); // 2 berths at 150 m = 492 ft
  EXPECT_EQ(s.BSKIND(1, 1), 0);
  EXPECT_EQ(s.BSLIN1(1, 1), 1000000);
  EXPECT_EQ(s.BSLIN2(1, 1), 0);
  EXPECT_EQ(s.NCHLNK(1), 2);
  EXPECT_EQ(s.CHAIN(1, 1), 11200);
  EXPECT_EQ(s.CHAIN(1, 2), 71200);
  EXPECT_EQ(s.NCHLNK(2), 0);
}

TEST_F(SampleDeck, SignalsAndDemand) {
  ASSERT_EQ(read().status, 0);
  EngineState &s = st();
  EXPECT_EQ(s.NPLAN, 1);
  EXPECT_EQ(s.PLNGMN(1), 5.0f);
  EXPECT_EQ(s.PLNDUR(1), 3600);
  EXPECT_EQ(s.PLNTND(1), 3600);
  EXPECT_EQ(s.SIGPLN(1, 1), 210000); // 2 phases, starting with phase 1
  EXPECT_EQ(s.TGRN(1, 1, 1), 30.0f);
  EXPECT_EQ(s.TYEL(1, 1, 1), 3.0f);
  EXPECT_EQ(s.TRED(1, 1, 1), 2.0f);
  EXPECT_EQ(s.TGRN(1, 2, 1), 25.0f);
  EXPECT_EQ(s.CYCSUM(1, 1), 65);
  // Phase 1 gives the north and south approaches (legs 1, 3) left, through and right.
  EXPECT_EQ(s.PHMOV(1, 1, 1, 1, 1), 2460);
  EXPECT_EQ(s.PHMOV(1, 1, 1, 3, 1), 2460);
  EXPECT_EQ(s.PHMOV(1, 1, 2, 2, 1), 2460);
  EXPECT_EQ(s.PHMOV(1, 1, 2, 4, 1), 2460);
  EXPECT_EQ(s.PHMOV(1, 1, 1, 2, 1), 0);
  EXPECT_EQ(s.DMFLOW(50, 1), 400.0f);
  EXPECT_EQ(s.DMFLOW(53, 2), 400.0f);
  // 60 x 0.01f formed in double, stored as a float.
  EXPECT_EQ(s.DMMC(50, 1), float(60 * double(0.01f)));
  EXPECT_FLOAT_EQ(s.DMMC(50, 1), 0.6f);
  EXPECT_FLOAT_EQ(s.DMCAR(52, 2), 0.35f);
  EXPECT_EQ(s.DMEXP(51, 1), 0.0f);
  EXPECT_EQ(s.HAS60(1), 1);
  EXPECT_EQ(s.HAS60(2), 1);
}

// Metric conversions at their edges: lengths truncated, bays rounded, widths in tenths.
TEST_F(SampleDeck, ConversionEdges) {
  auto r = read({{Edit::replace, {17, 1}, card({17, 1, 700, 0, 699})},
                 {Edit::replace, {17, 2}, card({17, 2, 250, 30, 0, 10})},
                 {Edit::replace, {23, 3}, card({23, 3, 59, 40, 38})},
                 {Edit::replace, {17, 5}, card({17, 5, 30457})}});
  ASSERT_EQ(r.status, 0) << testing::text(r.console);
  EngineState &s = st();
  EXPECT_EQ(pack::linkLength(s.LGEO2(1)), 2295);    // 700 m truncated
  EXPECT_EQ(pack::leftBayLength(s.LGEO3(1)), 2293); // 699 m = 2292.7 ft rounded
  EXPECT_EQ(s.LGEO1(2), 980033);                    // 30 m bay, 10 m pocket
  EXPECT_EQ(s.LANWID(3), 1931312);                  // 5.9 m; parking 4.0 m and 3.8 m
  EXPECT_EQ(pack::linkLength(s.LGEO2(5)), 99898);   // the longest link a vehicle record fits

  // A left bay of 700 m on a 700 m link is 2296 ft rounded: kept to the link's 2295 ft.
  r = read({{Edit::replace, {17, 1}, card({17, 1, 700, 0, 700})}});
  ASSERT_EQ(r.status, 0) << testing::text(r.console);
  EXPECT_EQ(pack::leftBayLength(st().LGEO3(1)), 2295);
}

// The lanes, length and widths of a further link of the sample deck.
std::vector<Edit> linkCards(int link, int control) {
  return {{Edit::after, {15, 8}, card({15, link, control, 2, 0, 50})},
          {Edit::after, {17, 8}, card({17, link, 300})},
          {Edit::after, {23, 8}, card({23, link, 35})}};
}

std::vector<Edit> operator+(std::vector<Edit> a, const std::vector<Edit> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Lines that do not stop the reading, and where they go.
TEST_F(SampleDeck, SlowFreeFlowSpeedIsAWarningInTheReport) {
  auto r = read({{Edit::replace, {15, 4}, card({15, 4, 1, 2, 1, 29})}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, Lines{});
  EXPECT_EQ(r.report, (Lines{fl("****WARNING: FREE FLOW SPEED(KPH) may be too low"),
                             fl("         on link=", {4})}));
  EXPECT_EQ(st().IFFS(4), 18);
}

TEST_F(SampleDeck, ReservedBusLaneBeyondTheLanesIsAConsoleLine) {
  auto r = read({{Edit::replace, {19, 1}, card({19, 1, 1, 3, 0, 1})}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, Lines{fl("ERROR:ID OF RESERVED BUS LANE > NUMBER OF full-width LANES")});
  EXPECT_EQ(pack::reservedBusLane(st().LGEO3(1)), 3);
}

TEST_F(SampleDeck, ShortBusOperationIsAConsoleWarning) {
  auto r = read({{Edit::replace, {7, 1}, card({7, 1, 1, 500, 300})}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, (Lines{fl("WARNING: Total OPERATION duration of BUS LINE=", {1}),
                              "        is       500.00",
                              fl("       IT is shorter than total simulation time =", {600}),
                              fl("       Consider modify Type 7 or type 2 data")}));
}

TEST_F(SampleDeck, ShortGreenIsAnErrorLineInTheReportAndTheReadingGoesOn) {
  auto r = read({{Edit::replace, {52, 1, 1, 2}, card({52, 1, 1, 2, 9, 30, 20})}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.report, (Lines{fl(" ERROR: Green interval <1 s for phase=", {2}),
                             fl("        DATA TYPE 52 for node=", {1})}));
  EXPECT_FLOAT_EQ(st().TGRN(1, 2, 1), 0.9f);
}

TEST_F(SampleDeck, ShortPlanIsACautionInTheReport) {
  auto r = read({{Edit::replace, {50, 1}, card({50, 1, 5, 599})},
                 {Edit::after, {50, 1}, card({50, 2, 8, 3600})}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.report, (Lines{fl("CAUTION:DURATION of Timing Plan is only ", {599}),
                             fl("        in s for Plan", {1}), fl("        check type 50 data")}));
  EXPECT_EQ(st().NPLAN, 2);
  EXPECT_EQ(st().PLNTND(2), 4199);
  EXPECT_EQ(st().PLNGMN(2), 8.0f);
}

// A repeated plan ID is taken again: its duration replaces the plan's and counts in the sum.
TEST_F(SampleDeck, RepeatedPlanIdReplacesThePlan) {
  auto r = read({{Edit::after, {50, 1}, card({50, 1, 5, 1800})}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(st().NPLAN, 1);
  EXPECT_EQ(st().PLNDUR(1), 1800);
  EXPECT_EQ(st().PLNTND(1), 1800);
  EXPECT_EQ(st().planSum, 5400.0f);
}

// Two links of one leg in one slot: the first keeps it, the report gets the entering side and
// the console the leaving side, and the reading goes on.
TEST_F(SampleDeck, SecondLocalLinkOfALegIsReportedAndLeftOut) {
  auto r = read(std::vector<Edit>{{Edit::after, {4, 8}, card({4, 9, 50, 1})}} + linkCards(9, 1));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.report, (Lines{fl("ERROR:THERE ARE 2 outside entry links to NODE=", {1}),
                             fl("      THE 2nd LINK INVOLVED IS:", {9})}));
  EXPECT_EQ(r.console, (Lines{fl("ERROR:THERE ARE 2 outside entry links to NODE=", {1}),
                              fl("      THE 2nd LINK INVOLVED IS:", {9})}));
  EXPECT_EQ(st().IGOIN(1, 1, 1), 1);
  EXPECT_EQ(st().IGOOUT(50, 1, 1), 1);
  EXPECT_EQ(st().NODLEG(9, 0), 1001);
}

// An express link beside a local one between the same nodes takes slot 2 at both ends.
TEST_F(SampleDeck, ExpressLinksTakeTheSecondSlot) {
  auto r = read(std::vector<Edit>{{Edit::after, {4, 8}, card({4, 9, 50, 1, 1})},
                                  {Edit::after, {4, 8}, card({4, 10, 1, 50, 1})}} +
                linkCards(9, 1) + linkCards(10, 0));
  EXPECT_EQ(r.status, 0) << testing::text(r.console);
  EngineState &s = st();
  EXPECT_EQ(s.IGOIN(1, 1, 1), 1);
  EXPECT_EQ(s.IGOIN(1, 1, 2), 9);
  EXPECT_EQ(s.IGOOUT(50, 1, 1), 1);
  EXPECT_EQ(s.IGOOUT(50, 1, 2), 9);
  EXPECT_EQ(s.IGOOUT(1, 1, 1), 5);
  EXPECT_EQ(s.IGOOUT(1, 1, 2), 10);
  EXPECT_EQ(s.IGOIN(50, 1, 2), 10);
  EXPECT_EQ(s.NODLEG(9, 0), 1001);
  EXPECT_EQ(s.NODLEG(10, 0), 1050);
}

TEST_F(SampleDeck, UsesEveryCardTypeOfTheNetworkBusSignalAndVehicleCards) {
  std::set<int> types;
  for (const std::string &line : testing::sampleDeck())
    types.insert(parseCard(line).d[0]);
  for (int type : {1,  2,  3,  4,  5,  6,  7,  8,  15, 16, 17, 18, 19, 20, 21, 22, 23,
                   24, 25, 26, 27, 28, 29, 30, 33, 34, 49, 50, 51, 52, 53, 60, 99})
    EXPECT_TRUE(types.count(type)) << type;
}

TEST_F(SampleDeck, RouteOverTwoCardsKeepsCardOrder) {
  auto r = read({{Edit::replace, {8, 1}, card({8, 1, 1, 2, 3, 4, 5, 6, 7, 8})},
                 {Edit::after, {8, 1}, card({8, 1, 8, 0, 7, -1, 6, 5, 4, 3})}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(st().NRTLK(1), 14); // fields of 0 or less are skipped
  EXPECT_EQ(st().ROUTE(1, 8), 8);
  EXPECT_EQ(st().ROUTE(1, 9), 8);
  EXPECT_EQ(st().ROUTE(1, 10), 7);
  EXPECT_EQ(st().ROUTE(1, 14), 3);
}

TEST_F(SampleDeck, BusStopOfKindOneIsNegated) {
  auto r = read({{Edit::replace, {20, 1}, card({20, 1, 1, 5, 1, 100})},
                 {Edit::replace, {21, 1}, card({21, 1, 1, 1, 2, 3, 4, 5, 6, 7})}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(st().BSTOP(1, 1), -50328); // 5 berths at 100 m = 328 ft
  EXPECT_EQ(st().BSLIN1(1, 1), 1020304);
  EXPECT_EQ(st().BSLIN2(1, 1), 5060700);
}

// Type 52: the green stretched to A + B, and the fixed phase of the last type-51 card.
TEST_F(SampleDeck, GreenStretchAndFixedPhase) {
  auto r = read({{Edit::replace, {52, 1, 1, 2}, card({52, 1, 1, 2, 200, 30, 20, 300, 0, 1})}});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(st().TGRN(1, 2, 1), 25.0f);
  EXPECT_EQ(st().IPHFLG(1, 2, 1), 1);
  EXPECT_EQ(st().CYCSUM(1, 1), 65);

  r = read({{Edit::replace, {51, 1}, card({51, 1, 1, 2, 1, 0, 2})},
            {Edit::replace, {52, 1, 1, 2}, card({52, 1, 1, 2, 200, 30, 20, 300, 0, 1})}});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(st().TGRN(1, 2, 1), 26.0f);
  EXPECT_EQ(st().TYEL(1, 2, 1), 4.0f);
  EXPECT_EQ(st().TRED(1, 2, 1), 0.0f);
}

TEST_F(SampleDeck, PhaseIntervalLimitsPass) {
  auto r = read({{Edit::replace, {52, 1, 1, 1}, card({52, 1, 1, 1, 24000, 20, 50})},
                 {Edit::replace, {52, 1, 1, 2}, card({52, 1, 1, 2, 250, 60, 0})},
                 {Edit::replace, {53, 1, 1, 1, 3}, card({53, 1, 1, 1, 3, 8})},
                 {Edit::replace, {60, 1, 50}, card({60, 1, 50, 800, 70, 30, 100})}});
  ASSERT_EQ(r.status, 0) << testing::text(r.console);
  EXPECT_EQ(st().TGRN(1, 1, 1), 2400.0f);
  EXPECT_EQ(st().PHMOV(1, 1, 1, 3, 1), 8000); // all movements
  EXPECT_EQ(st().DMFLOW(50, 1), 800.0f);
  EXPECT_FLOAT_EQ(st().DMEXP(50, 1), 1.0f);
}

// The phase count of a node plan is compared with the phases named for that node alone: two
// nodes of one plan with 2 and 3 phases.
TEST(PhaseCount, IsCheckedPerNode) {
  std::ostringstream console, report;
  auto st = makeEngineState(console, report);
  auto cardOf = [&](std::initializer_list<int> fields) {
    st->IDATA.fill(0);
    int k = 1;
    for (int v : fields)
      st->IDATA(k++) = v;
  };
  // Link 7 enters node 1 on leg 2, link 8 node 2 on leg 1.
  st->NODLEG(7, 0) = 2001;
  st->IGOIN(1, 2, 1) = 7;
  st->NODLEG(8, 0) = 1002;
  st->IGOIN(2, 1, 1) = 8;
  cardOf({50, 1, 5, 3600});
  cardType50(*st);
  cardOf({51, 1, 1, 2, 1});
  cardType51(*st);
  cardOf({51, 1, 2, 3, 1});
  cardType51(*st);
  for (int phase = 1; phase <= 2; ++phase) {
    cardOf({52, 1, 1, phase, 300, 30, 20});
    cardType52(*st);
  }
  for (int phase = 1; phase <= 3; ++phase) {
    cardOf({52, 1, 2, phase, 300, 30, 20});
    cardType52(*st);
  }
  cardOf({53, 1, 1, 2, 7, 4});
  EXPECT_NO_THROW(cardType53(*st));
  cardOf({53, 1, 2, 3, 8, 2, 4});
  EXPECT_NO_THROW(cardType53(*st));
  EXPECT_EQ(st->PHMOV(1, 1, 2, 2, 1), 4000);
  EXPECT_EQ(st->PHMOV(1, 2, 3, 1, 1), 2400);
  EXPECT_EQ(console.str(), "");
}

// The smallest deck that reads: one signal, two source nodes, four links.
TEST(MinimalDeck, TwoSourceNodesAndTwoLegs) {
  Lines deck = {card({1, 2, 0, 2, 1}),     card({2, 300, 300}),       card({3, 0, 12345, 54321}),
                card({4, 1, 50, 1, 0, 1}), card({4, 2, 1, 51, 0, 1}), card({4, 3, 51, 1}),
                card({4, 4, 1, 50, 0, 1}), card({5, 1, 0, 0, 0, 51}), card({5, 3, 0, 0, 0, 50})};
  for (int link = 1; link <= 4; ++link) {
    deck.push_back(card({15, link, link % 2, 2, 0, 50}));
    deck.push_back(card({17, link, 300}));
    deck.push_back(card({18, link, 1, 4}));
    deck.push_back(card({18, link, 2, 4}));
    deck.push_back(card({23, link, 35}));
    deck.push_back(card({25, link, 0, 0, 0, 100}));
  }
  for (Lines more = {card({50, 1, 5, 3600}), card({51, 1, 1, 2, 1}),
                     card({52, 1, 1, 1, 300, 30, 20}), card({52, 1, 1, 2, 300, 30, 20}),
                     card({53, 1, 1, 1, 1, 4}), card({53, 1, 1, 2, 3, 4}),
                     card({60, 1, 50, 400, 80, 20}), card({60, 2, 50, 400, 80, 20}),
                     card({60, 1, 51, 400, 80, 20}), card({60, 2, 51, 400, 80, 20}), card({99})};
       const std::string &c : more)
    deck.push_back(c);
  DeckReader reader;
  auto r = reader.read(deck);
  ASSERT_EQ(r.status, 0) << testing::text(r.console);
  EngineState &s = reader.st();
  EXPECT_EQ(s.NSRC, 2);
  EXPECT_EQ(s.NLEG(1), 2);
  EXPECT_EQ(s.LEGNOD(1, 2), 51);
  EXPECT_EQ(s.IGOIN(1, 2, 1), 3);
  EXPECT_EQ(s.IGOOUT(1, 2, 1), 2);
  EXPECT_EQ(s.LEGRCV(1, 1, 4), 2);
  EXPECT_EQ(s.LEGRCV(1, 2, 4), 1);
  EXPECT_EQ(s.PHMOV(1, 1, 2, 2, 1), 4000);
  EXPECT_EQ(pack::linkLength(s.LGEO2(1)), 983);
}

} // namespace
} // namespace drovik
