// Crossing widths of the legs, the check of lane movements against the leaving links, and the
// path distances of every movement through a node, against values worked out by hand.
#include "control/legs.h"
#include "control/messages.h"
#include "support/network_tables.h"
#include "support/state_fixture.h"

#include <array>

namespace drovik {
namespace {

using Slots = std::array<int, 15>;

class Legs : public testing::StateTest {
protected:
  // Leg `leg` of node 1 gets entering link `link`, whose carriageway makes the leg `width` wide.
  void setLegWidth(int leg, int link, int width) {
    st().IGOIN(1, leg, 1) = link;
    st().LCODE(link) = width * 100;
  }
  Slots slots(int link) {
    Slots s{};
    for (int m = 1; m <= 15; ++m)
      s[std::size_t(m - 1)] = st().MOVGEO(link, m);
    return s;
  }
};

// Widths of the legs reached by movements 1..7 from leg 1 (0: no leg), and the crossing width.
struct WidthCase {
  const char *name;
  std::array<int, 7> legWidth;
  int crossing;
};
void PrintTo(const WidthCase &c, std::ostream *os) { *os << c.name; }

class CrossingWidth : public Legs, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(CrossingWidth, IsTheWiderSideWithBearAndSharpTurnsAtSevenTenths) {
  const WidthCase &c = GetParam();
  EngineState &s = st();
  s.NODUSE(1) = 1;
  s.NLEG(1) = 1;
  s.IGOIN(1, 1, 1) = 1;
  s.IGOIN(1, 1, 2) = 2;
  s.IGOOUT(1, 1, 1) = 3;
  s.IGOOUT(1, 1, 2) = 4;
  for (int m = 1; m <= 7; ++m)
    if (int w = c.legWidth[std::size_t(m - 1)]; w > 0) {
      int leg = ++s.NLEG(1);
      s.LEGRCV(1, 1, m) = leg;
      setLegWidth(leg, 10 + m, w);
    }
  LEGMOV(s);
  EXPECT_EQ(s.IXWIN(1), c.crossing);
  EXPECT_EQ(s.IXWIN(2), c.crossing);
  EXPECT_EQ(s.IXWOUT(3), c.crossing);
  EXPECT_EQ(s.IXWOUT(4), c.crossing);
}

INSTANTIATE_TEST_SUITE_P(
    Legs, CrossingWidth,
    ::testing::Values(WidthCase{"LeftWiderThanRight", {0, 40, 0, 0, 0, 30, 0}, 40},
                      // int(0.7 x 11) = 7 is added to the left side first.
                      WidthCase{"SharpLeftOf11ft", {11, 40, 0, 0, 0, 30, 0}, 47},
                      // The 32-bit 0.7 lies just below 0.7: 0.7 x 10 truncates to 6.
                      WidthCase{"SharpLeftOf10ft", {10, 40, 0, 0, 0, 30, 0}, 46},
                      // Right side: int(0.7 x 20) = 13, + 30, then int(43 + 0.7 x 15) = 53.
                      WidthCase{"RightSideWins", {0, 40, 0, 0, 15, 30, 20}, 53},
                      WidthCase{"NoTurns", {0, 0, 0, 0, 0, 0, 0}, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Legs, CrossingWidthsOfTheFourLegNodeAndNoneAtSourceNodes) {
  EngineState &s = st();
  testing::buildFourLegNode(s);
  s.IXWIN(2) = 99; // links at source nodes get 0
  s.IXWOUT(1) = 99;
  LEGMOV(s);
  // Leg widths: south 82 (24+10+12+24+12), west 48, north 60, east 48.
  EXPECT_EQ(s.IXWIN(5), 48); // south: left to west 48, right to east 48
  EXPECT_EQ(s.IXWIN(9), 48);
  EXPECT_EQ(s.IXWOUT(8), 48);
  EXPECT_EQ(s.IXWOUT(10), 48);
  EXPECT_EQ(s.IXWIN(1), 82); // west: left to north 60, right to south 82
  EXPECT_EQ(s.IXWOUT(2), 82);
  EXPECT_EQ(s.IXWIN(7), 48); // north: left to east 48, right to west 48
  EXPECT_EQ(s.IXWOUT(6), 48);
  EXPECT_EQ(s.IXWIN(3), 82); // east: left to south 82, right to north 60
  EXPECT_EQ(s.IXWOUT(4), 82);
  EXPECT_EQ(s.IXWIN(2), 0);
  EXPECT_EQ(s.IXWOUT(1), 0);
}

// Lane movement codes of link 1 (entering leg 1 of node 1) against destination leg 2, whose
// leaving links are given.
struct LaneCodeCase {
  const char *name;
  int laneWord;
  int localExit, expressExit;
  std::vector<std::string> console; // empty: accepted
};
void PrintTo(const LaneCodeCase &c, std::ostream *os) { *os << c.name; }

class LaneCodes : public Legs, public ::testing::WithParamInterface<LaneCodeCase> {};

TEST_P(LaneCodes, NeedASecondLeavingLinkForTheLocalLinkCodes) {
  const LaneCodeCase &c = GetParam();
  EngineState &s = st();
  s.NODUSE(1) = 1;
  s.NLEG(1) = 2;
  s.IGOIN(1, 1, 1) = 1;
  s.LEGRCV(1, 1, 4) = 2;
  s.IGOOUT(1, 2, 1) = c.localExit;
  s.IGOOUT(1, 2, 2) = c.expressExit;
  s.NODLEG(1, 1) = 2000000;
  s.NODLEG(1, 2) = c.laneWord;
  if (c.console.empty()) {
    EXPECT_NO_THROW(LEGSET(s));
  } else {
    EXPECT_THROW(LEGSET(s), EngineStop);
  }
  EXPECT_EQ(consoleLines(), c.console);
}

const std::vector<std::string> kOnlyOneLink = {" ERROR: There is only one link on leg=           2",
                                               "   But an outsdie link is designated to receive",
                                               "  veh from Link=           1",
                                               "        CHECK Data TYPE 4 or 18"};

INSTANTIATE_TEST_SUITE_P(
    Legs, LaneCodes,
    ::testing::Values(LaneCodeCase{"ThroughToTheOnlyLink", 4000000, 3, 0, {}},
                      LaneCodeCase{"LocalThroughWithoutASecondLink", 4120000, 3, 0, kOnlyOneLink},
                      LaneCodeCase{"LocalThroughBesideAnExpressLink", 12000000, 3, 4, {}},
                      // 8 stands for 1..7 and never names the local link.
                      LaneCodeCase{"AllMovements", 8000000, 3, 0, {}},
                      // A movement towards no leg is not checked.
                      LaneCodeCase{"LocalLeftTowardsNoLeg", 10000000, 3, 0, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Legs, PathsOfTheFourLegNode) {
  EngineState &s = st();
  testing::buildFourLegNode(s);
  s.LGEO1(5) = 15; // a 15 ft divided right-turn pocket
  LEGMOV(s);
  for (int l : {1, 3, 5, 7, 9})
    IGOCHK(s, l);
  // South local link 5: left to west (48 ft of the west leg's entering link, 0.8 x 82 exit),
  // through H x 1001, right 82 + pocket 15, U-turn 10 ft wide into link 8 (48).
  EXPECT_EQ(slots(5), (Slots{0, 24065, 0, 24024, 0, 97, 0, 10048, 0, 0, 0, 0, 0, 0, 0}));
  // South express link 9: its right turn crosses the local link: 10 x 1000 + 82 - 24; no
  // U-turn width.
  EXPECT_EQ(slots(9), (Slots{0, 24065, 0, 24024, 0, 10058, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // West link 1: right turn into the two south links: the express one (6) past the local
  // link's 24 + 12, the local one (14) 48.
  EXPECT_EQ(slots(1), (Slots{0, 24038, 0, 41041, 0, 36048, 0, 0, 0, 0, 0, 0, 0, 48, 0}));
  // East link 3: left turn past the south leg's entering links (46), into the local link (10)
  // past the express exit too.
  EXPECT_EQ(slots(3), (Slots{0, 46038, 0, 41041, 0, 48, 0, 0, 0, 70038, 0, 0, 0, 0, 0}));
  // North link 7: through into both south links.
  EXPECT_EQ(slots(7), (Slots{0, 24065, 0, 24024, 0, 82, 0, 0, 0, 0, 0, 24024, 0, 0, 0}));
  EXPECT_TRUE(consoleLines().empty());
}

// Node 1 with five legs; approaches on leg 1: local link 1 (30 ft, U-turn 5 ft), express link 2
// (12 ft) and link 3, which enters the leg but is neither of its entering links. Movements 1 ->
// leg 2, 2..4 -> leg 3, 5 and 6 -> leg 4, 7 -> leg 5; every destination leg has two exits.
class FiveLegNode : public Legs {
protected:
  void SetUp() override {
    Legs::SetUp();
    EngineState &s = st();
    s.NODUSE(1) = 1;
    s.NLEG(1) = 5;
    s.IGOIN(1, 1, 1) = 1;
    s.IGOIN(1, 1, 2) = 2;
    s.IGOOUT(1, 1, 1) = 11;
    const int leg[] = {2, 3, 3, 3, 4, 4, 5};
    for (int m = 1; m <= 7; ++m)
      s.LEGRCV(1, 1, m) = leg[m - 1];
    struct Out {
      int leg, slot, link, lcode, crossing;
    };
    for (Out o : {Out{1, 1, 11, 2400, 36}, Out{2, 1, 21, 2400, 40}, Out{2, 2, 22, 1203, 44},
                  Out{3, 1, 31, 3600, 60}, Out{3, 2, 32, 1200, 61}, Out{4, 1, 41, 3000, 70},
                  Out{4, 2, 42, 1200, 71}, Out{5, 1, 51, 2400, 90}, Out{5, 2, 52, 2400, 91}}) {
      s.IGOOUT(1, o.leg, o.slot) = o.link;
      s.LCODE(o.link) = o.lcode;
      s.IXWOUT(o.link) = o.crossing;
    }
    const int lcode[] = {3005, 1200, 2400}, crossing[] = {50, 50, 61};
    for (int l = 1; l <= 3; ++l) {
      s.NODLEG(l, 0) = 1001;
      s.LCODE(l) = lcode[l - 1];
      s.IXWIN(l) = crossing[l - 1];
    }
  }
};

TEST_F(FiveLegNode, PathsOfTheLocalTheExpressAndAnUnmatchedApproach) {
  EngineState &s = st();
  for (int l = 1; l <= 3; ++l)
    IGOCHK(s, l);
  // Left turn: G = int(0.7 x 36 + 0.5) = 25 for the leg of movement 1 (its first seven width
  // words 24 + 12), then the entering links of leg 3 (none): 25; 0.8 x 60 = 48; into the
  // local link past the express exit's 36 ft: 61. Bear left takes the larger first distance.
  // Right turn, local approach: exits 30 + 12 of leg 4 and G = int(0.7 x 48 + 0.5) = 34 for
  // leg 5; the express approach crosses the local link: U-turn width 5 x 1000 + 70 - 30.
  // Bear right: 0.8 x 70 = 56, less the local link's 35 plus 12 for the express approach.
  EXPECT_EQ(slots(1), (Slots{25040, 25048, 61048, 25025, 25056, 76070, 90, 5036, 25044, 61048,
                             61048, 25025, 25056, 70, 90}));
  EXPECT_EQ(slots(2), (Slots{25040, 25048, 61048, 25025, 25033, 0, 90, 0, 25044, 61048, 61048,
                             25025, 25033, 5040, 90}));
  // Link 3: half of its 61 ft crossing, and the express forms with nothing to cross.
  EXPECT_EQ(slots(3), (Slots{30040, 25048, 61048, 30030, 30068, 0, 90, 0, 30044, 61048, 61048,
                             30030, 30068, 5040, 90}));
  EXPECT_EQ(consoleLines(),
            (std::vector<std::string>{" ERROR: LINK DOES NOT MATCH IGOIN 1or2 at NODE=           1",
                                      "        LEG LINK  =           1           3",
                                      "        IGOIN 1 2=           1           2"}));
}

TEST_F(FiveLegNode, ANegativeDistanceIsHeldAtZeroInsteadOfBorrowingFromTheFirst) {
  EngineState &s = st();
  s.IXWOUT(41) = 10; // bear right: int(8 - 35 + 12) < 0; right turn: 10 - 30 < 0
  IGOCHK(s, 2);
  EXPECT_EQ(s.MOVGEO(2, 5), 25000);
  EXPECT_EQ(s.MOVGEO(2, 14), 5000);
}

TEST_F(Legs, ANodeWithOneLegHasNoPaths) {
  EngineState &s = st();
  s.NODUSE(1) = 1;
  s.NLEG(1) = 1;
  s.IGOIN(1, 1, 1) = 1;
  s.NODLEG(1, 0) = 1001;
  s.MOVGEO(1, 4) = 12012;
  IGOCHK(s, 1);
  EXPECT_EQ(slots(1), Slots{});
}

} // namespace
} // namespace drovik
