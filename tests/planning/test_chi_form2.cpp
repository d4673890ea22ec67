// The planning window as the user meets it: creation, the menus the frame shows, the close
// prompt, the modes, the quick menu, help and the file panel.
#include "analysis/window_panels.h"
#include "chi_form2_fixture.h"
#include "platform/panel_status_bar.h"
#include "platform/radio_group.h"
#include "platform/up_down.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

using platform::Answer;

TEST_F(PlanningWindowTest, CreationComputesWithTheDefaultsAndShowsTheBands) {
  // The fixture wrote a complete service-flow table, so creation raises no box and no beep.
  EXPECT_TRUE(world.dialogs.Events().empty()) << "no box with a complete table";
  EXPECT_EQ(w().Tag(), 2);
  EXPECT_TRUE(w().parentWidget()->isMaximized());
  EXPECT_EQ(w().panel_title->text(), "機車專用道規劃分析");
  EXPECT_EQ(w().radgro_type->ItemIndex(), 0);
  EXPECT_EQ(w().radgro_road->ItemIndex(), 0);
  EXPECT_EQ(w().cbo_los->currentText(), "C");
  EXPECT_EQ(w().edt_aadt->text(), "0");
  EXPECT_EQ(w().edt_phf->text(), "0.90");
  EXPECT_EQ(w().edt_K->text(), "0.10");
  EXPECT_EQ(w().edt_D->text(), "0.55");
  // The PHF and K up-downs sit at 100 times their edits' values (0.90 → 90, 0.10 → 10).
  EXPECT_EQ(w().UD_phf->Position(), 90);
  EXPECT_EQ(w().UD_K->Position(), 10);
  EXPECT_EQ(w().UD_D->Position(), 50);
  // AADT 0 gives a demand of 0, which falls in the first band of the level-C urban row (fixture
  // row 8): bound 2370, one-way width 2.0 from row 0, and 4 for both ways.
  EXPECT_EQ(w().lab_SFd->text(), "0");
  EXPECT_EQ(w().lab_MSF->text(), "2370");
  EXPECT_EQ(w().lab_widone->text(), "2");
  EXPECT_EQ(w().lab_widtwo->text(), "4");
  EXPECT_EQ(w().OneWayWidth, 2.0f);
  // Band labels are built from that same row: the first has no lower bound, the last spans 4280 to
  // 4510.
  EXPECT_EQ(w().BandLabels[0]->text(), "          SF≦2370");
  EXPECT_EQ(w().BandLabels[9]->text(), "4280＜SF≦4510");
  // In automatic mode each accepted input recomputes, so the compute button stays disabled.
  EXPECT_FALSE(w().btn_com->isEnabled());
  EXPECT_TRUE(w().AutoMode);
  EXPECT_EQ(w().child_SBar->PanelText(0), "適用最佳解析度：1024*768");
  EXPECT_EQ(w().child_SBar->PanelText(1),
            "目前為[自動模式]，欲改為[手動模式]，請執行[模式切換]-->[手動模式]");
  EXPECT_FALSE(w().IsModified());
  EXPECT_EQ(Reports(), 2) << "the report, then the computation's report";
  EXPECT_TRUE(Page().contains("ZEV QARN 機車專用道分析"));
  EXPECT_TRUE(world.main().FileSaveAsItem->isVisible());
  // The file panel opens in the QARN folder that SetUp created under the user data folder.
  EXPECT_EQ(QDir(w().panel_file->FileModel->rootPath()), QDir(world.UserDataFolder() + "/QARN"));
}

TEST_F(PlanningWindowTest, TheFrameShowsTheWindowsMenusWhileItIsActive) {
  QList<QMenu *> shown;
  for (QAction *action : world.main().menuBar()->actions())
    if (action->menu())
      shown << action->menu();
  EXPECT_TRUE(shown.contains(w().MMenu));
  EXPECT_TRUE(shown.contains(w().HMenu));
  EXPECT_EQ(w().MMenu->title(), "模式切換");
  // Opening another window makes it active, so the frame swaps the menus it shows.
  TChiForm &other = world.NewWindow();
  shown.clear();
  for (QAction *action : world.main().menuBar()->actions())
    if (action->menu())
      shown << action->menu();
  EXPECT_FALSE(shown.contains(w().MMenu)) << "another window's menus take their place";
  EXPECT_TRUE(shown.contains(other.MMenu));
}

namespace {

// A table of sources and whether closing asks.
struct CloseCase {
  // Label printed with each failing expectation.
  const char *what;
  // Edits the fresh window the way a user would.
  void (*change)(TChiForm2 &);
  // Whether closing after that edit shows the save prompt.
  bool asks;
};

const CloseCase kCloseCases[] = {
    {"nothing", [](TChiForm2 &) {}, false},
    {"analyst", [](TChiForm2 &w) { QTest::keyClicks(w.edt_anaman, "x"); }, true},
    {"AADT", [](TChiForm2 &w) { QTest::keyClicks(w.edt_aadt, "1"); }, true},
    {"PHF",
     [](TChiForm2 &w) {
       // Selecting first replaces "0.90" instead of appending to it.
       w.edt_phf->selectAll();
       QTest::keyClicks(w.edt_phf, "1");
     },
     true},
    {"K only",
     [](TChiForm2 &w) {
       w.edt_K->selectAll();
       QTest::keyClicks(w.edt_K, "1");
     },
     true},
    {"D by its up-down", [](TChiForm2 &w) { w.UD_D->Click(platform::UpDown::Button::Up); }, true},
    {"area type", [](TChiForm2 &w) { w.radgro_type->findChildren<QRadioButton *>()[1]->click(); },
     true},
    {"level",
     [](TChiForm2 &w) {
       // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
       // the test emits it to reach the window's handler.
       w.cbo_los->setCurrentIndex(3);
       emit w.cbo_los->activated(3);
     },
     true},
    {"date", [](TChiForm2 &w) { w.DateTimePicker->setDate(QDate(2001, 2, 3)); }, true},
};

} // namespace

TEST_F(PlanningWindowTest, ClosePromptAsksWheneverAnythingChanged) {
  for (const CloseCase &c : kCloseCases) {
    // Each case gets a fresh window so one case's edit cannot mark the next.
    TChiForm2 &fresh = world.NewPlanningWindow();
    fresh.SetPromptName("Corvandel9");
    c.change(fresh);
    // Clearing drops the boxes of earlier cases; answering No lets Close finish without saving, so
    // it returns true.
    world.dialogs.Clear();
    world.dialogs.Script(Answer::No);
    EXPECT_TRUE(DesktopWorld::Close(fresh)) << c.what;
    const auto boxes = world.dialogs.Boxes();
    if (!c.asks) {
      EXPECT_TRUE(boxes.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    // The prompt names the text given to SetPromptName.
    EXPECT_EQ(boxes[0].text, "您要將變更儲存到Corvandel9嗎？");
    EXPECT_EQ(boxes[0].caption, "ZEV CORVANDEL");
    EXPECT_EQ(boxes[0].buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(boxes[0].icon, platform::Icon::None);
    // A beep is recorded before the box.
    EXPECT_EQ(world.dialogs.Events()[0].kind, platform::ScriptedDialogs::Event::BeepSound);
  }
}

TEST_F(PlanningWindowTest, CancelOrAFailedSaveKeepsTheWindow) {
  QTest::keyClicks(w().edt_aadt, "5");
  // Nothing is selected, so the keystroke appends to "0".
  ASSERT_EQ(w().edt_aadt->text(), "05");
  ASSERT_TRUE(w().HasUnsavedChanges());
  world.dialogs.Script(Answer::Cancel);
  EXPECT_FALSE(DesktopWorld::Close(w()));
  // Yes starts a save, and the next scripted Cancel is used up by that save, so Close still fails
  // and the window stays modified.
  world.dialogs.Script(Answer::Yes); // a new window whose save does not happen
  world.dialogs.Script(Answer::Cancel);
  EXPECT_FALSE(DesktopWorld::Close(w()));
  EXPECT_TRUE(w().IsModified());
}

TEST_F(PlanningWindowTest, ModeItemsToggleTheModeAndComputeNothing) {
  struct Step {
    // Pointer to the menu item of the window that the step triggers.
    QAction *TChiForm2::*item;
    bool autoAfter;
    const char *message, *panel;
  } steps[] = {
      {&TChiForm2::M_Auto, false, "本檔案已改為手動模式!", "[手動模式]：請按[執行計算]鈕進行計算"},
      {&TChiForm2::M_Manual, true, "本檔案已改為自動模式!", "[自動模式]"},
      {&TChiForm2::M_Manual, false, "本檔案已改為手動模式!",
       "[手動模式]：請按[執行計算]鈕進行計算"},
      {&TChiForm2::M_Auto, true, "本檔案已改為自動模式!", "[自動模式]"},
  };
  // Either item flips the mode rather than setting it: M_Auto in automatic mode switches to
  // manual, and M_Manual in manual mode switches back.
  for (const Step &step : steps) {
    world.dialogs.Clear();
    // The count is taken before each trigger so a mode change can be shown to write no report.
    const int reports = Reports();
    (w().*step.item)->trigger();
    EXPECT_EQ(w().AutoMode, step.autoAfter);
    EXPECT_EQ(w().M_Auto->isChecked(), step.autoAfter);
    EXPECT_EQ(w().M_Manual->isChecked(), !step.autoAfter);
    EXPECT_EQ(w().btn_com->isEnabled(), !step.autoAfter);
    const auto boxes = world.dialogs.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(step.message));
    EXPECT_EQ(w().child_SBar->PanelText(1), QString::fromUtf8(step.panel));
    EXPECT_EQ(Reports(), reports);
  }
}

TEST_F(PlanningWindowTest, ManualModeLooksTheWidthsUpOnlyByTheComputeButton) {
  w().M_Manual->trigger();
  Type(w().edt_aadt, "40000");
  // 2444.4 matches 40000 × 0.10 × 0.55 ÷ 0.90, yet the widths and MSF keep their old values until
  // the button is pressed.
  EXPECT_EQ(w().lab_SFd->text(), "2444.4");
  EXPECT_EQ(w().lab_widone->text(), "2") << "manual mode keeps the widths";
  EXPECT_EQ(w().lab_MSF->text(), "2370");
  // Leaving the edit commits it again, as every exit from a changed edit does.
  w().btn_com->setFocus();
  const int reports = Reports();
  QTest::mouseClick(w().btn_com, Qt::LeftButton);
  // 2444.4 is above the first bound 2370 and at most 2610, so the second band gives 2.5 m one way,
  // 5 for both ways, and MSF 2610.
  EXPECT_EQ(w().lab_widone->text(), "2.5");
  EXPECT_EQ(w().lab_widtwo->text(), "5");
  EXPECT_EQ(w().lab_MSF->text(), "2610");
  EXPECT_EQ(w().OneWayWidth, 2.5f);
  EXPECT_EQ(Reports(), reports) << "the button does not rewrite the report";
  // The button looks up the flow as shown: 2370.4 is above the first bound.
  Type(w().edt_aadt, "38789");
  EXPECT_EQ(w().lab_SFd->text(), "2370.4");
  QTest::mouseClick(w().btn_com, Qt::LeftButton);
  EXPECT_EQ(w().lab_widone->text(), "2.5");
}

// Undo puts the texts back and the results and report follow them, as after an accepted input.
TEST_F(PlanningWindowTest, UndoRecomputesAndRewritesTheReport) {
  Type(w().edt_aadt, "40000");
  Type(w().edt_anaman, "Lin");
  ASSERT_EQ(w().lab_SFd->text(), "2444.4");
  ASSERT_TRUE(Page().contains("Lin"));
  // A single undo restores both edits, and the results and report are computed again from the
  // restored texts.
  world.main().EditUndo();
  EXPECT_EQ(w().edt_aadt->text(), "0");
  EXPECT_EQ(w().edt_anaman->text(), "");
  EXPECT_EQ(w().lab_SFd->text(), "0");
  EXPECT_EQ(w().lab_widone->text(), "2");
  EXPECT_FALSE(Page().contains("Lin")) << "the report keeps the undone text";
  EXPECT_FALSE(Page().contains("2444.4")) << "the report keeps the undone result";
}

TEST_F(PlanningWindowTest, PhfOfZeroFromCodeLeavesTheResultsEmpty) {
  // setText from code commits nothing, so the test calls ComputeDemandFlow itself.
  w().edt_phf->setText("0");
  w().ComputeDemandFlow();
  // With PHF 0 the results are blanked and OneWayWidth becomes -1 instead of showing an infinite
  // flow.
  EXPECT_EQ(w().lab_SFd->text(), "");
  EXPECT_EQ(w().lab_widone->text(), "");
  EXPECT_EQ(w().lab_MSF->text(), "");
  EXPECT_EQ(w().OneWayWidth, -1.0f);
  EXPECT_FALSE(Page().contains("inf"));
  w().M_Manual->trigger();
  QTest::mouseClick(w().btn_com, Qt::LeftButton);
  EXPECT_EQ(w().lab_widone->text(), "") << "nothing to look up";
}

TEST_F(PlanningWindowTest, QuickMenuScrollsToTheGroupAndHighlightsIt) {
  ASSERT_TRUE(w().cbo_fast);
  // Five group entries plus the return item, which is the one shown at start.
  EXPECT_EQ(w().cbo_fast->count(), 6);
  EXPECT_EQ(w().cbo_fast->itemText(0), "基本資料設定");
  EXPECT_EQ(w().cbo_fast->itemText(1), "幾何設計");
  EXPECT_EQ(w().cbo_fast->itemText(2), "設計服務水準");
  EXPECT_EQ(w().cbo_fast->itemText(3), "需求流率");
  EXPECT_EQ(w().cbo_fast->itemText(4), "分析結果");
  EXPECT_EQ(w().cbo_fast->currentText(), "返回主頁");
  // Shrinking the window leaves the groups taller than the view, so choosing a group has something
  // to scroll.
  w().resize(1000, 400);
  QWidget *groups[] = {w().panel_basdata, w().gbox_geo, w().gbox_los, w().gbox_flow,
                       w().gbox_result};
  const QColor highlight(192, 220, 192);
  // Each of the five group items highlights only its own group and clears the others.
  for (int item = 0; item < 5; ++item) {
    w().cbo_fast->setCurrentIndex(item);
    w().cbo_fastChange();
    for (int g = 0; g < 5; ++g)
      EXPECT_EQ(groups[g]->palette().color(QPalette::Window) == highlight, g == item)
          << "item " << item << " group " << g;
  }
  // The return item scrolls back to the top and removes every highlight.
  w().cbo_fast->setCurrentIndex(5);
  w().cbo_fastChange();
  EXPECT_EQ(w().sbox_data->verticalScrollBar()->value(), 0);
  for (QWidget *group : groups)
    EXPECT_NE(group->palette().color(QPalette::Window), highlight);
}

TEST_F(PlanningWindowTest, F1AndTheHelpMenuOpenTheirTopics) {
  struct Case {
    QWidget *control;
    int topic;
  } cases[] = {{w().edt_aadt, 10044}, {w().edt_phf, 10071},       {w().edt_K, 10068},
               {w().edt_D, 10069},    {w().cbo_los, 10014},       {w().edt_anaman, 10014},
               {w().edt_FD, 10014},   {w().DateTimePicker, 10014}};
  // Requests are cleared per control so each F1 must make exactly one context request; several
  // controls share topic 10014.
  for (const Case &c : cases) {
    world.help.requests.clear();
    c.control->setFocus();
    QTest::keyClick(c.control, Qt::Key_F1);
    ASSERT_EQ(world.help.requests.size(), 1u) << c.control->objectName().toStdString();
    EXPECT_EQ(world.help.requests[0].first, platform::Help::Command::Context);
    EXPECT_EQ(world.help.requests[0].second, c.topic);
  }
  world.help.requests.clear();
  w().HContent->trigger();
  w().HIndex->trigger();
  ASSERT_EQ(world.help.requests.size(), 2u);
  EXPECT_EQ(world.help.requests[0].first, platform::Help::Command::Contents);
  EXPECT_EQ(world.help.requests[1].first, platform::Help::Command::Index);
  EXPECT_EQ(w().HContent->shortcut(), QKeySequence("Ctrl+H"));
}

TEST_F(PlanningWindowTest, ProjectDescriptionMarksTheWindowAndEnterRewritesTheReport) {
  const int reports = Reports();
  // Typing marks the window but writes no report until Enter commits; the tag is escaped in the
  // page.
  QTest::keyClicks(w().edt_anaman, "Wang <b>");
  EXPECT_TRUE(w().IsModified());
  EXPECT_EQ(Reports(), reports);
  QTest::keyClick(w().edt_anaman, Qt::Key_Return);
  EXPECT_EQ(Reports(), reports + 1);
  EXPECT_TRUE(Page().contains("Wang &lt;b&gt;"));
  w().DateTimePicker->setFocus();
  // The up arrow changes the date field under the cursor, and the new date writes a report.
  QTest::keyClick(w().DateTimePicker, Qt::Key_Up);
  EXPECT_EQ(Reports(), reports + 2) << "a new date rewrites the report";
}

// The page writes the date as the window, the record and the analysis reports do, whatever the
// user's locale.
TEST_F(PlanningWindowTest, TheReportWritesTheDateYearFirst) {
  // The default locale is saved and restored so other tests keep theirs; a US locale would give
  // the short "3/5/24" form.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  w().DateTimePicker->setDate(QDate(2024, 3, 5));
  w().WriteReport();
  QLocale::setDefault(before);
  EXPECT_TRUE(Page().contains("2024/3/5"));
  EXPECT_FALSE(Page().contains("3/5/24"));
}

TEST_F(PlanningWindowTest, HideAndShowTheProjectDescription) {
  QTest::mouseClick(w().btn_hide, Qt::LeftButton);
  EXPECT_TRUE(w().panel_basdata->isHidden());
  EXPECT_FALSE(w().btn_openfile->isHidden());
  QTest::mouseClick(w().btn_openfile, Qt::LeftButton);
  EXPECT_FALSE(w().panel_basdata->isHidden());
  EXPECT_TRUE(w().btn_openfile->isHidden());
}

TEST_F(PlanningWindowTest, FilePanelHandsOtherFilesToTheDesktop) {
  const QString folder = world.UserDataFolder() + "/QARN/";
  // Creates an empty file for the panel to offer.
  QFile(folder + "notes.txt").open(QIODevice::WriteOnly);
  emit w().panel_file->FileChosen(folder + "notes.txt");
  ASSERT_EQ(world.openedFiles.size(), 1u);
  EXPECT_EQ(world.openedFiles[0], folder + "notes.txt");
  // The lowercase .rqf name is handed to the desktop as well, so the list grows to two.
  emit w().panel_file->FileChosen(folder + "project.rqf");
  EXPECT_EQ(world.openedFiles.size(), 2u) << "only .RQF is a project file";
}

TEST_F(PlanningWindowTest, DemandEditsSetCopyAndCutFromTheirSelection) {
  w().edt_aadt->setFocus();
  w().edt_aadt->selectAll();
  // The copy and cut items are updated on mouse release from the edit's current selection.
  QTest::mouseRelease(w().edt_aadt, Qt::LeftButton);
  EXPECT_TRUE(world.main().EditCopyItem->isEnabled());
  w().edt_aadt->deselect();
  QTest::mouseRelease(w().edt_aadt, Qt::LeftButton);
  EXPECT_FALSE(world.main().EditCutItem->isEnabled());
}

// The first text is the table file's content, or null to remove the file; the second is the start
// of the expected error text.
class PlanningTableFile : public testing::TestWithParam<std::pair<const char *, const char *>> {};

// A missing, short or unreadable table is reported once at creation; the window opens and finds
// no width above zero.
TEST_P(PlanningTableFile, IsReportedOnceAndTheWindowWorks) {
  // Each case builds its own world so the table file can be written or removed before start-up.
  DesktopWorld world(TestEdition(false));
  if (GetParam().first) {
    QFile file(world.StartFolder() + "/RQFsf.ini");
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(GetParam().first);
  } else {
    world.RemoveStartFile("RQFsf.ini");
  }
  world.Start();
  TChiForm2 &w = world.NewPlanningWindow();
  const auto boxes = world.dialogs.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.startsWith(QString::fromUtf8(GetParam().second)))
      << boxes[0].text.toStdString();
  EXPECT_EQ(boxes[0].caption, "錯誤訊息視窗");
  EXPECT_EQ(boxes[0].icon, platform::Icon::Error);
  EXPECT_EQ(w.lab_SFd->text(), "0");
  EXPECT_EQ(w.lab_widone->text(), "<超過6.5>") << "no row of the zeroed table holds level C";
  EXPECT_EQ(w.lab_MSF->text(), "--");
  // setText and setCurrentIndex from code trigger no computation, hence the explicit
  // ComputeDemandFlow call.
  w.edt_aadt->setText("100");
  w.cbo_los->setCurrentIndex(0);
  w.ComputeDemandFlow();
  EXPECT_EQ(w.lab_widone->text(), "<超過6.5>") << "every bound is 0";
}

INSTANTIATE_TEST_SUITE_P(Files, PlanningTableFile,
                         testing::Values(std::make_pair(nullptr, "找不到SF.ini檔"),
                                         std::make_pair("0 2 2.5 3\n", "RQFsf.ini檔的數值不足"),
                                         std::make_pair("0 2 x 3\n", "RQFsf.ini檔的第3個數值")),
                         [](const auto &info) {
                           // Case names come from the parameter and the index: null is Missing,
                           // index 1 is Short, and the rest Malformed.
                           return std::string(!info.param.first ? "Missing"
                                              : info.index == 1 ? "Short"
                                                                : "Malformed");
                         });

// The English edition has the same planning window with the same texts; its file panel starts
// in the current folder.
TEST(PlanningWindowEnglish, KeepsTheChineseTextsAndTheCurrentFolder) {
  DesktopWorld world(TestEdition(true));
  QFile table(world.StartFolder() + "/RQFsf.ini");
  ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
  table.write(QByteArray::fromStdString(FixtureSfFile()));
  table.close();
  world.Start();
  TChiForm2 &w = world.NewPlanningWindow();
  EXPECT_EQ(w.panel_title->text(), "機車專用道規劃分析");
  EXPECT_EQ(w.cbo_fast->itemText(0), "基本資料設定");
  EXPECT_EQ(w.cbo_fast->currentText(), "返回主頁");
  // The English edition's file panel opens in the current folder, not in the user data folder.
  EXPECT_EQ(QDir(w.panel_file->FileModel->rootPath()), QDir::current());
}
