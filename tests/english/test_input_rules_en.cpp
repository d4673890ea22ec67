// The English input rules: Q60 from daily traffic, the offsets, the D up-down, the help topics,
// and the capacity shown in six significant digits.
#include "analysis/capacity.h"
#include "english/input_rules_en.h"

#include <gtest/gtest.h>

namespace {

using namespace analysis;

TEST(EnglishQ60, IsTheExactCeilingOfTheDecimalProduct) {
  struct Case {
    const char *adt, *k, *d, *english, *chinese;
  } cases[] = {
      {"20000", "0.1", "0.55", "1100", "1100"}, // lies above 1100 in binary arithmetic
      {"12345", "0.09", "0.55", "612", "611"},  // 611.0775
      {"30000", "0.1", "0.55", "1650", "1650"}, {"10000", "0.11", "0.55", "605", "605"},
      {"20000", "0.08", "0.50", "800", "800"},  {"99999", "0.15", "1", "15000", "15000"},
      {"1", "0.001", "0.5", "1", "0"},          {"0", "0.08", "0.5", "0", "0"},
  };
  for (const Case &c : cases) {
    // 20000 × 0.1 × 0.55 must give 1100, not 1101, so the ceiling is not taken of the binary
    // product.
    EXPECT_EQ(Q60CeilingFromDailyTraffic(c.adt, c.k, c.d).text, c.english) << c.adt << c.k << c.d;
    EXPECT_EQ(Q60FromDailyTraffic(c.adt, c.k, c.d).text, c.chinese) << c.adt << c.k << c.d;
  }
  // A K that is not a number gives no result.
  EXPECT_FALSE(Q60CeilingFromDailyTraffic("20000", "x", "0.5").ok());
}

// Six significant digits drop trailing zeros: 7114.5 shows five digits, 9036.35 shows six, while
// the Chinese display rounds to 7115 and 9036.
TEST(EnglishCapacityDisplay, ShowsSixSignificantDigitsWhereChineseShowsWholeNumbers) {
  CapacityInputs guideBar;
  guideBar.leftSeparation = guideBar.rightSeparation = GuideBar;
  CapacityInputs undivided; // the defaults: "Undivided" on both sides, type 0
  CapacityInputs isolated;
  isolated.analysisType = IsolatedSignal;
  isolated.ownCycle = "60";
  isolated.ownGreen2 = "30";
  isolated.q60 = "1000";
  isolated.phf = "0.9";
  struct Case {
    const char *name;
    CapacityInputs in;
    const char *english, *chinese;
  } cases[] = {{"guide bar", guideBar, "7114.5", "7115"},
               {"undivided", undivided, "9036.35", "9036"},
               {"isolated", isolated, "5421.81", "5422"}};
  for (const Case &c : cases) {
    EXPECT_EQ(ComputeCapacity(c.in, CapacityDisplay::SixSignificantDigits).texts.capacity,
              c.english)
        << c.name;
    EXPECT_EQ(ComputeCapacity(c.in).texts.capacity, c.chinese) << c.name;
  }
  // Q15 is 1000 / 0.9 = 1111.111…, which is 1111.11 to six digits and 1111 when whole.
  EXPECT_EQ(ComputeCapacity(isolated, CapacityDisplay::SixSignificantDigits).texts.q15, "1111.11");
  EXPECT_EQ(ComputeCapacity(isolated).texts.q15, "1111");
}

const InputRule &englishRule(AnalysisWindow window, const char *edit) {
  // The English table of the window is searched by the edit's name.
  const InputRule *rule = FindInputRule(english::InputRules(window), edit);
  EXPECT_TRUE(rule) << edit;
  return *rule;
}

TEST(EnglishOffsets, RangeZeroToTenResetToTwo) {
  struct Case {
    const char *text;
    Verdict verdict;
    const char *message; // the warning box; "" for none
  } cases[] = {
      {"10", Verdict::Accepted, ""},        {"0", Verdict::Accepted, ""},
      {"11", Verdict::OutOfRange, "range"}, {"00010", Verdict::TooLong, "range"},
      {"", Verdict::Empty, "empty"},        {"a", Verdict::StrayCharacter, ""},
  };
  for (AnalysisWindow window : {AnalysisWindow::Operational, AnalysisWindow::PlanningDesign})
    for (const char *edit : {"edt_uptimedif", "edt_downtimedif"}) {
      const InputRule &rule = englishRule(window, edit);
      const bool up = std::string(edit) == "edt_uptimedif";
      EXPECT_STREQ(rule.initialText, "2");
      EXPECT_EQ(rule.editMaxLength, 4);
      EXPECT_EQ(rule.upDown.min, 0);
      EXPECT_EQ(rule.upDown.max, 10);
      EXPECT_EQ(rule.upDown.position, 2);
      EXPECT_EQ(rule.helpId, 10012);
      for (const Case &c : cases) {
        const InputOutcome out = CommitInput(rule, c.text, true);
        EXPECT_EQ(out.verdict, c.verdict) << edit << " '" << c.text << "'";
        const std::string message = c.message;
        // The warning texts stay Chinese even in the English rules: one range text serves both
        // out-of-range and too-long input, and one text serves empty input.
        const std::string expected =
            message == "range" ? (up ? "上游時差值域範圍0 ～ 10" : "下游時差值域範圍0 ～ 10")
            : message == "empty" ? (up ? "請輸入上游時差" : "請輸入下游時差")
                                 : "";
        EXPECT_EQ(out.update.warning, expected) << edit << " '" << c.text << "'";
        // Every refusal puts back the text 2 and position 2 and beeps.
        if (c.verdict != Verdict::Accepted) {
          EXPECT_EQ(out.update.text, "2");
          EXPECT_EQ(out.update.position, 2);
          EXPECT_NE(out.update.beep, Beep::None);
        }
      }
    }
  // The Chinese rule stays 0 to 120, three characters, reset to 0.
  const InputRule &chinese = *FindInputRule(AnalysisWindow::Operational, "edt_uptimedif");
  // The Chinese rule accepts 120 and resets 121 to 0.
  EXPECT_EQ(CommitInput(chinese, "120", true).verdict, Verdict::Accepted);
  EXPECT_EQ(CommitInput(chinese, "121", true).update.text, "0");
}

TEST(EnglishD, UpDownReachesOneAndAsksAboveSixty) {
  const InputRule &rule = englishRule(AnalysisWindow::PlanningDesign, "edt_D");
  EXPECT_EQ(rule.upDown.min, 50);
  EXPECT_EQ(rule.upDown.max, 100);
  // Positions are hundredths, so 55 shows 0.55; each position from 61 to 100 asks first, and
  // answering No goes back to 0.55, while 60 passes without a question.
  for (int position = 61; position <= 100; ++position) {
    const InputOutcome out = ClickUpDown(rule, position, true);
    ASSERT_EQ(out.verdict, Verdict::Ask) << position;
    EXPECT_EQ(out.onNo.text, "0.55");
    EXPECT_EQ(out.onNo.position, 55);
  }
  EXPECT_EQ(ClickUpDown(rule, 60, true).verdict, Verdict::Accepted);
}

// The English and Chinese topic maps differ for most edits, and both windows use the same map.
TEST(EnglishHelpTopics, FollowTheEnglishMap) {
  struct Case {
    const char *edit;
    int english, chinese;
  } cases[] = {
      {"edt_width", 10006, 10014},         {"edt_grad", 10006, 10014},
      {"edt_percent_left", 10006, 10014},  {"edt_percent_direct", 10006, 10014},
      {"edt_percent_right", 10006, 10014}, {"edt_length", 10012, 10014},
      {"edt_Q60", 10012, 10040},           {"edt_cycle", 10012, 10073},
      {"edt_upcycle", 10012, 10073},       {"edt_downcycle", 10012, 10073},
      {"edt_uptimedif", 10012, 10014},     {"edt_downtimedif", 10012, 10014},
      {"edt_phaseN", 10074, 10014},        {"edt_phf", 10071, 10071},
  };
  for (AnalysisWindow window : {AnalysisWindow::Operational, AnalysisWindow::PlanningDesign})
    for (const Case &c : cases) {
      EXPECT_EQ(englishRule(window, c.edit).helpId, c.english) << c.edit;
      EXPECT_EQ(FindInputRule(window, c.edit)->helpId, c.chinese) << c.edit;
    }
}

} // namespace
