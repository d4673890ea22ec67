// Processing order of the links, receiving links of the movements and free turning speeds of
// small networks, against values worked out by hand.
#include "control/link_order.h"
#include "control/messages.h"
#include "support/network_tables.h"
#include "support/state_fixture.h"

#include <array>

namespace drovik {
namespace {

using testing::LinkCard;
using testing::TurnCard;
using Row = testing::MovementRow;

class LinkOrder : public testing::StateTest {
protected:
  std::vector<int> order() { return testing::linkOrder(st()); }
  Row row(int link) { return testing::movementRow(st(), link); }
};

struct OrderCase {
  const char *name;
  std::vector<LinkCard> links;
  std::vector<TurnCard> turns;
  std::vector<int> order;
};
void PrintTo(const OrderCase &c, std::ostream *os) { *os << c.name; }

class Orders : public LinkOrder, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(Orders, PutEveryLinkOnceAfterTheLinksItFeeds) {
  const OrderCase &c = GetParam();
  testing::addLinks(st(), c.links, c.turns);
  st().MAXLNK = 200;
  LNKORD(st());
  EXPECT_EQ(order(), c.order);
}

INSTANTIATE_TEST_SUITE_P(
    LinkOrder, Orders,
    ::testing::Values(
        OrderCase{"Chain",
                  {{1, 50, 1}, {2, 1, 2}, {3, 2, 51}},
                  {{1, {0, 0, 0, 2}}, {2, {0, 0, 0, 51}}},
                  {3, 2, 1}},
        // The express link follows its local twin at once, whatever their IDs.
        OrderCase{"ExpressAfterLocal",
                  {{1, 50, 1}, {2, 1, 51}, {3, 1, 51, 1}},
                  {{1, {0, 0, 0, 51}}},
                  {2, 3, 1}},
        OrderCase{"ExpressWithTheLowerId",
                  {{1, 50, 1}, {2, 1, 51, 1}, {3, 1, 51}},
                  {{1, {0, 0, 0, 51}}},
                  {3, 2, 1}},
        // A ring 1 -> 2 -> 3 -> 1: the link leading back into link 1 opens it.
        OrderCase{"Ring",
                  {{1, 1, 2}, {2, 2, 3}, {3, 3, 1}},
                  {{1, {0, 0, 0, 3}}, {2, {0, 0, 0, 1}}, {3, {0, 0, 0, 2}}},
                  {3, 2, 1}},
        // Link 1 feeds 2, which feeds the rings 2-3-5 and 2-4-6. Once link 1 is placed the ring
        // rule must look only at the links still waiting, or it takes link 1 for ever.
        OrderCase{"TwoRingsBehindAPlacedLink",
                  {{1, 50, 1}, {2, 1, 2}, {3, 2, 3}, {4, 2, 4}, {5, 3, 1}, {6, 4, 1}},
                  {{1, {0, 0, 0, 2}},
                   {2, {0, 3, 0, 0, 0, 4}},
                   {3, {0, 0, 0, 1}},
                   {4, {0, 0, 0, 1}},
                   {5, {0, 0, 0, 2}},
                   {6, {0, 0, 0, 2}}},
                  {1, 5, 3, 6, 4, 2}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LinkOrder, AnExpressLinkWithoutALocalTwinStopsTheRun) {
  testing::addLinks(st(), {{1, 50, 1}, {2, 1, 51, 1}}, {{1, {0, 0, 0, 51}}});
  st().MAXLNK = 200;
  EXPECT_THROW(LNKORD(st()), EngineStop);
  EXPECT_EQ(consoleLines(),
            (std::vector<std::string>{" ERROR: LINK is not processed, LINK ID=           2",
                                      "        CHECK TYPE 4 & 5 data"}));
}

TEST_F(LinkOrder, MovementTableOfTheFourLegNode) {
  testing::buildFourLegNode(st());
  MOVTAB(st());
  // South links: left to the west exit 2, through to the north exit 6, right to the east exit
  // 4; only the local link 5 has a U-turn width (back into link 8).
  EXPECT_EQ(row(5), (Row{0, 2, 0, 6, 0, 4, 0, 8, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(row(9), (Row{0, 2, 0, 6, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // Movements into the south leg: 1..7 to its express exit 10, 9..15 to its local exit 8.
  EXPECT_EQ(row(1), (Row{0, 6, 0, 4, 0, 10, 0, 0, 0, 0, 0, 0, 0, 8, 0}));
  EXPECT_EQ(row(7), (Row{0, 4, 0, 10, 0, 2, 0, 0, 0, 0, 0, 8, 0, 0, 0}));
  EXPECT_EQ(row(3), (Row{0, 10, 0, 2, 0, 6, 0, 0, 0, 8, 0, 0, 0, 0, 0}));
  for (int exit : {2, 4, 6, 8, 10})
    EXPECT_EQ(row(exit), Row{}) << exit;
}

TEST_F(LinkOrder, FreeTurningSpeedsOfTheFourLegNode) {
  EngineState &s = st();
  testing::buildFourLegNode(s);
  const int ffs[] = {37, 0, 31, 0, 37, 0, 50, 0, 44, 0}; // links 1..10
  for (int l = 1; l <= 10; ++l)
    s.IFFS(l) = ffs[l - 1];
  MOVTAB(s);
  FREEV(s);
  // Links from source nodes start at their free-flow speed.
  for (int l : {1, 3, 5, 7, 9})
    EXPECT_FLOAT_EQ(s.FTSPD(l), float(s.IFFS(l))) << l;
  // V4(ffs) = 75.75 - 49.692 / (1 + exp((1.6 ffs - 61.863) / 8.6554)) km/h, through:
  // V4(31) = 35.756, V4(37) = 47.112, V4(44) = 62.252, V4(50) = 70.307.
  // West exit 2: through from link 3 (ffs 31), 35.756 / 1.6 beats left turns of 24 km/h.
  EXPECT_NEAR(s.FTSPD(2), 22.3475, 1e-3);
  // East exit 4: through from link 1 (ffs 37).
  EXPECT_NEAR(s.FTSPD(4), 29.4448, 1e-3);
  // North exit 6: through from the express link 9 (ffs 44) at full speed; the local link 5
  // beside it gives only 0.6 x 47.112 / 1.6 = 17.667.
  EXPECT_NEAR(s.FTSPD(6), 38.9073, 1e-3);
  // South exits: through from link 7 (ffs 50) into the local exit at 0.7, into the express
  // exit at full speed.
  EXPECT_NEAR(s.FTSPD(8), 30.7592, 1e-3);
  EXPECT_NEAR(s.FTSPD(10), 43.9417, 1e-3);
  EXPECT_TRUE(reportLines().empty());
}

TEST_F(LinkOrder, ReceivingLinksTheirLegsDoNotKnowAreReportedAndStillGetASpeed) {
  EngineState &s = st();
  s.NLINK = 4;
  s.IUPN(1) = 50;
  s.IDNN(1) = 1;
  s.IFFS(1) = 40;
  s.NODLEG(1, 0) = 1001;
  s.IGOIN(1, 1, 1) = 1;
  s.MOVTBL(1, 2) = 3; // its leg has no entering link at all
  s.MOVTBL(1, 4) = 2; // has no leg
  s.MOVTBL(1, 6) = 4; // its leg knows another link only
  s.IDNN(3) = 5;
  s.NODLEG(3, 0) = 1005;
  s.IDNN(4) = 6;
  s.NODLEG(4, 0) = 1006;
  s.IGOIN(6, 1, 1) = 9;
  FREEV(s);
  EXPECT_EQ(reportLines(),
            (std::vector<std::string>{
                " ERROR2 in FREE2:       NO LINK at NODE, LEG for LINK=           1           1"
                "           1",
                " ITU=           2", " ERROR:NO LEG IN FREEV", " ERROR 3 in free2"}));
  EXPECT_FLOAT_EQ(s.FTSPD(3), 15.0f); // left turn, 24 km/h at the full factor
  EXPECT_FLOAT_EQ(s.FTSPD(2), 0.0f);
  EXPECT_FLOAT_EQ(s.FTSPD(4), 10.0f); // right turn, 16 km/h
}

} // namespace
} // namespace drovik
