#include "control/clock.h"
#include "control/engine_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>

namespace drovik {
namespace {

// One state for the whole file: it is large, and resetExecution puts it back to program start.
class EngineStateTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { st_ = makeEngineState(console_, report_).release(); }
  static void TearDownTestSuite() { delete st_; }
  void SetUp() override { resetExecution(*st_); }

  static inline std::ostringstream console_, report_;
  static inline EngineState *st_ = nullptr;
  EngineState &st() { return *st_; }
};

TEST_F(EngineStateTest, RunResetRestoresSpecialInitialValues) {
  EngineState &s = st();
  s.noteLink(200);
  s.VSENS(200, 9, 699) = 0.0f;
  s.LUSTRT(3, 2) = -40;
  s.TCOUNT(200, 1) = 7;
  s.TFIRST(1, 9) = 8;
  s.REFT(5, 5) = 1;
  s.QSUM(6, 6) = 4000;
  s.QNEW(7, 7) = 0;
  s.DEPTIM(8, 8, 5) = 12.0f;
  s.HWSCAL(100) = 0.5f;
  s.VEHCOD(200, 9, 0) = 3;
  s.BOXCOD(1, 1, 50) = 2;
  s.SIGPLN(49, 4) = 1;
  s.ISIM = 500;
  s.NSERL = 77;
  s.KLINK = 12;
  s.SDSTRT = 5;
  INITRN(s);

  EXPECT_EQ(s.VSENS(200, 9, 699), 1.0f);
  EXPECT_EQ(s.VSENS(1, 1, 0), 1.0f);
  EXPECT_EQ(s.LUSTRT(3, 2), -999999);
  EXPECT_EQ(s.TCOUNT(200, 1), 999999);
  EXPECT_EQ(s.TFIRST(1, 9), 999999);
  EXPECT_EQ(s.REFT(5, 5), 99999);
  EXPECT_EQ(s.QSUM(6, 6), -1);
  EXPECT_EQ(s.QNEW(7, 7), 1);
  EXPECT_EQ(s.DEPTIM(8, 8, 5), -999.0f);
  for (int n = 1; n <= 100; ++n)
    EXPECT_EQ(s.HWSCAL(n), 1.0f) << n;
  EXPECT_EQ(s.VEHCOD(200, 9, 0), 0);
  EXPECT_EQ(s.BOXCOD(1, 1, 50), 0);
  EXPECT_EQ(s.SIGPLN(49, 4), 0);
  EXPECT_EQ(s.ISIM, -1);
  EXPECT_EQ(s.NSERL, 0);
  EXPECT_EQ(s.NXTPRT, 100);
  EXPECT_EQ(s.KLINK, 0);
  EXPECT_EQ(s.SDSTRT, 76549);
  EXPECT_EQ(s.NINT, 49);
  EXPECT_EQ(s.NMAXN, 100);
  EXPECT_EQ(s.MAXLNK, 110);
  const int mvord[] = {6, 4, 3, 1, 2, 5, 7, 8};
  for (int k = 1; k <= 8; ++k)
    EXPECT_EQ(s.MVORD(k), mvord[k - 1]);
}

TEST_F(EngineStateTest, ExecutionTablesSurviveTheRunReset) {
  EngineState &s = st();
  s.noteLink(200);
  s.FLOWR(200, 8, 30) = 412.0f;
  s.SPDR(1, 1, 1) = 33.5f;
  s.SUMFLW(4, 7) = 9.0f;
  s.FACT21(21) = 1.44f;
  s.ISDSV1 = 4321;
  s.LEGFLG = 1;
  s.ICASE = 3;
  INITRN(s);
  EXPECT_EQ(s.FLOWR(200, 8, 30), 412.0f);
  EXPECT_EQ(s.SPDR(1, 1, 1), 33.5f);
  EXPECT_EQ(s.SUMFLW(4, 7), 9.0f);
  EXPECT_EQ(s.FACT21(21), 1.44f);
  EXPECT_EQ(s.ISDSV1, 4321);
  EXPECT_EQ(s.LEGFLG, 1);
  EXPECT_EQ(s.ICASE, 3);
}

// The reset clears the link tables only as far as links were used since the last reset; that
// bound must cover every link written, and a second reset starts from nothing used.
TEST_F(EngineStateTest, RunResetCoversTheLinksUsedSinceTheLastReset) {
  EngineState &s = st();
  s.noteLink(4);
  s.IVPOS(4, 9, 699) = 1200;
  s.LUSTRT(4, 1) = -3;
  s.NODUSE(150) = 150; // node tables are small and always cleared in full
  INITRN(s);
  EXPECT_EQ(s.IVPOS(4, 9, 699), 0);
  EXPECT_EQ(s.LUSTRT(4, 1), -999999);
  EXPECT_EQ(s.NODUSE(150), 0);
  EXPECT_EQ(s.linkMark(), 0);
}

// Clearing a row prefix of a large table: the rows past it keep what they hold.
TEST(IndexArray, ClearingARowPrefixOfALargeTable) {
  using Big = IndexArray<int, Dim{1, 10}, Dim{1, 9}, Dim{0, 699}>; // 25,200 bytes a row
  auto t = std::make_unique<Big>("BIG");
  for (int rows : {0, 1, 3, 10}) {
    t->fill(7);
    t->fillRows(rows, 0);
    for (int l = 1; l <= 10; ++l)
      for (int slot : {0, 350, 699})
        EXPECT_EQ((*t)(l, 9, slot), l <= rows ? 0 : 7) << rows << " rows, link " << l;
  }
}

// Tables cut from one arena: each starts zeroed and aligned, none overlaps the one before, and a
// table the arena has no room for still gets storage of its own.
TEST(TableArena, HandsOutAlignedZeroedBlocksAndFallsBackWhenFull) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "tables keep blocks of their own under the address sanitizer";
#endif
  TableArena arena(3 * 4096);
  auto *small = static_cast<char *>(arena.take(100));
  auto *next = static_cast<char *>(arena.take(8));
  auto *page = static_cast<char *>(arena.take(4096));
  ASSERT_NE(small, nullptr);
  ASSERT_NE(next, nullptr);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(next) % 64, 0u);
  EXPECT_GE(next, small + 100);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(page) % 4096, 0u);
  EXPECT_EQ(arena.take(2 * 4096), nullptr); // one page is left
  EXPECT_EQ(std::count(page, page + 4096, 0), 4096);

  using Big = IndexArray<int, Dim{1, 10}, Dim{1, 9}, Dim{0, 699}>;
  auto own = std::make_unique<Big>("BIG", 5, true, &arena);
  EXPECT_EQ((*own)(10, 9, 699), 5);
  (*own)(1, 1, 0) = 9;
  EXPECT_EQ(*page, 0); // not written through the full arena
}

// A new state's tables hold their initial values already, so its first run reset sweeps none;
// checked builds make sure nothing wrote one before, and the resets after it sweep as before.
TEST(TableRegistryDeathTest, OnlyTheFirstRunResetOfANewStateSweepsNothing) {
  std::ostringstream console, report;
  auto s = makeEngineState(console, report);
  INITRN(*s);
  s->PHMOV(4, 200, 9, 5, 2) = 5;
  INITRN(*s);
  EXPECT_EQ(s->PHMOV(4, 200, 9, 5, 2), 0);

#ifdef DROVIK_INDEX_CHECKS
  auto early = makeEngineState(console, report);
  early->IDATA(3) = 7;
  EXPECT_DEATH(INITRN(*early), "written before the first run");
#endif
}

// A link table whose initial value is not 0 gets it for the links noted, as they are noted;
// checked builds stop at a link not noted.
TEST(TableRegistryDeathTest, LinkTablesAreFilledAsTheirLinksAreNoted) {
  std::ostringstream console, report;
  auto s = makeEngineState(console, report);
  INITRN(*s);
  s->noteLink(3);
  EXPECT_EQ(s->LUSTRT(3, 9), -999999);
  EXPECT_EQ(s->DEPTIM(1, 1, 5), -999.0f);
  s->LUSTRT(3, 9) = 7;
  s->noteLink(5);
  EXPECT_EQ(s->LUSTRT(3, 9), 7); // rows filled before keep what the run wrote
  EXPECT_EQ(s->LUSTRT(5, 1), -999999);
  INITRN(*s);
  EXPECT_EQ(s->LUSTRT(3, 9), -999999);
#ifdef DROVIK_INDEX_CHECKS
  EXPECT_DEATH(s->LUSTRT(6, 1) = 0, "link 6 of LUSTRT was not noted");
#endif
}

TEST(IndexArrayDeathTest, AnIndexOutsideItsBoundsStopsWithTheTableName) {
#ifdef DROVIK_INDEX_CHECKS
  std::ostringstream console, report;
  auto s = makeEngineState(console, report);
  EXPECT_DEATH(s->IVPOS(201, 1, 1) = 0, "IVPOS");
  EXPECT_DEATH(s->VEHCOD(1, 0, 1) = 0, "dimension 2 of VEHCOD is outside 1..9");
  EXPECT_DEATH(s->BOXCOD(1, 1, 51) = 0, "BOXCOD");
#else
  GTEST_SKIP() << "index checks are off in this build";
#endif
}

} // namespace
} // namespace drovik
