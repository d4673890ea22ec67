// The numeric inputs of the operational window as the user meets them: texts typed into the
// real edits and committed with Enter or by leaving the edit, clicks on the up-downs, and what
// the window shows, puts back and recomputes in automatic and in manual mode.
#include "chi_form_inputs_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QToolButton>

namespace {

// Lane width, segment length and grade, entered at place {1}. In each case the number after the
// texts is the up-down position the value leaves. The last two values are what is recomputed in
// automatic and in manual mode. Width positions are tenths: 2.55 gives 26, 1.5 gives 15, and a
// refused width puts back 2.50, position 25. Both 5.01 and 5.000 get the range message, although
// 5.000 equals the bound.
TEST_F(ChiFormInputs, Geometry) {
  Run({1},
      {
          Accepted("edt_width", "2.55", 26, kCapacityReport, kCapacityReport),
          Accepted("edt_width", "1.5", 15, kCapacityReport, kCapacityReport),
          Rejected("edt_width", "5.01", kExcl, "車道寬範圍:1.50 ～ 5.00(m)", "2.50", 25,
                   kCapacityReport, kCapacityReport),
          Rejected("edt_width", "5.000", kExcl, "車道寬範圍:1.50 ～ 5.00(m)", "2.50", 25,
                   kCapacityReport, kCapacityReport),
          Rejected("edt_width", "", kExcl, "輸入車道寬", "2.50", 25, kCapacityReport,
                   kCapacityReport),
          NotANumber("edt_width", "abc", "「abc」不是有效的數字", "2.50", 25, kCapacityReport,
                     kCapacityReport),
          NotANumber("edt_width", "3,5", "「3,5」不是有效的數字", "2.50", 25, kCapacityReport,
                     kCapacityReport),
          NotANumber("edt_width", "2..5", "「2..5」不是有效的數字", "2.50", 25, kCapacityReport,
                     kCapacityReport),
          NotANumber("edt_width", "1e", "「1e」不是有效的數字", "2.50", 25, kCapacityReport,
                     kCapacityReport),
          Accepted("edt_length", "9999", 9999, kCapacityStatus, kCapacityStatus),
          Rejected("edt_length", "12a", kExcl, "", "700", 700, kCapacityStatus, kCapacityStatus),
          Rejected("edt_length", "7.5", kExcl, "", "700", 700, kCapacityStatus, kCapacityStatus),
          Rejected("edt_length", "", kExcl, "請輸入專用道路段長度", "700", 700, kCapacityStatus,
                   kCapacityStatus),
          Accepted("edt_grad", "-2.55", -25, kCapacityReport, kNone),
          Rejected("edt_grad", "-10.5", kExcl, "坡度範圍:-10 ～ 10(%)(建議範圍:3.0~5.0(%))", "0", 0,
                   kCapacityReport, kNone),
          Rejected("edt_grad", "-10.25", kExcl, "坡度範圍:-10 ～ 10(%)(建議範圍:3.0~5.0(%))", "0",
                   0, kCapacityReport, kNone),
          Rejected("edt_grad", "", kExcl, "輸入坡度", "0", 0, kCapacityReport, kNone),
          NotANumber("edt_grad", "x", "「x」不是有效的數字", "0", 0, kCapacityReport, kNone),
          NotANumber("edt_grad", "abc", "「abc」不是有效的數字", "0", 0, kCapacityReport, kNone),
          NotANumber("edt_grad", "3,5", "「3,5」不是有效的數字", "0", 0, kCapacityReport, kNone),
          NotANumber("edt_grad", "2..5", "「2..5」不是有效的數字", "0", 0, kCapacityReport, kNone),
          NotANumber("edt_grad", "1e", "「1e」不是有效的數字", "0", 0, kCapacityReport, kNone),
      });
}

// The flow has no up-down position to check, hence std::nullopt in its cases. PHF positions are
// hundredths: 0.75 gives 75, and the put-back 0.90 gives 90. Turn percentages are tenths: 100
// gives 1000, and the put-back 10 gives 100.
TEST_F(ChiFormInputs, Demand) {
  // Shared by the refusals of a PHF below 0.25 and of one with a third decimal, such as 0.755. A
  // text like 1.0.0 is refused with no message, while a lone point gets the not-a-number box.
  const char *phfRange = "尖峰小時係數範圍:0.25 ～ 1.00(建議值域範圍:0.75 ～ 1.00)";
  // Flow and PHF recompute capacity and status in both modes. The three turn percentages recompute
  // capacity and report in automatic mode and nothing in manual mode.
  Run({1},
      {
          Accepted("edt_Q60", "9999", std::nullopt, kCapacityStatus, kCapacityStatus),
          Rejected("edt_Q60", "12a", kExcl, "", "0", std::nullopt, kCapacityStatus,
                   kCapacityStatus),
          Rejected("edt_Q60", "", kExcl, "請輸入機車尖峰小時需求流率", "0", std::nullopt,
                   kCapacityStatus, kCapacityStatus),
          Accepted("edt_phf", "0.75", 75, kCapacityStatus, kCapacityStatus),
          Rejected("edt_phf", "0.2", kExcl, phfRange, "0.90", 90, kCapacityStatus, kCapacityStatus),
          Rejected("edt_phf", "0.755", kExcl, phfRange, "0.90", 90, kCapacityStatus,
                   kCapacityStatus),
          Rejected("edt_phf", "1.0.0", kExcl, "", "0.90", 90, kCapacityStatus, kCapacityStatus),
          Rejected("edt_phf", "", kExcl, "輸入尖峰小時係數", "0.90", 90, kCapacityStatus,
                   kCapacityStatus),
          NotANumber("edt_phf", ".", "「.」不是有效的數字", "0.90", 90, kCapacityStatus,
                     kCapacityStatus),
          Accepted("edt_percent_left", "100", 1000, kCapacityReport, kNone),
          Rejected("edt_percent_left", "101", kExcl, "左轉轉向百分比比例範圍:0 ～ 100(%)", "10",
                   100, kCapacityReport, kNone),
          Rejected("edt_percent_left", "", kExcl, "輸入左轉轉向百分比比例", "10", 100,
                   kCapacityReport, kNone),
          NotANumber("edt_percent_left", ".", "「.」不是有效的數字", "10", 100, kCapacityReport,
                     kNone),
          Accepted("edt_percent_direct", "70.5", 705, kCapacityReport, kNone),
          Rejected("edt_percent_direct", "", kExcl, "輸入直行百分比", "70", 700, kCapacityReport,
                   kNone),
          Accepted("edt_percent_right", "0", 0, kCapacityReport, kNone),
          Rejected("edt_percent_right", "5a", kExcl, "請輸入數值", "20", 200, kCapacityReport,
                   kNone),
          Rejected("edt_percent_right", "", kExcl, "輸入右轉轉向百分比", "20", 200, kCapacityReport,
                   kNone),
      });
}

// The own phase count accepts 2 at this place. A 3 or an empty text is put back to 2 without beep
// or box, and a letter is put back with a beep. No refusal recomputes anything in either mode.
TEST_F(ChiFormInputs, OwnIntersection) {
  Run({1}, {
               Accepted("edt_phaseN", "2", 2, kLayoutReport, kLayoutReport),
               Rejected("edt_phaseN", "3", std::nullopt, "", "2", 2, kNone, kNone),
               Rejected("edt_phaseN", "a", kExcl, "", "2", 2, kNone, kNone),
               Rejected("edt_phaseN", "", std::nullopt, "", "2", 2, kNone, kNone),
           });
}

// Upstream inputs, reached at {2, 0}. The phase count accepts 4 and silently puts back 8. The time
// offset takes 0 to 120, and a refusal puts back 0 with position 0.
TEST_F(ChiFormInputs, UpstreamIntersection) {
  Run({2, 0},
      {
          Accepted("edt_upphaseN", "4", 4, kLayoutReport, kLayoutReport),
          Rejected("edt_upphaseN", "8", std::nullopt, "", "4", 4, kNone, kNone),
          Rejected("edt_upphaseN", "", std::nullopt, "", "4", 4, kNone, kNone),
          Accepted("edt_uptimedif", "120", 120, kCapacityStatus, kCapacityStatus),
          Rejected("edt_uptimedif", "121", kExcl, "上游時差值域範圍0 ～ 120", "0", 0,
                   kCapacityStatus, kCapacityStatus),
          Rejected("edt_uptimedif", "12a", kExcl, "", "0", 0, kCapacityStatus, kCapacityStatus),
          Rejected("edt_uptimedif", "", kExcl, "請輸入上游時差", "0", 0, kCapacityStatus,
                   kCapacityStatus),
      });
}

// Downstream inputs, reached at {2, 1}. Here an empty phase count beeps, unlike the upstream one,
// while 5 is put back silently.
TEST_F(ChiFormInputs, DownstreamIntersection) {
  Run({2, 1}, {
                  Accepted("edt_downphaseN", "4", 4, kLayoutReport, kLayoutReport),
                  Rejected("edt_downphaseN", "", kExcl, "", "4", 4, kNone, kNone),
                  Rejected("edt_downphaseN", "5", std::nullopt, "", "4", 4, kNone, kNone),
                  Accepted("edt_downtimedif", "0", 0, kCapacityStatus, kCapacityStatus),
                  Rejected("edt_downtimedif", "121", kExcl, "下游時差值域範圍:0 ～ 120", "0", 0,
                           kCapacityStatus, kCapacityStatus),
                  Rejected("edt_downtimedif", "", kExcl, "請輸入下游時差", "0", 0, kCapacityStatus,
                           kCapacityStatus),
              });
}

// An accepted text keeps its changed flag: Enter commits it again, and so does leaving.
TEST_F(ChiFormInputs, AnAcceptedTextCommitsAgainUntilItIsPutBack) {
  // Type takes the edit's rule from the operational window. The first Enter commits 3, and the
  // report count read after it is the baseline.
  QLineEdit *edit = w().edt_width;
  Type(edit, analysis::ruleOf(analysis::AnalysisWindow::Operational, "edt_width"), "3");
  QTest::keyClick(edit, Qt::Key_Return);
  const int reports = Reports();
  // The accepted text keeps its changed flag, so this second Enter and the leave each produce a
  // report: two more in all.
  QTest::keyClick(edit, Qt::Key_Return);
  Leave();
  EXPECT_EQ(Reports(), reports + 2);
  edit->setFocus();
  edit->selectAll();
  // A width of 9 is outside 1.50 to 5.00, so the next Enter shows one box and puts the width back.
  QTest::keyClicks(edit, "9");
  QTest::keyClick(edit, Qt::Key_Return);
  ASSERT_EQ(world.dialogs.Boxes().size(), 1u);
  // The put-back cleared the changed flag, so this leave runs no check and shows no second box.
  Leave();
  EXPECT_EQ(world.dialogs.Boxes().size(), 1u) << "after the put-back, leaving shows nothing";
}

// A text that is no number shows its box once: put back, it leaves nothing for the next Enter or
// focus change, and the next input computes the capacity again.
TEST_F(ChiFormInputs, ANonNumberShowsItsBoxOnceAndTheWindowGoesOn) {
  // Reach analysis type 1 in automatic mode, then type a width with two points, which fails to
  // parse.
  Reach({1});
  SetMode(true);
  Type(w().edt_width, Rule("edt_width"), "2..5");
  world.dialogs.Clear();
  // The first Enter shows the not-a-number box and puts back 2.50. The second Enter and the leave
  // find the flag cleared and show nothing.
  QTest::keyClick(w().edt_width, Qt::Key_Return);
  ASSERT_EQ(world.dialogs.Boxes().size(), 1u);
  QTest::keyClick(w().edt_width, Qt::Key_Return);
  Leave();
  Type(w().edt_grad, Rule("edt_grad"), "3");
  // A marker text in the capacity label shows that committing a grade of 3 recomputes the capacity
  // even after the earlier failed entry.
  w().lab_cu1->setText("stale");
  QTest::keyClick(w().edt_grad, Qt::Key_Return);
  Leave();
  EXPECT_EQ(world.dialogs.Boxes().size(), 1u) << "no box comes back";
  EXPECT_EQ(w().edt_width->text(), "2.50");
  EXPECT_NE(w().lab_cu1->text(), "stale");
}

TEST_F(ChiFormInputs, TypedValuesSetTheUpDownExactly) {
  // Each typed value is committed with Enter, and the up-down must then sit at its scaled
  // position. A grade of 2.55 gives 26 but -2.55 gives -25, so a half moves upward rather than
  // away from zero. A PHF of 0.15 is out of range, so the up-down keeps the 90 of the put-back
  // 0.90. A left-turn share of 0.15 gives 2.
  struct Case {
    const char *edit, *typed;
    int position;
  } cases[] = {{"edt_width", "2.3", 23},
               {"edt_width", "2.55", 26},
               {"edt_grad", "-3", -30},
               {"edt_grad", "2.55", 26},
               {"edt_grad", "-2.55", -25},
               {"edt_phf", "0.55", 55},
               {"edt_phf", "0.6", 60},
               {"edt_phf", "0.15", 90},
               {"edt_percent_left", "0.15", 2},
               {"edt_percent_direct", "70.5", 705},
               {"edt_percent_right", "33.3", 333}};
  Reach({1});
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
    const analysis::InputRule &rule =
        analysis::ruleOf(analysis::AnalysisWindow::Operational, c.edit);
    QLineEdit *edit = Edit(c.edit);
    Type(edit, rule, c.typed);
    world.dialogs.Clear();
    world.dialogs.Script(platform::Answer::Yes); // a PHF below 0.75 asks first
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(UpDownOf(rule)->Position(), c.position);
  }
}

// A PHF below the recommended 0.75, typed or stepped to: Yes keeps it, any other answer puts
// back 0.9.
TEST_F(ChiFormInputs, RecommendedRangeQuestion) {
  // typed selects between typing 0.6 and committing with Enter, or clicking the up-down's Down
  // button. automatic is what runs after the answer in automatic mode: capacity and status for a
  // typed entry, capacity and report for a click.
  struct Case {
    bool typed;
    platform::Answer answer;
    const char *text;
    int position;
    Recompute automatic;
  } cases[] = {
      {true, platform::Answer::Yes, "0.6", 60, kCapacityStatus},
      {true, platform::Answer::No, "0.9", 90, kCapacityStatus},
      {false, platform::Answer::Yes, "0.74", 74, kCapacityReport},
      {false, platform::Answer::No, "0.9", 90, kCapacityReport},
  };
  const analysis::InputRule &rule =
      analysis::ruleOf(analysis::AnalysisWindow::Operational, "edt_phf");
  Reach({1});
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.typed ? "typed" : "clicked") +
                 (c.answer == platform::Answer::Yes ? " Yes" : " No"));
    if (c.typed) {
      Type(w().edt_phf, rule, "0.6");
    } else {
      w().edt_phf->setText("0.75");
      w().UD_phf->SetPosition(75);
    }
    // Marks are taken after typing and before the commit, so WhatRan reports only what the commit
    // and its answer caused.
    const Marks marks = SetMarks(rule);
    world.dialogs.Script(c.answer);
    if (c.typed)
      QTest::keyClick(w().edt_phf, Qt::Key_Return);
    else
      w().UD_phf->Click(platform::UpDown::Button::Down);
    const auto &events = world.dialogs.Events();
    ASSERT_EQ(events.size(), 1u) << "the question alone, without a beep";
    EXPECT_EQ(events[0].text, QString::fromUtf8("超過建議值域(0.75~1.00)，是否確定繼續?"));
    EXPECT_EQ(events[0].caption, "Warning");
    EXPECT_EQ(events[0].icon, platform::Icon::Question);
    EXPECT_EQ(events[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(w().edt_phf->text(), c.text);
    EXPECT_EQ(w().UD_phf->Position(), c.position);
    EXPECT_EQ(WhatRan(rule, marks), c.automatic);
  }
}

// Each case runs once in automatic and once in manual mode, starting from position from. writes is
// the text the click leaves. flagged tells whether the edit's changed flag is set afterwards.
// Width, length and both offsets set it; grade, PHF and the direct share do not.
TEST_F(ChiFormInputs, UpDownClicksWriteTheirEditAndRecomputeByMode) {
  struct Case {
    const char *edit;
    Place place;
    int from;
    platform::UpDown::Button button;
    const char *writes; // nullptr: the click does not move the up-down
    bool flagged;
    Recompute automatic, manual;
  } cases[] = {
      {"edt_width",
       {1},
       25,
       platform::UpDown::Button::Up,
       "2.6",
       true,
       kCapacityReportStatus,
       kStatus},
      {"edt_length", {1}, 700, platform::UpDown::Button::Up, "701", true, kCapacityReport, kNone},
      {"edt_grad", {1}, 0, platform::UpDown::Button::Down, "-0.1", false, kCapacityReport, kNone},
      {"edt_phf", {1}, 90, platform::UpDown::Button::Up, "0.91", false, kCapacityReport, kNone},
      {"edt_percent_direct",
       {1},
       705,
       platform::UpDown::Button::Down,
       "70.4",
       false,
       kCapacityReport,
       kNone},
      {"edt_uptimedif",
       {2, 0},
       0,
       platform::UpDown::Button::Up,
       "1",
       true,
       kCapacityReport,
       kReport},
      {"edt_downtimedif",
       {2, 1},
       120,
       platform::UpDown::Button::Down,
       "119",
       true,
       kCapacityReport,
       kReport},
      {"edt_downtimedif", {2, 1}, 120, platform::UpDown::Button::Up, nullptr, false, kNone, kNone},
      {"edt_phaseN", {1}, 2, platform::UpDown::Button::Up, nullptr, false, kNone, kNone},
      {"edt_upphaseN", {2, 0}, 4, platform::UpDown::Button::Down, nullptr, false, kNone, kNone},
  };
  for (const Case &c : cases) {
    const analysis::InputRule &rule =
        analysis::ruleOf(analysis::AnalysisWindow::Operational, c.edit);
    for (bool autoMode : {true, false}) {
      SCOPED_TRACE(std::string(c.edit) + " from " + std::to_string(c.from) +
                   (autoMode ? " automatic" : " manual"));
      Reach(c.place);
      SetMode(autoMode);
      QLineEdit *edit = Edit(c.edit);
      // An edit whose up-down is attached shows the raw position as its text. The other edits
      // start from their rule's initial text.
      edit->setText(rule.upDown.attached ? QString::number(c.from) : rule.initialText);
      UpDownOf(rule)->SetPosition(c.from);
      // The window's flag is cleared first, so the check below proves that only a click that
      // writes marks the window.
      w().SetModified(false);
      const Marks marks = SetMarks(rule);
      UpDownOf(rule)->Click(c.button);
      EXPECT_EQ(edit->text(), c.writes ? QString(c.writes) : edit->text());
      // A click that writes nothing must also leave the position unchanged. Examples are the
      // offset already at its top of 120, the own phase count at its only accepted 2, and the
      // upstream count at 4.
      if (!c.writes) {
        EXPECT_EQ(UpDownOf(rule)->Position(), c.from);
      }
      EXPECT_EQ(edit->isModified(), c.flagged);
      EXPECT_EQ(w().IsModified(), c.writes != nullptr);
      EXPECT_EQ(WhatRan(rule, marks), autoMode ? c.automatic : c.manual);
      // No click beeps or asks a question. A PHF stepped up to 0.91 stays inside the recommended
      // range.
      EXPECT_TRUE(world.dialogs.Events().empty());
    }
  }
}

// F1 makes exactly one context-help request, with the topic of the focused edit. Several inputs
// share topic 10014, the same one the phase grids open.
TEST_F(ChiFormInputs, F1OpensTheHelpTopicOfTheInput) {
  struct Case {
    const char *edit;
    Place place;
    int topic;
  } cases[] = {{"edt_width", {1}, 10014},      {"edt_Q60", {1}, 10040},
               {"edt_phf", {1}, 10071},        {"edt_cycle", {1}, 10073},
               {"edt_phaseN", {1}, 10014},     {"edt_upphaseN", {2, 0}, 10074},
               {"edt_upcycle", {2, 0}, 10073}, {"edt_downtimedif", {2, 1}, 10014}};
  for (const Case &c : cases) {
    Reach(c.place);
    world.help.requests.clear();
    QTest::keyClick(Edit(c.edit), Qt::Key_F1);
    ASSERT_EQ(world.help.requests.size(), 1u) << c.edit;
    EXPECT_EQ(world.help.requests[0], std::make_pair(platform::Help::Command::Context, c.topic))
        << c.edit;
  }
}

// The upstream cycle edit, reached at {2, 0}, ignores typed keys. Its text stays 20, no report is
// made and the window stays unmarked.
TEST_F(ChiFormInputs, CycleEditsTakeNoTextAndCommitNothing) {
  Reach({2, 0});
  w().SetModified(false);
  w().edt_upcycle->setFocus();
  const int reports = Reports();
  QTest::keyClicks(w().edt_upcycle, "99");
  QTest::keyClick(w().edt_upcycle, Qt::Key_Return);
  Leave();
  EXPECT_EQ(w().edt_upcycle->text(), "20");
  EXPECT_EQ(Reports(), reports);
  EXPECT_FALSE(w().IsModified());
}

// Clicking into a changed grade commits it; clicking into another changed edit does not.
TEST_F(ChiFormInputs, AClickIntoTheGradeCommitsIt) {
  // A grade of 11 is outside -10 to 10. Clicking into the grade shows one box and puts back 0.
  Reach({1});
  Type(w().edt_grad, analysis::ruleOf(analysis::AnalysisWindow::Operational, "edt_grad"), "11");
  world.dialogs.Clear();
  QTest::mouseClick(w().edt_grad, Qt::LeftButton);
  EXPECT_EQ(world.dialogs.Boxes().size(), 1u);
  EXPECT_EQ(w().edt_grad->text(), "0");
  // The same kind of click on the length holding 12a shows nothing and leaves the text as typed.
  Type(w().edt_length, analysis::ruleOf(analysis::AnalysisWindow::Operational, "edt_length"),
       "12a");
  world.dialogs.Clear();
  QTest::mouseClick(w().edt_length, Qt::LeftButton);
  EXPECT_TRUE(world.dialogs.Events().empty());
  EXPECT_EQ(w().edt_length->text(), "12a");
}

// The edit commands follow a numeric edit only while it has the focus.
TEST_F(ChiFormInputs, EditCommandsFollowTheFocusedEdit) {
  TMainForm &main = world.main();
  // A mouse release on the selected grade while another edit holds the focus leaves Copy disabled.
  // Once the grade holds both focus and selection, Copy and Cut are enabled.
  w().edt_grad->setText("12");
  w().edt_grad->selectAll();
  w().edt_anaman->setFocus();
  QTest::mouseRelease(w().edt_grad, Qt::LeftButton);
  EXPECT_FALSE(main.EditCopyItem->isEnabled());
  w().edt_grad->setFocus();
  w().edt_grad->selectAll();
  QTest::mouseRelease(w().edt_grad, Qt::LeftButton);
  EXPECT_TRUE(main.EditCopyItem->isEnabled());
  EXPECT_TRUE(main.sbtn_cut->isEnabled());
}

// Closing the window is no leaving of its edits: no check runs on the way out.
TEST_F(ChiFormInputs, ClosingTheWindowChecksNothing) {
  // A width of 9 is typed but not committed. The scripted No answers the save prompt when the
  // window closes.
  Type(w().edt_width, analysis::ruleOf(analysis::AnalysisWindow::Operational, "edt_width"), "9");
  world.dialogs.Clear();
  world.dialogs.Script(platform::Answer::No);
  ASSERT_TRUE(DesktopWorld::Close(w()));
  // Pending events are processed before counting, so a check queued on the way out would have
  // added a second box.
  QApplication::processEvents();
  EXPECT_EQ(world.dialogs.Boxes().size(), 1u) << "the save prompt alone";
}

// Another separation type recomputes the labels at once and leaves the report.
TEST_F(ChiFormInputs, SeparationTypeRecomputesTheCapacityOnly) {
  // Key Up in the separation combo moves to index 1 and changes the lab_L label at once. The
  // report count stays the same.
  const int reports = Reports();
  const QString before = w().lab_L->text();
  w().Cbo_LSep->setFocus();
  QTest::keyClick(w().Cbo_LSep, Qt::Key_Up);
  EXPECT_EQ(w().Cbo_LSep->currentIndex(), 1);
  EXPECT_NE(w().lab_L->text(), before);
  EXPECT_EQ(Reports(), reports);
}

} // namespace
