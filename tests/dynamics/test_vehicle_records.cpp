// Packed words of the vehicle record and of the tables the entry reads.
#include "control/packing.h"

#include <gtest/gtest.h>

namespace drovik {
namespace {

// Lengths and accelerations are in tenths.
struct LengthCase {
  int length, accel; // packed
  int word;          // expected word
  int readAccel;     // acceleration read back
};

// The word is length * 1000000 plus the acceleration's size, held to 999, and carries the
// acceleration's sign, so (40, -1) gives -40000001 and readers drop the sign.
TEST(VehicleRecord, LengthWordKeepsTheSignOfTheAcceleration) {
  const LengthCase cases[] = {
      {150, 0, 150000000, 0},      {150, 37, 150000037, 37},
      {150, -37, -150000037, -37}, {400, -999, -400000999, -999},
      {400, 1500, 400000999, 999}, {400, -2500, -400000999, -999}, // held to +-999
      {999, 999, 999000999, 999},  {40, -1, -40000001, -1},
  };
  for (const LengthCase &c : cases) {
    const int word = pack::packIvlen(c.length, c.accel);
    EXPECT_EQ(word, c.word) << c.length << " " << c.accel;
    EXPECT_EQ(pack::lengthTenths(word), c.length) << c.accel;
    EXPECT_EQ(pack::lastAccelTenths(word), c.readAccel) << c.accel;
  }
}

TEST(VehicleRecord, TimeWordOfABusAndItsMovedMark) {
  // Bus line * 10000000 + dwell * 100000 + time gives 71200612 for (7, 12, 612); movedMark negates
  // a word only once and readers ignore the sign.
  const int word = pack::packIvtim(7, 12, 612);
  EXPECT_EQ(word, 71200612);
  const int moved = pack::movedMark(word);
  EXPECT_EQ(moved, -71200612);
  EXPECT_EQ(pack::movedMark(moved), moved);
  for (int w : {word, moved}) {
    EXPECT_EQ(pack::busLine(w), 7);
    EXPECT_EQ(pack::dwellLeft(w), 12);
    EXPECT_EQ(pack::timeOf(w), 612);
  }
  // (20, 99, 99998) fills all nine digits: 209999998.
  EXPECT_EQ(pack::packIvtim(20, 99, 99998), 209999998);
}

TEST(VehicleRecord, TimeOfAVehicleIsItsDueTimeHeldBelowThePassOverMark) {
  EXPECT_EQ(pack::packIvtim(0, 0, 523), 523);
  EXPECT_EQ(pack::packIvtim(0, 0, 150000), 99998); // 99999 marks a record the walk passes
  // Times are held to 0..99998.
  EXPECT_EQ(pack::packIvtim(0, 0, -4), 0);
  EXPECT_EQ(pack::busLine(523), 0);
  EXPECT_EQ(pack::timeOf(523), 523);
}

TEST(VehicleRecord, FreeFlowWordHoldsItsTimeToFourDigits) {
  // Link length * 10000 plus arrival, held to 0..9999, so 12000 becomes 9999 and -3 becomes 0.
  const int word = pack::packItfree(2295, 1234);
  EXPECT_EQ(word, 22951234);
  EXPECT_EQ(pack::freeLinkLength(word), 2295);
  EXPECT_EQ(pack::freeArrival(word), 1234);
  EXPECT_EQ(pack::packItfree(99999, 12000), 999999999);
  EXPECT_EQ(pack::packItfree(500, -3), 5000000);
}

TEST(VehicleRecord, CodeSensitivityAndSerialWords) {
  // Kind * 100000000 + move * 1000000 + gap * 10000; readers also accept the negated code.
  const int code = pack::packVehcod(4, 12, 9);
  EXPECT_EQ(code, 412090000);
  EXPECT_EQ(pack::vehicleKind(-code), 4);
  EXPECT_EQ(pack::vehicleMove(-code), 12);
  EXPECT_EQ(pack::vehicleGap(-code), 9);
  // Sensitivity hundredths * 1000 + class.
  const int sen = pack::packIvsen(98, 3);
  EXPECT_EQ(sen, 98003);
  EXPECT_EQ(pack::sensitivityHundredths(sen), 98);
  EXPECT_EQ(pack::sensitivityClass(sen), 3);
  // Serial * 100 + node, with no bound on the node, so (1, 100) gives 100 + 100 = 200.
  EXPECT_EQ(pack::packIvid(4711, 57), 471157);
  EXPECT_EQ(pack::packIvid(1, 100), 200); // node 100 carries into the serial digits
}

} // namespace
} // namespace drovik
