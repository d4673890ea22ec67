// Lane counts, lane ranges and the per-link geometry columns built from the packed geometry
// words, against values worked out by hand.
#include "control/lane_geometry.h"
#include "control/legs.h"
#include "control/messages.h"
#include "support/network_tables.h"
#include "support/state_fixture.h"

namespace drovik {
namespace {

struct LinkGeometry {
  int rightBay = 0, pocket = 0; // ft
  int length = 0;               // ft
  int full = 0, bayLanes = 0, bayLength = 0;
};

struct GeometryCase {
  const char *name;
  LinkGeometry link;
  int lancod, jda1, jda2, jdb1, jdb2, ntotl;
};
void PrintTo(const GeometryCase &c, std::ostream *os) { *os << c.name; }

class LaneGeometry : public testing::StateTest {
protected:
  void setLink(int l, const LinkGeometry &g) {
    EngineState &s = st();
    s.NLINK = l;
    s.LGEO1(l) = g.rightBay * 10000 + g.pocket;
    s.LGEO2(l) = 100000000 + 100000 + g.length;
    s.LGEO3(l) = g.full * 100000000 + g.bayLanes * 10000 + g.bayLength;
  }
};

class LaneCounts : public LaneGeometry, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(LaneCounts, GiveTheLaneCodeAndTheLanesAtBothEnds) {
  const GeometryCase &c = GetParam();
  EngineState &s = st();
  setLink(1, c.link);
  LANCNT(s, 1, 1);
  GEOSET(s);
  EXPECT_EQ(s.LANCOD(1), c.lancod);
  EXPECT_EQ(s.JDA1(1), c.jda1);
  EXPECT_EQ(s.JDA2(1), c.jda2);
  EXPECT_EQ(s.JDB1(1), c.jdb1);
  EXPECT_EQ(s.JDB2(1), c.jdb2);
  EXPECT_EQ(s.NTOTL(1), c.ntotl);
}

INSTANTIATE_TEST_SUITE_P(
    LaneGeometry, LaneCounts,
    ::testing::Values(
        // Bay lane 1, full lanes 2-4, left-bay lanes 5-6 from 900 - 150 = 750 ft.
        GeometryCase{"BaysOnBothSides", {60, 0, 900, 3, 2, 150}, 1360750, 2, 4, 1, 6, 6},
        GeometryCase{"PocketOnly", {0, 30, 900, 2, 0, 0}, 1230000, 2, 3, 1, 3, 3},
        GeometryCase{"NoLeftBayOnALongLink", {0, 0, 12000, 2, 0, 0}, 1220000, 1, 2, 1, 2, 2},
        // A 1 ft bay is a lane at the downstream end but not at the upstream end.
        GeometryCase{"RightBayOf1ft", {1, 0, 900, 2, 0, 0}, 1230000, 1, 2, 1, 3, 3},
        GeometryCase{"LeftBayStartingAt9999ft", {0, 0, 10149, 1, 1, 150}, 1129999, 1, 1, 1, 2, 2}),
    [](const auto &info) { return std::string(info.param.name); });

struct RefusedCase {
  const char *name;
  LinkGeometry link;
  std::vector<std::string> console;
};
void PrintTo(const RefusedCase &c, std::ostream *os) { *os << c.name; }

class RefusedLanes : public LaneGeometry, public ::testing::WithParamInterface<RefusedCase> {};

// The left-bay start has four digits and lanes are numbered up to 7: beyond either, the lane
// code would carry into its lane counts and the lane tables would be read past their ends.
TEST_P(RefusedLanes, StopTheRunWithTheirLines) {
  const RefusedCase &c = GetParam();
  setLink(1, c.link);
  EXPECT_THROW(LANCNT(st(), 1, 1), EngineStop);
  EXPECT_EQ(consoleLines(), c.console);
}

INSTANTIATE_TEST_SUITE_P(
    LaneGeometry, RefusedLanes,
    ::testing::Values(RefusedCase{"LeftBayStartingBeyond9999ft",
                                  {0, 0, 12000, 2, 1, 150},
                                  {" ERROR: LEFT BAY START OUT OF RANGE 0-9999 ft",
                                   "        LINK=           1  START=       11850",
                                   "        CHECK TYPE 17 data"}},
                      RefusedCase{"LeftBayLongerThanItsLink",
                                  {0, 0, 200, 2, 1, 300},
                                  {" ERROR: LEFT BAY START OUT OF RANGE 0-9999 ft",
                                   "        LINK=           1  START=        -100",
                                   "        CHECK TYPE 17 data"}},
                      RefusedCase{"EightLanes",
                                  {60, 30, 900, 5, 1, 150},
                                  {" ERROR: MORE THAN 7 LANES ON LINK=           1",
                                   "        CHECK TYPE 15 & 17 data"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LaneGeometry, ColumnsOfTheGeometryWords) {
  EngineState &s = st();
  setLink(1, {60, 0, 900, 3, 2, 150});
  s.LGEO3(1) += 2 * 10000000;   // reserved bus lane 2
  s.LGEO4(1) = 98 * 1000 + 100; // lane 7 9.8 ft wide, motorcycle lane
  for (int lane = 1; lane <= 7; ++lane)
    s.NODLEG(1, lane) = lane * 1000000;
  LANCNT(s, 1, 1);
  GEOSET(s);
  EXPECT_EQ(s.MCLFLG(1), 1);
  EXPECT_EQ(s.BUSLN(1), 2);
  EXPECT_FLOAT_EQ(s.WID7(1), 9.8f);
  for (int lane = 1; lane <= 6; ++lane)
    EXPECT_EQ(s.LANMOV(1, lane), lane * 1000000) << lane;
  EXPECT_EQ(s.LANMOV(1, 7), 0); // the six lanes of the code only
}

TEST_F(LaneGeometry, LanePlansIncludeThePathsOfEveryLink) {
  EngineState &s = st();
  testing::buildFourLegNode(s);
  LEGMOV(s);
  LANPLN(s);
  EXPECT_EQ(s.MOVGEO(5, 4), 24024);
  EXPECT_EQ(s.MOVGEO(3, 10), 70038);
}

} // namespace
} // namespace drovik
