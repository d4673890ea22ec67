// The numeric inputs of an analysis window as the user meets them: texts typed into the real
// edits and committed with Enter or by leaving the edit, and what the window shows, puts back and
// recomputes in automatic and in manual mode.
#pragma once

#include "desktop_world.h"
#include "input_cases.h"
#include "platform/panel_status_bar.h"
#include "platform/radio_group.h"
#include "platform/report_view.h"
#include "platform/up_down.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

using analysis::kCapacityReport;
using analysis::kCapacityStatus;
using analysis::kNone;
using analysis::Recompute;
using platform::ScriptedDialogs;
using platform::Sound;

namespace {

constexpr Recompute kLayoutReport{.layoutGrid = true, .report = true};
constexpr Recompute kReport{.report = true};
constexpr Recompute kStatus{.status = true};
constexpr Recompute kCapacityReportStatus{.capacity = true, .report = true, .status = true};

enum class Commit { Enter, Leave };

// Where an input can be reached: the analysis type that enables it, and for the upstream and
// downstream inputs the page that shows them.
struct Place {
  int type;
  int page = 0;
};

struct TypedCase {
  const char *edit;
  const char *typed;
  std::optional<Sound> beep;
  const char *warning = "";    // warning box
  const char *after = nullptr; // text put back; nullptr: the typed text stays
  std::optional<int> position{};
  Recompute automatic = kNone;
  Recompute manual = kNone;
  const char *error = ""; // error box of a text that is no number
};

TypedCase Accepted(const char *edit, const char *typed, std::optional<int> position,
                   Recompute automatic, Recompute manual) {
  return {edit, typed, std::nullopt, "", nullptr, position, automatic, manual};
}

// A refused text: put back, after which what follows from the input is recomputed as accepting
// the text put back would (a phase count put back changes nothing).
TypedCase Rejected(const char *edit, const char *typed, std::optional<Sound> beep,
                   const char *warning, const char *after, std::optional<int> position,
                   Recompute automatic, Recompute manual) {
  return {edit, typed, beep, warning, after, position, automatic, manual};
}

// A text past the scan that is no number: the error box with its sound, then the reset and what
// follows from it.
TypedCase NotANumber(const char *edit, const char *typed, const char *error, const char *after,
                     std::optional<int> position, Recompute automatic, Recompute manual) {
  return {edit, typed, Sound::Error, "", after, position, automatic, manual, error};
}

constexpr auto kExcl = Sound::Exclamation;

class ChiFormInputs : public testing::Test {
protected:
  explicit ChiFormInputs(analysis::AnalysisWindow kind = analysis::AnalysisWindow::Operational)
      : kind(kind) {}

  void SetUp() override {
    world.Start();
    window = &world.NewWindowOf(kind);
    world.main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&world.main()));
  }

  TChiForm &w() { return *window; }
  const analysis::InputRule &Rule(const char *edit) const { return analysis::ruleOf(kind, edit); }
  QLineEdit *Edit(const char *name) { return w().findChild<QLineEdit *>(name); }
  platform::UpDown *UpDownOf(const analysis::InputRule &rule) {
    return rule.upDown.name ? w().findChild<platform::UpDown *>(rule.upDown.name) : nullptr;
  }
  int Reports() {
    return static_cast<platform::RecordingReportView *>(w().CppWeb)->NavigationCount();
  }
  QWidget *GridSentinel(analysis::Intersection at) {
    return w().PhaseControls[analysis::PhaseEditIndex(at, analysis::TimeRow::Green, 1)];
  }

  void SetMode(bool autoMode) {
    if (w().AutoMode != autoMode)
      w().M_AutoClick();
  }

  void Reach(Place place) {
    w().radgro_analysis->SetItemIndex(place.type);
    w().PageControl1->setCurrentIndex(place.page);
  }

  // Leaves the edit the way a user does: the focus goes to another control.
  void Leave() { w().edt_anaman->setFocus(Qt::TabFocusReason); }

  // Marks what each recomputation would change, so that afterwards it shows what ran.
  struct Marks {
    int reports;
  };
  Marks SetMarks(const analysis::InputRule &rule) {
    // A number the capacity can read, and no Q60 the cases derive.
    if (WatchesQ60(rule))
      w().edt_Q60->setText("7");
    w().lab_cu1->setText("stale");
    world.main().StatusLine->SetPanelText(1, QString());
    GridSentinel(rule.grid)->setEnabled(false);
    world.dialogs.Clear();
    return {Reports()};
  }
  Recompute WhatRan(const analysis::InputRule &rule, Marks marks) {
    return {.q60FromDailyTraffic = WatchesQ60(rule) && Q60Derived(),
            .layoutGrid = GridSentinel(rule.grid)->isEnabled(),
            .capacity = w().lab_cu1->text() != "stale",
            .report = Reports() != marks.reports,
            .status = world.main().StatusLine->PanelText(1) == analysis::kComputeRequest};
  }

  // Q60 from the daily traffic is seen in edt_Q60, unless that is the input itself.
  bool WatchesQ60(const analysis::InputRule &rule) {
    return w().edt_ADT && std::string_view(rule.edit) != "edt_Q60";
  }
  // edt_Q60 holds ADT x K x D of the texts the three edits have now (a reset to "0" is no
  // derivation: every case keeps the factors from giving 0).
  bool Q60Derived() {
    const analysis::Q60Text q60 = analysis::Q60FromDailyTraffic(w().edt_ADT->text().toStdString(),
                                                                w().edt_K->text().toStdString(),
                                                                w().edt_D->text().toStdString());
    const QString shown = w().edt_Q60->text();
    return q60.ok() && shown != "0" && shown != "7" && shown.toStdString() == q60.text;
  }
  // Daily traffic, K and D that give a Q60 of 1100; each case types over one of them.
  void SetDailyTraffic() {
    if (!w().edt_ADT)
      return;
    w().edt_ADT->setText("20000");
    w().edt_K->setText("0.1");
    w().edt_D->setText("0.55");
  }

  // Types into the edit from the text it has at creation, its up-down elsewhere.
  void Type(QLineEdit *edit, const analysis::InputRule &rule, const QString &typed) {
    edit->setText(rule.initialText);
    if (platform::UpDown *upDown = UpDownOf(rule))
      upDown->SetPosition(upDown->Max());
    edit->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(edit->hasFocus());
    edit->selectAll();
    if (typed.isEmpty())
      QTest::keyClick(edit, Qt::Key_Backspace);
    else
      QTest::keyClicks(edit, typed);
    ASSERT_EQ(edit->text(), typed);
  }

  void CheckBoxes(const TypedCase &c) {
    const auto &events = world.dialogs.Events();
    size_t next = 0;
    if (c.beep) {
      ASSERT_GT(events.size(), next);
      EXPECT_EQ(events[next].kind, ScriptedDialogs::Event::BeepSound);
      EXPECT_EQ(events[next].sound, *c.beep);
      ++next;
    }
    for (const char *text : {c.warning, c.error}) {
      if (!*text)
        continue;
      ASSERT_GT(events.size(), next);
      const ScriptedDialogs::Event &box = events[next++];
      EXPECT_EQ(box.kind, ScriptedDialogs::Event::Box);
      EXPECT_EQ(box.text, QString::fromUtf8(text));
      const bool warning = text == c.warning;
      EXPECT_EQ(box.caption, QString::fromUtf8(warning ? "警告訊息視窗" : "錯誤訊息視窗"));
      EXPECT_EQ(box.icon, warning ? platform::Icon::Warning : platform::Icon::Error);
      EXPECT_EQ(box.buttons, platform::Buttons::Ok);
    }
    EXPECT_EQ(events.size(), next) << "nothing else is shown or sounded";
  }

  void Run(Place place, const std::vector<TypedCase> &cases) {
    for (const TypedCase &c : cases) {
      const analysis::InputRule &rule = Rule(c.edit);
      for (bool autoMode : {true, false}) {
        for (Commit commit : {Commit::Enter, Commit::Leave}) {
          SCOPED_TRACE(std::string(c.edit) + " \"" + c.typed + "\"" +
                       (autoMode ? " automatic" : " manual") +
                       (commit == Commit::Enter ? " Enter" : " leaving"));
          Reach(place);
          SetMode(autoMode);
          QLineEdit *edit = Edit(c.edit);
          SetDailyTraffic();
          Type(edit, rule, QString::fromUtf8(c.typed));
          const Marks marks = SetMarks(rule);
          if (commit == Commit::Enter)
            QTest::keyClick(edit, Qt::Key_Return);
          else
            Leave();
          CheckBoxes(c);
          EXPECT_EQ(edit->text(), QString::fromUtf8(c.after ? c.after : c.typed));
          EXPECT_EQ(edit->isModified(), c.after == nullptr) << "a text put back is unchanged";
          if (platform::UpDown *upDown = UpDownOf(rule)) {
            EXPECT_EQ(upDown->Position(), c.position.value_or(upDown->Max()));
          }
          EXPECT_EQ(WhatRan(rule, marks), autoMode ? c.automatic : c.manual);
          EXPECT_TRUE(w().IsModified());
          edit->setText(rule.initialText); // an accepted text commits nothing more on leaving
        }
      }
    }
  }

  const analysis::AnalysisWindow kind;
  DesktopWorld world{TestEdition(false)};
  TChiForm *window = nullptr;
};

} // namespace
