/*
 * Drives the main frame inside a DesktopWorld: where start-up finds its tables, logos and history
 * file, how it treats the report and data folders, the display question, the close sequence
 * through changed children, the window menu and arrangement commands, and running an external
 * program. Each test builds a world, scripts the answers its boxes will get, starts the frame and
 * then checks paths, the boxes the scripted dialogs recorded, and sub-window geometry. Posted
 * deferred deletes are flushed before sub-windows are counted, so that closed children scheduled
 * for deletion no longer appear in the list.
 */
#include "desktop_world.h"
#include "frame/mdi_child.h"
#include "shell/cho_form.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

using platform::Answer;

namespace {

// Creates an empty file, making any missing parent folders first, so that a lookup that only tests
// for existence finds it.
void Touch(const QString &path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  file.open(QIODevice::WriteOnly);
}

// Typing one character into the name field marks the window as changed, which is what makes
// closing it ask whether to save.
void TypeInto(TChiForm &w) { QTest::keyClicks(w.edt_anaman, "x"); }

} // namespace

TEST(StartUp, LooksUpTablesAndPicturesInTheStartFolders) {
  DesktopWorld world(TestEdition(false));
  // RQFlos.ini goes from the start folder and is placed nowhere else, so its path must stay empty;
  // ZEV.gif is removed from the start folder but put under the user data folder.
  world.RemoveStartFile("RQFlos.ini");
  world.RemoveStartFile("ZEV.gif");
  Touch(world.UserDataFolder() + "/QARN/Img/ZEV.gif");
  // RQFfg.ini is put in the share folder before leaving the start folder, so the lookup has to
  // fall back from the start folder to the share folder.
  Touch(world.ShareFolder() + "/RQFfg.ini");
  world.RemoveStartFile("RQFfg.ini");
  TMainForm &main = world.Start();
  EXPECT_EQ(main.DriveTimeTablePath, world.StartFolder() + "/RQFDriveTime.ini");
  EXPECT_EQ(main.MatchingTablePath, world.StartFolder() + "/RQFmatching.ini");
  EXPECT_EQ(main.SfTablePath, world.StartFolder() + "/RQFsf.ini");
  EXPECT_EQ(main.LosTablePath, "") << "absent everywhere";
  EXPECT_EQ(main.FgTablePath, world.ShareFolder() + "/RQFfg.ini") << "found in the share folder";
  EXPECT_EQ(main.LogoPath, "") << "ZEV.gif is not beside the program, whatever the data folder";
  EXPECT_EQ(main.SmallLogoPath, world.UserDataFolder() + "/QARN/Img/zev_logo_s.gif");
  // Nothing was placed in the config folder, so this checks that start-up creates the history file
  // there itself.
  EXPECT_EQ(main.HistoryFilePath, world.ConfigFolder() + "/hesklor.ini") << "made at start";
}

// With all seven start files removed, every table and logo path is empty, including the small logo
// path that otherwise points into the user data folder.
TEST(StartUp, WithoutAnyStartFileEveryPathStaysEmpty) {
  DesktopWorld world(TestEdition(false));
  for (const char *name : {"RQFDriveTime.ini", "RQFlos.ini", "RQFmatching.ini", "RQFfg.ini",
                           "RQFsf.ini", "ZEV.gif", "zev_logo_s.gif"})
    world.RemoveStartFile(name);
  TMainForm &main = world.Start();
  for (const QString &path :
       {main.DriveTimeTablePath, main.LosTablePath, main.MatchingTablePath, main.FgTablePath,
        main.SfTablePath, main.LogoPath, main.SmallLogoPath})
    EXPECT_EQ(path, "");
}

// Start-up deletes old files under VELDR Temp/F_temp in the report root, brings the share folder's
// QARN files into the user data folder's QARN, and keeps what that folder already held.
TEST(StartUp, EmptiesTheReportFolderAndFillsAMissingDataFolder) {
  DesktopWorld world(TestEdition(false));
  const QString reports = world.ReportRoot() + "/VELDR Temp/F_temp/";
  Touch(reports + "old.htm");
  Touch(world.ShareFolder() + "/QARN/motor1.txt");
  Touch(world.UserDataFolder() + "/QARN/kept.txt");
  world.Start();
  EXPECT_FALSE(QFile::exists(reports + "old.htm"));
  EXPECT_TRUE(QFile::exists(world.UserDataFolder() + "/QARN/motor1.txt"));
  EXPECT_TRUE(QFile::exists(world.UserDataFolder() + "/QARN/kept.txt"));
}

// 1024x768 is the size the box text names, so nothing is asked there. Any other size asks only
// when the mode can change, and only Yes changes it. For example, 1366x768 answered No records a
// box but no change, while 1280x1024 with canChange false asks nothing.
TEST(StartUp, AsksForTheBestDisplayOnlyWhereTheModeCanChange) {
  struct Case {
    QSize size;
    bool canChange;
    Answer answer;
    bool asks;
    bool changes;
  } cases[] = {
      {{1024, 768}, true, Answer::Yes, false, false},
      {{1024, 600}, true, Answer::Yes, true, true},
      {{1366, 768}, true, Answer::No, true, false},
      {{1280, 1024}, true, Answer::Yes, true, true},
      {{1280, 1024}, false, Answer::Yes, false, false},
  };
  // Each case gets a fresh world, so the boxes and mode changes of one case are not counted in the
  // next.
  for (const Case &c : cases) {
    DesktopWorld world(TestEdition(false));
    world.display.size = c.size;
    world.display.canChange = c.canChange;
    // The answer is scripted before Start because the question comes up during start-up.
    world.dialogs.Script(c.answer);
    world.Start();
    const auto boxes = world.dialogs.Boxes();
    ASSERT_EQ(boxes.size(), c.asks ? 1u : 0u) << c.size.width() << "x" << c.size.height();
    if (c.asks) {
      EXPECT_EQ(boxes[0].caption, "Warning");
      EXPECT_EQ(boxes[0].icon, platform::Icon::Question);
      EXPECT_EQ(boxes[0].buttons, platform::Buttons::YesNo);
      // Only the opening of the box text is compared.
      EXPECT_TRUE(boxes[0].text.startsWith(QString::fromUtf8("本軟體適用螢幕解析度為:1024*768")));
    }
    EXPECT_EQ(world.display.changes.size(), c.changes ? 1u : 0u);
  }
}

class CloseSequence : public testing::Test {
protected:
  DesktopWorld world{TestEdition(false)};
};

// close() returns true when the frame accepts closing; with no children there is nothing to ask.
TEST_F(CloseSequence, WithoutChildrenTheProgramCloses) { EXPECT_TRUE(world.Start().close()); }

// Each child is asked once; one that refuses keeps the frame open while the others close.
TEST_F(CloseSequence, ARefusingChildKeepsTheFrameAndTheOthersClose) {
  // Worked cases: {Cancel, No} keeps the cancelling child, closes the other without saving and
  // leaves 1 child. {No, Ok, No} discards two changed children, asks nothing of the unchanged one
  // and closes the frame. {Yes} keeps its child because no save takes place.
  struct Case {
    std::vector<Answer> answers; // of the changed children, in order; a child without changes
                                 // is marked by Answer::Ok and asks nothing
    bool frameCloses;
    int childrenLeft;
  } cases[] = {
      {{Answer::Cancel, Answer::No}, false, 1},
      {{Answer::No, Answer::Cancel}, false, 1},
      {{Answer::Cancel, Answer::Cancel, Answer::Ok}, false, 2},
      {{Answer::No, Answer::Ok, Answer::No}, true, 0},
      {{Answer::Ok, Answer::Ok}, true, 0},
      {{Answer::Yes}, false, 1}, // the save did not happen
  };
  for (const Case &c : cases) {
    // Each case builds its own world and frame rather than using the fixture's world.
    DesktopWorld fresh(TestEdition(false));
    TMainForm &main = fresh.Start();
    // asked counts the changed children, which is the number of Yes/No/Cancel boxes the close
    // should raise.
    int asked = 0;
    for (Answer answer : c.answers) {
      TChiForm &w = fresh.NewWindow();
      if (answer != Answer::Ok) {
        TypeInto(w);
        ++asked;
      }
    }
    // Boxes left over from building the windows are cleared, and one answer is queued per changed
    // child, in creation order.
    fresh.dialogs.Clear();
    for (Answer answer : c.answers)
      if (answer != Answer::Ok)
        fresh.dialogs.Script(answer);
    EXPECT_EQ(main.close(), c.frameCloses);
    const auto boxes = fresh.dialogs.Boxes();
    // Only Yes/No/Cancel boxes are counted, so any other box does not disturb the once-per-child
    // check.
    EXPECT_EQ(std::count_if(
                  boxes.begin(), boxes.end(),
                  [](const auto &box) { return box.buttons == platform::Buttons::YesNoCancel; }),
              asked)
        << "each asked once";
    // Flushes deferred deletes so that closed sub-windows are gone before they are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main.ClientArea->subWindowList().size(), c.childrenLeft);
    if (!c.frameCloses) {
      EXPECT_GT(main.ClosingChildren, 0);
    }
  }
}

// With its only child closed, the frame has no children, and both Save As and the Window menu are
// hidden again.
TEST_F(CloseSequence, ClosingTheLastChildResetsTheFrameCommands) {
  TMainForm &main = world.Start();
  world.NewWindow();
  main.FileCloseClick();
  EXPECT_TRUE(main.Children().isEmpty());
  EXPECT_FALSE(main.FileSaveAsItem->isVisible());
  EXPECT_FALSE(main.WindowMenu->menuAction()->isVisible());
}

// The menus a window brings into the menu bar go with it: once the last child has closed and is
// freed, New, Open and a browser window each come up with their own menus.
TEST_F(CloseSequence, WindowsComeUpAgainAfterTheLastChildWent) {
  TMainForm &main = world.Start();
  // This counts the frame's own menus before any child has merged menus into the bar.
  const int frameMenus = main.menuBar()->actions().size();
  QDir().mkpath(main.AppDataFilePath(""));
  const QString project = main.AppDataFilePath("kept.RQF");
  // Saving a project first gives the Open step a real file to open; that window is also the child
  // the first round closes.
  ASSERT_TRUE(world.NewWindow().SaveProject(project));
  const std::pair<const char *, std::function<void()>> opens[] = {
      {"New",
       [&] {
         // The handler is registered before the trigger because the kind dialog is modal and the
         // trigger blocks until it closes.
         DesktopWorld::WhenModal(
             "ChoForm", [](QWidget &dialog) { static_cast<TChoForm &>(dialog).btn_ok->click(); });
         main.FileNewItem->trigger();
       }},
      {"Open", [&] { main.OpenProjectFile(project); }},
      {"browser", [&] { main.ViewBrowser->trigger(); }},
      {"New again", [&] { world.NewWindow(); }},
  };
  // Each round closes the single child, frees it, opens another and expects exactly the frame
  // menus plus that child's merged menus. Menus left behind by the previous child would raise the
  // count.
  for (const auto &[name, open] : opens) {
    main.FileCloseClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(main.ClientArea->subWindowList().isEmpty()) << name;
    open();
    ASSERT_EQ(main.Children().size(), 1) << name;
    // The new window is activated explicitly so that ActiveChild returns it.
    main.ClientArea->setActiveSubWindow(main.Children().first());
    const auto *child = dynamic_cast<MdiChild *>(main.ActiveChild());
    ASSERT_NE(child, nullptr) << name;
    EXPECT_EQ(main.menuBar()->actions().size(), frameMenus + child->MergedMenus().size()) << name;
  }
}

TEST(WindowCommands, WindowMenuListsTheChildrenAndTilingPlacesThem) {
  DesktopWorld world(TestEdition(false));
  TMainForm &main = world.Start();
  world.NewWindow();
  world.NewWindow();
  // aboutToShow is emitted by hand so the menu rebuilds its entries; only the child entries are
  // checkable, and they are numbered with an accelerator in creation order.
  emit main.WindowMenu->aboutToShow();
  QStringList listed;
  for (QAction *item : main.WindowMenu->actions())
    if (item->isCheckable())
      listed << item->text();
  EXPECT_EQ(listed, QStringList({"&1 Corvandel1", "&2 Corvandel2"}));

  // Vertical tiling puts the two windows side by side at the same top. Horizontal tiling then
  // stacks them at the same left edge.
  main.WindowTitleVerClick();
  const QList<QMdiSubWindow *> children = main.Children();
  EXPECT_EQ(children[0]->geometry().top(), children[1]->geometry().top());
  EXPECT_LT(children[0]->geometry().right(), children[1]->geometry().left());
  main.WindowTiltleHorClick();
  EXPECT_EQ(children[0]->geometry().left(), children[1]->geometry().left());
  EXPECT_LT(children[0]->geometry().bottom(), children[1]->geometry().top());
  // Once both are minimized, arranging lines their icons up along the bottom of the viewport.
  children[0]->showMinimized();
  children[1]->showMinimized();
  main.WindowArrange();
  EXPECT_EQ(children[0]->geometry().bottom(), children[1]->geometry().bottom());
  EXPECT_EQ(children[0]->geometry().bottom(), main.ClientArea->viewport()->rect().bottom());
}

// Cascaded windows step down one under the other, each large enough to show its content: a
// browser window as much as an analysis window.
TEST(WindowCommands, CascadedWindowsKeepARoomySize) {
  DesktopWorld world(TestEdition(false));
  TMainForm &main = world.Start();
  // A browser window sits between two analysis windows, so the size rule is checked on both kinds.
  world.NewWindow();
  main.ViewBrowserClick();
  world.NewWindow();
  main.WindowCascade();
  const QRect area = main.ClientArea->viewport()->rect();
  const QList<QMdiSubWindow *> children = main.Children();
  ASSERT_EQ(children.size(), 3);
  // Each window must be at least half the viewport in each direction and lie inside it, and each
  // top must be below the one before.
  for (int i = 0; i < children.size(); ++i) {
    const QRect frame = children[i]->geometry();
    EXPECT_GE(frame.width(), area.width() / 2) << i;
    EXPECT_GE(frame.height(), area.height() / 2) << i;
    EXPECT_TRUE(area.contains(frame)) << i;
    if (i > 0) {
      EXPECT_GT(frame.top(), children[i - 1]->geometry().top());
    }
  }
}

TEST(ShellServices, RunTheProgramInTheDataFolder) {
  DesktopWorld world(TestEdition(false));
  TMainForm &main = world.Start();
  // AppDataFilePath places names under QARN in the user data folder.
  EXPECT_EQ(main.AppDataFilePath("kombout.txt"), world.UserDataFolder() + "/QARN/kombout.txt");
  QDir().mkpath(main.AppDataFilePath(""));
  const QString program = world.ShareFolder() + "/engine";
  QFile script(program);
  script.open(QIODevice::WriteOnly);
  // The script writes kombout.txt by a relative name, so the file lands in the data folder only if
  // the program runs with that folder as its working directory.
  script.write("#!/bin/sh\necho done > kombout.txt\n");
  script.close();
  // Owner read and execute permission let the shell script be started directly.
  script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  const platform::RunResult run = main.RunAndWait(program);
  EXPECT_EQ(run.status, platform::RunResult::Status::Finished);
  EXPECT_TRUE(QFile::exists(main.AppDataFilePath("kombout.txt")));
  // RunAndWait reports through its status instead of a box, and a program that does not exist
  // comes back as FailedToStart.
  EXPECT_TRUE(world.dialogs.Events().empty()) << "the service shows no box of its own";
  EXPECT_EQ(main.RunAndWait(world.ShareFolder() + "/missing").status,
            platform::RunResult::Status::FailedToStart);
}
