#include "control/cards.h"
#include "control/engine_state.h"
#include "control/random.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace drovik {
namespace {

std::int64_t reference(std::int64_t x) { return (x * 65539) % (std::int64_t(1) << 31); }

TEST(Generator, StepMatchesHandValues) {
  EXPECT_EQ(nextSeed(1000), 65539000);
  EXPECT_EQ(nextSeed(65539000), 393225000); // 65539000 * 65539 wraps past 2^32
  EXPECT_EQ(nextSeed(0), 0);
  EXPECT_EQ(nextSeed(2147483647), 2147418109);
}

TEST(Generator, StepIsTheProductModulo2To31) {
  for (std::int64_t x : {1, 999, 1000, 12345, 54321, 32768, 32769, 65535, 65536, 99999, 1 << 20,
                         123456789, 1073741823, 1073741824, 2147483646, 2147483647})
    EXPECT_EQ(nextSeed(int(x)), reference(x)) << x;
}

TEST(Generator, UniformIsSeedTimes2ToMinus31) {
  EXPECT_EQ(uniformOf(0), 0.0f);
  EXPECT_EQ(uniformOf(1 << 30), 0.5f);
  EXPECT_EQ(uniformOf(2147483647), 1.0f); // rounds to 1.0 near 2^31
  EXPECT_EQ(uniformOf(65539000), float(65539000.0 / 2147483648.0));
}

TEST(Generator, RndnumAdvancesTheSeedAndCopiesIt) {
  int seed = 1000, out = -1;
  float u = -1.0f;
  RNDNUM(seed, out, u);
  EXPECT_EQ(seed, 65539000);
  EXPECT_EQ(out, 65539000);
  EXPECT_EQ(u, uniformOf(65539000));
  seed = 0;
  for (int k = 0; k < 3; ++k) {
    RNDNUM(seed, out, u);
    EXPECT_EQ(seed, 0);
    EXPECT_EQ(u, 0.0f);
  }
}

class StateTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { st_ = makeEngineState(console_, report_).release(); }
  static void TearDownTestSuite() { delete st_; }
  void SetUp() override { resetExecution(*st_); }
  static inline std::ostringstream console_, report_;
  static inline EngineState *st_ = nullptr;
  EngineState &st() { return *st_; }
};

using Antithetic = StateTest;

TEST_F(Antithetic, OnlyFlagOneMirrorsTheDraw) {
  for (int flag : {0, 2, 1}) {
    st().IANTI = flag;
    EXPECT_EQ(antithetic(st(), 0.25f), flag == 1 ? 0.75f : 0.25f) << flag;
  }
}

// SEEDST on two sources and one period: S runs from ISEED2, T from ISEED1, and every stream
// takes its place in the order below.
using Seedst = StateTest;

TEST_F(Seedst, FillsTheStreamsInOrder) {
  EngineState &s = st();
  s.ISEED1 = 1000;
  s.ISEED2 = 54321;
  s.NSRC = 2;
  s.NPER = 1;
  SEEDST(s);

  std::vector<std::int64_t> S{54321}, T{1000};
  for (int k = 0; k < 200; ++k) {
    S.push_back(reference(S.back()));
    T.push_back(reference(T.back()));
  }
  // S[1..15] source 1, S[16..30] source 2.
  for (int j = 1; j <= 15; ++j) {
    EXPECT_EQ(s.SDSRC(1, j), S[std::size_t(j)]) << j;
    EXPECT_EQ(s.SDSRC(2, j), S[std::size_t(15 + j)]) << j;
  }
  // Per source, per period 1..NPER+1: generation (= arrival), then entry.
  EXPECT_EQ(s.SDGEN(1, 1), T[1]);
  EXPECT_EQ(s.SDENT(1, 1), T[2]);
  EXPECT_EQ(s.SDGEN(1, 2), T[3]);
  EXPECT_EQ(s.SDENT(1, 2), T[4]);
  EXPECT_EQ(s.SDGEN(2, 1), T[5]);
  EXPECT_EQ(s.SDENT(2, 2), T[8]);
  for (int k = 1; k <= 2; ++k)
    for (int m = 1; m <= 2; ++m)
      EXPECT_EQ(s.SDARR(k, m), s.SDGEN(k, m));
  // Each bus line keeps one of three draws.
  EXPECT_EQ(s.SDLIN(1), S[31]);
  EXPECT_EQ(s.SDLIN(2), S[34]);
  EXPECT_EQ(s.SDLIN(50), S[178]);
  // Then one kept, one passed over, three kept.
  EXPECT_EQ(s.SDBYP, S[181]);
  EXPECT_EQ(s.SDBUS, S[183]);
  EXPECT_EQ(s.SDBOX, S[184]);
  EXPECT_EQ(s.SDMOV, S[185]);
  EXPECT_EQ(s.ISEED1, 1000);
  EXPECT_EQ(s.ISEED2, 54321);
  // Pinned by hand: the first stream of T.
  EXPECT_EQ(s.SDGEN(1, 1), 65539000);
  EXPECT_EQ(s.SDENT(1, 1), 393225000);
}

// The type-3 card derives each run's seeds from the card and the seeds of the odd run before; a
// run in a state of its own works out the same seeds from program start.
struct SeedCase {
  int run;
  int d2;
  std::int64_t seed1, seed2;
  int anti;
};

class RunSeeds : public StateTest, public ::testing::WithParamInterface<SeedCase> {};

TEST_P(RunSeeds, FollowTheRunNumber) {
  const SeedCase c = GetParam();
  EngineState &s = st();
  s.periodCount = 1;
  for (s.ICASE = 1; s.ICASE <= c.run; ++s.ICASE) {
    s.seedCards = 0; // the run's reset
    s.IDATA.fill(0);
    s.IDATA(1) = 3;
    s.IDATA(2) = c.d2;
    s.IDATA(3) = 1000;
    s.IDATA(4) = 12345;
    cardType3(s);
    deriveRunSeeds(s);
  }
  EXPECT_EQ(s.ISEED1, c.seed1);
  EXPECT_EQ(s.ISEED2, c.seed2);
  EXPECT_EQ(s.IANTI, c.anti);
  EXPECT_EQ(s.NPER, 1);

  s.ICASE = c.run;
  s.ISDSV1 = s.ISDSV2 = s.ISEED1 = s.ISEED2 = -1;
  replaySavedSeeds(s);
  deriveRunSeeds(s);
  EXPECT_EQ(s.ISEED1, c.seed1);
  EXPECT_EQ(s.ISEED2, c.seed2);
}

// Two type-3 cards: run 1 keeps the later card's seeds, a later odd run draws once per card.
TEST_F(StateTest, SeedsOfTwoTypeThreeCards) {
  EngineState &s = st();
  s.periodCount = 1;
  for (s.ICASE = 1; s.ICASE <= 3; ++s.ICASE) {
    s.seedCards = 0;
    for (int seed : {1000, 2000}) {
      s.IDATA.fill(0);
      s.IDATA(1) = 3;
      s.IDATA(3) = seed;
      s.IDATA(4) = seed + 1;
      cardType3(s);
    }
    deriveRunSeeds(s);
  }
  EXPECT_EQ(s.ISEED1, reference(reference(2000)));
  EXPECT_EQ(s.ISEED2, reference(reference(2001)));
  s.ICASE = 3;
  replaySavedSeeds(s);
  EXPECT_EQ(s.ISDSV1, 2000);
  EXPECT_EQ(s.ISDSV2, 2001);
}

const std::int64_t a1 = reference(1000), b1 = reference(12345);
const std::int64_t a2 = reference(a1), b2 = reference(b1);

INSTANTIATE_TEST_SUITE_P(
    RunsOneToFive, RunSeeds,
    ::testing::Values(SeedCase{1, 0, 1000, 12345, 0}, SeedCase{2, 0, 1000, 12345, 1},
                      SeedCase{3, 0, a1, b1, 0}, SeedCase{4, 0, a1, b1, 1},
                      SeedCase{5, 0, a2, b2, 0}, SeedCase{1, 1, 1000, 12345, 1},
                      SeedCase{2, 1, 1000, 12345, 0}, SeedCase{3, 1, a1, b1, 1},
                      SeedCase{4, 1, a1, b1, 0}, SeedCase{1, 2, 1000, 12345, 2},
                      SeedCase{2, 2, 1000, 12345, 1}, SeedCase{3, 2, a1, b1, 2},
                      SeedCase{4, 2, a1, b1, 1}, SeedCase{5, 2, a2, b2, 2}));

} // namespace
} // namespace drovik
