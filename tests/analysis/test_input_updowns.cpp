// Up-down clicks, the recommended-range questions, up-down positions from typed texts and Q60
// from daily traffic.
#include "input_cases.h"

#include <optional>
#include <string>

namespace analysis {
namespace {

// Recompute sets the cases below expect; each names only the flags it sets, and every other flag
// keeps Recompute's default value.
constexpr Recompute kStatus{.status = true};
constexpr Recompute kReport{.report = true};
// K clicks expect this set in both modes: Q60 from daily traffic, then capacity and status.
constexpr Recompute kQ60CapacityStatus{
    .q60FromDailyTraffic = true, .capacity = true, .status = true};
constexpr Recompute kQ60CapacityReport{
    .q60FromDailyTraffic = true, .capacity = true, .report = true};
// A D click in manual mode recomputes only Q60 from daily traffic, with no capacity, report or
// status.
constexpr Recompute kQ60{.q60FromDailyTraffic = true};

// One up-down click. Position is the up-down's new position. Writes is the text put into the edit,
// or nullopt when the edit's text is left alone. Automatic and manual are the recompute sets
// expected in each mode.
struct ClickCase {
  In in;
  const char *edit;
  int position;
  std::optional<std::string> writes; // text written into the edit
  bool flagged;                      // the edit's changed flag set afterwards
  Recompute automatic;
  Recompute manual;
};

// Names each case in gtest output by its edit and clicked position.
void PrintTo(const ClickCase &c, std::ostream *os) { *os << c.edit << " at " << c.position; }

class Click : public testing::TestWithParam<ClickCase> {};

// Runs the click in every window that has the edit, in both modes. It must be accepted with no
// beep and no position sent back. The written text and changed flag must match, whatever the mode.
// Only the recompute set depends on the mode.
TEST_P(Click, WritesTheEditAndRecomputesByMode) {
  const ClickCase &c = GetParam();
  for (AnalysisWindow window : windowsOf(c.in)) {
    for (bool autoMode : {true, false}) {
      SCOPED_TRACE(std::string(nameOf(window)) + (autoMode ? " automatic" : " manual"));
      // ruleOf looks up the named edit's rule in that window.
      const InputOutcome outcome = ClickUpDown(ruleOf(window, c.edit), c.position, autoMode);
      EXPECT_EQ(outcome.verdict, Verdict::Accepted);
      EXPECT_EQ(outcome.update.text, c.writes);
      EXPECT_EQ(outcome.update.position, std::nullopt);
      EXPECT_EQ(outcome.update.markChanged, c.flagged);
      EXPECT_EQ(outcome.update.beep, Beep::None);
      EXPECT_EQ(outcome.update.recompute, autoMode ? c.automatic : c.manual);
    }
  }
}

// The written text is position divided by the edit's scale: 27 on width gives "2.7", -100 on grade
// gives "-10", and 8 on K gives "0.08". Width recomputes capacity, report and status in automatic
// mode but only status in manual mode. Length and the time differences write no text at all.
INSTANTIATE_TEST_SUITE_P(
    UpDowns, Click,
    testing::Values(
        ClickCase{In::Both,
                  "edt_width",
                  27,
                  "2.7",
                  true,
                  {.capacity = true, .report = true, .status = true},
                  kStatus},
        ClickCase{In::Both,
                  "edt_width",
                  50,
                  "5",
                  true,
                  {.capacity = true, .report = true, .status = true},
                  kStatus},
        ClickCase{In::Both, "edt_length", 701, std::nullopt, true, kCapacityReport, kNone},
        ClickCase{In::Both, "edt_grad", -100, "-10", false, kCapacityReport, kNone},
        ClickCase{In::Both, "edt_grad", -25, "-2.5", false, kCapacityReport, kNone},
        ClickCase{In::Both, "edt_phf", 75, "0.75", false, kCapacityReport, kNone},
        ClickCase{In::Both, "edt_percent_direct", 705, "70.5", false, kCapacityReport, kNone},
        ClickCase{In::Both, "edt_percent_left", 1000, "100", false, kCapacityReport, kNone},
        ClickCase{In::Both, "edt_percent_right", 0, "0", false, kCapacityReport, kNone},
        ClickCase{In::PlanningDesign, "edt_K", 8, "0.08", true, kQ60CapacityStatus,
                  kQ60CapacityStatus},
        ClickCase{In::PlanningDesign, "edt_K", 12, "0.12", true, kQ60CapacityStatus,
                  kQ60CapacityStatus},
        ClickCase{In::PlanningDesign, "edt_D", 60, "0.6", false, kQ60CapacityReport, kQ60},
        ClickCase{In::Both, "edt_uptimedif", 1, std::nullopt, true, kCapacityReport, kReport},
        ClickCase{In::Both, "edt_downtimedif", 120, std::nullopt, true, kCapacityReport, kReport}));

// A recommended-range question: Yes keeps the value, No puts the declined value in its place.
struct QuestionCase {
  // One out-of-range value on a PlanningDesign edit, either typed or clicked. Question is the
  // expected question text, and yes and no are the updates expected for each answer.
  const char *edit;
  std::optional<std::string> typed; // typed and committed; otherwise a click at `position`
  int position;
  const char *question;
  // Only the fields that expectUpdate compares matter in these two expected updates.
  InputUpdate yes;
  InputUpdate no;
};

// Names each case by its edit and by the typed text or clicked position.
void PrintTo(const QuestionCase &c, std::ostream *os) {
  *os << c.edit << (c.typed ? " typed " + *c.typed : " clicked to " + std::to_string(c.position));
}

class Question : public testing::TestWithParam<QuestionCase> {};

// Requires no beep and an empty warning. It compares only the text, position, changed flag and
// recompute set, so any other InputUpdate field goes unchecked.
void expectUpdate(const InputUpdate &actual, const InputUpdate &expected) {
  EXPECT_EQ(actual.beep, Beep::None);
  EXPECT_EQ(actual.warning, "");
  EXPECT_EQ(actual.text, expected.text);
  EXPECT_EQ(actual.position, expected.position);
  EXPECT_EQ(actual.markChanged, expected.markChanged);
  EXPECT_EQ(actual.recompute, expected.recompute);
}

// Runs in automatic mode. The outcome must ask the given question, and each answer's update is
// checked under its own trace.
TEST_P(Question, YesKeepsTheValueAndNoPutsTheDeclinedValueBack) {
  const QuestionCase &c = GetParam();
  // PlanningDesign is used because edt_K and edt_D exist only in that window, as
  // EachWindowHasItsOwnInputs checks; edt_phf exists there too.
  const InputRule &rule = ruleOf(AnalysisWindow::PlanningDesign, c.edit);
  const InputOutcome outcome =
      c.typed ? CommitInput(rule, *c.typed, true) : ClickUpDown(rule, c.position, true);
  // This is an ASSERT so that an outcome which did not ask stops here, before its onYes and onNo
  // are compared.
  ASSERT_EQ(outcome.verdict, Verdict::Ask);
  EXPECT_EQ(outcome.question, c.question);
  {
    SCOPED_TRACE("Yes");
    expectUpdate(outcome.onYes, c.yes);
  }
  {
    SCOPED_TRACE("No");
    expectUpdate(outcome.onNo, c.no);
  }
}

// Each question quotes its recommended range. For PHF and D, the edges of that range are the
// values TheEdgesOfTheRecommendedRangesAskNothing accepts without asking.
constexpr const char *kPhfQuestion = "超過建議值域(0.75~1.00)，是否確定繼續?";
constexpr const char *kKQuestion = "超過建議值域(0.08~0.12)，是否確定繼續?";
constexpr const char *kDQuestion = "超過建議值域(0.5~0.6)，是否確定繼續?";

// A typed PHF answered Yes writes no text and only moves the up-down: ".745" gives position 75. A
// clicked one answered Yes writes the clicked value, so 74 gives "0.74". No always writes a
// replacement value: 0.9 for PHF, the range's low edge 0.08 for K, and 0.55 for D, which lies
// inside its range.
INSTANTIATE_TEST_SUITE_P(
    RecommendedRanges, Question,
    testing::Values(
        // Typed PHF: Yes accepts it; No puts back 0.9 and still recomputes and asks for a
        // computation.
        QuestionCase{"edt_phf",
                     "0.6",
                     0,
                     kPhfQuestion,
                     {.position = 60, .recompute = kCapacityStatus},
                     {.text = "0.9", .position = 90, .recompute = kCapacityStatus}},
        QuestionCase{"edt_phf",
                     ".745",
                     0,
                     kPhfQuestion,
                     {.position = 75, .recompute = kCapacityStatus},
                     {.text = "0.9", .position = 90, .recompute = kCapacityStatus}},
        QuestionCase{"edt_phf",
                     "0.25",
                     0,
                     kPhfQuestion,
                     {.position = 25, .recompute = kCapacityStatus},
                     {.text = "0.9", .position = 90, .recompute = kCapacityStatus}},
        // Clicks: No goes on with the declined position as if it had been clicked.
        QuestionCase{"edt_phf",
                     std::nullopt,
                     74,
                     kPhfQuestion,
                     {.text = "0.74", .recompute = kCapacityReport},
                     {.text = "0.9", .position = 90, .recompute = kCapacityReport}},
        QuestionCase{"edt_phf",
                     std::nullopt,
                     0,
                     kPhfQuestion,
                     {.text = "0", .recompute = kCapacityReport},
                     {.text = "0.9", .position = 90, .recompute = kCapacityReport}},
        QuestionCase{
            "edt_K",
            std::nullopt,
            13,
            kKQuestion,
            {.text = "0.13", .markChanged = true, .recompute = kQ60CapacityStatus},
            {.text = "0.08", .position = 8, .markChanged = true, .recompute = kQ60CapacityStatus}},
        QuestionCase{
            "edt_K",
            std::nullopt,
            15,
            kKQuestion,
            {.text = "0.15", .markChanged = true, .recompute = kQ60CapacityStatus},
            {.text = "0.08", .position = 8, .markChanged = true, .recompute = kQ60CapacityStatus}},
        QuestionCase{"edt_D",
                     std::nullopt,
                     61,
                     kDQuestion,
                     {.text = "0.61", .recompute = kQ60CapacityReport},
                     {.text = "0.55", .position = 55, .recompute = kQ60CapacityReport}}));

// In manual mode the question is still asked. A D click at 65 recomputes only Q60 on either
// answer, and a PHF click at 70 in Operational recomputes nothing on No.
TEST(RecommendedRange, ManualModeRecomputesWhatTheClickWould) {
  const InputOutcome d = ClickUpDown(ruleOf(AnalysisWindow::PlanningDesign, "edt_D"), 65, false);
  EXPECT_EQ(d.onYes.recompute, kQ60);
  EXPECT_EQ(d.onNo.recompute, kQ60);
  const InputOutcome phf = ClickUpDown(ruleOf(AnalysisWindow::Operational, "edt_phf"), 70, false);
  EXPECT_EQ(phf.onNo.recompute, kNone);
}

// Values on the edges of a range, here 0.75 and 100 for PHF and 50 for D, are accepted without a
// question. Typed K and typed D are accepted even outside the ranges their clicks are checked
// against.
TEST(RecommendedRange, TheEdgesOfTheRecommendedRangesAskNothing) {
  const InputRule &phf = ruleOf(AnalysisWindow::Operational, "edt_phf");
  EXPECT_EQ(CommitInput(phf, "0.75", true).verdict, Verdict::Accepted);
  EXPECT_EQ(ClickUpDown(phf, 75, true).verdict, Verdict::Accepted);
  EXPECT_EQ(ClickUpDown(phf, 100, true).verdict, Verdict::Accepted);
  const InputRule &k = ruleOf(AnalysisWindow::PlanningDesign, "edt_K");
  EXPECT_EQ(CommitInput(k, "0.15", true).verdict, Verdict::Accepted); // typed K never asks
  const InputRule &d = ruleOf(AnalysisWindow::PlanningDesign, "edt_D");
  EXPECT_EQ(ClickUpDown(d, 50, true).verdict, Verdict::Accepted);
  EXPECT_EQ(CommitInput(d, "0.9", true).verdict, Verdict::Accepted); // typed D never asks
}

// The result is the ceiling of the exact decimal times the scale. For example, "2.501" × 10 =
// 25.01 gives 26, and "-2.55" × 10 = -25.5 gives -25. Text that is not a number gives nullopt.
TEST(PositionFromText, IsTheExactDecimalTimesTheScaleRoundedUp) {
  struct Case {
    const char *text;
    int scale;
    std::optional<int> position;
  };
  // Binary floating point puts most of these just below or above the whole number.
  const Case cases[] = {
      {"0.55", 100, 55}, {"2.3", 10, 23},    {"0.6", 100, 60},          {"0.15", 100, 15},
      {"0.29", 100, 29}, {"1.15", 100, 115}, {"4.35", 100, 435},        {"-3", 10, -30},
      {"2.55", 10, 26},  {"-2.55", 10, -25}, {"2.501", 10, 26},         {"0.0001", 100, 1},
      {"5e-1", 100, 50}, {"120", 1, 120},    {"abc", 10, std::nullopt}, {".", 10, std::nullopt}};
  // Working in exact decimals matters here: in double, 0.55 × 100 comes out just above 55, and its
  // ceiling would be 56 instead of 55.
  for (const Case &c : cases)
    EXPECT_EQ(PositionFromText(c.text, c.scale), c.position) << c.text << " x " << c.scale;
}

// The text is position ÷ scale, written with at most the given significant digits and with
// trailing zeros dropped. For example, 50 ÷ 10 gives "5", and 8 ÷ 100 gives "0.08".
TEST(TextFromPosition, IsTheShortestFormWithItsDigits) {
  EXPECT_EQ(TextFromPosition(25, 10, 3), "2.5");
  EXPECT_EQ(TextFromPosition(50, 10, 3), "5");
  EXPECT_EQ(TextFromPosition(-100, 10, 3), "-10");
  EXPECT_EQ(TextFromPosition(705, 10, 3), "70.5");
  EXPECT_EQ(TextFromPosition(1000, 10, 3), "100");
  EXPECT_EQ(TextFromPosition(90, 100, 4), "0.9");
  EXPECT_EQ(TextFromPosition(8, 100, 3), "0.08");
  EXPECT_EQ(TextFromPosition(0, 100, 4), "0");
}

// Q60 is ADT × K × D rounded half up. For example, 99999 × 0.15 × 1 = 14999.85 gives 15000, 12345
// × 0.09 × 0.55 = 611.0775 gives 611, and 5 × 0.1 × 1 = 0.5 gives 1. Text that is not a number
// gives an error quoting that text.
TEST(Q60FromDailyTraffic, RoundsTheProductHalfUp) {
  EXPECT_EQ(Q60FromDailyTraffic("20000", "0.1", "0.55").text, "1100");
  EXPECT_EQ(Q60FromDailyTraffic("99999", "0.15", "1").text, "15000"); // five characters
  EXPECT_EQ(Q60FromDailyTraffic("12345", "0.09", "0.55").text, "611");
  EXPECT_EQ(Q60FromDailyTraffic("5", "0.1", "1").text, "1"); // a half goes up
  EXPECT_EQ(Q60FromDailyTraffic("0", "0.08", "0.5").text, "0");
  const Q60Text bad = Q60FromDailyTraffic("20000", "0.1", "x");
  EXPECT_FALSE(bad.ok());
  EXPECT_EQ(bad.error, "流量方向分布係數(D)的數值「x」不是有效的數字");
}

// Every edit's text at creation and its reset text pass its own check and give the up-down's
// position at creation and reset position; a slip in the table shows here.
TEST(InputRules, StartAndResetTextsPassTheirOwnChecks) {
  // Read-only rules are skipped because they take no commit. Each remaining rule's start text, and
  // its reset text when it has one, must commit cleanly in automatic mode. The position it gives
  // must be the up-down's position, or nullopt when the edit has no up-down.
  for (AnalysisWindow window : windowsOf(In::Both)) {
    for (const InputRule &rule : InputRules(window)) {
      if (rule.kind == CommitKind::ReadOnly)
        continue;
      SCOPED_TRACE(std::string(nameOf(window)) + " " + rule.edit);
      const std::optional<int> position =
          rule.upDown.name ? std::optional<int>(rule.upDown.position) : std::nullopt;
      // A rule that is not Checked has no reset text to try, so its start text is committed twice.
      for (const char *text :
           {rule.initialText,
            rule.kind == CommitKind::Checked ? rule.resetText : rule.initialText}) {
        const InputOutcome outcome = CommitInput(rule, text, true);
        EXPECT_EQ(outcome.verdict, Verdict::Accepted) << text;
        EXPECT_EQ(outcome.update.position, position) << text;
      }
      // The up-down's starting position must lie within its own min and max.
      if (rule.upDown.name) {
        EXPECT_LE(rule.upDown.min, rule.upDown.position);
        EXPECT_LE(rule.upDown.position, rule.upDown.max);
      }
    }
  }
}

// The three daily-traffic edits exist only in PlanningDesign, and that accounts for its 19 rules
// against 16 in Operational. The same edit can carry a different max length in each window.
TEST(InputRules, EachWindowHasItsOwnInputs) {
  for (const char *edit : {"edt_ADT", "edt_K", "edt_D"}) {
    EXPECT_EQ(FindInputRule(AnalysisWindow::Operational, edit), nullptr) << edit;
    EXPECT_NE(FindInputRule(AnalysisWindow::PlanningDesign, edit), nullptr) << edit;
  }
  EXPECT_EQ(ruleOf(AnalysisWindow::Operational, "edt_percent_left").editMaxLength, 4);
  EXPECT_EQ(ruleOf(AnalysisWindow::PlanningDesign, "edt_percent_left").editMaxLength, 0);
  EXPECT_EQ(InputRules(AnalysisWindow::Operational).size(), 16u);
  EXPECT_EQ(InputRules(AnalysisWindow::PlanningDesign).size(), 19u);
}

} // namespace
} // namespace analysis
