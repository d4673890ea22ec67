// The sample deck's discharge, turning, start-up, detector, grade and vehicle cards: it reads
// without a message, and the tables hold the values worked out by hand from its cards.
#include "control/card_reader.h"
#include "control/clock.h"
#include "control/engine_state.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace drovik {
namespace {

class SampleDeck : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    st_ = makeEngineState(console_, report_).release();
    std::ifstream in(SAMPLE_DECK);
    st_->deck = loadDeck(in);
    st_->ICASE = 1;
    readFirstCard(*st_);
    INITRN(*st_);
    READIN(*st_);
  }
  static void TearDownTestSuite() { delete st_; }

  static inline std::ostringstream console_, report_;
  static inline EngineState *st_ = nullptr;
};

TEST_F(SampleDeck, ReadsWithoutMessages) {
  ASSERT_FALSE(st_->deck.empty());
  EXPECT_EQ(console_.str(), "");
  EXPECT_EQ(report_.str(), "");
}

TEST_F(SampleDeck, DischargeRatesOfLink1) { // 24 1 1800 1500 1500
  EXPECT_FLOAT_EQ(st_->DRATE(1, 1), 1800.0f);
  EXPECT_FLOAT_EQ(st_->TLEFT(1), 26.25f);
  EXPECT_NEAR(st_->TRIGHT(1), 22.3333f, 1e-4);
  EXPECT_FLOAT_EQ(st_->DRATE(2, 1), 1706.0f); // no card
  EXPECT_FLOAT_EQ(st_->TLEFT(2), 27.0f);
}

TEST_F(SampleDeck, TurningWords) {
  // 25 1 0 20 0 70 0 10: cumulative 0 20 20 / 90 90 100 / 100 100
  EXPECT_EQ(st_->TRNPCT(1, 1), 20020);
  EXPECT_EQ(st_->TRNPCT(1, 2), 90090100);
  EXPECT_EQ(st_->TRNPCT(1, 3), 100100000);
  // 25 2 0 15 0 70 0 15
  EXPECT_EQ(st_->TRNPCT(2, 1), 15015);
  EXPECT_EQ(st_->TRNPCT(2, 2), 85085100);
  // Exit link 5 ends at source node 50.
  EXPECT_EQ(st_->TRNPCT(5, 1), 0);
  EXPECT_EQ(st_->TRNPCT(5, 2), 100000000);
  EXPECT_EQ(st_->TRNPCT(3, 4), 0); // 26 3 with no shares
}

TEST_F(SampleDeck, StartUpAndType28OfLink3) {
  EXPECT_FLOAT_EQ(st_->T27VAL(3), 1.5f);  // 15 tenths
  EXPECT_FLOAT_EQ(st_->T27DST(3), 82.0f); // 25 m
  EXPECT_FLOAT_EQ(st_->CRTGAP(3), 4.0f);
  EXPECT_FLOAT_EQ(st_->LVAL28(3, 7), 4.5f);
}

TEST_F(SampleDeck, DetectorsOfLink3) {
  // 29 3 2 100 50 1 15 100 2 100: presence 10 m at 50 m, motion 1.5 m at 100 m, and a third
  // presence detector with no location, which does not count.
  EXPECT_EQ(st_->DETCNT(3), 2);
  EXPECT_EQ(st_->DETWRD(3, 1), 20330164); // 33 ft at 164 ft
  EXPECT_EQ(st_->DETWRD(3, 2), 10050328); // 5 ft at 328 ft
  EXPECT_EQ(st_->DETWRD(3, 3), 20330000);
}

TEST_F(SampleDeck, GradeOfLink3) { // 30 3 30 0 100
  EXPECT_EQ(st_->NGRAD(3), 1);
  EXPECT_FLOAT_EQ(st_->GRADE(3, 1), 3.0f);
  EXPECT_FLOAT_EQ(st_->GRDBEG(3, 1), 0.0f);
  EXPECT_FLOAT_EQ(st_->GRDEND(3, 1), 328.0f);
}

TEST_F(SampleDeck, VehicleDataWithModel1) { // 33 20000 150 3 24 20
  EXPECT_FLOAT_EQ(st_->TRKWGT, 20000.0f);
  EXPECT_FLOAT_EQ(st_->TRKPOW, 150.0f);
  EXPECT_FLOAT_EQ(st_->PCEMC, 0.3f);
  EXPECT_FLOAT_EQ(st_->PCETRK, 3.2798f); // 2.4 x 1.622 - 0.613
  EXPECT_FLOAT_EQ(st_->PCEBUS, 2.631f);  // 2.0 x 1.622 - 0.613
}

TEST_F(SampleDeck, WaitingAreaAndDwellOfLink1) {
  EXPECT_FLOAT_EQ(st_->MVLEN1(1, 1), 32.8f); // 34 1 1 10 10
  EXPECT_FLOAT_EQ(st_->MVLEN2(1, 1), 32.8f);
  EXPECT_FLOAT_EQ(st_->MVLEN1(1, 0), 100.0f);   // the type-23 limit stays
  EXPECT_FLOAT_EQ(st_->DWMEAN(1, 1, 1), 20.0f); // 22 1 1 20
}

} // namespace
} // namespace drovik
