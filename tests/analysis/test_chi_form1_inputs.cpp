// The numeric inputs of the planning-and-design window: the daily traffic, K and D from which it
// derives Q60, and where its other inputs differ from the operational window's, typed into the
// real edits, committed with Enter and by leaving, and clicked on their up-downs.
#include "chi_form_inputs_fixture.h"

namespace {

constexpr Recompute kQ60CapacityStatus{
    .q60FromDailyTraffic = true, .capacity = true, .status = true};
constexpr Recompute kQ60CapacityReport{
    .q60FromDailyTraffic = true, .capacity = true, .report = true};
constexpr Recompute kQ60{.q60FromDailyTraffic = true};

class ChiForm1Inputs : public ChiFormInputs {
protected:
  ChiForm1Inputs() : ChiFormInputs(analysis::AnalysisWindow::PlanningDesign) {}

  // Puts an up-down at a position and its edit at the matching text, as an earlier click left
  // them.
  void At(platform::UpDown *upDown, QLineEdit *edit, int position) {
    upDown->SetPosition(position);
    edit->setText(QString::number(position / 100.0));
  }
};

TEST_F(ChiForm1Inputs, DailyTraffic) {
  Run({1},
      {
          Accepted("edt_ADT", "99999", std::nullopt, kQ60CapacityStatus, kQ60CapacityStatus),
          Accepted("edt_ADT", "10", std::nullopt, kQ60CapacityStatus, kQ60CapacityStatus),
          // Derived from an ADT put back to 0, Q60 is the 0 of the reset: the marks show no
          // derivation, only the capacity and the status that follow.
          Rejected("edt_ADT", "12a", Sound::Error, "", "0", std::nullopt, kCapacityStatus,
                   kCapacityStatus),
          Rejected("edt_ADT", "", kExcl, "輸入設計年平均機車日流量", "0", std::nullopt,
                   kCapacityStatus, kCapacityStatus),
          Accepted("edt_K", "0.15", 15, kQ60CapacityStatus, kQ60CapacityStatus),
          Accepted("edt_K", "0.08", 8, kQ60CapacityStatus, kQ60CapacityStatus),
          Rejected("edt_K", "0.16", kExcl, "設計小時流量係數範圍:0.08 ～ 0.15", "0.08", 8,
                   kQ60CapacityStatus, kQ60CapacityStatus),
          Rejected("edt_K", "0.085", kExcl, "設計小時流量係數範圍:0.08 ～ 0.15", "0.08", 8,
                   kQ60CapacityStatus, kQ60CapacityStatus),
          Rejected("edt_K", "0.1a", kExcl, "", "0.08", 8, kQ60CapacityStatus, kQ60CapacityStatus),
          Rejected("edt_K", "", kExcl, "輸入設計小時流量係數", "0.08", 8, kQ60CapacityStatus,
                   kQ60CapacityStatus),
          NotANumber("edt_K", ".", "「.」不是有效的數字", "0.08", 8, kQ60CapacityStatus,
                     kQ60CapacityStatus),
          Accepted("edt_D", "0.55", 55, kQ60CapacityReport, kQ60),
          Accepted("edt_D", "1", 65, kQ60CapacityReport, kQ60),
          Rejected("edt_D", "1.01", kExcl, "流量方向分佈係數範圍:0.5 ～ 1.00", "0.5", 50,
                   kQ60CapacityReport, kQ60),
          Rejected("edt_D", "0.495", kExcl, "流量方向分佈係數範圍:0.5 ～ 1.00", "0.5", 50,
                   kQ60CapacityReport, kQ60),
          Rejected("edt_D", "", kExcl, "輸入流量方向分佈係數", "0.5", 50, kQ60CapacityReport, kQ60),
          NotANumber("edt_D", "abc", "「abc」不是有效的數字", "0.5", 50, kQ60CapacityReport, kQ60),
          NotANumber("edt_D", "3,5", "「3,5」不是有效的數字", "0.5", 50, kQ60CapacityReport, kQ60),
          NotANumber("edt_D", "2..5", "「2..5」不是有效的數字", "0.5", 50, kQ60CapacityReport,
                     kQ60),
          NotANumber("edt_D", "1e", "「1e」不是有效的數字", "0.5", 50, kQ60CapacityReport, kQ60),
      });
}

// The texts and limits in which this window differs from the operational one.
TEST_F(ChiForm1Inputs, Demand) {
  Run({2, 0}, {
                  Accepted("edt_Q60", "9999", std::nullopt, kCapacityStatus, kCapacityStatus),
                  Rejected("edt_phf", "0.2", kExcl, "尖峰小時係數範圍0.25 ～ 1.00", "0.90", 90,
                           kCapacityStatus, kCapacityStatus),
                  Rejected("edt_percent_left", "100.0", kExcl, "左轉轉向百分比比例範圍:0 ～ 100(%)",
                           "10", 100, kCapacityReport, kNone),
                  Accepted("edt_percent_right", "33.3", 333, kCapacityReport, kNone),
                  Rejected("edt_uptimedif", "121", kExcl, "上游時差值域範圍:0 ～ 120", "0", 0,
                           kCapacityStatus, kCapacityStatus),
              });
}

// A reset ADT puts Q60 back to 0 as well; an accepted one gives ADT x K x D.
TEST_F(ChiForm1Inputs, Q60FromTheDailyTraffic) {
  struct Case {
    const char *k, *d, *adt;
    const char *q60;
  } cases[] = {{"0.1", "0.55", "20000", "1100"},
               {"0.15", "1", "99999", "15000"}, // five digits, though typing stops at four
               {"0.08", "0.5", "25", "1"},      // 1.0 exactly
               {"0.1", "0.55", "12a", "0"}};
  Reach({1});
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.adt) + " x " + c.k + " x " + c.d);
    w().edt_K->setText(c.k);
    w().edt_D->setText(c.d);
    w().edt_Q60->setText("7");
    Type(w().edt_ADT, Rule("edt_ADT"), c.adt);
    QTest::keyClick(w().edt_ADT, Qt::Key_Return);
    EXPECT_EQ(w().edt_Q60->text(), c.q60);
    EXPECT_FALSE(w().edt_Q60->isModified());
  }
}

// A derived Q60 of five digits shows whole; a typed one of five digits is still turned away.
TEST_F(ChiForm1Inputs, ADerivedQ60OfFiveDigitsShowsWhole) {
  Reach({1});
  w().edt_K->setText("0.15");
  w().edt_D->setText("1");
  Type(w().edt_ADT, Rule("edt_ADT"), "99999");
  QTest::keyClick(w().edt_ADT, Qt::Key_Return);
  ASSERT_EQ(w().edt_Q60->text(), "15000");
  world.dialogs.Clear();
  Type(w().edt_Q60, Rule("edt_Q60"), "12345");
  QTest::keyClick(w().edt_Q60, Qt::Key_Return);
  const auto boxes = world.dialogs.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("機車尖峰小時需求流率範圍:0 ～ 9999(vph)"));
  EXPECT_EQ(w().edt_Q60->text(), "0");
  Type(w().edt_ADT, Rule("edt_ADT"), "20000");
  QTest::keyClick(w().edt_ADT, Qt::Key_Return);
  EXPECT_EQ(w().edt_Q60->text(), "3000");
  EXPECT_EQ(w().edt_Q60->maxLength(), 4);
}

// A factor that is no number stops the derivation with the error box; Q60 and the results stay.
TEST_F(ChiForm1Inputs, AFactorThatIsNoNumberStopsTheDerivation) {
  Reach({1});
  w().edt_D->setText("abc");
  w().edt_Q60->setText("7");
  Type(w().edt_ADT, Rule("edt_ADT"), "20000");
  const Marks marks = SetMarks(Rule("edt_ADT"));
  w().edt_Q60->setText("7");
  QTest::keyClick(w().edt_ADT, Qt::Key_Return);
  const auto boxes = world.dialogs.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("錯誤訊息視窗"));
  EXPECT_TRUE(boxes[0].text.contains("abc"));
  EXPECT_EQ(w().edt_Q60->text(), "7");
  EXPECT_EQ(w().lab_cu1->text(), "stale");
  EXPECT_EQ(Reports(), marks.reports);
}

TEST_F(ChiForm1Inputs, UpDownClicks) {
  struct Case {
    const char *edit;
    int from;
    platform::UpDown::Button button;
    const char *writes;
    bool flagged;
    Recompute automatic, manual;
  } cases[] = {
      {"edt_K", 8, platform::UpDown::Button::Up, "0.09", true, kQ60CapacityStatus,
       kQ60CapacityStatus},
      {"edt_K", 12, platform::UpDown::Button::Down, "0.11", true, kQ60CapacityStatus,
       kQ60CapacityStatus},
      {"edt_D", 50, platform::UpDown::Button::Up, "0.51", false, kQ60CapacityReport, kQ60},
      {"edt_D", 60, platform::UpDown::Button::Down, "0.59", false, kQ60CapacityReport, kQ60},
  };
  for (const Case &c : cases) {
    const analysis::InputRule &rule = Rule(c.edit);
    for (bool autoMode : {true, false}) {
      SCOPED_TRACE(std::string(c.edit) + " from " + std::to_string(c.from) +
                   (autoMode ? " automatic" : " manual"));
      Reach({1});
      SetMode(autoMode);
      SetDailyTraffic();
      QLineEdit *edit = Edit(c.edit);
      At(UpDownOf(rule), edit, c.from);
      w().SetModified(false);
      const Marks marks = SetMarks(rule);
      UpDownOf(rule)->Click(c.button);
      EXPECT_EQ(edit->text(), c.writes);
      EXPECT_EQ(edit->isModified(), c.flagged);
      EXPECT_TRUE(w().IsModified());
      EXPECT_EQ(WhatRan(rule, marks), autoMode ? c.automatic : c.manual);
      EXPECT_TRUE(world.dialogs.Events().empty());
    }
  }
}

// Steps beyond the recommended K (0.12) and D (0.6) ask first. Yes keeps the step; No goes on
// with K 0.08 or D 0.55, and Q60 follows the factor shown in both cases.
TEST_F(ChiForm1Inputs, RecommendedRangeQuestions) {
  struct Case {
    const char *edit;
    int from;
    platform::Answer answer;
    const char *question;
    const char *text;
    int position;
    const char *q60; // with ADT 20000 and the other factor at 0.1 (K) or 0.55 (D)
    Recompute automatic;
  } cases[] = {
      {"edt_K", 12, platform::Answer::Yes, "超過建議值域(0.08~0.12)，是否確定繼續?", "0.13", 13,
       "1430", kQ60CapacityStatus},
      {"edt_K", 12, platform::Answer::No, "超過建議值域(0.08~0.12)，是否確定繼續?", "0.08", 8,
       "880", kQ60CapacityStatus},
      {"edt_D", 60, platform::Answer::Yes, "超過建議值域(0.5~0.6)，是否確定繼續?", "0.61", 61,
       "1220", kQ60CapacityReport},
      {"edt_D", 60, platform::Answer::No, "超過建議值域(0.5~0.6)，是否確定繼續?", "0.55", 55,
       "1100", kQ60CapacityReport},
  };
  Reach({1});
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.edit) + (c.answer == platform::Answer::Yes ? " Yes" : " No"));
    const analysis::InputRule &rule = Rule(c.edit);
    SetDailyTraffic();
    At(UpDownOf(rule), Edit(c.edit), c.from);
    const Marks marks = SetMarks(rule);
    world.dialogs.Script(c.answer);
    UpDownOf(rule)->Click(platform::UpDown::Button::Up);
    const auto &events = world.dialogs.Events();
    ASSERT_EQ(events.size(), 1u) << "the question alone, without a beep";
    EXPECT_EQ(events[0].text, QString::fromUtf8(c.question));
    EXPECT_EQ(events[0].caption, "Warning");
    EXPECT_EQ(events[0].icon, platform::Icon::Question);
    EXPECT_EQ(events[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(Edit(c.edit)->text(), c.text);
    EXPECT_EQ(UpDownOf(rule)->Position(), c.position);
    EXPECT_EQ(w().edt_Q60->text(), c.q60);
    EXPECT_EQ(WhatRan(rule, marks), c.automatic);
  }
}

TEST_F(ChiForm1Inputs, F1OpensTheHelpTopicOfTheInput) {
  Reach({1});
  for (const auto &[edit, topic] :
       {std::pair{"edt_ADT", 10044}, std::pair{"edt_K", 10068}, std::pair{"edt_D", 10069}}) {
    world.help.requests.clear();
    QTest::keyClick(Edit(edit), Qt::Key_F1);
    ASSERT_EQ(world.help.requests.size(), 1u) << edit;
    EXPECT_EQ(world.help.requests[0], std::make_pair(platform::Help::Command::Context, topic));
  }
}

} // namespace
