// The commands around the inputs of both analysis windows: the modes, the quick menu, the
// data area's scrolling, the project description, help and the file panel.
#include "analysis/window_panels.h"
#include "desktop_world.h"
#include "platform/panel_status_bar.h"
#include "platform/radio_group.h"
#include "platform/report_view.h"
#include "window_kinds.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>

using platform::ScriptedDialogs;

namespace {

// Each test runs on the operational and on the planning-and-design window.
class ChiFormCommands : public testing::TestWithParam<analysis::AnalysisWindow> {
protected:
  // The QARN folder must exist before Start, since the file panel shows it. The main window is
  // activated and awaited because the focus tests (leaving an edit, F1, keys sent to the date
  // picker) need an active window.
  void SetUp() override {
    QDir().mkpath(world.UserDataFolder() + "/QARN");
    world.Start();
    window = &world.NewWindowOf(GetParam());
    world.main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&world.main()));
  }
  TChiForm &w() { return *window; }
  // The count of report navigations grows by one each time the report is rewritten, so tests
  // compare it before and after an action.
  int Reports() {
    return static_cast<platform::RecordingReportView *>(w().CppWeb)->NavigationCount();
  }

  DesktopWorld world{TestEdition(false)};
  // Set in SetUp to a window the world owns; tests reach it only through w().
  TChiForm *window = nullptr;
};

// Either mode item switches the mode, also the one already checked, and says so.
TEST_P(ChiFormCommands, ModeItemsToggleTheMode) {
  // A pointer to the QAction member lets one table trigger both items. The window starts in
  // automatic mode, so the first M_Auto step switches it to manual.
  struct Step {
    QAction *TChiForm::*item;
    bool autoAfter;
    const char *message, *panel;
  } steps[] = {
      {&TChiForm::M_Auto, false, "本檔案已改為手動模式!", "[手動模式]：請按[執行計算]鈕進行計算"},
      {&TChiForm::M_Auto, true, "本檔案已改為自動模式!", "[自動模式]"},
      {&TChiForm::M_Manual, false, "本檔案已改為手動模式!", "[手動模式]：請按[執行計算]鈕進行計算"},
      {&TChiForm::M_Manual, true, "本檔案已改為自動模式!", "[自動模式]"},
  };
  for (const Step &step : steps) {
    world.dialogs.Clear();
    // Only a switch back to automatic mode rewrites the report, and the expected count below adds
    // 1 for those steps alone.
    const int reports = Reports();
    (w().*step.item)->trigger();
    EXPECT_EQ(w().AutoMode, step.autoAfter);
    EXPECT_EQ(w().M_Auto->isChecked(), step.autoAfter);
    EXPECT_EQ(w().M_Manual->isChecked(), !step.autoAfter);
    const auto boxes = world.dialogs.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(step.message));
    EXPECT_EQ(boxes[0].icon, platform::Icon::None);
    // Panel 1 of the window's status bar shows the current mode.
    EXPECT_EQ(w().child_SBar->PanelText(1), QString::fromUtf8(step.panel));
    EXPECT_EQ(Reports(), reports + (step.autoAfter ? 1 : 0))
        << "back in automatic mode the report follows the inputs";
  }
}

TEST_P(ChiFormCommands, QuickMenuScrollsToTheGroupAndHighlightsIt) {
  QWidget *groups[] = {w().panel_basdata, w().radgro_analysis, w().gbox_geo, w().gbox_signal,
                       w().gbox_flow};
  QScrollBar *bar = w().sbox_data->verticalScrollBar();
  // Item 5 lies past the five groups: it scrolls to the top (top 0) and highlights no group, since
  // g never reaches 5. Going 3, 1, then 5 checks scrolling down and up, and that the highlight
  // leaves the group that had it.
  for (int item : {3, 1, 5}) {
    SCOPED_TRACE(item);
    w().cbo_fast->setCurrentIndex(item);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is emitted here by hand.
    emit w().cbo_fast->activated(item);
    const int top = item < 5 ? groups[item]->mapTo(w().sbox_data->widget(), QPoint(0, 0)).y() : 0;
    // A group too near the bottom cannot reach the top of the view, so the expected value is
    // capped at the bar's maximum.
    EXPECT_EQ(bar->value(), std::min(top, bar->maximum()));
    for (int g = 0; g < 5; ++g) {
      const QColor colour = groups[g]->palette().color(QPalette::Window);
      if (g == item)
        EXPECT_EQ(colour, QColor(192, 220, 192)) << g;
      else
        EXPECT_EQ(colour, w().palette().color(QPalette::Button)) << g;
    }
  }
  EXPECT_EQ(w().cbo_fast->itemText(3), QString::fromUtf8("時制計畫"));
}

// A click on the data area gives it the wheel: one notch scrolls by the raw delta.
TEST_P(ChiFormCommands, WheelScrollsTheDataAreaOnceClicked) {
  QScrollBar *bar = w().sbox_data->verticalScrollBar();
  // A maximum above 120 keeps the expected value of 120 from being clipped.
  ASSERT_GT(bar->maximum(), 120) << "the data area is taller than its view";
  bar->setValue(0);
  QTest::mouseClick(w().gbox_result, Qt::LeftButton);
  EXPECT_TRUE(w().sbox_data->hasFocus());
  QWidget *viewport = w().sbox_data->viewport();
  const QPointF at(5, 5);
  // An angle delta of 120 is one standard wheel notch, and a negative y scrolls down. The expected
  // value of 120 is that raw delta, not Qt's usual lines times single step.
  QWheelEvent notch(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &notch);
  EXPECT_EQ(bar->value(), 120);
}

TEST_P(ChiFormCommands, HidingTheProjectDescriptionMovesTheGroupsUp) {
  const int top = w().radgro_analysis->y();
  w().btn_hide->click();
  // Processing events lets the layout move the groups before their positions are read.
  QApplication::processEvents();
  EXPECT_TRUE(w().panel_basdata->isHidden());
  EXPECT_FALSE(w().btn_openfile->isHidden());
  EXPECT_LT(w().radgro_analysis->y(), top);
  EXPECT_GT(w().radgro_analysis->y(), w().btn_openfile->geometry().bottom());
  // gbox_signal shares a row with the analysis group, so it moves up by the same amount.
  EXPECT_EQ(w().gbox_signal->y(), w().radgro_analysis->y());
  w().btn_openfile->click();
  QApplication::processEvents();
  EXPECT_FALSE(w().panel_basdata->isHidden());
  EXPECT_TRUE(w().btn_openfile->isHidden());
  // Showing the description again puts the groups back exactly where they started.
  EXPECT_EQ(w().radgro_analysis->y(), top);
}

// Enter in a changed project-description edit, or leaving it, marks the window and rewrites the
// report; an unchanged one does nothing.
TEST_P(ChiFormCommands, ProjectDescriptionCommitsOnEnterAndLeaving) {
  for (QLineEdit *edit : w().BasicDataEdits()) {
    SCOPED_TRACE(edit->objectName().toStdString());
    edit->setFocus();
    w().SetModified(false);
    int reports = Reports();
    // Focus leaves an edit that was not typed in, and neither the report nor the modified flag
    // changes.
    w().edt_width->setFocus();
    EXPECT_EQ(Reports(), reports) << "unchanged";
    EXPECT_FALSE(w().IsModified());
    edit->setFocus();
    QTest::keyClicks(edit, "ab");
    // The flag is cleared after typing, so the IsModified check proves that Return marked the
    // window, not the keystrokes.
    w().SetModified(false);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(w().IsModified());
    EXPECT_EQ(Reports(), ++reports);
    w().edt_width->setFocus();
    // Leaving after Enter commits a second time and rewrites the report again.
    EXPECT_EQ(Reports(), ++reports) << "leaving commits as Enter does";
    edit->setText(QString());
  }
}

TEST_P(ChiFormCommands, DateChangeRewritesTheReport) {
  const int reports = Reports();
  w().DateTimePicker->setFocus();
  // Up steps the focused section of the date by one, which counts as a date change.
  QTest::keyClick(w().DateTimePicker, Qt::Key_Up);
  EXPECT_TRUE(w().IsModified());
  EXPECT_EQ(Reports(), reports + 1);
}

// All five project-description controls open the same help topic, 10014.
TEST_P(ChiFormCommands, F1InTheProjectDescriptionOpensItsTopic) {
  for (QWidget *control : std::initializer_list<QWidget *>{
           w().edt_anaman, w().edt_prodescript, w().DateTimePicker, w().Cbo_LSep, w().Cbo_RSep}) {
    world.help.requests.clear();
    QTest::keyClick(control, Qt::Key_F1);
    ASSERT_EQ(world.help.requests.size(), 1u) << control->objectName().toStdString();
    EXPECT_EQ(world.help.requests[0], std::make_pair(platform::Help::Command::Context, 10014));
  }
}

TEST_P(ChiFormCommands, FilePanelShowsTheDataFolder) {
  // Comparing QDir objects rather than strings ignores separator and trailing-slash differences.
  EXPECT_EQ(QDir(w().FileModel->rootPath()), QDir(world.UserDataFolder() + "/QARN"));
}

// A project file opens as a project; any other file, "a.rqf" too, goes to the desktop.
TEST_P(ChiFormCommands, DoubleClickOpensProjectsAndHandsOtherFilesToTheDesktop) {
  const QString folder = world.UserDataFolder() + "/QARN/";
  ASSERT_TRUE(w().SaveProject(folder + "a.RQF"));
  // An empty a.rqf sits beside the saved a.RQF, so only the case of the suffix tells them apart.
  for (const char *name : {"a.rqf", "kombout.txt"}) {
    QFile file(folder + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const qsizetype windows = world.main().Children().size();
  for (const char *name : {"a.RQF", "a.rqf", "kombout.txt"})
    emit w().FileListBox1->doubleClicked(w().FileModel->index(folder + name));
  // Only the upper-case a.RQF opens as a project; a.rqf and kombout.txt are handed to the desktop,
  // in the order they were clicked.
  EXPECT_EQ(world.openedFiles, (std::vector<QString>{folder + "a.rqf", folder + "kombout.txt"}));
  EXPECT_TRUE(world.dialogs.Events().empty());
  // The one new child is the project opened from a.RQF, titled with its file name.
  EXPECT_EQ(world.main().Children().size(), windows + 1);
  EXPECT_EQ(world.main().ActiveChild()->windowTitle(), "a.RQF");
}

// Every TEST_P above runs once for each window kind, with the test named by WindowKindName.
INSTANTIATE_TEST_SUITE_P(Windows, ChiFormCommands, BothWindowKinds(), WindowKindName);

// The folder tree follows the folder pointed at as the folders load, and once the user has
// scrolled it, stays where the user put it while folders load.
TEST(FilePanel, TheFolderTreeStaysWhereTheUserScrolledIt) {
  QTemporaryDir root;
  // Sixty folders, d00 to d59 (the arg padding turns 5 into "05"), each with an inner folder, make
  // the tree much taller than the 300-pixel panel, so showing d45 needs scrolling.
  for (int i = 0; i < 60; ++i)
    ASSERT_TRUE(QDir(root.path()).mkpath(QString("d%1/inner").arg(i, 2, 10, QChar('0'))));
  form_parts::FilePanel panel(nullptr);
  panel.resize(200, 300);
  panel.show();
  // The spy keeps every directoryLoaded signal, and hasLoaded waits up to 10 seconds for one whose
  // path matches.
  QSignalSpy loaded(panel.FolderModel, &QFileSystemModel::directoryLoaded);
  auto hasLoaded = [&](const QString &path) {
    return QTest::qWaitFor(
        [&] {
          return std::any_of(loaded.begin(), loaded.end(), [&](const QList<QVariant> &signal) {
            return QDir(signal.at(0).toString()) == QDir(path);
          });
        },
        10000);
  };
  const QString folder = root.path() + "/d45";
  panel.PointAt(folder);
  QTreeView *tree = panel.DirectoryListBox1;
  QScrollBar *bar = tree->verticalScrollBar();
  ASSERT_TRUE(hasLoaded(root.path()));
  // Rows come in and are sorted in batches after the folder has loaded: until the last batch
  // the folder may stand near the top, shown without any scrolling.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    const QRect row = tree->visualRect(panel.FolderModel->index(folder));
    return bar->value() > 0 && row.isValid() && tree->viewport()->rect().contains(row);
  })) << "the folder pointed at is not shown";
  ASSERT_GT(bar->value(), 0);

  // This stands for the user scrolling to the top. Expanding d03 then loads more folders, and
  // after a short wait the bar must still be at 0.
  bar->triggerAction(QAbstractSlider::SliderToMinimum);
  ASSERT_EQ(bar->value(), 0);
  const QString other = root.path() + "/d03";
  tree->expand(panel.FolderModel->index(other));
  ASSERT_TRUE(hasLoaded(other));
  QTest::qWait(50);
  EXPECT_EQ(bar->value(), 0) << "the tree went back to the folder pointed at";
}

// Without help pages, help of any kind says so in one box.
TEST(ChiFormHelp, WithoutHelpPagesOneBoxSaysSo) {
  DesktopWorld world(TestEdition(false));
  QTemporaryDir noHelp;
  // The pages point at an empty temporary folder, so no help page exists.
  platform::HelpPages pages(world.dialogs, noHelp.path(), QString::fromUtf8("本程式未附說明檔。"),
                            QString::fromUtf8("說明"));
  world.helpInUse = &pages;
  world.Start();
  TChiForm &w = world.NewWindow();
  // Clearing drops any boxes from startup, so the two boxes counted below come from F1 in an edit
  // and from the HContent action, one each.
  world.dialogs.Clear();
  QTest::keyClick(w.edt_width, Qt::Key_F1);
  w.HContent->trigger();
  const auto boxes = world.dialogs.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto &box : boxes) {
    EXPECT_EQ(box.text, QString::fromUtf8("本程式未附說明檔。"));
    EXPECT_EQ(box.buttons, platform::Buttons::Ok);
  }
}

} // namespace
