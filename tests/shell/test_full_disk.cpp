// Writing onto a full disk: a project saved, the file history written at close and a report
// exported all fail whole, say so where the user asked for them, and leave the earlier file byte
// for byte and nothing beside it.
#include "desktop_world.h"
#include "file_size_limit.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class FullDisk : public testing::TestWithParam<bool> {
protected:
  FullDisk() : world(TestEdition(GetParam())) {}
  void SetUp() override {
    QDir().mkpath(Folder());
    world.Start();
  }
  TMainForm &main() { return world.main(); }
  QString Folder() { return world.UserDataFolder() + "/QARN/"; }
  QString Text(const char *key) { return world.edition.texts.Get(key); }
  QStringList Files() { return QDir(Folder()).entryList(QDir::Files | QDir::Hidden); }
  void ExpectOneFailureBox(const QString &text) {
    const auto boxes = world.dialogs.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].icon, platform::Icon::Error);
  }

  DesktopWorld world;
};

// A longer project abstract needs more room than the saved record had: the save fails, the window
// stays changed, and the record on disk is the one saved before.
TEST_P(FullDisk, AFailedSaveKeepsTheRecordOnDisk) {
  for (const bool planning : {false, true}) {
    SCOPED_TRACE(planning ? "planning window" : "analysis window");
    ProjectWindow &w = planning ? static_cast<ProjectWindow &>(world.NewPlanningWindow())
                                : world.NewWindow();
    const QString path = Folder() + (planning ? "plan.RQF" : "lane.RQF");
    w.edt_anaman->setText("WangDaMing");
    w.MarkModified();
    world.dialogs.ScriptFile(path);
    main().FileSaveItem->trigger();
    const QByteArray saved = Bytes(path);
    ASSERT_FALSE(saved.isEmpty());
    ASSERT_FALSE(w.IsModified());
    const QStringList files = Files();

    w.edt_prodescript->setText(QString(60, u'a'));
    w.MarkModified();
    world.dialogs.Clear();
    {
      FileSizeLimit full(saved.size());
      main().FileSave(w);
    }
    ExpectOneFailureBox(Text("msg.SaveFailed") + path);
    EXPECT_EQ(Bytes(path), saved);
    EXPECT_EQ(Files(), files);
    EXPECT_TRUE(w.IsModified());
    EXPECT_TRUE(main().FileSaveItem->isEnabled());
    EXPECT_EQ(w.ProjectFile(), path);

    world.dialogs.Clear();
    main().FileSave(w);
    EXPECT_TRUE(world.dialogs.Boxes().empty());
    EXPECT_GT(Bytes(path).size(), saved.size()) << "the disk has room again";
  }
}

// An export over an earlier one, and a first export to a new name: the report page is small
// enough to sit in a write buffer whole.
TEST_P(FullDisk, AFailedExportKeepsTheEarlierExport) {
  TChiForm &w = world.NewWindow();
  const QByteArray page = Bytes(w.ReportFile);
  ASSERT_GT(page.size(), 100);
  const QString earlier = Folder() + "earlier.htm", first = Folder() + "first.htm";
  Write(earlier, "the earlier export");
  const QStringList files = Files();
  for (const QString &target : {earlier, first}) {
    world.dialogs.Clear();
    world.dialogs.ScriptFile(target);
    {
      FileSizeLimit full(page.size() / 2);
      main().FileOutItemClick();
    }
    ExpectOneFailureBox(Text("msg.ExportFailed") + target);
    EXPECT_EQ(Files(), files) << target.toStdString();
  }
  EXPECT_EQ(Bytes(earlier), "the earlier export");
}

// The list written at close does not fit: the list of the run before stays.
TEST_P(FullDisk, AFailedHistoryWriteKeepsTheEarlierList) {
  const QString list = world.ConfigFolder() + "/hesklor.ini";
  const QByteArray earlier = "/p/earlier.RQF??";
  Write(list, earlier);
  TChiForm &w = world.NewWindow();
  const QString path = Folder() + "lane.RQF";
  ASSERT_TRUE(w.SaveProject(path));
  main().AddToFileHistory(path);
  ASSERT_TRUE(DesktopWorld::Close(w));
  {
    FileSizeLimit full(4);
    main().close();
  }
  EXPECT_EQ(Bytes(list), earlier);
  EXPECT_EQ(QDir(world.ConfigFolder()).entryList(QDir::Files | QDir::Hidden),
            QStringList{"hesklor.ini"});
}

INSTANTIATE_TEST_SUITE_P(Editions, FullDisk, testing::Values(false, true),
                         [](const auto &info) { return info.param ? "English" : "Chinese"; });

} // namespace
