/*
 * Tests the card reader: parseField and parseCard read fixed-column integer fields, echoLine
 * writes them back, and loadDeck splits a stream into lines. Most tests run whole decks through
 * runDeck and compare the status with the console and report lines. PeriodNumbering drives
 * cardType2 directly on one EngineState that the whole suite shares and resets. The last tests
 * check which data types are refused, handled or passed over, and the range checks that stop a run
 * with EngineStop.
 */
#include "control/card_checks.h"
#include "control/card_reader.h"
#include "control/cards.h"
#include "control/engine_state.h"
#include "control/messages.h"
#include "support/engine_run.h"

#include <gtest/gtest.h>
#include <optional>
#include <sstream>

namespace drovik {
namespace {

using testing::runDeck;

// value is nullopt when the text must be refused.
struct FieldCase {
  const char *text;
  std::optional<int> value;
};

class Field : public ::testing::TestWithParam<FieldCase> {};

TEST_P(Field, ReadsLikeTheFixedColumnFormat) {
  EXPECT_EQ(parseField(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Blanks anywhere in a field are dropped, so " 1 2 " reads as 12, and a blank or empty field reads
// as 0. A sign may only come first, and tabs, points and letters are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, Field,
    ::testing::Values(FieldCase{"   12", 12}, FieldCase{"12   ", 12}, FieldCase{" 1 2 ", 12},
                      FieldCase{"1 0", 10}, FieldCase{"     ", 0}, FieldCase{"", 0},
                      FieldCase{"-  12", -12}, FieldCase{"  -12", -12}, FieldCase{"+5", 5},
                      FieldCase{"99999", 99999}, FieldCase{"-9999", -9999},
                      FieldCase{"1-2", std::nullopt}, FieldCase{"12-", std::nullopt},
                      FieldCase{"--1", std::nullopt}, FieldCase{"-", std::nullopt},
                      FieldCase{"1x", std::nullopt}, FieldCase{"1\t2", std::nullopt},
                      FieldCase{"1.5", std::nullopt}));

TEST(Card, FieldsStandInFixedColumnsAndColumn50OnIsNotRead) {
  // The first field has 4 columns and the next nine have 5, so a card ends at column 49. "comment
  // -x" starts at column 50 and is not read.
  Card c = parseCard("  17   12  300    0    1    2    3    4    5   99comment -x");
  EXPECT_EQ(c.bad, 0);
  EXPECT_EQ(c.d, (std::array<int, 10>{17, 12, 300, 0, 1, 2, 3, 4, 5, 99}));
  // Left-aligned fields, a short line.
  c = parseCard("60  1    50   400  80");
  EXPECT_EQ(c.d, (std::array<int, 10>{60, 1, 50, 400, 80, 0, 0, 0, 0, 0}));
  EXPECT_EQ(parseCard("").d, (std::array<int, 10>{}));
  // bad gives the number of the field that could not be read, here the second ("   6x"), and 0
  // when every field reads.
  EXPECT_EQ(parseCard("   2   6x").bad, 2);
}

TEST(Card, EchoIsI4And9I5) {
  EXPECT_EQ(echoLine({1, 2, 0, 3, 1, 0, 0, 0, 0, 0}),
            "   1    2    0    3    1    0    0    0    0    0");
  // Full-width values touch: "-9999" and "99999" in I5 follow "  99" with no blank between them.
  EXPECT_EQ(echoLine({99, -9999, 99999, 0, 0, 0, 0, 0, 0, 7}),
            "  99-999999999    0    0    0    0    0    0    7");
}

TEST(Deck, LoadsLinesWithOrWithoutCarriageReturns) {
  // The three leading bytes and each CR before LF are dropped. Empty lines are kept, and so is a
  // last line with no newline.
  std::istringstream in("\xEF\xBB\xBF   1    2\r\n   2   60\r\n\r\n  99");
  std::vector<std::string> lines = loadDeck(in);
  EXPECT_EQ(lines, (std::vector<std::string>{"   1    2", "   2   60", "", "  99"}));
}

// A composed card with CR LF ends, left-aligned: the last field "0\r" must read as 0.
TEST(Deck, CrLfDeckRunsLikeAnLfDeck) {
  // Both decks must give the same status, console and report.
  auto lf = runDeck("1   2    0    1    1\n2   60\n3   0    1000 2000\n99\n");
  auto crlf = runDeck("1   2    0    1    1\r\n2   60\r\n3   0    1000 2000\r\n99\r\n");
  EXPECT_EQ(lf.status, 0);
  EXPECT_EQ(crlf.status, 0);
  EXPECT_EQ(crlf.console, lf.console);
  EXPECT_EQ(crlf.report, lf.report);
}

// Periods of the type-2 cards: D2 of card c is period 9(c-1)+1; later fields take the next
// number only when positive.
class PeriodNumbering : public ::testing::Test {
protected:
  // makeEngineState returns a smart pointer. Releasing it hands the object to st_, and
  // TearDownTestSuite deletes it.
  static void SetUpTestSuite() { st_ = makeEngineState(console_, report_).release(); }
  static void TearDownTestSuite() { delete st_; }
  // resetExecution clears the shared state between tests, so each test starts from period 1.
  void SetUp() override { resetExecution(*st_); }
  void card(std::array<int, 9> durations) {
    // IDATA(1) holds the card type, and IDATA(2) to IDATA(10) hold D2 to D10.
    st_->IDATA(1) = 2;
    for (int k = 0; k < 9; ++k)
      st_->IDATA(k + 2) = durations[std::size_t(k)];
    cardType2(*st_);
  }
  static inline std::ostringstream console_, report_;
  static inline EngineState *st_ = nullptr;
};

TEST_F(PeriodNumbering, ASecondCardRestartsAtPeriodTen) {
  card({60, 60, 0, 0, 0, 0, 0, 0, 0});
  // The second card's D2 is period 9 * (2 - 1) + 1 = 10. Periods 3 to 9 stay zero, and the sum is
  // 60 + 60 + 60 = 180.
  card({60, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(st_->periodCount, 10);
  EXPECT_EQ(st_->IDUR(2), 60);
  EXPECT_EQ(st_->IDUR(3), 0);
  EXPECT_EQ(st_->IDUR(10), 60);
  EXPECT_EQ(st_->IDUR1, 60);
  EXPECT_EQ(st_->ITSUM, 180);
}

TEST_F(PeriodNumbering, AZeroFieldIsSkipped) {
  // The 0 and the -5 are both skipped, so 14, 30 and 45 become periods 1 to 3, and 14 + 30 + 45 =
  // 89.
  card({14, 0, 30, -5, 45, 0, 0, 0, 0});
  EXPECT_EQ(st_->periodCount, 3);
  EXPECT_EQ(st_->IDUR(1), 14); // the first period has no lower bound
  EXPECT_EQ(st_->IDUR(2), 30);
  EXPECT_EQ(st_->IDUR(3), 45);
  EXPECT_EQ(st_->ITSUM, 89);
}

TEST_F(PeriodNumbering, FirstPeriodMayBeZero) {
  card({0, 20, 0, 0, 0, 0, 0, 0, 0});
  // D2 always takes period 1, so a 0 there still counts, and 20 becomes period 2.
  EXPECT_EQ(st_->periodCount, 2);
  EXPECT_EQ(st_->IDUR(1), 0);
}

// Which data types the reader refuses, handles or passes over.
struct TypeCase {
  int type;
  const char *refusal;     // nullptr: the deck runs to its end
  const char *fields = ""; // D2.. of the card
};

class DataType : public ::testing::TestWithParam<TypeCase> {};

TEST_P(DataType, IsRefusedHandledOrSkipped) {
  const TypeCase c = GetParam();
  std::string card = std::to_string(c.type);
  // Pads the type to the 4 columns of the first field, so 9 becomes "   9".
  card.insert(0, 4 - card.size(), ' ');
  card += c.fields;
  // The deck has a single period of 60 s. With the 300 s of settling the run lasts 360 s, and its
  // last progress line shows 300.
  auto run = runDeck("   1    2    0    1\n   2   60\n   3    0 1000 2000\n" + card + "\n  99\n");
  if (c.refusal) {
    EXPECT_EQ(run.status, 1);
    ASSERT_FALSE(run.console.empty());
    // Refusal lines start with one blank.
    EXPECT_EQ(run.console.back(), std::string(" ") + c.refusal);
  } else {
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console.back(), "   Simulation Time=         300");
  }
}

// Each message is shared by the types at both ends of its range.
constexpr const char *k9 = "ERROR: TYPE 9,10,11,12,13,& 14 data not allowed";
constexpr const char *k35 = "ERROR: TYPE 35 through Type 49 data are not allowed";
constexpr const char *k54 = "ERROR: DATA TYPE 53 through 59 are not allowed";

INSTANTIATE_TEST_SUITE_P(
    Types, DataType,
    ::testing::Values(TypeCase{9, k9}, TypeCase{14, k9},
                      TypeCase{31, "ERROR:TYPE 31 data not allowed"},
                      TypeCase{32, "ERROR:TYPE 32 DATA SHOULD NOT BE USED"}, TypeCase{35, k35},
                      TypeCase{48, k35}, TypeCase{54, k54}, TypeCase{59, k54},
                      TypeCase{49, nullptr, "    1    1"},
                      // Handled: refused by its own handler, since the
                      // deck has no network.
                      TypeCase{53, "       or array NODLEG", "    1    1    1    1"},
                      TypeCase{0, nullptr}, TypeCase{61, nullptr}, TypeCase{98, nullptr},
                      TypeCase{100, nullptr}, TypeCase{-5, nullptr}));

// Values out of range refuse the card with two lines naming the data type and the value, and
// accepted link IDs widen the run reset.
TEST(CardChecks, RefuseOutOfRangeValuesAndNoteAcceptedLinks) {
  std::ostringstream console, report;
  auto st = makeEngineState(console, report);
  // IDATA(1) is the data type that each refusal's second line shows.
  st->IDATA(1) = 17;
  EXPECT_EQ(acceptLink(*st, 200), 200);
  // linkMark records 200 after link 200 is accepted.
  EXPECT_EQ(st->linkMark(), 200);
  EXPECT_EQ(acceptNode(*st, 100), 100);
  // Each rejected value throws EngineStop after writing two lines. The type and the value are
  // right-aligned in 12 columns.
  EXPECT_THROW(acceptLink(*st, 201), EngineStop);
  EXPECT_THROW(acceptLink(*st, 0), EngineStop);
  EXPECT_THROW(acceptNode(*st, 101), EngineStop);
  EXPECT_THROW(checkedValue(*st, 8, 1, 7, "LANE"), EngineStop);
  EXPECT_EQ(console.str(), " ERROR: LINK ID OUT OF RANGE 1-200\n"
                           "        DATA TYPE=          17  VALUE=         201\n"
                           " ERROR: LINK ID OUT OF RANGE 1-200\n"
                           "        DATA TYPE=          17  VALUE=           0\n"
                           " ERROR: NODE NUMBER OUT OF RANGE 1-100\n"
                           "        DATA TYPE=          17  VALUE=         101\n"
                           " ERROR: LANE OUT OF RANGE 1-7\n"
                           "        DATA TYPE=          17  VALUE=           8\n");
}

} // namespace
} // namespace drovik
