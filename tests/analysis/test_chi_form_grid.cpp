// The signal-timing grids of both analysis windows: entries typed and committed, the cycle
// sums and the capacity that follow, the layouts by phase count.
#include "desktop_world.h"
#include "filled_grids.h"
#include "platform/radio_group.h"
#include "platform/report_view.h"
#include "window_kinds.h"

#include <QAction>
#include <QClipboard>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

// Texts in failure messages.
void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

using analysis::Intersection;
using analysis::TimeRow;
using platform::ScriptedDialogs;

namespace {

constexpr auto Own = Intersection::Own;
constexpr auto Up = Intersection::Upstream;
constexpr auto Down = Intersection::Downstream;
constexpr auto G = TimeRow::Green;
constexpr auto A = TimeRow::Amber;
constexpr auto R = TimeRow::Red;

// Each test runs on the operational and on the planning-and-design window.
class ChiFormGridTest : public testing::TestWithParam<analysis::AnalysisWindow> {
protected:
  TChiForm &Open() {
    world.Start();
    return world.NewWindowOf(GetParam());
  }
  DesktopWorld world{TestEdition(false)};
};

QLineEdit *Edit(TChiForm &w, Intersection at, TimeRow row, int phase) {
  return static_cast<QLineEdit *>(w.PhaseControls[analysis::PhaseEditIndex(at, row, phase)]);
}

QWidget *Label(TChiForm &w, Intersection at, TimeRow row, int phase) {
  return w.PhaseControls[analysis::PhaseLabelIndex(at, row, phase)];
}

QLineEdit *Cycle(TChiForm &w, Intersection at) {
  return at == Own ? w.edt_cycle : at == Up ? w.edt_upcycle : w.edt_downcycle;
}

// Types into an edit as the user does (which sets its changed flag), then presses Enter.
void TypeAndEnter(QLineEdit *edit, const char *text) {
  edit->selectAll();
  if (*text)
    QTest::keyClicks(edit, text);
  else
    QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClick(edit, Qt::Key_Return);
}

bool OwnEnabled(const QWidget *control) { return !control->testAttribute(Qt::WA_ForceDisabled); }

bool Coloured(const QWidget *edit) { return !edit->styleSheet().contains("palette(button)"); }

} // namespace

// One committed entry per row, on a window of the row's analysis type whose grids hold the
// times of FillGrids. Cycle and capacity are what the window shows after the entry; after a
// time put back they are those of the time put back, as its accepted entry shows them.
TEST_P(ChiFormGridTest, EntriesGiveCycleAndCapacity) {
  struct Case {
    int type;
    bool autoMode;
    Intersection at;
    TimeRow row;
    int phase;
    const char *typed;
    const char *textAfter;
    const char *message; // nullptr: no box
    bool beep;
    const char *cycle; // of the entry's intersection
    const char *capacity;
  } cases[] = {
      // Isolated intersection: phases 1 and 2 count; the capacity reads phase 2's green.
      {1, true, Own, G, 1, "30", "30", nullptr, false, "70", "4647"},
      {1, true, Own, G, 1, "120", "120", nullptr, false, "160", "8013"},
      {1, true, Own, G, 0, "0", "0", nullptr, false, "35", "7776"},
      {1, true, Own, A, 0, "10", "10", nullptr, false, "72", "3780"},
      {1, true, Own, R, 1, "1", "1", nullptr, false, "64", "4252"},
      {1, true, Own, G, 1, "0", "0", nullptr, false, "40", "159"},
      {1, true, Own, G, 1, "121", "0", "綠燈長度範圍0 ～ 120", true, "40", "159"},
      {1, true, Own, G, 1, "12a", "0", nullptr, true, "40", "159"},
      {1, true, Own, G, 1, "", "0", nullptr, true, "40", "159"},
      {1, true, Own, A, 1, "2", "2", nullptr, false, "64", "4252"},
      {1, true, Own, A, 1, "1", "2", "黃燈長度範圍2 ～ 10", true, "64", "4252"},
      {1, true, Own, R, 1, "2", "2", nullptr, false, "65", "4187"},
      {1, true, Own, R, 1, "0", "2", "紅燈長度範圍1 ～ 10", true, "65", "4187"},
      {1, true, Own, R, 1, "-1", "2", nullptr, true, "65", "4187"},
      // Manual mode: a time put back gives the cycle, the capacity stays.
      {1, false, Own, G, 1, "121", "0", "綠燈長度範圍0 ～ 120", true, "40", "13608"},
      // Manual mode: the cycle changes, the capacity stays.
      {1, false, Own, A, 1, "5", "5", nullptr, false, "67", "13608"},
      // Affected intersection: the capacity reads the downstream greens of phases 3 and 4.
      {2, true, Up, G, 0, "45", "45", nullptr, false, "152", "32212"},
      {2, true, Down, G, 2, "50", "50", nullptr, false, "147", "5106"},
      {2, true, Down, A, 3, "2", "2", nullptr, false, "136", "4737"},
      {2, true, Down, A, 3, "11", "2", "黃燈長度範圍2 ～ 10", true, "136", "4737"},
      {2, false, Down, G, 3, "60", "60", nullptr, false, "177", "32212"},
      // Uninterrupted flow: the own grid is disabled and takes no entry.
      {0, true, Own, G, 1, "30", "25", nullptr, false, "20", "9036"},
  };
  TChiForm &w = Open();
  auto *view = static_cast<platform::RecordingReportView *>(w.CppWeb);
  for (const Case &c : cases) {
    const std::string what = std::string("type ") + std::to_string(c.type) + " typed \"" + c.typed +
                             "\" phase " + std::to_string(c.phase + 1);
    w.radgro_analysis->SetItemIndex(c.type);
    FillGrids(w);
    for (Intersection at : analysis::kIntersections)
      Cycle(w, at)->setText("20");
    w.AutoMode = true;
    w.ComputeCapacity();
    w.AutoMode = c.autoMode;
    world.dialogs.Clear();
    const int pagesBefore = view->NavigationCount();
    QLineEdit *edit = Edit(w, c.at, c.row, c.phase);

    TypeAndEnter(edit, c.typed);

    EXPECT_EQ(edit->text(), QString::fromUtf8(c.textAfter)) << what;
    EXPECT_EQ(Cycle(w, c.at)->text(), c.cycle) << what;
    EXPECT_EQ(w.lab_cu1->text(), c.capacity) << what;
    const auto &events = world.dialogs.Events();
    const bool accepted = c.type != 0 && !c.beep;
    ASSERT_EQ(events.size(), (c.beep ? 1u : 0u) + (c.message ? 1u : 0u)) << what;
    if (c.beep) {
      EXPECT_EQ(events[0].kind, ScriptedDialogs::Event::BeepSound) << what;
      EXPECT_EQ(events[0].sound, platform::Sound::Exclamation) << what;
    }
    if (c.message) {
      EXPECT_EQ(events[1].text, QString::fromUtf8(c.message)) << what;
      EXPECT_EQ(events[1].caption, QString::fromUtf8("警告訊息視窗")) << what;
      EXPECT_EQ(events[1].icon, platform::Icon::Warning) << what;
    }
    // An accepted text keeps its changed flag; a text put back loses it. Every entry of an
    // enabled grid rewrites and shows the report.
    EXPECT_EQ(edit->isModified(), accepted) << what;
    EXPECT_EQ(view->NavigationCount(), pagesBefore + (c.type != 0 ? 1 : 0)) << what;
    if (c.type != 0) {
      EXPECT_TRUE(w.IsModified()) << what;
    }
  }
}

TEST_P(ChiFormGridTest, NewWindowShowsTheOwnGridDisabledWithTwoPhasesColoured) {
  TChiForm &w = Open();
  EXPECT_EQ(w.edt_cycle->text(), "20");
  for (int phase = 0; phase < analysis::kPhases; ++phase)
    for (TimeRow row : analysis::kTimeRows) {
      const std::string what = "phase " + std::to_string(phase + 1);
      for (Intersection at : analysis::kIntersections)
        EXPECT_EQ(Edit(w, at, row, phase)->text(), "0") << what;
      QLineEdit *own = Edit(w, Own, row, phase);
      EXPECT_FALSE(OwnEnabled(own)) << what;
      EXPECT_FALSE(OwnEnabled(Label(w, Own, row, phase))) << what;
      EXPECT_EQ(Coloured(own), phase < 2) << what;
      EXPECT_EQ(own->isHidden(), phase >= 4) << what;
      // The grids of the other intersections keep their state of creation.
      for (Intersection at : {Up, Down}) {
        EXPECT_EQ(OwnEnabled(Edit(w, at, row, phase)), row == R) << what;
        EXPECT_EQ(OwnEnabled(Label(w, at, row, phase)), row == R) << what;
        EXPECT_FALSE(Edit(w, at, row, phase)->isHidden()) << what;
      }
    }
  for (const char *heading : {"lab_p5", "lab_p8"})
    EXPECT_TRUE(w.gbox_phase->findChild<QLabel *>(heading)->isHidden()) << heading;
  const auto *green = Edit(w, Own, G, 0);
  EXPECT_EQ(green->maxLength(), 3);
  EXPECT_EQ(Edit(w, Own, A, 0)->maxLength(), 2);
  EXPECT_EQ(green->toolTip(), QString::fromUtf8("綠燈時間長度範圍:0~120秒"));
  EXPECT_EQ(green->statusTip(), QString::fromUtf8("綠燈時間長度範圍:0~120秒"));
  EXPECT_EQ(green->geometry(), QRect(30, 65, 49, 21));
  EXPECT_EQ(Edit(w, Own, R, 5)->geometry(), QRect(114, 228, 49, 21));
}

TEST_P(ChiFormGridTest, LayoutsByPhaseCount) {
  TChiForm &w = Open();
  struct Case {
    Intersection at;
    int n;
    int gridHeight, signalHeight, pageHeight; // pageHeight 0: not set by the layout
  } cases[] = {
      {Own, 5, 260, 360, 0},    {Own, 4, 180, 280, 0},  {Own, 8, 260, 360, 0},
      {Own, 0, 180, 280, 0},    {Up, 5, 260, 390, 360}, {Down, 4, 180, 310, 280},
      {Down, 8, 260, 390, 360}, {Up, 2, 180, 310, 280},
  };
  const char *headingPrefix[] = {"lab_p", "lab_upp", "lab_downp"};
  for (const Case &c : cases) {
    const std::string what =
        "grid " + std::to_string(static_cast<int>(c.at)) + " n " + std::to_string(c.n);
    const int pageBefore = w.PageControl1->minimumHeight();
    QGroupBox *box = c.at == Own ? w.gbox_phase : c.at == Up ? w.gbox_upphase : w.gbox_downphase;
    Edit(w, c.at, G, 6)->setText("7");
    if (c.at == Own)
      w.LayoutPhases(c.n);
    else if (c.at == Up)
      w.LayoutUpPhases(c.n);
    else
      w.LayoutDownPhases(c.n);
    EXPECT_EQ(box->height(), c.gridHeight) << what;
    EXPECT_EQ(w.gbox_signal->minimumHeight(), c.signalHeight) << what;
    EXPECT_EQ(w.PageControl1->minimumHeight(), c.pageHeight ? c.pageHeight : pageBefore) << what;
    const QString prefix = headingPrefix[static_cast<int>(c.at)];
    for (int phase = 0; phase < analysis::kPhases; ++phase) {
      const std::string p = what + " phase " + std::to_string(phase + 1);
      if (phase >= 4) {
        const QLabel *heading = box->findChild<QLabel *>(prefix + QString::number(phase + 1));
        EXPECT_EQ(heading->isHidden(), c.n < 5) << p;
      }
      for (TimeRow row : analysis::kTimeRows) {
        EXPECT_EQ(OwnEnabled(Edit(w, c.at, row, phase)), phase < c.n) << p;
        EXPECT_EQ(OwnEnabled(Label(w, c.at, row, phase)), phase < c.n) << p;
        EXPECT_EQ(Coloured(Edit(w, c.at, row, phase)), phase < c.n) << p;
        EXPECT_EQ(Edit(w, c.at, row, phase)->isHidden(), phase >= 4 && c.n < 5) << p;
      }
    }
    EXPECT_EQ(Edit(w, c.at, G, 6)->text(), "7") << "a layout leaves the texts";
  }
}

// The analysis type switch: type 1 enables phases 1 and 2 of the own grid, type 2 lays out
// four phases upstream and downstream.
TEST_P(ChiFormGridTest, AnalysisTypesLayOutTheirGrids) {
  TChiForm &w = Open();
  w.radgro_analysis->SetItemIndex(1);
  for (TimeRow row : analysis::kTimeRows)
    for (int phase = 0; phase < 4; ++phase) {
      EXPECT_EQ(Edit(w, Own, row, phase)->isEnabled(), phase < 2) << phase;
      EXPECT_EQ(Coloured(Edit(w, Own, row, phase)), phase < 2) << phase;
    }
  w.radgro_analysis->SetItemIndex(2);
  for (Intersection at : {Up, Down})
    for (int phase = 0; phase < analysis::kPhases; ++phase) {
      EXPECT_EQ(OwnEnabled(Edit(w, at, G, phase)), phase < 4) << phase;
      EXPECT_EQ(Edit(w, at, G, phase)->isHidden(), phase >= 4) << phase;
    }
  EXPECT_EQ(w.PageControl1->minimumHeight(), 280);
  w.radgro_analysis->SetItemIndex(0);
  for (int phase = 0; phase < analysis::kPhases; ++phase)
    EXPECT_FALSE(OwnEnabled(Edit(w, Own, G, phase))) << phase;
}

// The handler acts on the edit that raised the event: the red edit of phase 7 downstream.
TEST_P(ChiFormGridTest, HandlerActsOnTheEditOfItsEvent) {
  TChiForm &w = Open();
  w.radgro_analysis->SetItemIndex(2);
  w.edt_downphaseN->setText("8");
  w.LayoutDownPhases(8);
  QLineEdit *red7 = static_cast<QLineEdit *>(w.PhaseControls[96 + 16 + 6]);
  ASSERT_EQ(red7, Edit(w, Down, R, 6));
  Edit(w, Down, R, 5)->setText("3");
  TypeAndEnter(red7, "0");
  EXPECT_EQ(red7->text(), "2");
  EXPECT_EQ(Edit(w, Down, R, 5)->text(), "3");
  TypeAndEnter(red7, "4");
  EXPECT_EQ(w.edt_downcycle->text(), "7") << "every other time is 0";
}

// Leaving a changed edit commits it as Enter does; the window losing the focus does not.
TEST_P(ChiFormGridTest, LeavingAChangedEditCommitsIt) {
  TChiForm &w = Open();
  w.radgro_analysis->SetItemIndex(1);
  QLineEdit *green2 = Edit(w, Own, G, 1);
  auto leave = [&](Qt::FocusReason reason) {
    QFocusEvent out(QEvent::FocusOut, reason);
    QCoreApplication::sendEvent(green2, &out);
  };
  green2->selectAll();
  QTest::keyClicks(green2, "40");
  leave(Qt::ActiveWindowFocusReason);
  EXPECT_EQ(w.edt_cycle->text(), "20");
  leave(Qt::TabFocusReason);
  EXPECT_EQ(w.edt_cycle->text(), "40");
  green2->selectAll();
  QTest::keyClicks(green2, "999");
  world.dialogs.Clear();
  leave(Qt::MouseFocusReason);
  EXPECT_EQ(green2->text(), "0");
  EXPECT_EQ(world.dialogs.Boxes().size(), 1u);
  // Put back, the edit no longer counts as changed: leaving it again does nothing.
  world.dialogs.Clear();
  leave(Qt::TabFocusReason);
  EXPECT_TRUE(world.dialogs.Events().empty());
}

TEST_P(ChiFormGridTest, OtherKeysMarkTheWindowAndF1OpensTheGridsHelp) {
  TChiForm &w = Open();
  w.radgro_analysis->SetItemIndex(1);
  w.SetModified(false);
  QLineEdit *green1 = Edit(w, Own, G, 0);
  QTest::keyClick(green1, Qt::Key_F1);
  EXPECT_FALSE(w.IsModified()) << "an unchanged edit marks nothing";
  green1->setText("5");
  green1->setModified(true);
  QTest::keyClick(green1, Qt::Key_Left);
  EXPECT_TRUE(w.IsModified());
  EXPECT_EQ(w.edt_cycle->text(), "20") << "only Enter commits";
  QTest::keyClick(green1, Qt::Key_F1);
  ASSERT_EQ(world.help.requests.size(), 2u);
  for (const auto &request : world.help.requests) {
    EXPECT_EQ(request.first, platform::Help::Command::Context);
    EXPECT_EQ(request.second, 10014);
  }
}

// Values read from a project file are not checked; a sum over a text that is no number shows
// the error box and changes nothing.
TEST_P(ChiFormGridTest, ATimeThatIsNoNumberStopsTheSum) {
  TChiForm &w = Open();
  w.radgro_analysis->SetItemIndex(1);
  const QString capacity = w.lab_cu1->text();
  Edit(w, Own, A, 0)->setText("3x");
  world.dialogs.Clear();
  TypeAndEnter(Edit(w, Own, G, 1), "30");
  EXPECT_EQ(w.edt_cycle->text(), "20");
  EXPECT_EQ(w.lab_cu1->text(), capacity);
  const auto boxes = world.dialogs.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("錯誤訊息視窗"));
  EXPECT_TRUE(boxes[0].text.contains("3x"));
}

// Tab moves through the enabled edits of a grid in creation order: greens, ambers, reds.
TEST_P(ChiFormGridTest, TabOrderIsCreationOrder) {
  TChiForm &w = Open();
  w.radgro_analysis->SetItemIndex(1);
  std::vector<QWidget *> order;
  QWidget *at = Edit(w, Own, G, 0);
  for (int i = 0; i < 200 && order.size() < 6; at = at->nextInFocusChain(), ++i)
    if (at->parentWidget() == w.gbox_phase && at->isEnabled() && qobject_cast<QLineEdit *>(at))
      order.push_back(at);
  const std::vector<QWidget *> expected = {Edit(w, Own, G, 0), Edit(w, Own, G, 1),
                                           Edit(w, Own, A, 0), Edit(w, Own, A, 1),
                                           Edit(w, Own, R, 0), Edit(w, Own, R, 1)};
  EXPECT_EQ(order, expected);
}

TEST_P(ChiFormGridTest, ClickingIntoAGridEditSetsTheEditCommands) {
  TChiForm &w = Open();
  TMainForm &main = world.main();
  QLineEdit *green1 = Edit(w, Own, G, 0);
  QGuiApplication::clipboard()->setText("12");
  main.EditPasteItem->setEnabled(false);
  QTest::mouseRelease(green1, Qt::LeftButton);
  EXPECT_FALSE(main.EditPasteItem->isEnabled()) << "a disabled edit does nothing";
  w.radgro_analysis->SetItemIndex(1);
  green1->selectAll();
  QTest::mouseRelease(green1, Qt::LeftButton);
  EXPECT_TRUE(main.EditPasteItem->isEnabled());
  EXPECT_TRUE(main.sbtn_paste->isEnabled());
  EXPECT_TRUE(main.EditCopyItem->isEnabled());
  EXPECT_TRUE(main.sbtn_cut->isEnabled());
  green1->deselect();
  QGuiApplication::clipboard()->clear();
  QTest::mouseRelease(green1, Qt::LeftButton);
  EXPECT_FALSE(main.EditPasteItem->isEnabled());
  EXPECT_FALSE(main.EditCopyItem->isEnabled());
}

// A new window's times are all 0 (amber and red outside their ranges until changed): the first
// accepted 0 makes a cycle of 0, whose capacity stays empty instead of dividing by it.
TEST_P(ChiFormGridTest, ACycleOfZeroLeavesTheCapacityEmpty) {
  TChiForm &w = Open();
  w.radgro_analysis->SetItemIndex(1);
  world.dialogs.Clear();
  TypeAndEnter(Edit(w, Own, G, 0), "0");
  EXPECT_EQ(w.edt_cycle->text(), "0");
  EXPECT_EQ(w.lab_cu1->text(), "");
  EXPECT_TRUE(world.dialogs.Events().empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, ChiFormGridTest, BothWindowKinds(), WindowKindName);
