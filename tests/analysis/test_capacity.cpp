/*
 * Table-driven tests of ComputeCapacity, which reads a CapacityInputs of texts and separation
 * codes and returns the label texts L, R, W90, capacity and an optional Q15, or an error.
 * geometry, isolated and affected build inputs for analysis types 0, 1 and 2. kCases feeds the
 * parameterized CapacityTable suite, and each case is named by its name field. The other tests
 * cover the six-significant-digit display, empty results for a zero cycle or peak-hour factor, a
 * result beyond single precision, error messages that quote the bad input, and timing texts that a
 * type never parses.
 */
#include "analysis/capacity.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace analysis {
namespace {

// One row: the inputs that differ from a new window and the texts the labels show.
struct CapacityCase {
  // This becomes the gtest case name, so it must be unique and made only of letters, digits and
  // underscores.
  const char *name;
  CapacityInputs in;
  const char *L;
  const char *R;
  const char *W90;
  const char *capacity;
  // nullopt means no Q15 text is produced at all, as in type 0. An empty string means Q15 was left
  // blank.
  std::optional<std::string> q15;
};

// Starts from a default CapacityInputs, so every field not set here keeps a new window's value.
CapacityInputs geometry(int type, const char *width, int left, int right, const char *grade) {
  CapacityInputs in;
  in.analysisType = type;
  in.width = width;
  in.leftSeparation = left;
  in.rightSeparation = right;
  in.grade = grade;
  return in;
}

// Markings on both sides, width 2.5 and a level grade give the new-window geometry (W90 3.05).
// Only the own timing, Q60 and PHF vary.
CapacityInputs isolated(const char *cycle, const char *green2, const char *q60, const char *phf) {
  CapacityInputs in = geometry(IsolatedSignal, "2.5", Marking, Marking, "0");
  in.ownCycle = cycle;
  in.ownGreen2 = green2;
  in.q60 = q60;
  in.phf = phf;
  return in;
}

// Type 2 reads the downstream intersection only; the own timing holds texts that would fail.
CapacityInputs affected(const char *cycle, const char *green3, const char *green4, const char *q60,
                        const char *phf) {
  CapacityInputs in = geometry(AffectedSignal, "2.5", Marking, Marking, "0");
  in.ownCycle = "x";
  in.ownGreen2 = "x";
  // Only the downstream cycle and greens 3 and 4 feed type 2's capacity.
  in.downCycle = cycle;
  in.downGreen3 = green3;
  in.downGreen4 = green4;
  in.q60 = q60;
  in.phf = phf;
  return in;
}

// W90 is width + L + R, for example 2.5 − 0.32 − 0.32 = 1.86 for guide bars. Q15 is Q60 / PHF
// rounded, for example 1100 / 0.9 = 1222.2 shown as "1222", and 1500 / 0.85 = 1764.7 shown as
// "1765".
const CapacityCase kCases[] = {
    {"NewWindow", CapacityInputs{}, "0.55", "0", "3.05", "9036", std::nullopt},
    {"GuideBarsHalfRoundsUp", geometry(0, "2.5", GuideBar, GuideBar, "0"), "-0.32", "-0.32", "1.86",
     "7115", std::nullopt},
    {"MarkingsDownhill", geometry(0, "5.0", Marking, Marking, "-10"), "0.55", "0", "5.55", "13728",
     std::nullopt},
    {"PhysicalUphill", geometry(0, "1.5", Physical, Physical, "10"), "-0.55", "-0.55", "0.4",
     "4519", std::nullopt},
    {"PhysicalLeftMarkingRight", geometry(0, "2.5", Physical, Marking, "0"), "-0.55", "0", "1.95",
     "7260", std::nullopt},
    {"MarkingLeftPhysicalRight", geometry(0, "2.5", Marking, Physical, "0"), "0.55", "-0.55", "2.5",
     "8148", std::nullopt},
    {"GuideBarLeftPhysicalRight", geometry(0, "3", GuideBar, Physical, "2.5"), "-0.32", "-0.55",
     "2.13", "7456", std::nullopt},
    // Values that depend on the precision of each step: W90, L, R and the capacity stored in
    // single precision, the arithmetic in extended precision.
    {"SinglePrecisionW90", geometry(0, "1.50", Marking, Marking, "-6.93"), "0.55", "0", "2.05",
     "7678", std::nullopt},
    {"CapacityStoredInSinglePrecision", geometry(0, "1.50", Marking, Marking, "-5.34"), "0.55", "0",
     "2.05", "7620", std::nullopt},
    {"ArithmeticInExtendedPrecision", geometry(0, "1.50", Physical, Physical, "-3.78"), "-0.55",
     "-0.55", "0.4", "4846", std::nullopt},
    {"SinglePrecisionAdjustments", geometry(0, "1.51", Physical, Physical, "1.98"), "-0.55",
     "-0.55", "0.41", "4725", std::nullopt},
    {"IsolatedExample", isolated("60", "30", "0", "0.9"), "0.55", "0", "3.05", "5422", "0"},
    {"IsolatedNewTiming", isolated("20", "0", "0", "0.9"), "0.55", "0", "3.05", "319", "0"},
    {"IsolatedPeakFlow", isolated("65", "25", "1100", "0.9"), "0.55", "0", "3.05", "4187", "1222"},
    {"AffectedGreensAdd", affected("80", "20", "15", "1500", "0.85"), "0.55", "0", "3.05", "4731",
     "1765"},
    {"AffectedNewTiming", affected("20", "0", "0", "0", "0.9"), "0.55", "0", "3.05", "319", "0"},
};

// gtest prints the parameter with this, so failure messages show the case name rather than raw
// bytes.
void PrintTo(const CapacityCase &c, std::ostream *os) { *os << c.name; }

class CapacityTable : public testing::TestWithParam<CapacityCase> {};

TEST_P(CapacityTable, ShowsTheTexts) {
  const CapacityCase &c = GetParam();
  const CapacityResult r = ComputeCapacity(c.in);
  // The test stops on an error so that a failed result's texts are never compared. The error text
  // is streamed into the message.
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.texts.L, c.L);
  EXPECT_EQ(r.texts.R, c.R);
  EXPECT_EQ(r.texts.W90, c.W90);
  EXPECT_EQ(r.texts.capacity, c.capacity);
  EXPECT_EQ(r.texts.q15, c.q15);
}

// The lambda names each instantiated test after its case's name field.
INSTANTIATE_TEST_SUITE_P(Cases, CapacityTable, testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Capacity, SeparationChangesW90) {
  const auto w90 = [](int left, int right) {
    return ComputeCapacity(geometry(0, "2.5", left, right, "0")).texts.W90;
  };
  // Physical on both sides: 2.5 − 0.55 − 0.55 = 1.4.
  EXPECT_EQ(w90(Physical, Physical), "1.4");
  EXPECT_EQ(w90(Physical, Marking), "1.95"); // right side: +0.55
  EXPECT_EQ(w90(Marking, Physical), "2.5");  // left side: +1.10
}

TEST(Capacity, SixSignificantDigitsDisplay) {
  // These are the inputs of GuideBarsHalfRoundsUp. The default display rounds 7114.5 to "7115",
  // and the six-digit display keeps the half.
  const CapacityResult r = ComputeCapacity(geometry(0, "2.5", GuideBar, GuideBar, "0"),
                                           CapacityDisplay::SixSignificantDigits);
  EXPECT_EQ(r.texts.W90, "1.86");
  EXPECT_EQ(r.texts.capacity, "7114.5");
  const CapacityResult s =
      ComputeCapacity(isolated("65", "25", "1100", "0.9"), CapacityDisplay::SixSignificantDigits);
  // 1100 / 0.9 = 1222.22 to six significant digits.
  EXPECT_EQ(s.texts.q15, "1222.22");
}

// A cycle or peak-hour factor of 0 never divides: its result is left empty, the rest computed.
TEST(Capacity, ZeroCycleOrPeakHourFactorLeavesItsResultEmpty) {
  // With cycle 0 only the capacity is blank. W90 is still computed, and Q15 is 1100 / 0.9, shown
  // as 1222.
  const CapacityResult cycle0 = ComputeCapacity(isolated("0", "0", "1100", "0.9"));
  ASSERT_TRUE(cycle0.ok());
  EXPECT_EQ(cycle0.texts.W90, "3.05");
  EXPECT_EQ(cycle0.texts.capacity, "");
  EXPECT_EQ(cycle0.texts.q15, "1222");

  const CapacityResult phf0 = ComputeCapacity(isolated("60", "30", "1100", "0"));
  ASSERT_TRUE(phf0.ok());
  EXPECT_EQ(phf0.texts.capacity, "5422");
  EXPECT_EQ(phf0.texts.q15, "");

  // "0.00" counts as a zero factor just like "0". Type 2's zero downstream cycle blanks the
  // capacity as well.
  const CapacityResult both = ComputeCapacity(affected("0", "0", "0", "0", "0.00"));
  ASSERT_TRUE(both.ok());
  EXPECT_EQ(both.texts.capacity, "");
  EXPECT_EQ(both.texts.q15, "");

  // Type 0 neither divides by the cycle nor shows Q15.
  CapacityInputs type0 = isolated("0", "0", "0", "0");
  // Type 0 never reads the cycle, so the full 9036 stands. Its Q15 is nullopt, unlike the empty
  // string a zero PHF gives in type 1.
  type0.analysisType = Uninterrupted;
  const CapacityResult t0 = ComputeCapacity(type0);
  EXPECT_EQ(t0.texts.capacity, "9036");
  EXPECT_EQ(t0.texts.q15, std::nullopt);
}

TEST(Capacity, ResultTooLargeForSinglePrecisionIsEmpty) {
  // 1e37 still parses and gives W90 1e+37, but the capacity exceeds single precision. That
  // capacity is left empty without an error.
  const CapacityResult r = ComputeCapacity(geometry(0, "1e37", Marking, Marking, "0"));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.texts.W90, "1e+37");
  EXPECT_EQ(r.texts.capacity, "");
}

TEST(Capacity, InputThatIsNoNumberStopsWithItsMessage) {
  struct Case {
    const char *name;
    CapacityInputs in;
    const char *inMessage;
  };
  // The comma makes "2,5" unparseable as a number.
  CapacityInputs width = geometry(0, "2,5", Marking, Marking, "0");
  CapacityInputs q60InType0; // read in every type
  q60InType0.q60 = "abc";
  // 1e39 is already out of single-precision range when parsed, so it is an error, while 1e37 only
  // blanks the capacity.
  CapacityInputs huge = geometry(0, "1e39", Marking, Marking, "0");
  CapacityInputs greenAffected = affected("60", "20", "x", "0", "0.9");
  CapacityInputs separation;
  // Code 3 is outside the known separations, and likewise outside the known analysis types. Those
  // messages name the field because there is no text to quote.
  separation.rightSeparation = 3;
  CapacityInputs type;
  type.analysisType = 3;
  const Case cases[] = {
      {"width", width, "「2,5」"},
      {"q60", q60InType0, "「abc」"},
      {"overflow", huge, "「1e39」"},
      {"green", greenAffected, "「x」"},
      {"separation", separation, "分隔型式"},
      {"type", type, "分析型態"},
  };
  for (const Case &c : cases) {
    const CapacityResult r = ComputeCapacity(c.in);
    EXPECT_FALSE(r.ok()) << c.name;
    // Each message must hold the offending text in 「」 or the field's name.
    EXPECT_NE(r.error.find(c.inMessage), std::string::npos) << c.name << ": " << r.error;
  }
}

// Type 0 parses neither cycle. Type 1 parses only the own cycle, so "x" in the downstream cycle is
// harmless.
TEST(Capacity, TimingOfOtherTypesIsNotRead) {
  CapacityInputs in;
  in.ownCycle = "x";
  in.downCycle = "x";
  EXPECT_TRUE(ComputeCapacity(in).ok());
  in.analysisType = IsolatedSignal;
  in.ownCycle = "60";
  EXPECT_TRUE(ComputeCapacity(in).ok());
}

} // namespace
} // namespace analysis
