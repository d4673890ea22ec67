// A project record is open in one window at a time: opened again, whichever way and however its
// path is spelt, it brings its window to the front and reads nothing; Save As does not write
// onto the record of another open window.
#include "../planning/sf_table_fixture.h"
#include "analysis/window_panels.h"
#include "desktop_world.h"
#include "platform/radio_group.h"
#include "shell/start_form.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <tuple>

namespace {

class RecordsFixture {
protected:
  explicit RecordsFixture(bool english) : world(TestEdition(english)) {
    // Planning records are computed on the tests' own service-flow table.
    Write(world.StartFolder() + "/RQFsf.ini", QByteArray::fromStdString(FixtureSfFile()));
    QDir().mkpath(DataFile(QString()));
    world.Start();
  }

  TMainForm &main() { return world.main(); }
  QString DataFile(const QString &name) { return world.UserDataFolder() + "/QARN/" + name; }
  ProjectWindow &Active() { return *dynamic_cast<ProjectWindow *>(main().ActiveChild()); }
  static QMdiSubWindow &SubWindow(QWidget &window) {
    return *qobject_cast<QMdiSubWindow *>(window.parentWidget());
  }

  // A new window of an analysis kind: 0 operational, 1 planning and design, 2 planning.
  ProjectWindow &NewWindow(int kind) {
    if (kind == 2)
      return world.NewPlanningWindow();
    return world.NewWindowOf(kind == 0 ? analysis::AnalysisWindow::Operational
                                       : analysis::AnalysisWindow::PlanningDesign);
  }

  DesktopWorld world;
};

// The ways the user opens a record, each given the world, a window whose file panel it may use,
// and the path.
struct Way {
  const char *name;
  std::function<void(DesktopWorld &, ProjectWindow &, const QString &)> open;
};

// File > Open: the path heads the history afterwards, as after any file it opened.
const Way kFileOpen{"FileOpen", [](DesktopWorld &world, ProjectWindow &, const QString &path) {
                      world.dialogs.ScriptFile(path);
                      world.main().FileOpenItem->trigger();
                      EXPECT_EQ(world.main().History().Entries().value(0), path)
                          << "counted as opened";
                    }};

// The File menu's item of the path, listed as after an earlier save.
const Way kHistoryItem{"HistoryItem",
                       [](DesktopWorld &world, ProjectWindow &, const QString &path) {
                         world.main().AddToFileHistory(path);
                         for (QAction *item : world.main().File_history)
                           if (item->isVisible() && item->data().toString() == path) {
                             item->trigger();
                             return;
                           }
                         ADD_FAILURE() << "no history item of " << path.toStdString();
                       }};

const Way kFilePanel{"FilePanel", [](DesktopWorld &, ProjectWindow &window, const QString &path) {
                       emit window.panel_file->FileChosen(path);
                     }};

// The start dialog's browse entry with OK, which goes to File > Open.
const Way kStartBrowse{"StartDialogBrowse",
                       [](DesktopWorld &world, ProjectWindow &, const QString &path) {
                         world.dialogs.ScriptFile(path);
                         TStartForm &start = *world.main().StartForm;
                         DesktopWorld::WhenModal("StartForm", [&start](QWidget &) {
                           start.radgro_open->SetItemIndex(1);
                           start.bbtn_ok->click();
                         });
                         start.Run();
                         EXPECT_EQ(start.result(), QDialog::Accepted);
                       }};

// A double-click on the start dialog's recent entry of the path (recent entries are ".kzt"
// files): the dialog closes once the entry counts as opened.
const Way kStartEntry{"StartDialogEntry",
                      [](DesktopWorld &world, ProjectWindow &, const QString &path) {
                        QTemporaryDir folder;
                        Write(folder.filePath("trevnik.ini"), path.toUtf8() + "??");
                        TStartForm start(world.main(), folder.filePath("trevnik.ini"));
                        start.lit_files->setCurrentRow(1);
                        start.lit_filesDblClick();
                        EXPECT_EQ(start.result(), QDialog::Accepted) << "counted as opened";
                      }};

struct Twice {
  Way first, second;
  // The analysis kind of the record: 0 operational, 1 planning and design, 2 planning.
  int kind;
  const char *extension = "RQF";
};

void PrintTo(const Twice &c, std::ostream *os) {
  *os << c.first.name << " then " << c.second.name << ", kind " << c.kind;
}

const Twice kTwice[] = {
    {kFileOpen, kHistoryItem, 0},  {kFilePanel, kFileOpen, 1},
    {kHistoryItem, kFilePanel, 2}, {kFilePanel, kStartBrowse, 2},
    {kStartBrowse, kFilePanel, 1}, {kStartEntry, kStartEntry, 0, "kzt"},
};

class OpenedTwice : public RecordsFixture, public testing::TestWithParam<std::tuple<bool, Twice>> {
protected:
  OpenedTwice() : RecordsFixture(std::get<0>(GetParam())) {}
};

// Opened a second time, the record makes no window and is not read again: its window, with the
// change not yet saved, comes back from the minimised ones as the active child, and the frame
// comes to the front of the other windows of the program.
TEST_P(OpenedTwice, BringsItsWindowToTheFront) {
  const Twice &c = std::get<1>(GetParam());
  ProjectWindow &maker = NewWindow(c.kind);
  const QString path = DataFile(QString("twice.") + c.extension);
  ASSERT_TRUE(maker.SaveProject(path));
  c.first.open(world, maker, path);
  ProjectWindow &opened = Active();
  ASSERT_NE(&opened, &maker);
  ASSERT_EQ(opened.ProjectFile().toStdString(), path.toStdString());
  QTest::keyClicks(opened.edt_anaman, "unsaved");
  const QString typed = opened.edt_anaman->text();
  ASSERT_TRUE(opened.IsModified());
  SubWindow(opened).showMinimized();
  main().ClientArea->setActiveSubWindow(&SubWindow(maker));
  QWidget elsewhere;
  elsewhere.show();
  Activate(elsewhere);
  world.dialogs.Clear();

  c.second.open(world, maker, path);
  EXPECT_EQ(main().Children().size(), 2);
  EXPECT_EQ(main().ActiveChild(), &opened);
  EXPECT_FALSE(SubWindow(opened).isMinimized());
  EXPECT_TRUE(QTest::qWaitForWindowActive(&main()));
  EXPECT_EQ(opened.edt_anaman->text(), typed);
  EXPECT_TRUE(opened.IsModified());
  EXPECT_TRUE(world.dialogs.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(EditionsAndWays, OpenedTwice,
                         testing::Combine(testing::Bool(), testing::ValuesIn(kTwice)),
                         [](const auto &info) {
                           const Twice &c = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param) ? "English_" : "Chinese_") +
                                  c.first.name + "_then_" + c.second.name;
                         });

class Spellings : public RecordsFixture, public testing::Test {
protected:
  Spellings() : RecordsFixture(false) {}
};

// The same file reached by another path is the same record, in either direction; another file,
// though it holds the same record or has the same name, is another record.
TEST_F(Spellings, TheFileDecidesNotThePathText) {
  const QString path = DataFile("plan.RQF");
  ASSERT_TRUE(NewWindow(0).SaveProject(path));
  const QString elsewhere = world.UserDataFolder() + "/elsewhere";
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  ASSERT_TRUE(QDir().mkpath(DataFile("sub")));
  ASSERT_TRUE(QFile::link(path, DataFile("link.RQF")));
  ASSERT_TRUE(QFile::link(DataFile(QString()), world.UserDataFolder() + "/folder-link"));
  ASSERT_TRUE(QFile::copy(path, DataFile("copy.RQF")));
  ASSERT_TRUE(QFile::copy(path, elsewhere + "/plan.RQF"));
  const struct {
    const char *name;
    QString first, second;
    bool same;
  } cases[] = {
      {"through a folder and back", path, DataFile("sub/../plan.RQF"), true},
      {"through the current folder", path, world.UserDataFolder() + "/./QARN/./plan.RQF", true},
      {"relative to the working folder", path, QDir::current().relativeFilePath(path), true},
      {"by a link to the file", path, DataFile("link.RQF"), true},
      {"opened by the link first", DataFile("link.RQF"), path, true},
      {"by a link to the folder", world.UserDataFolder() + "/folder-link/plan.RQF", path, true},
      {"a copy", path, DataFile("copy.RQF"), false},
      {"the same name in another folder", path, elsewhere + "/plan.RQF", false},
  };
  for (const auto &c : cases) {
    const qsizetype before = main().Children().size();
    ASSERT_TRUE(main().OpenProjectFile(c.first)) << c.name;
    ProjectWindow &first = Active();
    world.NewWindow();
    world.dialogs.Clear();
    EXPECT_TRUE(main().OpenProjectFile(c.second)) << c.name;
    EXPECT_EQ(main().Children().size(), before + (c.same ? 2 : 3)) << c.name;
    EXPECT_EQ(&Active() == &first, c.same) << c.name;
    EXPECT_EQ(Active().ProjectFile().toStdString(), (c.same ? c.first : c.second).toStdString())
        << c.name;
    EXPECT_TRUE(world.dialogs.Boxes().empty()) << c.name;
    // Each case starts with no window on the record.
    for (QMdiSubWindow *child : main().Children())
      if (!dynamic_cast<ProjectWindow &>(*child->widget()).ProjectFile().isEmpty()) {
        ASSERT_TRUE(child->close());
      }
  }
}

class SaveAsOntoAnother : public RecordsFixture, public testing::TestWithParam<bool> {
protected:
  SaveAsOntoAnother() : RecordsFixture(GetParam()) {}

  // Save As on window, the save dialog giving typed.
  void SaveAs(ProjectWindow &window, const QString &typed) {
    world.dialogs.ScriptFile(typed);
    main().FileSaveAs(window);
  }
};

// Save As onto the record of another open window writes nothing and says so in the edition's
// language; both windows keep their projects, and the saving one stays changed with Save enabled,
// as after a cancelled Save As. The window's own file, however spelt, it saves to.
TEST_P(SaveAsOntoAnother, WritesNothingAndKeepsBothWindows) {
  const QString text = GetParam() ? "The project was not saved; this file is open in another "
                                    "window:\n"
                                  : QString::fromUtf8("此檔案已在另一個視窗開啟，專案未儲存：");
  const QString caption = GetParam() ? "Error" : QString::fromUtf8("錯誤訊息視窗");
  const QString theirs = DataFile("theirs.RQF"), mine = DataFile("mine.RQF");
  ProjectWindow &other = NewWindow(2);
  SaveAs(other, theirs);
  ASSERT_EQ(other.ProjectFile(), theirs);
  const QByteArray bytes = Bytes(theirs);
  ProjectWindow &window = NewWindow(0);
  SaveAs(window, mine);
  ASSERT_EQ(window.ProjectFile(), mine);
  const QString myCaption = window.Caption();
  ASSERT_TRUE(QDir().mkpath(DataFile("sub")));

  const struct {
    const char *typed;
    const char *refused; // the file named in the box; none: saved
  } cases[] = {
      {"theirs.RQF", "theirs.RQF"},
      {"theirs", "theirs.RQF"},
      {"sub/../theirs.RQF", "sub/../theirs.RQF"},
      {"sub/../mine.RQF", nullptr},
  };
  for (const auto &c : cases) {
    QTest::keyClicks(window.edt_anaman, "x");
    world.dialogs.Clear();
    SaveAs(window, DataFile(c.typed));
    EXPECT_EQ(Bytes(theirs), bytes) << c.typed;
    EXPECT_EQ(other.ProjectFile(), theirs) << c.typed;
    EXPECT_FALSE(other.IsModified()) << c.typed;
    const auto boxes = world.dialogs.Boxes();
    if (c.refused) {
      // The notice of the data folder, then the refusal: no question about replacing the file.
      ASSERT_EQ(boxes.size(), 2u) << c.typed;
      EXPECT_EQ(boxes[1].text.toStdString(), (text + DataFile(c.refused)).toStdString());
      EXPECT_EQ(boxes[1].caption, caption);
      EXPECT_EQ(boxes[1].icon, platform::Icon::Error);
      EXPECT_EQ(window.ProjectFile().toStdString(), mine.toStdString()) << c.typed;
      EXPECT_EQ(window.Caption(), myCaption) << c.typed;
      EXPECT_TRUE(window.IsModified()) << c.typed;
      EXPECT_TRUE(main().FileSaveItem->isEnabled()) << c.typed;
    } else {
      EXPECT_EQ(boxes.size(), 1u) << c.typed;
      EXPECT_FALSE(window.IsModified()) << c.typed;
      EXPECT_EQ(window.ProjectFile().toStdString(), DataFile(c.typed).toStdString());
    }
  }
  EXPECT_EQ(main().Children().size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Editions, SaveAsOntoAnother, testing::Values(false, true),
                         [](const auto &info) { return info.param ? "English" : "Chinese"; });

} // namespace
