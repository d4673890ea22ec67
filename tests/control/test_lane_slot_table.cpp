// The per-vehicle lane tables: the clearing of the free slots of a lane and the run reset must
// leave every slot they cover at its initial value, however the slots were written, and nothing
// else changed.
#include "control/lane_slot_table.h"

#include <gtest/gtest.h>
#include <utility>

namespace drovik {
namespace {

struct LaneSlotTableTest : ::testing::Test {
  LaneSlotTableTest() { registry.resetRunTables(); } // the first run starts

  TableRegistry registry;
  LaneSlotTable<int> table{&registry, "FLAGS"};

  // Slots used+1..699 of (link, lane) read zero, slots 1..used hold `kept`.
  void expectCleared(int link, int lane, int used, int kept) const {
    for (int slot = 1; slot <= used; ++slot)
      ASSERT_EQ(table(link, lane, slot), kept) << "slot " << slot;
    for (int slot = used + 1; slot <= kVehSlot.hi; ++slot)
      ASSERT_EQ(table(link, lane, slot), 0) << "slot " << slot;
  }
};

TEST_F(LaneSlotTableTest, ClearingZeroesEverySlotWrittenBeyondTheVehicles) {
  struct Case {
    int written; // slots 1..written set to 7
    int used;    // vehicles left in the lane
  } cases[] = {{0, 0}, {5, 5}, {5, 2}, {5, 0}, {699, 698}, {699, 0}, {3, 10}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "written " << c.written << " used " << c.used);
    for (int slot = 1; slot <= c.written; ++slot)
      table(4, 2, slot) = 7;
    table.clearAbove(4, 2, c.used);
    for (int slot = 1; slot <= std::min(c.used, c.written); ++slot)
      ASSERT_EQ(table(4, 2, slot), 7);
    for (int slot = std::min(c.used, c.written) + 1; slot <= kVehSlot.hi; ++slot)
      ASSERT_EQ(table(4, 2, slot), 0) << "slot " << slot;
    table.clearAbove(4, 2, 0);
  }
}

TEST_F(LaneSlotTableTest, SlotsCopiedUpwardAreClearedToo) {
  table(1, 1, 1) = 3;
  for (int slot = 1; slot < 40; ++slot) // a record shifted back slot by slot
    table(1, 1, slot + 1) = table(1, 1, slot);
  table.clearAbove(1, 1, 1);
  expectCleared(1, 1, 1, 3);
}

TEST_F(LaneSlotTableTest, ClearingLeavesOtherLanesAndLinksAlone) {
  table(2, 3, 9) = table(2, 4, 9) = table(3, 3, 9) = 5;
  table.clearAbove(2, 3, 0);
  EXPECT_EQ(table(2, 3, 9), 0);
  EXPECT_EQ(table(2, 4, 9), 5);
  EXPECT_EQ(table(3, 3, 9), 5);
}

// The lane tables of a registry share their storage, cell by cell: each keeps its own values.
TEST_F(LaneSlotTableTest, TablesSharingTheStorageKeepTheirOwnCells) {
  LaneSlotTable<float> speeds{&registry, "SPEEDS"};
  for (int slot = 0; slot <= kVehSlot.hi; ++slot) {
    table(200, 9, slot) = slot + 1;
    speeds(200, 9, slot) = -0.5f * float(slot);
  }
  for (int slot = 0; slot <= kVehSlot.hi; ++slot) {
    ASSERT_EQ(table(200, 9, slot), slot + 1) << "slot " << slot;
    ASSERT_EQ(speeds(200, 9, slot), -0.5f * float(slot)) << "slot " << slot;
  }
  speeds.clearAbove(200, 9, 0);
  expectCleared(200, 8, 0, 0);
  for (int slot = 1; slot <= kVehSlot.hi; ++slot)
    ASSERT_EQ(table(200, 9, slot), slot + 1) << "slot " << slot;
}

TEST_F(LaneSlotTableTest, RunResetStartsEveryLaneEmpty) {
  registry.noteLink(6);
  table(6, 9, 600) = 1;
  table(6, 1, 0) = 4; // slot 0 holds a lane's count
  table(200, 9, 699) = 2;
  registry.resetRunTables();
  EXPECT_EQ(table(6, 9, 600), 0);
  EXPECT_EQ(table(6, 1, 0), 0);
  EXPECT_EQ(table(200, 9, 699), 0);
  table(6, 9, 20) = 1; // written again after the reset: still found by the clearing
  table.clearAbove(6, 9, 0);
  expectCleared(6, 9, 0, 0);
}

// Filled at once or lane by lane on first use, a table reads its initial value wherever nothing
// was written, through either accessor, before and after clearing and the run reset.
template <class Table> void expectNonZeroInitialValueKept(Table &sensitivity, TableRegistry &runs) {
  runs.resetRunTables(); // a run starts
  const Table &read = sensitivity;
  EXPECT_EQ(read(3, 2, 5), 1.0f);
  EXPECT_EQ(sensitivity(4, 1, 0), 1.0f); // a read through the writable accessor fills too
  sensitivity(3, 2, 0) = sensitivity(3, 2, 1) = sensitivity(3, 2, 8) = 0.5f;
  EXPECT_EQ(read(3, 2, 2), 1.0f);
  EXPECT_EQ(read(3, 2, 699), 1.0f);
  EXPECT_EQ(read(3, 3, 1), 1.0f);
  sensitivity.clearAbove(3, 2, 1);
  EXPECT_EQ(read(3, 2, 1), 0.5f);
  EXPECT_EQ(read(3, 2, 8), 1.0f);
  sensitivity(3, 2, 9) = 0.25f; // written past what was cleared: no old value shows through
  EXPECT_EQ(read(3, 2, 8), 1.0f);
  EXPECT_EQ(read(3, 2, 9), 0.25f);
  runs.resetRunTables();
  for (const auto &[link, lane] : {std::pair{3, 2}, std::pair{4, 1}})
    for (int slot = 0; slot <= kVehSlot.hi; ++slot)
      ASSERT_EQ(read(link, lane, slot), 1.0f) << "slot " << slot;
}

TEST_F(LaneSlotTableTest, ClearingAndResetPutBackANonZeroInitialValue) {
  LaneSlotTable<float> filledAtOnce{&registry, "SENS", 1.0f};
  expectNonZeroInitialValueKept(filledAtOnce, registry);
  TableRegistry other;
  LaneSlotTable<float, true> filledOnUse{&other, "VSENS", 1.0f};
  expectNonZeroInitialValueKept(filledOnUse, other);
}

} // namespace
} // namespace drovik
