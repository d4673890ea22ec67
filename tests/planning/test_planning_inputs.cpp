// The commit rules of the planning window's inputs, and the factors of the area and road types.
#include "planning/planning_inputs.h"

#include <gtest/gtest.h>

using analysis::Beep;
using analysis::Verdict;
using namespace planning;

namespace {

// One typed text and its expected outcome; the position is empty for AADT, whose rule moves no
// up-down.
struct CommitCase {
  const char *edit;
  const char *text;
  Verdict verdict;
  const char *warning;   // the box of a refusal; "" for none
  const char *textAfter; // the text put back; nullptr: the text stays
  std::optional<int> position;
};

const char *const kAadtRange = "設計年平均交通量範圍：0 ～ 280000(vpd)";
const char *const kPhfRange = "尖峰小時係數範圍0.25 ～ 1.00(建議範圍：0.75~1.00)";
const char *const kKRange = "尖峰小時流量因素範圍:0.01 ～ 0.50";
const char *const kDRange = "流量方向分布係數範圍:0.50 ～ 1.00(建議:0.50~0.65)";

// Length is judged on the text: "0.555" and "0.755" are too long, while ".555" and ".009" fit.
// AADT takes digits only, so "1.5" is a stray character, and a stray character gets a beep without
// a box. Positions are hundredths rounded up, so ".009" gives 1 and ".495" gives 50.
const CommitCase kCommitCases[] = {
    {"edt_aadt", "30000", Verdict::Accepted, "", nullptr, std::nullopt},
    {"edt_aadt", "280000", Verdict::Accepted, "", nullptr, std::nullopt},
    {"edt_aadt", "280001", Verdict::OutOfRange, kAadtRange, "0", std::nullopt},
    {"edt_aadt", "1234567", Verdict::TooLong, kAadtRange, "0", std::nullopt},
    {"edt_aadt", "12a", Verdict::StrayCharacter, "", "0", std::nullopt},
    {"edt_aadt", "1.5", Verdict::StrayCharacter, "", "0", std::nullopt},
    {"edt_aadt", "", Verdict::Empty, "輸入設計年平均交通量", "0", std::nullopt},
    {"edt_phf", "0.85", Verdict::Accepted, "", nullptr, 85},
    {"edt_phf", "1", Verdict::Accepted, "", nullptr, 100},
    {"edt_phf", "1.0.", Verdict::StrayCharacter, "", "0.90", 90},
    {"edt_phf", "0.9x", Verdict::StrayCharacter, "", "0.90", 90},
    {"edt_phf", "0.755", Verdict::TooLong, kPhfRange, "0.90", 90},
    {"edt_phf", "0.2", Verdict::OutOfRange, kPhfRange, "0.90", 90},
    {"edt_phf", "1.01", Verdict::OutOfRange, kPhfRange, "0.90", 90},
    {"edt_phf", "", Verdict::Empty, "輸入尖峰小時係數", "0.90", 90},
    {"edt_K", "0.25", Verdict::Accepted, "", nullptr, 25},
    {"edt_K", "0.5", Verdict::Accepted, "", nullptr, 50},
    {"edt_K", ".009", Verdict::Accepted, "", nullptr, 1},
    {"edt_K", "0.00", Verdict::OutOfRange, kKRange, "0.10", 10},
    {"edt_K", "0.6", Verdict::OutOfRange, kKRange, "0.10", 10},
    {"edt_K", "", Verdict::Empty, "輸入尖峰小時流量因素(K)", "0.10", 10},
    {"edt_D", "0.65", Verdict::Accepted, "", nullptr, 65},
    {"edt_D", ".555", Verdict::Accepted, "", nullptr, 56},
    {"edt_D", ".495", Verdict::Accepted, "", nullptr, 50},
    {"edt_D", "0.49", Verdict::OutOfRange, kDRange, "0.55", 55},
    {"edt_D", "1.5", Verdict::OutOfRange, kDRange, "0.55", 55},
    {"edt_D", "", Verdict::Empty, "輸入流量方向分布係數", "0.55", 55},
    {"edt_D", "0.555", Verdict::TooLong, kDRange, "0.55", 55},
};

class PlanningCommit : public testing::TestWithParam<CommitCase> {};

} // namespace

TEST_P(PlanningCommit, OutcomeOfATypedText) {
  const CommitCase &c = GetParam();
  // Rules are found by the edit's name; the assertion stops the case if none matches.
  const analysis::InputRule *rule = FindPlanningInputRule(c.edit);
  ASSERT_TRUE(rule);
  // Every case must give the same outcome in both values of autoMode, so both are run.
  for (bool autoMode : {true, false}) {
    const analysis::InputOutcome out = analysis::CommitInput(*rule, c.text, autoMode);
    ASSERT_EQ(out.verdict, c.verdict) << c.edit << " \"" << c.text << "\"";
    EXPECT_EQ(out.update.warning, c.warning);
    // Compared as an optional, so a case without a replacement requires the update to leave the
    // text as typed.
    EXPECT_EQ(out.update.text,
              c.textAfter ? std::optional<std::string>(c.textAfter) : std::nullopt);
    EXPECT_EQ(out.update.position, c.position);
    const bool accepted = c.verdict == Verdict::Accepted;
    // A refusal beeps and puts the default back; either way the demand flow and the report are
    // recomputed, in either mode, so that they follow the text shown.
    EXPECT_EQ(out.update.beep, accepted ? Beep::None : Beep::Exclamation);
    EXPECT_TRUE(out.update.recompute.capacity);
    EXPECT_TRUE(out.update.recompute.report);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PlanningCommit, testing::ValuesIn(kCommitCases));

// Each text is inside the allowed range but outside the recommended one; ".745" rounds up to
// position 75 and is still asked about, so the question follows the value and not the position.
TEST(PlanningCommit, RecommendedRangeQuestions) {
  struct Case {
    const char *edit, *text, *question;
    int yesPosition;
    const char *noText;
    int noPosition;
  } cases[] = {
      {"edt_phf", "0.7", "超過建議值域(0.75~1.00)，是否確定繼續?", 70, "0.90", 90},
      {"edt_phf", ".5", "超過建議值域(0.75~1.00)，是否確定繼續?", 50, "0.90", 90},
      {"edt_phf", ".745", "超過建議值域(0.75~1.00)，是否確定繼續?", 75, "0.90", 90},
      {"edt_D", "0.66", "超過建議值域(0.50~0.65)，是否確定繼續?", 66, "0.55", 55},
      {"edt_D", "1", "超過建議值域(0.50~0.65)，是否確定繼續?", 100, "0.55", 55},
  };
  for (const Case &c : cases) {
    const analysis::InputOutcome out =
        analysis::CommitInput(*FindPlanningInputRule(c.edit), c.text, true);
    ASSERT_EQ(out.verdict, Verdict::Ask) << c.text;
    EXPECT_EQ(out.question, c.question);
    EXPECT_EQ(out.onYes.text, std::nullopt) << "Yes keeps the typed text";
    EXPECT_EQ(out.onYes.position, c.yesPosition);
    EXPECT_EQ(out.onNo.text, c.noText);
    EXPECT_EQ(out.onNo.position, c.noPosition);
    // Either answer goes on to the computation and the report.
    for (const analysis::InputUpdate *u : {&out.onYes, &out.onNo}) {
      EXPECT_TRUE(u->recompute.capacity);
      EXPECT_TRUE(u->recompute.report);
      EXPECT_EQ(u->beep, Beep::None);
    }
  }
  // 0.65, the top of the recommended D range, is accepted without a question.
  EXPECT_EQ(analysis::CommitInput(*FindPlanningInputRule("edt_D"), "0.65", true).verdict,
            Verdict::Accepted);
  EXPECT_EQ(analysis::CommitInput(*FindPlanningInputRule("edt_phf"), ".", true).verdict,
            Verdict::NotANumber)
      << "a lone point passes the scan but is no number";
}

TEST(PlanningUpDowns, WriteTheirPositionAndAskOutsideTheRecommendedRange) {
  struct Case {
    const char *edit;
    int position;
    bool asks;
    const char *text; // Yes, or without a question
    const char *noText;
    int noPosition;
  } cases[] = {
      {"edt_phf", 90, false, "0.9", nullptr, 0}, {"edt_phf", 75, false, "0.75", nullptr, 0},
      {"edt_phf", 100, false, "1", nullptr, 0},  {"edt_phf", 74, true, "0.74", "0.90", 90},
      {"edt_K", 10, false, "0.1", nullptr, 0},   {"edt_K", 1, false, "0.01", nullptr, 0},
      {"edt_D", 65, false, "0.65", nullptr, 0},  {"edt_D", 66, true, "0.66", "0.55", 55},
      {"edt_D", 50, false, "0.5", nullptr, 0},
  };
  for (const Case &c : cases) {
    // Up-downs pass a position instead of a text, and the text written drops trailing zeros, so 90
    // becomes "0.9"; a No answer puts back the default with two decimals, "0.90".
    const analysis::InputOutcome out =
        analysis::ClickUpDown(*FindPlanningInputRule(c.edit), c.position, false);
    ASSERT_EQ(out.verdict, c.asks ? Verdict::Ask : Verdict::Accepted) << c.edit << c.position;
    // An asking case writes its text through the Yes branch; the other cases write it through
    // update.
    const analysis::InputUpdate &taken = c.asks ? out.onYes : out.update;
    EXPECT_EQ(taken.text, c.text);
    EXPECT_TRUE(taken.markChanged);
    EXPECT_TRUE(taken.recompute.capacity && taken.recompute.report) << "also in manual mode";
    if (c.asks) {
      EXPECT_EQ(out.onNo.text, c.noText);
      EXPECT_EQ(out.onNo.position, c.noPosition);
      EXPECT_TRUE(out.onNo.recompute.capacity);
    }
  }
}

TEST(AreaAndRoadTypes, SetKAndDAndTheirUpDowns) {
  struct Case {
    int area, road;
    const char *k, *d;
    int kPosition, dPosition;
  } cases[] = {{0, 0, "0.09", "0.55", 9, 55},
               {0, 1, "0.09", "0.5", 9, 50},
               {1, 0, "0.1", "0.6", 10, 60},
               {1, 1, "0.1", "0.6", 10, 60},
               {2, 0, "0.15", "0.65", 15, 65}};
  for (const Case &c : cases) {
    // Suburban and rural give the same factors for both road items; only urban depends on the
    // road, with road 1 lowering D from 0.55 to 0.5.
    const AreaFactors f = FactorsOf(c.area, c.road);
    EXPECT_EQ(f.k, c.k);
    EXPECT_EQ(f.d, c.d);
    EXPECT_EQ(f.kPosition, c.kPosition);
    EXPECT_EQ(f.dPosition, c.dPosition) << "area " << c.area;
  }
  // The road type stays enabled only for area 0, urban.
  EXPECT_TRUE(RoadTypeEnabled(0));
  EXPECT_FALSE(RoadTypeEnabled(1));
  EXPECT_FALSE(RoadTypeEnabled(2));
}
