/*
 * Widget tests of the analysis window TChiForm inside a DesktopWorld, which starts the main frame,
 * opens windows and records dialog boxes, beeps and help requests so tests can script answers and
 * inspect the events. ChiFormTest opens one default window. BothWindows reruns its tests on the
 * operational and the planning-design window through the instantiation at the end. The tests drive
 * real Qt input such as key clicks, mouse events, radio and up-down buttons. They compare control
 * states, label texts and recorded events for defaults, menu merging, type switching, capacity
 * labels, missing table files, the close prompt and edit-command enabling.
 */
#include "desktop_world.h"
#include "platform/panel_status_bar.h"
#include "platform/radio_group.h"
#include "platform/report_view.h"
#include "platform/up_down.h"
#include "window_kinds.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using platform::ScriptedDialogs;

namespace {

class ChiFormTest : public testing::Test {
protected:
  // The world is started first, because windows are only opened in a started world.
  TChiForm &Open() {
    world.Start();
    return world.NewWindow();
  }
  // false selects the non-English edition. The menu test builds the English one with true.
  DesktopWorld world{TestEdition(false)};
};

// The window's life cycle as both analysis windows share it: each test runs on the operational
// and on the planning-and-design window.
class BothWindows : public ChiFormTest,
                    public testing::WithParamInterface<analysis::AnalysisWindow> {
protected:
  // Hides ChiFormTest::Open so that each parameterized test opens the window kind given by
  // GetParam.
  TChiForm &Open() {
    world.Start();
    return New();
  }
  // Another new window of the kind, in the started world.
  TChiForm &New() { return world.NewWindowOf(GetParam()); }
};

// A control's own enabled state, whatever its parents' state.
bool OwnEnabled(const QWidget *control) { return !control->testAttribute(Qt::WA_ForceDisabled); }

// The tests pass base 0 for the own grid and 96 for the downstream grid, and the green of a phase
// sits at base + phase. The cast expects a line edit at that index.
QLineEdit *Green(TChiForm &w, int base, int phase) {
  return static_cast<QLineEdit *>(w.PhaseControls[base + phase]);
}

} // namespace

// A fresh window is type 0 with only the geometry inputs enabled. It is unmodified, dated today,
// shows a report file under the world's report root and raised no dialog.
TEST_F(ChiFormTest, NewWindowDefaults) {
  TChiForm &w = Open();
  TMainForm &main = world.main();
  EXPECT_EQ(w.panel_title->text(), QString::fromUtf8("機車專用道運轉分析"));
  EXPECT_EQ(w.radgro_analysis->ItemIndex(), 0);
  // isEnabled includes the parents' state, so these controls must be enabled all the way up.
  for (QWidget *input : std::initializer_list<QWidget *>{w.edt_width, w.Cbo_LSep, w.Cbo_RSep,
                                                         w.edt_grad, w.gbox_geo})
    EXPECT_TRUE(input->isEnabled()) << input->objectName().toStdString();
  for (QWidget *input : std::initializer_list<QWidget *>{w.gbox_flow, w.gbox_signal, w.edt_length,
                                                         w.UD_length, w.btn_com})
    EXPECT_FALSE(input->isEnabled()) << input->objectName().toStdString();
  EXPECT_EQ(w.Cbo_LSep->currentText(), QString::fromUtf8("標線分隔"));
  EXPECT_EQ(w.lab_L->text(), "0.55");
  EXPECT_EQ(w.lab_R->text(), "0");
  EXPECT_EQ(w.lab_W90->text(), "3.05");
  EXPECT_EQ(w.lab_cu1->text(), "9036");
  EXPECT_EQ(w.Label20->text(), QString::fromUtf8("非阻斷性車流路段容量"));
  EXPECT_TRUE(w.AutoMode);
  EXPECT_TRUE(w.M_Auto->isChecked());
  EXPECT_FALSE(w.S1->isEnabled());
  EXPECT_FALSE(main.FileSaveItem->isEnabled());
  EXPECT_FALSE(main.EditUndoItem->isEnabled());
  EXPECT_TRUE(w.gbox_anys->isHidden());
  EXPECT_TRUE(w.PageControl1->isHidden());
  EXPECT_TRUE(w.btn_com->isHidden());
  EXPECT_TRUE(w.btn_openfile->isHidden());
  EXPECT_FALSE(w.IsModified());
  EXPECT_EQ(w.DateTimePicker->date(), QDate::currentDate());
  EXPECT_EQ(w.child_SBar->PanelText(0), QString::fromUtf8("適用最佳解析度：1024*768"));
  EXPECT_TRUE(QFileInfo(w.ReportFile).isFile());
  EXPECT_TRUE(w.ReportFile.startsWith(world.ReportRoot()));
  // This cast expects the world to install a RecordingReportView as CppWeb.
  EXPECT_EQ(static_cast<platform::RecordingReportView *>(w.CppWeb)->Location(), w.ReportFile);
  EXPECT_EQ(w.cbo_fast->currentText(), QString::fromUtf8("返回主頁"));
  EXPECT_EQ(w.cbo_fast->count(), 6);
  EXPECT_TRUE(world.dialogs.Events().empty());
}

TEST_F(ChiFormTest, MenusAreMergedIntoTheFramesMenuBar) {
  TChiForm &w = Open();
  const QList<QAction *> bar = world.main().menuBar()->actions();
  for (QMenu *menu : {w.MMenu, w.HMenu, w.S1})
    EXPECT_TRUE(bar.contains(menu->menuAction())) << menu->objectName().toStdString();
  // This edition has five actions in S1. The English edition drops two of them.
  EXPECT_EQ(w.S1->actions().size(), 5);
  DesktopWorld english(TestEdition(true));
  english.Start();
  EXPECT_EQ(english.NewWindow().S1->actions().size(), 3) << "no data check in English";
}

// The analysis type decides which groups work. "same" is a control the switch leaves alone.
TEST_P(BothWindows, AnalysisTypeSwitchSetsTheControlsOfTheType) {
  TChiForm &w = Open();
  // Same means the switch leaves the control as it was just before.
  enum State { Off, On, Same };
  struct Row {
    const char *what;
    std::function<bool()> state;
    State type[3];
  };
  // Green(w, 96, 3) is the downstream green of phase 4. Type 2 enables it and disables phase 5.
  const Row rows[] = {
      {"gbox_flow", [&] { return OwnEnabled(w.gbox_flow); }, {Off, On, On}},
      {"edt_Q60", [&] { return OwnEnabled(w.edt_Q60); }, {Off, On, On}},
      {"UD_phf", [&] { return OwnEnabled(w.UD_phf); }, {Off, On, On}},
      {"edt_length", [&] { return OwnEnabled(w.edt_length); }, {Off, On, On}},
      {"UD_length", [&] { return OwnEnabled(w.UD_length); }, {Off, On, On}},
      {"Label15", [&] { return OwnEnabled(w.Label15); }, {Off, On, On}},
      {"gbox_signal", [&] { return OwnEnabled(w.gbox_signal); }, {Off, On, On}},
      {"edt_phaseN", [&] { return OwnEnabled(w.edt_phaseN); }, {Off, On, Same}},
      {"Label30", [&] { return OwnEnabled(w.Label30); }, {Off, On, Same}},
      {"edt_cycle", [&] { return OwnEnabled(w.edt_cycle); }, {Off, On, Off}},
      {"Label31", [&] { return OwnEnabled(w.Label31); }, {Off, On, Off}},
      {"Label32", [&] { return OwnEnabled(w.Label32); }, {Off, On, On}},
      {"own green 2", [&] { return OwnEnabled(Green(w, 0, 1)); }, {Off, On, Same}},
      {"own green 3", [&] { return OwnEnabled(Green(w, 0, 2)); }, {Off, Off, Same}},
      {"PageControl1 shown", [&] { return !w.PageControl1->isHidden(); }, {Off, Off, On}},
      {"downstream green 4", [&] { return OwnEnabled(Green(w, 96, 3)); }, {Same, Same, On}},
      {"downstream green 5", [&] { return OwnEnabled(Green(w, 96, 4)); }, {Same, Same, Off}},
      {"lab_resDelay", [&] { return OwnEnabled(w.lab_resDelay); }, {Off, On, On}},
      {"lab_resLos", [&] { return OwnEnabled(w.lab_resLos); }, {Off, On, On}},
      {"lab_resSpeed", [&] { return OwnEnabled(w.lab_resSpeed); }, {Off, Off, On}},
      {"btn_com", [&] { return OwnEnabled(w.btn_com); }, {Off, On, On}},
      {"S1", [&] { return OwnEnabled(w.S1); }, {Off, On, On}},
      {"edt_width", [&] { return OwnEnabled(w.edt_width); }, {On, On, On}},
      {"Cbo_RSep", [&] { return OwnEnabled(w.Cbo_RSep); }, {On, On, On}},
  };
  // Label20 and Label52 share one caption per type, and types 1 and 2 share the signalized one.
  const QString captions[] = {QString::fromUtf8("非阻斷性車流路段容量"),
                              QString::fromUtf8("號誌化路口機車道容量"),
                              QString::fromUtf8("號誌化路口機車道容量")};
  std::map<std::string, bool> before;
  // The order 1, 2, 0, 2 enters type 2 once from type 1 and once from type 0, so the Same rows are
  // checked against two different earlier states.
  for (int type : {1, 2, 0, 2}) {
    for (const Row &row : rows)
      before[row.what] = row.state();
    w.radgro_analysis->SetItemIndex(type);
    for (const Row &row : rows) {
      // For edt_phaseN, the first entry into type 2 follows type 1, so before is On and On is
      // expected. The second follows type 0, so Off is expected.
      const bool expected = row.type[type] == Same ? before[row.what] : row.type[type] == On;
      EXPECT_EQ(row.state(), expected) << row.what << " in type " << type;
    }
    EXPECT_EQ(w.Label20->text(), captions[type]);
    EXPECT_EQ(w.Label52->text(), captions[type]);
  }
}

TEST_P(BothWindows, CapacityReadsTheWindowsInputs) {
  TChiForm &w = Open();
  // Separation combo index 0 is a guide bar (−0.32 on each side), 1 is physical (−0.55) and 2 is a
  // marking (0.55 left, 0 right).
  struct Case {
    int type;
    const char *width, *grade;
    int left, right;
    const char *green, *cycle, *q60, *phf;
    const char *L, *R, *W90, *capacity, *q15;
  } cases[] = {
      {0, "2.5", "0", 0, 0, "0", "20", "0", "0.9", "-0.32", "-0.32", "1.86", "7115", ""},
      {0, "5.0", "-10", 2, 2, "0", "20", "0", "0.9", "0.55", "0", "5.55", "13728", ""},
      {0, "1.5", "10", 1, 1, "0", "20", "0", "0.9", "-0.55", "-0.55", "0.4", "4519", ""},
      {1, "2.5", "0", 2, 2, "0", "20", "0", "0.9", "0.55", "0", "3.05", "319", "0"},
      {1, "2.5", "0", 2, 2, "30", "60", "1100", "0.9", "0.55", "0", "3.05", "5422", "1222"},
      {2, "2.5", "0", 2, 2, "15", "60", "1100", "0.9", "0.55", "0", "3.05", "5422", "1222"},
      // No division by zero: a cycle or a peak-hour factor of 0 leaves its result empty.
      {1, "2.5", "0", 2, 2, "0", "0", "1100", "0", "0.55", "0", "3.05", "", ""},
  };
  for (const Case &c : cases) {
    w.radgro_analysis->SetItemIndex(c.type);
    w.edt_width->setText(c.width);
    w.edt_grad->setText(c.grade);
    w.Cbo_LSep->setCurrentIndex(c.left);
    w.Cbo_RSep->setCurrentIndex(c.right);
    // Cleared so that a type-0 case, which writes no Q15, is expected to leave it empty.
    w.lab_Q15->clear();
    // Type 2 puts the same green into downstream phases 3 and 4. Two greens of 15 in a 60-second
    // cycle give the 5422 that type 1 gets from one green of 30.
    if (c.type == 1) {
      Green(w, 0, 1)->setText(c.green);
      w.edt_cycle->setText(c.cycle);
    } else if (c.type == 2) {
      Green(w, 96, 2)->setText(c.green);
      Green(w, 96, 3)->setText(c.green);
      w.edt_downcycle->setText(c.cycle);
    }
    w.edt_Q60->setText(c.q60);
    w.edt_phf->setText(c.phf);
    w.ComputeCapacity();
    const std::string what = std::string("type ") + std::to_string(c.type) + " W " + c.width;
    EXPECT_EQ(w.lab_L->text(), c.L) << what;
    EXPECT_EQ(w.lab_R->text(), c.R) << what;
    EXPECT_EQ(w.lab_W90->text(), c.W90) << what;
    EXPECT_EQ(w.lab_cu1->text(), c.capacity) << what;
    EXPECT_EQ(w.lab_Q15->text(), c.q15) << what;
  }
}

TEST_P(BothWindows, BackToUninterruptedFlowKeepsTheLastQ15) {
  TChiForm &w = Open();
  // With Q60 1100, switching to type 1 shows 1100 / 0.9 = 1222. Type 0 writes no Q15, so the label
  // keeps that text.
  w.edt_Q60->setText("1100");
  w.radgro_analysis->SetItemIndex(1);
  EXPECT_EQ(w.lab_Q15->text(), "1222");
  w.radgro_analysis->SetItemIndex(0);
  EXPECT_EQ(w.lab_Q15->text(), "1222");
}

TEST_P(BothWindows, AnInputThatIsNoNumberShowsAnErrorAndChangesNoLabel) {
  TChiForm &w = Open();
  // "2,5" fails to parse, so exactly one error box appears and L and the capacity keep their
  // new-window texts.
  w.edt_width->setText("2,5");
  w.Cbo_LSep->setCurrentIndex(0);
  w.ComputeCapacity();
  EXPECT_EQ(w.lab_L->text(), "0.55");
  EXPECT_EQ(w.lab_cu1->text(), "9036");
  const auto boxes = world.dialogs.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("錯誤訊息視窗"));
  EXPECT_EQ(boxes[0].icon, platform::Icon::Error);
}

TEST_F(ChiFormTest, MissingTableFilesShowTheirBoxesAndTheWindowOpens) {
  struct Case {
    std::vector<const char *> missing;
    std::vector<const char *> messages;
  } cases[] = {
      {{"RQFlos.ini"}, {"找不到RQFlos.ini檔"}},
      {{"RQFDriveTime.ini"}, {"找不到DriveTime.ini檔"}},
      {{"RQFDriveTime.ini", "RQFlos.ini"}, {"找不到DriveTime.ini檔", "找不到RQFlos.ini檔"}},
      {{"RQFfg.ini", "RQFmatching.ini"}, {}},
  };
  // Each case starts a fresh world with some start files removed. A missing RQFfg.ini or
  // RQFmatching.ini raises nothing.
  for (const Case &c : cases) {
    DesktopWorld fresh(TestEdition(false));
    for (const char *name : c.missing)
      fresh.RemoveStartFile(name);
    fresh.Start();
    TChiForm &w = fresh.NewWindow();
    const auto &events = fresh.dialogs.Events();
    // Each message comes as a beep followed by its box. c.missing[0] identifies the case in the
    // failure message.
    ASSERT_EQ(events.size(), 2 * c.messages.size()) << c.missing[0];
    for (size_t i = 0; i < c.messages.size(); ++i) {
      EXPECT_EQ(events[2 * i].kind, ScriptedDialogs::Event::BeepSound);
      EXPECT_EQ(events[2 * i + 1].text, QString::fromUtf8(c.messages[i]));
      EXPECT_EQ(events[2 * i + 1].caption, QString::fromUtf8("錯誤訊息視窗"));
      EXPECT_EQ(events[2 * i + 1].icon, platform::Icon::Error);
    }
    EXPECT_EQ(w.lab_cu1->text(), "9036") << "the window works without its tables";
    // The tables exist with their sizes even when their files are missing.
    ASSERT_TRUE(w.LosTable && w.DriveTimeTable);
    EXPECT_EQ(w.LosTable->rows(), 6);
    EXPECT_EQ(w.DriveTimeTable->cols(), 7);
  }
}

namespace {

enum class Change { None, BasicData, Width, Type, Date, UpDown };
enum class Outcome { Closes, StaysOpen };

// Each change goes through user input, so the window's change tracking sees it as a user's edit.
void MakeChange(TChiForm &w, Change change) {
  switch (change) {
  case Change::None:
    break;
  case Change::BasicData:
    QTest::keyClicks(w.edt_anaman, "Lin");
    break;
  case Change::Width:
    w.edt_width->selectAll();
    QTest::keyClicks(w.edt_width, "3");
    break;
  case Change::Type:
    // The second radio button selects type 1.
    static_cast<QAbstractButton *>(w.radgro_analysis->findChildren<QAbstractButton *>()[1])
        ->click();
    break;
  case Change::Date:
    w.DateTimePicker->setFocus();
    QTest::keyClick(w.DateTimePicker, Qt::Key_Up);
    break;
  case Change::UpDown:
    w.UD_width->Click(platform::UpDown::Button::Up);
    break;
  }
}

} // namespace

// Closing asks to save whenever anything changed; Cancel keeps the window, No closes it, and Yes
// keeps it while the save did not happen.
TEST_P(BothWindows, CloseAsksWhenAnythingChanged) {
  // One case: the change made, whether closing asks, the scripted answer and whether the window
  // ends up closed.
  struct Case {
    Change change;
    bool asks;
    platform::Answer answer;
    Outcome outcome;
  } cases[] = {
      {Change::None, false, platform::Answer::Cancel, Outcome::Closes},
      {Change::BasicData, true, platform::Answer::Cancel, Outcome::StaysOpen},
      {Change::BasicData, true, platform::Answer::No, Outcome::Closes},
      {Change::BasicData, true, platform::Answer::Yes, Outcome::StaysOpen},
      {Change::Width, true, platform::Answer::No, Outcome::Closes},
      {Change::Width, true, platform::Answer::Cancel, Outcome::StaysOpen},
      {Change::Type, true, platform::Answer::Cancel, Outcome::StaysOpen},
      {Change::Date, true, platform::Answer::Cancel, Outcome::StaysOpen},
      {Change::UpDown, true, platform::Answer::Yes, Outcome::StaysOpen},
  };
  world.Start();
  for (const Case &c : cases) {
    TChiForm &w = New();
    MakeChange(w, c.change);
    // Drops the events of opening, so only the close prompt's events are counted.
    world.dialogs.Clear();
    if (c.asks)
      world.dialogs.Script(c.answer);
    const bool closed = DesktopWorld::Close(w);
    const int what = static_cast<int>(c.change);
    EXPECT_EQ(closed, c.outcome == Outcome::Closes) << "change " << what;
    const auto &events = world.dialogs.Events();
    if (!c.asks) {
      EXPECT_TRUE(events.empty()) << "change " << what;
      continue;
    }
    // Yes saves: a new window goes on to Save As, whose notice and (cancelled) dialog follow.
    ASSERT_EQ(events.size(), c.answer == platform::Answer::Yes ? 4u : 2u) << "change " << what;
    // The prompt is preceded by an exclamation beep.
    EXPECT_EQ(events[0].kind, ScriptedDialogs::Event::BeepSound);
    EXPECT_EQ(events[0].sound, platform::Sound::Exclamation);
    // %1 is filled with the window's PromptName.
    EXPECT_EQ(events[1].text, QString::fromUtf8("您要將變更儲存到%1嗎？").arg(w.PromptName));
    EXPECT_EQ(events[1].caption, "ZEV CORVANDEL");
    EXPECT_EQ(events[1].icon, platform::Icon::None);
    EXPECT_EQ(events[1].buttons, platform::Buttons::YesNoCancel);
    // A window that stayed open is closed with No, so no case leaves a window behind.
    if (!closed) {
      world.dialogs.Script(platform::Answer::No);
      DesktopWorld::Close(w);
    }
  }
}

TEST_P(BothWindows, ClickingIntoAProjectEditSetsTheEditCommands) {
  TChiForm &w = Open();
  TMainForm &main = world.main();
  // Paste follows the clipboard, while copy and cut follow the edit's selection as it stands at
  // each mouse release.
  QGuiApplication::clipboard()->setText("clip");
  w.edt_anaman->setText("Lin");
  w.edt_anaman->selectAll();
  QTest::mouseClick(w.edt_anaman, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_TRUE(main.EditPasteItem->isEnabled());
  EXPECT_TRUE(main.sbtn_paste->isEnabled());
  w.edt_anaman->selectAll();
  QTest::mouseRelease(w.edt_anaman, Qt::LeftButton);
  EXPECT_TRUE(main.EditCopyItem->isEnabled());
  EXPECT_TRUE(main.sbtn_cut->isEnabled());
  w.edt_anaman->deselect();
  QTest::mouseRelease(w.edt_anaman, Qt::LeftButton);
  EXPECT_FALSE(main.EditCopyItem->isEnabled());
  // With the clipboard empty, the next release disables paste.
  QGuiApplication::clipboard()->clear();
  QTest::mouseRelease(w.edt_anaman, Qt::LeftButton);
  EXPECT_FALSE(main.EditPasteItem->isEnabled());
}

TEST_P(BothWindows, HelpMenuAsksTheHelpForContentsAndIndex) {
  TChiForm &w = Open();
  w.HContent->trigger();
  w.HIndex->trigger();
  // Each menu item sends one request, in order: contents, then index.
  ASSERT_EQ(world.help.requests.size(), 2u);
  EXPECT_EQ(world.help.requests[0].first, platform::Help::Command::Contents);
  EXPECT_EQ(world.help.requests[1].first, platform::Help::Command::Index);
}

// BothWindowKinds supplies the two window kinds, and WindowKindName names each instance.
INSTANTIATE_TEST_SUITE_P(Windows, BothWindows, BothWindowKinds(), WindowKindName);
