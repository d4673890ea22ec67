// Cards of discharge, turning, start-up, detectors, grades and vehicle data: the defaults by
// model flag and the values each card stores, against values worked out by hand.
#include "control/acceleration_model.h"
#include "control/card_reader.h"
#include "control/cards.h"
#include "control/engine_state.h"
#include "control/messages.h"
#include "control/packing.h"
#include "support/engine_run.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <sstream>

namespace drovik {
namespace {

using Lines = std::vector<std::string>;

// One state for the file; each test starts from the state of a run whose type-1 card has
// just been read (metric, MODEL 1 unless the test sets another).
class VehicleCards : public ::testing::Test {
protected:
  // The state is built once for the whole suite, and ownership moves from the unique_ptr to st_,
  // which TearDownTestSuite deletes. Anything that resetExecution and setModel do not restore
  // stays in place from earlier tests, so each test writes the links and tables it reads.
  static void SetUpTestSuite() { st_ = makeEngineState(console_, report_).release(); }
  static void TearDownTestSuite() { delete st_; }
  // Both streams are cleared so consoleLines and reportLines see only this test's output. IUNIT 2
  // is set before setModel, so both default stores run under the metric setting the class comment
  // names.
  void SetUp() override {
    resetExecution(*st_);
    console_.str("");
    report_.str("");
    st_->IUNIT = 2;
    setModel(1);
  }
  // Both default stores run again after MODEL changes. The ModelDefaults cases show flags 0 and 2
  // store the same constants and flag 1 stores different ones.
  static void setModel(int model) {
    st_->MODEL = model;
    storeCardDefaults(*st_);
    storeModelDefaults(*st_);
  }
  // Reads one card; returns false when the card was refused.
  static bool card(std::initializer_list<int> fields) {
    // Zeroing first means fields left out of a short list read as 0, not as the previous card's
    // values. In the card handlers, 0 often means keep the current value.
    st_->IDATA.fill(0);
    // IDATA is indexed from 1, and field 1 is the card type that picks the handler below.
    int k = 1;
    for (int v : fields)
      st_->IDATA(k++) = v;
    // A refusal shows up only as a thrown EngineStop. Any other exception escapes and fails the
    // test. The refused card's ERROR lines stay in console_ for the test to read.
    try {
      handlerFor(st_->IDATA(1))(*st_);
    } catch (const EngineStop &) {
      return false;
    }
    return true;
  }
  static Lines consoleLines() { return testing::splitLines(console_.str()); }
  static Lines reportLines() { return testing::splitLines(report_.str()); }

  static inline std::ostringstream console_, report_;
  static inline EngineState *st_ = nullptr;
};

// --- Defaults ------------------------------------------------------------------------------------

struct ModelCase {
  // rate11 holds the three DRATE values of link 11 for k = 1..3.
  int model;
  float pceMc, pceTrk, pceBus, weight, power, tractive;
  float rate11[3];
};

class ModelDefaults : public VehicleCards, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(ModelDefaults, SetVehicleConstantsAndTheRatesOfLink11) {
  const ModelCase &c = GetParam();
  setModel(c.model);
  EXPECT_FLOAT_EQ(st_->PCEMC, c.pceMc);
  EXPECT_FLOAT_EQ(st_->PCECAR, 1.0f);
  EXPECT_FLOAT_EQ(st_->PCETRK, c.pceTrk);
  EXPECT_FLOAT_EQ(st_->PCEBUS, c.pceBus);
  EXPECT_FLOAT_EQ(st_->TRKWGT, c.weight);
  EXPECT_FLOAT_EQ(st_->TRKPOW, c.power);
  EXPECT_FLOAT_EQ(st_->TRKFMX, c.tractive);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_FLOAT_EQ(st_->DRATE(11, k), c.rate11[k - 1]);
    // Link 10 expects the same rates under every flag, so only link 11 tells the model flags apart
    // here.
    EXPECT_FLOAT_EQ(st_->DRATE(10, k), (std::array{1706.0f, 1550.0f, 1537.0f})[k - 1]);
  }
}

// Flags 0 and 2 expect identical constants and rates.
INSTANTIATE_TEST_SUITE_P(
    Flags, ModelDefaults,
    ::testing::Values(
        // 0.375 x 196132.0 x 0.6 and 0.375 x 312359.8125 x 0.6
        ModelCase{1, 0.3f, 2.4f, 1.6f, 20000, 150, 44129.703f, {1705, 1550, 1675}},
        ModelCase{0, 0.33f, 2.75f, 2.0f, 31852, 261, 70280.96f, {1660, 1550, 1535}},
        ModelCase{2, 0.33f, 2.75f, 2.0f, 31852, 261, 70280.96f, {1660, 1550, 1535}}));

TEST_F(VehicleCards, LinksWithoutCardsKeepTheDefaults) {
  // These are the first link, the link whose rates depend on the flag, and the last link a card
  // accepts (see the 1-to-200 test). The three curb factors stay zero until a type 24 card derives
  // them.
  for (int l : {1, 11, 200}) {
    EXPECT_FLOAT_EQ(st_->TLEFT(l), 27.0f);
    EXPECT_FLOAT_EQ(st_->TRIGHT(l), 24.0f);
    EXPECT_FLOAT_EQ(st_->CFTHR(l), 0.0f);
    EXPECT_FLOAT_EQ(st_->CFLFT(l), 0.0f);
    EXPECT_FLOAT_EQ(st_->CFRGT(l), 0.0f);
    EXPECT_EQ(st_->T27FLG(l), 1);
    EXPECT_FLOAT_EQ(st_->T27VAL(l), 1.5f);
    EXPECT_FLOAT_EQ(st_->T27DST(l), 20.0f);
    const float type28[8] = {4.0f, 4.5f, 5.0f, 5.0f, 4.0f, 4.0f, 4.5f, 4.0f};
    for (int k = 1; k <= 8; ++k)
      EXPECT_FLOAT_EQ(st_->LVAL28(l, k), type28[k - 1]);
    EXPECT_FLOAT_EQ(st_->CRTGAP(l), 4.0f);
  }
}

// --- Type 24 -------------------------------------------------------------------------------------

TEST_F(VehicleCards, Type24StoresRatesAndDerivedValues) {
  // The fields are link 5 and its through, left and right rates. The derived values below come
  // only from those rates.
  ASSERT_TRUE(card({24, 5, 1800, 1500, 1500}));
  EXPECT_FLOAT_EQ(st_->DRATE(5, 1), 1800.0f);
  EXPECT_FLOAT_EQ(st_->DRATE(5, 2), 1500.0f);
  EXPECT_FLOAT_EQ(st_->DRATE(5, 3), 1500.0f);
  // (2.76 - 2.8206 - 7.118) + 13.662 - 6.14628
  EXPECT_NEAR(st_->CFTHR(5), 0.33712f, 1e-5);
  EXPECT_NEAR(st_->CFLFT(5), 0.62f, 1e-5);
  EXPECT_FLOAT_EQ(st_->TLEFT(5), 26.25f); // 1500 / 3600 x 30 x 1.5 + 7.5
  // D = 1500 / 3600 x 40 - 4.8 = 11.8667: D x 0.05584 + 0.904 - D x 0.00817 x D, D x 1.25 + 7.5
  EXPECT_NEAR(st_->CFRGT(5), 0.41615f, 1e-5);
  EXPECT_NEAR(st_->TRIGHT(5), 22.3333f, 1e-4);
}

TEST_F(VehicleCards, Type24ZeroFieldKeepsTheCurrentRate) {
  // The left and right fields are 0, so those rates keep the MODEL 1 defaults, while the through
  // rate takes the card's 1600.
  ASSERT_TRUE(card({24, 11, 0, 1600, 0}));
  EXPECT_FLOAT_EQ(st_->DRATE(11, 1), 1705.0f); // MODEL 1 default of link 11
  EXPECT_FLOAT_EQ(st_->DRATE(11, 2), 1600.0f);
  EXPECT_FLOAT_EQ(st_->DRATE(11, 3), 1675.0f);
  EXPECT_NE(st_->CFTHR(11), 0.0f); // derived from the kept rates too
}

// pce is the card's sixth field, the one after the right-turn rate.
struct RateCase {
  int through, left, right, pce;
  bool accepted;
};

class Type24Bounds : public VehicleCards, public ::testing::WithParamInterface<RateCase> {};

TEST_P(Type24Bounds, AcceptOrRefuseTheCard) {
  const RateCase &c = GetParam();
  // Each case sets one field and leaves the others at 0, which keeps the current value. The
  // accepted ranges are through 1116 to 2000, left 1000 to 2000 and right 1000 to 1800. The sixth
  // field is refused at 1 and 3 but accepted at -3.
  EXPECT_EQ(card({24, 3, c.through, c.left, c.right, c.pce}), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, Type24Bounds,
    ::testing::Values(RateCase{999, 0, 0, 0, false}, RateCase{1115, 0, 0, 0, false},
                      RateCase{1116, 0, 0, 0, true}, RateCase{2000, 0, 0, 0, true},
                      RateCase{2001, 0, 0, 0, false}, RateCase{1850, 0, 0, 0, true},
                      RateCase{0, 999, 0, 0, false}, RateCase{0, 1000, 0, 0, true},
                      RateCase{0, 2000, 0, 0, true}, RateCase{0, 2001, 0, 0, false},
                      RateCase{0, 0, 999, 0, false}, RateCase{0, 0, 1000, 0, true},
                      RateCase{0, 0, 1800, 0, true}, RateCase{0, 0, 1801, 0, false},
                      RateCase{0, 0, 1850, 0, false}, RateCase{0, 0, 0, 3, false},
                      RateCase{0, 0, 0, 1, false}, RateCase{0, 0, 0, -3, true}));

// The factor changes sign between 1115 and 1116, the same place the lowest accepted through rate
// begins.
TEST(ThroughStart, FactorTurnsPositiveAbove1115Pcphg) {
  EXPECT_LE(accel::throughStartFactor(1115.0f), 0.0);
  EXPECT_GT(accel::throughStartFactor(1116.0f), 0.0);
}

// --- Type 25 -------------------------------------------------------------------------------------

class Type25 : public VehicleCards {
protected:
  void SetUp() override {
    VehicleCards::SetUp();
    st_->NODLEG(4, 1) = 2 * 1000000;  // lane 1: left
    st_->NODLEG(4, 2) = 12 * 1000000; // lane 2: through to the express link
    st_->NODLEG(4, 3) = 6 * 1000000;  // lane 3: right
    st_->NODLEG(4, 7) = 1;            // motorcycle lane: sharp left (not searched)
    // Setting IDNN 2 keeps link 4 an ordinary link. The exit-link test below replaces it with 50.
    st_->IDNN(4) = 2;
  }
};

TEST_F(Type25, StoresCumulativePercentagesInThreeDigitFields) {
  // Fields 3 to 10 are the shares of turn types 1 to 8, and each TRNPCT word packs three running
  // totals at 10^6, 10^3 and 1. The running totals 0, 20, 20 give 0 x 10^6 + 20 x 10^3 + 20 =
  // 20020.
  ASSERT_TRUE(card({25, 4, 0, 20, 0, 70, 0, 10, 0, 0}));
  EXPECT_EQ(st_->TRNPCT(4, 1), 20020);     // 0, 20, 20
  EXPECT_EQ(st_->TRNPCT(4, 2), 90090100);  // 90, 90, 100
  EXPECT_EQ(st_->TRNPCT(4, 3), 100100000); // 100, 100, 0
  // Field 3 of a word is its lowest three digits.
  EXPECT_EQ(pack::threeDigitField(st_->TRNPCT(4, 2), 3), 100);
}

// With an exit node in IDNN, the shares are still checked, but all three words are written as 100%
// through.
TEST_F(Type25, ExitLinkSendsEveryVehicleThrough) {
  st_->IDNN(4) = 50;
  ASSERT_TRUE(card({25, 4, 0, 20, 0, 70, 0, 10, 0, 0}));
  EXPECT_EQ(st_->TRNPCT(4, 1), 0);
  EXPECT_EQ(st_->TRNPCT(4, 2), 100000000);
  EXPECT_EQ(st_->TRNPCT(4, 3), 0);
  EXPECT_FALSE(card({25, 4, 0, 20, 0, 70, 0, 9, 0, 0})); // still must sum to 100
}

TEST_F(Type25, RefusesTurnsNoLaneCarriesAndBadSums) {
  EXPECT_TRUE(card({25, 4, 0, 0, 0, 100}));               // code 12 carries turn type 4
  EXPECT_FALSE(card({25, 4, 10, 0, 0, 90}));              // sharp left only on lane 7
  EXPECT_FALSE(card({25, 4, 0, 20, 0, 70, 0, 9}));        // 99
  EXPECT_FALSE(card({25, 4, 0, 0, 0, 110, 0, -10}));      // negative share
  EXPECT_FALSE(card({25, 4, 0, 20, 0, 70, 0, 10, 0, 1})); // 101
  // The word 100100100 comes from the accepted card on the first line of this test (running totals
  // 100, 100, 100 for types 4 to 6). The four refused cards after it changed nothing.
  EXPECT_EQ(st_->TRNPCT(4, 2), 100100100);                // the first card's words stay
}

// --- Type 26 -------------------------------------------------------------------------------------

TEST_F(VehicleCards, Type26PacksShareWords) {
  // These shares are packed as given, not as running totals: 1, 22, 333 give 1 x 10^6 + 22 x 10^3
  // + 333 = 1022333. A value of 1000 does not fit a three-digit field and is refused, as is a
  // negative one.
  ASSERT_TRUE(card({26, 8, 1, 22, 333, 999, 0, 5, 7}));
  EXPECT_EQ(st_->TRNPCT(8, 4), 1022333);
  EXPECT_EQ(st_->TRNPCT(8, 5), 999000005);
  EXPECT_EQ(st_->TRNPCT(8, 6), 7000000);
  EXPECT_TRUE(consoleLines().empty());
  EXPECT_FALSE(card({26, 8, 1000}));
  EXPECT_FALSE(card({26, 8, 0, 0, 0, 0, 0, 0, -1}));
}

TEST_F(VehicleCards, Type26ReportsMoreThanSixLanesAndGoesOn) {
  // Four full lanes, one left-bay lane and the right-side bay at the 10^4 place make six lanes.
  st_->LGEO3(8) = 4 * 100000000 + 1 * 10000 + 50; // 4 full lanes, 1 left-bay lane
  st_->LGEO1(8) = 100 * 10000;                    // right-side bay
  ASSERT_TRUE(card({26, 8}));
  EXPECT_TRUE(consoleLines().empty()); // 6 lanes
  // The pocket in the low digits makes a seventh lane. The card is still accepted; only the ERROR
  // line marks it.
  st_->LGEO1(8) = 100 * 10000 + 30;    // and a pocket
  ASSERT_TRUE(card({26, 8}));
  EXPECT_EQ(consoleLines(), Lines{" ERROR: NUMBER OF LANES EXCEEDS 6 on   LINK=           8"});
}

// --- Types 27, 28 --------------------------------------------------------------------------------

TEST_F(VehicleCards, Type27DistanceIsAtLeast70Feet) {
  // Field 3 is in tenths (25 gives 2.5), and field 5 is a distance in metres converted to feet
  // with a 70-ft floor.
  ASSERT_TRUE(card({27, 6, 25, 0, 15}));
  EXPECT_FLOAT_EQ(st_->T27VAL(6), 2.5f);
  EXPECT_FLOAT_EQ(st_->T27DST(6), 70.0f); // 15 m = 49.2 ft
  // At 30 m the distance is 98.4 ft, above the floor, so it is stored as converted.
  ASSERT_TRUE(card({27, 6, 0, 0, 30}));
  EXPECT_FLOAT_EQ(st_->T27DST(6), 98.4f);
  EXPECT_EQ(st_->T27FLG(6), 1);
  EXPECT_FALSE(card({27, 6, -1}));
}

TEST_F(VehicleCards, Type28StoresTenthsAndTheCriticalGap) {
  // The first value, 3.5, sets CRTGAP. Here a 0 field stores 0.0 instead of keeping the 4.0
  // default.
  ASSERT_TRUE(card({28, 9, 35, 40, 45, 50, 55, 60, 65, 0}));
  EXPECT_FLOAT_EQ(st_->CRTGAP(9), 3.5f);
  EXPECT_FLOAT_EQ(st_->LVAL28(9, 7), 6.5f);
  EXPECT_FLOAT_EQ(st_->LVAL28(9, 8), 0.0f);
  EXPECT_FALSE(card({28, 9, 0, 0, 0, 0, 0, 0, 0, -5}));
}

// --- Type 29 -------------------------------------------------------------------------------------

TEST_F(VehicleCards, Type29OnePresenceDetectorCountsAndReadingGoesOn) {
  // Each detector takes three fields: type, length in tenths of a metre, and location in metres.
  // The word is type x 10^7 + length in ft x 10^4 + location in ft, so 6.0 m = 19.7 ft gives 20,
  // and 50 m = 164 ft. The short length only writes a message; detectors 2 and 3 are absent, so
  // they give their own messages but are not counted.
  ASSERT_TRUE(card({29, 12, 2, 60, 50})); // presence, 6.0 m, at 50 m
  EXPECT_EQ(st_->DETCNT(12), 1);
  EXPECT_EQ(st_->DETWRD(12, 1), 20200164); // 2, 20 ft, 164 ft
  EXPECT_EQ(
      consoleLines(),
      (Lines{" ERROR: length of presence detector < 6.1m", "        Detector ID:           1",
             "        DATA TYPE 28 for LINK=          12", " ERROR: DETECTOR TYPE NOT SPECIFIED",
             "        Detector ID:           2", "        DATA TYPE 28 for LINK=          12",
             " ERROR: DETECTOR TYPE NOT SPECIFIED", "        Detector ID:           3",
             "        DATA TYPE 28 for LINK=          12"}));
}

TEST_F(VehicleCards, Type29CountsEveryPresentDetector) {
  ASSERT_TRUE(card({29, 12, 1, 15, 10, 2, 100, 30})); // motion 1.5 m, presence 10 m
  EXPECT_EQ(st_->DETCNT(12), 2);
  EXPECT_EQ(pack::detectorType(st_->DETWRD(12, 2)), 2);
  // 10 m = 32.8 ft is stored as 33, and 30 m = 98.4 ft as 98, so the conversion rounds to the
  // nearest foot.
  EXPECT_EQ(pack::detectorLength(st_->DETWRD(12, 2)), 33);   // 10 m
  EXPECT_EQ(pack::detectorLocation(st_->DETWRD(12, 2)), 98); // 30 m
  EXPECT_EQ(st_->DETWRD(12, 3), 0);
  // The card has no detector fields, so it sets the count back to 0.
  ASSERT_TRUE(card({29, 12})); // a later card replaces the count
  EXPECT_EQ(st_->DETCNT(12), 0);
}

struct DetectorLengthCase {
  int type, tenths;
  const char *line; // nullptr: no line for detector 1
};

class DetectorLength : public VehicleCards,
                       public ::testing::WithParamInterface<DetectorLengthCase> {};

TEST_P(DetectorLength, WritesTheLineOfItsType) {
  const DetectorLengthCase &c = GetParam();
  ASSERT_TRUE(card({29, 1, c.type, c.tenths, 10}));
  Lines lines = consoleLines();
  // The card gives only detector 1, so absent detectors 2 and 3 always add six lines. A message
  // for detector 1 adds three more.
  ASSERT_EQ(lines.size(), c.line ? 9u : 6u);
  if (c.line) {
    EXPECT_EQ(lines[0], std::string(" ") + c.line);
  }
}

// Lengths with no message run 13 to 18 tenths for type 1 and 61 to 365 for type 2. Type 3 is
// treated as unspecified.
INSTANTIATE_TEST_SUITE_P(
    Bounds, DetectorLength,
    ::testing::Values(DetectorLengthCase{1, 12, "ERROR: length of motion detector < 1.22m"},
                      DetectorLengthCase{1, 13, nullptr}, DetectorLengthCase{1, 18, nullptr},
                      DetectorLengthCase{1, 19, "ERROR: length of motion detector > 1.83m"},
                      DetectorLengthCase{2, 61, nullptr}, DetectorLengthCase{2, 365, nullptr},
                      DetectorLengthCase{2, 366, "ERROR: length of presence detector > 36.5m"},
                      DetectorLengthCase{3, 20, "ERROR: DETECTOR TYPE NOT SPECIFIED"}));

TEST_F(VehicleCards, Type29RefusesValuesThatDoNotFitTheDetectorWord) {
  // These cards are refused outright, not just reported. The type must fit one digit, the length
  // in feet three digits and the location in feet four.
  EXPECT_FALSE(card({29, 1, 10, 20, 10}));
  EXPECT_FALSE(card({29, 1, -2, -20, 10}));
  EXPECT_FALSE(card({29, 1, 2, 3048, 10}));
  EXPECT_FALSE(card({29, 1, 2, 100, 3049}));
  // 304.7 m gives 999 ft and 3048 m gives 9997 ft, so the word is 2 x 10^7 + 999 x 10^4 + 9997.
  EXPECT_TRUE(card({29, 1, 2, 3047, 3048}));
  EXPECT_EQ(st_->DETWRD(1, 1), 29999997); // 999 ft at 9997 ft
}

TEST_F(VehicleCards, DetectorsInAPocketAreReportedAtTheEnd) {
  st_->noteLink(7);
  // Link 6 gets a pocket but no detector card, and link 5 a detector card but no pocket here. Only
  // link 7 has both, and only link 7 is expected in the warning.
  st_->LGEO1(7) = 15; // pocket of 15 ft
  st_->LGEO1(6) = 15;
  ASSERT_TRUE(card({29, 7, 2, 100, 10}));
  ASSERT_TRUE(card({29, 5, 2, 100, 10}));
  // The report is cleared so only the warning pass's output is checked.
  report_.str("");
  warnDetectorsInPockets(*st_);
  EXPECT_EQ(reportLines(),
            (Lines{" WARNING: Detectors are placed in Divided", "          Right-Turn",
                   "          YIELD pocket on Link=           7",
                   "          These detecors are not needed"}));
}

// --- Type 30 -------------------------------------------------------------------------------------

class Type30 : public VehicleCards {
protected:
  // LGEO2 keeps 1 at 10^8 and node 2 at 10^5, with the length in ft in the low five digits. Metres
  // x 3.28f is computed in double and truncated: 700 x 3.2799999714 = 2295.99998 gives 2295.
  static void linkLength(int l, int metres) {
    st_->LGEO2(l) = 100000000 + 2 * 100000 + int(metres * double(3.28f));
  }
};

TEST_F(Type30, GradeEndingAtTheLinkEndPassesOnlyOnALongEnoughLink) {
  linkLength(2, 650); // 2131 ft
  // The fields are the grade in tenths of a percent, then start and end in metres. An end at 700 m
  // is past a 2131-ft link.
  EXPECT_FALSE(card({30, 2, 40, 0, 700}));
  linkLength(2, 700); // 2295 ft; the grade's end rounds to 2296, within the 1-ft allowance
  ASSERT_TRUE(card({30, 2, 40, 0, 700}));
  EXPECT_EQ(st_->NGRAD(2), 1);
  EXPECT_FLOAT_EQ(st_->GRADE(2, 1), 4.0f);
  EXPECT_FLOAT_EQ(st_->GRDBEG(2, 1), 0.0f);
  EXPECT_FLOAT_EQ(st_->GRDEND(2, 1), 2296.0f);
}

TEST_F(Type30, SeventhGradeIsRefusedWithNothingWritten) {
  linkLength(2, 700);
  // The six grades are 0.0 to -5.0 percent, each 50 m long and 100 m apart, so none starts before
  // the previous one ends.
  for (int g = 0; g < 6; ++g)
    ASSERT_TRUE(card({30, 2, -10 * g, 100 * g, 100 * g + 50}));
  EXPECT_FALSE(card({30, 2, 99, 600, 650}));
  EXPECT_EQ(st_->NGRAD(2), 6);
  EXPECT_FLOAT_EQ(st_->GRADE(2, 6), -5.0f);
  EXPECT_FLOAT_EQ(st_->GRDBEG(2, 6), float(500 * double(3.28f)));
}

TEST_F(Type30, GradeMustNotStartBeforeTheEndOfThePreviousOne) {
  linkLength(2, 700);
  ASSERT_TRUE(card({30, 2, 20, 100, 200}));
  // A start of 199 m lies before the previous end of 200 m, so the card is refused and NGRAD stays
  // 1.
  EXPECT_FALSE(card({30, 2, 20, 199, 300}));
  EXPECT_EQ(consoleLines(),
            (Lines{" ERROR: START OF grade:           2", "        for LINK=           2",
                   "        is upstream of the preceeding grade", "        INPUT is         199",
                   "        REVISE TYPE 30 data"}));
  EXPECT_EQ(st_->NGRAD(2), 1);
  EXPECT_TRUE(card({30, 2, 20, 200, 300})); // touching is allowed
  EXPECT_FALSE(card({30, 2, 20, -1, 300}));
}

// --- Type 33 -------------------------------------------------------------------------------------

struct PceCase {
  int model;
  int motorcycle, truck, bus;
  float pceMc, pceTrk, pceBus;
};

class Type33Pce : public VehicleCards, public ::testing::WithParamInterface<PceCase> {};

TEST_P(Type33Pce, ConvertsTruckAndBusValuesByModel) {
  const PceCase &c = GetParam();
  setModel(c.model);
  // Fields 2 and 3 are weight and power. Then come motorcycle, truck and bus values in tenths; 0
  // keeps the flag's default.
  ASSERT_TRUE(card({33, 20000, 150, c.motorcycle, c.truck, c.bus}));
  EXPECT_FLOAT_EQ(st_->PCEMC, c.pceMc);
  EXPECT_FLOAT_EQ(st_->PCETRK, c.pceTrk);
  EXPECT_FLOAT_EQ(st_->PCEBUS, c.pceBus);
}

INSTANTIATE_TEST_SUITE_P(
    Models, Type33Pce,
    ::testing::Values(PceCase{1, 0, 0, 20, 0.3f, 2.4f, 2.631f},    // 2.0 x 1.622 - 0.613
                      PceCase{0, 0, 0, 20, 0.33f, 2.75f, 2.2908f}, // 2.0 x 1.6359 - 0.981
                      PceCase{2, 0, 0, 20, 0.33f, 2.75f, 2.0f},
                      PceCase{1, 2, 14, 28, 0.2f, 1.6578f, 3.9286f},
                      PceCase{2, 8, 28, -5, 0.8f, 2.8f, 2.0f}));

TEST_F(VehicleCards, Type33ReplacesTheHeavyVehicle) {
  ASSERT_TRUE(card({33, 15000, 200}));
  EXPECT_FLOAT_EQ(st_->TRKWGT, 15000.0f);
  EXPECT_FLOAT_EQ(st_->TRKPOW, 200.0f);
  // The second field replaces TRKPOW as given.
  EXPECT_FLOAT_EQ(st_->TRKFMX, 33097.27f); // 15000 x 9.8066 x 0.375 x 0.6
  EXPECT_FALSE(card({33, 0, 200}));
  EXPECT_FALSE(card({33, 15000, -1}));
  // The refused cards left the weight from the first card.
  EXPECT_FLOAT_EQ(st_->TRKWGT, 15000.0f);
}

// --- Types 34 and 22 -----------------------------------------------------------------------------

TEST_F(VehicleCards, Type34FillsWaitingAreasOneToFive) {
  // Slot 0 is preset so the test can show that refused area numbers 0 and 6 leave it alone.
  st_->MVLEN1(3, 0) = 100.0f;
  // Field 3 chooses area 1 to 5. The lengths in metres are converted at 3.28 ft each: 10 m gives
  // 32.8 and 4 m gives 13.12.
  ASSERT_TRUE(card({34, 3, 5, 10, 4}));
  EXPECT_FLOAT_EQ(st_->MVLEN1(3, 5), 32.8f);
  EXPECT_FLOAT_EQ(st_->MVLEN2(3, 5), 13.12f);
  EXPECT_FALSE(card({34, 3, 0, 10, 4}));
  EXPECT_FALSE(card({34, 3, 6, 10, 4}));
  EXPECT_FALSE(card({34, 3, 1, -10, 4}));
  EXPECT_FLOAT_EQ(st_->MVLEN1(3, 0), 100.0f);
}

TEST_F(VehicleCards, Type22StoresDwellTimesOfLinesOneToSeven) {
  ASSERT_TRUE(card({22, 14, 4, 10, 20, 30, 40, 50, 60, 70}));
  for (int line = 1; line <= 7; ++line)
    EXPECT_FLOAT_EQ(st_->DWMEAN(14, 4, line), 10.0f * line);
  EXPECT_FLOAT_EQ(st_->DWMEAN(14, 4, 8), 0.0f);
  EXPECT_FALSE(card({22, 14, 0, 10}));
  EXPECT_FALSE(card({22, 14, 5, 10}));
  EXPECT_FALSE(card({22, 14, 1, 10, -1}));
}

TEST_F(VehicleCards, EveryLinkCardRefusesLinksOutside1To200) {
  for (int type : {22, 24, 25, 26, 27, 28, 29, 30, 34}) {
    // Each card type is tried with link 0 and link 201, both just outside the range.
    EXPECT_FALSE(card({type, 0, 1})) << type;
    EXPECT_FALSE(card({type, 201, 1})) << type;
  }
  // A type 28 card with only its link is accepted, which also shows that zero values pass that
  // card. The accepted card on link 200 leaves linkMark at 200.
  EXPECT_TRUE(card({28, 200}));
  EXPECT_EQ(st_->linkMark(), 200);
}

} // namespace
} // namespace drovik
