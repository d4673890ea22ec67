// The whole-run checks find what they are there to find.
#include "dynamics/dynamics_fixture.h"
#include "support/run_invariants.h"

#include <cmath>
#include <functional>

namespace drovik::testing {
namespace {

constexpr int kL = 1;

// Vehicles 101 at 900 ft and 201 at 800 ft in lane 1 of a two-lane, 1000 ft link. NSERL 2 matches
// the two vehicles created.
class RunInvariantsTest : public DynamicsTest {
protected:
  void SetUp() override {
    DynamicsTest::SetUp();
    EngineState &s = st();
    makeLink(kL, 2, 1000);
    s.NTOTL(kL) = 2;
    s.LNKLST(1) = kL;
    s.ICASE = 1;
    s.ISIM = 50;
    push(kL, 1, Veh{.pos = 900, .speed = 10.0f, .id = 101});
    push(kL, 1, Veh{.pos = 800, .speed = 10.0f, .id = 201});
    s.NSERL = 2;
  }

  // checks keeps its state between calls, so a later call can compare statistics with the earlier
  // one, and failures() returns everything found so far.
  std::vector<std::string> check() {
    checks(st());
    return checks.failures();
  }
  RunInvariants checks;
};

// One vehicle gone with NSERL 3 still balances. A right-turn bay of 200 ft starts at 800 ft, so
// the vehicle at 800 is not short of it.
TEST_F(RunInvariantsTest, ASoundStateRaisesNothing) {
  EXPECT_TRUE(check().empty());
  st().vehiclesLeft = 1;
  st().NSERL = 3;
  EXPECT_TRUE(check().empty()) << "one vehicle left the network";
  st().LGEO1(kL) = pack::packLgeo1(200, 0);
  EXPECT_TRUE(check().empty()) << "lane 1 as a right-turn bay from 800 ft, the last vehicle at 800";
}

TEST_F(RunInvariantsTest, EachFaultIsReported) {
  struct Case {
    const char *name;
    std::function<void(EngineState &)> spoil;
    const char *found;
  } const cases[] = {
      {"out of order", [](EngineState &s) { s.IVPOS(kL, 1, 2) = 950; }, "out of order"},
      {"beyond the link's end", [](EngineState &s) { s.IVPOS(kL, 1, 1) = 1001; }, "beyond"},
      {"same vehicle twice", [](EngineState &s) { s.IVID(kL, 1, 2) = 101; }, "twice"},
      {"negative speed", [](EngineState &s) { s.VSPD(kL, 1, 2) = -1.0f; }, "speed"},
      {"NaN speed", [](EngineState &s) { s.VSPD(kL, 1, 2) = std::nanf(""); }, "speed"},
      {"movement 0", [](EngineState &s) { s.VEHCOD(kL, 1, 1) = 200000000; }, "VEHCOD"},
      {"low digits used", [](EngineState &s) { s.VEHCOD(kL, 1, 1) += 7; }, "VEHCOD"},
      {"no length", [](EngineState &s) { s.IVLEN(kL, 1, 1) = 12; }, "IVLEN"},
      {"due in the future", [](EngineState &s) { s.IVTIM(kL, 1, 1) = 60; }, "ahead of time"},
      {"a vehicle lost", [](EngineState &s) { s.NSERL = 3; }, "vehicles created"},
      {"too many in a lane", [](EngineState &s) { s.VEHCOD(kL, 2, 0) = 700; }, "holds"},
      {"box out of order",
       [](EngineState &s) {
         // Box records at 10 and then 20 are reversed; NSERL 4 counts the two box vehicles so that
         // only the order is wrong.
         s.BOXCOD(kL, 3, 0) = 2;
         s.BOXCOD(kL, 3, 1) = pack::packBoxcod(2, 4, 5, 10);
         s.BOXCOD(kL, 3, 2) = pack::packBoxcod(2, 4, 5, 20);
         s.IBID(kL, 3, 1) = 301;
         s.IBID(kL, 3, 2) = 302;
         s.NSERL = 4;
       },
       "out of order"},
      {"too many in a box lane", [](EngineState &s) { s.BOXCOD(kL, 3, 0) = 51; }, "holds"},
      {"in the left bay short of its entry",
       [this](EngineState &s) {
         // A 150 ft left bay on the 1000 ft link begins at 850, so 849 is one foot short.
         s.LGEO3(kL) =
             pack::fullLanesPart(2) + pack::leftBayLanesPart(1) + pack::leftBayLengthPart(150);
         s.NTOTL(kL) = 3;
         s.VEHCOD(kL, 3, 0) = 0;
         push(kL, 3, Veh{.pos = 849, .id = 301});
         s.NSERL = 3;
       },
       "short of its entry"},
      {"in the right-turn bay short of its entry",
       [](EngineState &s) {
         // A 100 ft right bay begins at 900, so the vehicle moved to 899 is short.
         s.LGEO1(kL) = pack::packLgeo1(100, 0);
         s.IVPOS(kL, 1, 2) = 899;
       },
       "short of its entry"},
      {"in a lane the link does not have",
       [this](EngineState &s) {
         // Lane 3 on a link with two full lanes and no bay.
         s.VEHCOD(kL, 3, 0) = 0;
         push(kL, 3, Veh{.pos = 500, .id = 301});
         s.NSERL = 3;
       },
       "does not have"},
      {"more flow departures than departures",
       [](EngineState &s) {
         // NDEP4 may not exceed NDEP.
         s.NDEP(kL, 1) = 2;
         s.NDEP4(kL, 1) = 3;
       },
       "out of range"},
  };
  for (const Case &c : cases) {
    // State and checks are rebuilt for each case, so exactly one spoiled field drives the first
    // failure.
    SetUp();
    checks = RunInvariants{};
    c.spoil(st());
    const auto failures = check();
    ASSERT_FALSE(failures.empty()) << c.name;
    EXPECT_NE(failures[0].find(c.found), std::string::npos) << c.name << ": " << failures[0];
  }
}

TEST_F(RunInvariantsTest, StatisticsMayNotDecreaseWithinARun) {
  EngineState &s = st();
  s.NDEP(kL, 1) = 5;
  s.NDEP4(kL, 1) = 5;
  EXPECT_TRUE(check().empty());
  s.NDEP(kL, 1) = 4;
  s.NDEP4(kL, 1) = 4;
  ASSERT_EQ(check().size(), 1u);
  EXPECT_NE(checks.failures()[0].find("decreased"), std::string::npos);
  // After a new run, counts of zero are not a decrease, so only the earlier failure remains.
  s.ICASE = 2; // a new run starts from nothing
  s.NDEP(kL, 1) = s.NDEP4(kL, 1) = 0;
  EXPECT_EQ(check().size(), 1u);
}

} // namespace
} // namespace drovik::testing
