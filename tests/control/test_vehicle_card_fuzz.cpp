// Random and near-boundary discharge, turning, start-up, detector, grade and vehicle cards:
// each is either stored or refused with an ERROR line, and none writes outside a table (index
// checks and packed-field checks abort the test if one does).
#include "control/cards.h"
#include "control/engine_state.h"
#include "control/messages.h"
#include "support/engine_run.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace drovik {
namespace {

using Handler = void (*)(EngineState &);

struct Typed {
  int type;
  Handler handler;
};

constexpr Typed kCards[] = {{22, cardType22}, {24, cardType24}, {25, cardType25}, {26, cardType26},
                            {27, cardType27}, {28, cardType28}, {29, cardType29}, {30, cardType30},
                            {33, cardType33}, {34, cardType34}};

constexpr int kEdges[] = {-9999, -1,   0,    1,    2,    3,    4,    5,    6,    7,    8,    9,
                          10,    11,   12,   20,   28,   29,   100,  101,  200,  201,  999,  1000,
                          1115,  1116, 1800, 1801, 2000, 2001, 3047, 3048, 3049, 9999, 99999};

class CardFuzz : public ::testing::Test {
protected:
  void SetUp() override {
    st = makeEngineState(console, report);
    st->IUNIT = 2;
    st->MODEL = 1;
    storeCardDefaults(*st);
    storeModelDefaults(*st);
  }

  int field() {
    switch (rng() % 3) {
    case 0:
      return kEdges[rng() % std::size(kEdges)];
    case 1:
      return int(rng() % 200) - 20;
    default:
      return int(rng() % 109999) - 9999;
    }
  }

  // Link tables of earlier cards that the handlers read, filled with values those cards accept.
  void randomLinks() {
    for (int l = 1; l <= 20; ++l) {
      st->noteLink(l);
      st->IDNN(l) = 1 + int(rng() % 100);
      st->LGEO1(l) = int(rng() % 3001) * 10000 + int(rng() % 231);
      st->LGEO2(l) = 100000000 + st->IDNN(l) * 100000 + int(rng() % 100000);
      st->LGEO3(l) = int(rng() % 7) * 100000000 + int(rng() % 4) * 10000 + int(rng() % 2625);
      for (int lane = 1; lane <= 7; ++lane)
        st->NODLEG(l, lane) = int(rng() % 16) * 1000000 + int(rng() % 16) * 10000 +
                              int(rng() % 16) * 100 + int(rng() % 16);
    }
  }

  std::ostringstream console, report;
  std::unique_ptr<EngineState> st;
  std::mt19937 rng{20240611};
};

TEST_F(CardFuzz, EveryCardIsStoredOrRefusedWithAnError) {
  randomLinks();
  int refused = 0;
  for (int n = 0; n < 20000; ++n) {
    const Typed &c = kCards[rng() % std::size(kCards)];
    st->IDATA(1) = c.type;
    for (int k = 2; k <= 10; ++k)
      st->IDATA(k) = field();
    if (rng() % 2 == 0) // mostly links that exist
      st->IDATA(2) = 1 + int(rng() % 20);
    console.str("");
    report.str("");
    try {
      c.handler(*st);
    } catch (const EngineStop &stop) {
      ++refused;
      EXPECT_EQ(stop.status, 1);
      std::vector<std::string> lines = testing::splitLines(console.str());
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                              [](const std::string &l) { return l.starts_with(" ERROR"); }))
          << "card " << c.type;
    }
  }
  EXPECT_GT(refused, 1000);
  EXPECT_LT(refused, 19000);
}

} // namespace
} // namespace drovik
