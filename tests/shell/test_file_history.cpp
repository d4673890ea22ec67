// The file history: its list file byte for byte, the order by file time, and the File menu of a
// program started again.
#include "desktop_world.h"
#include "shell/file_history.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates the file if it is absent, without truncating an existing one, and then sets its
// modification time. An ASSERT in a void helper returns only from the helper, so the calling test
// goes on.
void Touch(const QString &path, qint64 secondsSinceEpoch) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
  ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(secondsSinceEpoch),
                               QFileDevice::FileModificationTime));
}

TEST(FileHistoryList, ReadsEntriesUpToTheDoubleQuestionMark) {
  const struct {
    const char *bytes;
    QStringList entries;
  } cases[] = {
      {"C:\\a.RQF?\r\nD:\\my projects\\b.RQF??", {"C:\\a.RQF", "D:\\my projects\\b.RQF"}},
      {"/p/a.RQF?\n/p/b.RQF??", {"/p/a.RQF", "/p/b.RQF"}},
      {"", {}},
      {"\n/p/b.RQF??", {"/p/b.RQF"}},
      {"/p/a.RQF?\n/p/b.RQF?", {"/p/a.RQF", "/p/b.RQF"}},
      {"/p/a.RQF??\n/p/b.RQF??", {"/p/a.RQF"}},
      {"/p/my\t  long\n name.RQF??", {"/p/my long name.RQF"}},
      {"/p/a.RQF?\nno-end", {"/p/a.RQF"}},
      {"/p/\xbe\xf7.RQF??", {QString::fromUtf8("/p/機.RQF")}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FileHistory::ParseList(c.bytes), c.entries) << c.bytes;

  QByteArray twelve;
  QStringList firstTen;
  for (int i = 0; i < 12; ++i) {
    twelve += "/p/" + QByteArray::number(i) + ".RQF" + (i == 11 ? "??" : "?\n");
    if (i < 10)
      firstTen << "/p/" + QString::number(i) + ".RQF";
  }
  EXPECT_EQ(FileHistory::ParseList(twelve), firstTen);
}

TEST(FileHistoryList, ExitWriterKeepsEveryEntryAndCloseWriterOnlyExistingOnes) {
  const QStringList entries = {"/p/a.RQF", "/p/b.RQF", "/p/c.RQF"};
  EXPECT_EQ(FileHistory::FormatExitList(entries), "/p/a.RQF?\n/p/b.RQF?\n/p/c.RQF??");
  EXPECT_EQ(FileHistory::FormatExitList({}), "");
  EXPECT_EQ(FileHistory::FormatExitList({"/p/a.RQF"}), "/p/a.RQF??");
  const struct {
    QStringList missing;
    QByteArray bytes;
  } cases[] = {
      {{}, "/p/a.RQF?\n/p/b.RQF?\n/p/c.RQF??"},   {{"/p/b.RQF"}, "/p/a.RQF?\n/p/c.RQF??"},
      {{"/p/c.RQF"}, "/p/a.RQF?\n/p/b.RQF??"},    {{"/p/a.RQF"}, "\n/p/b.RQF?\n/p/c.RQF??"},
      {{"/p/a.RQF", "/p/b.RQF", "/p/c.RQF"}, ""},
  };
  for (const auto &c : cases) {
    const QByteArray bytes = FileHistory::FormatCloseList(
        entries, [&](const QString &path) { return !c.missing.contains(path); });
    EXPECT_EQ(bytes, c.bytes);
    // What the writers write, the reader reads back.
    QStringList kept = entries;
    for (const QString &path : c.missing)
      kept.removeAll(path);
    EXPECT_EQ(FileHistory::ParseList(bytes), kept);
  }
}

// With t even, t and t+1 share one two-second step, and t+2 starts the next. So c comes first, a
// and b stay in the order given, and gone, which has no file, comes last.
TEST(FileHistoryList, SortsNewestFirstInTwoSecondStepsWithMissingFilesLast) {
  QTemporaryDir folder;
  const qint64 t = 1700000000; // even
  const QString a = folder.filePath("a.RQF"), b = folder.filePath("b.RQF"),
                c = folder.filePath("c.RQF"), gone = folder.filePath("gone.RQF");
  Touch(a, t);
  Touch(b, t + 1);
  Touch(c, t + 2);
  QStringList entries = {gone, a, b, c};
  FileHistory::SortByFileTime(entries);
  EXPECT_EQ(entries, (QStringList{c, a, b, gone}));
}

// Every add sorts again: a listed project saved anew heads the list and is listed once.
TEST(FileHistoryList, AddSortsAgainAndReplacesTheTenthWhenFull) {
  QTemporaryDir folder;
  FileHistory history;
  // The ten files are ten seconds apart, so 9.RQF is the newest.
  for (int i = 0; i < 10; ++i) {
    const QString path = folder.filePath(QString::number(i) + ".RQF");
    Touch(path, 1700000000 + 10 * i);
    EXPECT_TRUE(history.Add(path));
  }
  EXPECT_EQ(history.Entries().first(), folder.filePath("9.RQF"));
  const QString fifth = folder.filePath("5.RQF");
  // Its time is unchanged, so sorting again leaves it behind 9, 8, 7 and 6, at index 4.
  EXPECT_TRUE(history.Add(fifth));
  EXPECT_EQ(history.Entries().indexOf(fifth), 4) << "its file has not changed";
  // With a time newer than every other file, it moves to the front and is still listed once, among
  // ten.
  Touch(fifth, 1700000150);
  EXPECT_TRUE(history.Add(fifth));
  EXPECT_EQ(history.Entries().first(), fifth);
  EXPECT_EQ(history.Entries().size(), 10);
  EXPECT_EQ(history.Entries().count(fifth), 1);
  // CanHold refuses both paths, so Add returns false and the list stays as it was.
  EXPECT_FALSE(history.Add(folder.filePath("two  blanks.RQF")));
  EXPECT_FALSE(history.Add(folder.filePath("what?.RQF")));
  // The newest eleventh path enters at the front, and the list drops its oldest to stay at ten.
  const QString eleventh = folder.filePath("10.RQF");
  Touch(eleventh, 1700000200);
  EXPECT_TRUE(history.Add(eleventh));
  ASSERT_EQ(history.Entries().size(), 10);
  EXPECT_EQ(history.Entries().first(), eleventh);
  EXPECT_FALSE(history.Entries().contains(folder.filePath("0.RQF"))) << "the oldest went";
}

// The list takes a path that its writer and reader give back as it was, and no other: the reader
// splits at white space and joins the parts with single blanks, and "?" ends an entry.
TEST(FileHistoryList, HoldsEveryPathThatComesBackAsWritten) {
  // Single blanks, non-Latin letters, a U+3000 space and backslashes each come back unchanged
  // between two neighbours.
  const QStringList held = {
      "/p/with blank.RQF",
      QString::fromUtf8("/p/中文檔名 測試.RQF"),
      "/p/my projects/a b c.RQF",
      QString::fromUtf8("/p/全形\u3000空白.RQF"),
      "C:\\my projects\\b.RQF",
  };
  for (const QString &path : held) {
    EXPECT_TRUE(FileHistory::CanHold(path)) << path.toStdString();
    EXPECT_EQ(FileHistory::ParseList(FileHistory::FormatExitList({"/p/a.RQF", path, "/p/z.RQF"})),
              (QStringList{"/p/a.RQF", path, "/p/z.RQF"}))
        << path.toStdString();
  }
  // Refused are the empty path, any '?', the control white space, a double blank, and a leading or
  // trailing blank.
  const QStringList refused = {
      "",           "/p/what?.RQF",     "/p/tab\there.RQF", "/p/line\nend.RQF", "/p/cr\rend.RQF",
      "/p/ff\fx.RQF", "/p/two  blanks.RQF", " /p/lead.RQF",      "/p/trail.RQF ",    "/p/x.RQF?",
  };
  for (const QString &path : refused)
    EXPECT_FALSE(FileHistory::CanHold(path)) << path.toStdString();
}

// Each path saved from a new window through File > Save, ten seconds after the one before.
void SaveNewProjects(DesktopWorld &world, const QStringList &paths) {
  // Each window is given a name and marked changed so File > Save has something to write. The path
  // is scripted as the file dialog's answer, and Touch then makes the later paths newer.
  for (int i = 0; i < paths.size(); ++i) {
    TChiForm &w = world.NewWindow();
    w.edt_anaman->setText("x");
    w.MarkModified();
    world.dialogs.ScriptFile(paths[i]);
    world.main().FileSaveItem->trigger();
    Touch(paths[i], 1700000000 + 10 * i);
  }
}

// Projects saved in one run are listed in the File menu of the next, newest first; at close a
// project whose file is gone leaves the list.
TEST(FileHistoryMenu, ANewRunListsTheProjectsSavedBefore) {
  // The projects sit under the user data folder so their files exist when the list is sorted by
  // time.
  DesktopWorld world(TestEdition(false));
  const QString folder = world.UserDataFolder() + "/QARN/";
  QDir().mkpath(folder);
  const QStringList paths = {folder + "one.RQF", folder + "two&more.RQF", folder + "three.RQF"};
  {
    TMainForm &main = world.Start();
    SaveNewProjects(world, paths);
    // Adding paths[0] sorts again: three, two, one. Each menu text is the item's index followed by
    // the path.
    main.AddToFileHistory(paths[0]);
    EXPECT_EQ(main.File_history[0]->text(), "0" + paths[2]);
    // Once two.RQF's file is gone, the refreshed menu skips it: item 1 shows one.RQF, item 2 is
    // hidden, and File_line3 stays visible.
    QFile::remove(paths[1]);
    main.RefreshFileHistory();
    EXPECT_EQ(main.File_history[1]->text(), "1" + paths[0]);
    EXPECT_FALSE(main.File_history[2]->isVisible());
    EXPECT_TRUE(main.File_line3->isVisible());
    // Three No answers are queued for the questions that FileExit asks before the frame goes.
    world.dialogs.Script(platform::Answer::No);
    world.dialogs.Script(platform::Answer::No);
    world.dialogs.Script(platform::Answer::No);
    main.FileExit();
  }
  // The list written at exit holds only the two entries whose files exist, in exit format. The
  // size is that of their UTF-8 bytes.
  EXPECT_EQ(QFile(world.ConfigFolder() + "/hesklor.ini").size(),
            (paths[2] + "?\n" + paths[0] + "??").toUtf8().size());

  // The next start reads that file back in the same order. Item 1 opens one.RQF without any
  // dialog.
  TMainForm &again = world.Start();
  EXPECT_EQ(again.History().Entries(), (QStringList{paths[2], paths[0]}));
  EXPECT_EQ(again.File_history[0]->text(), "0" + paths[2]);
  EXPECT_TRUE(again.File_history[1]->isVisible());
  EXPECT_FALSE(again.File_history[2]->isVisible());
  world.dialogs.Clear();
  again.File_history[1]->trigger();
  ASSERT_EQ(again.Children().size(), 1);
  EXPECT_EQ(again.ActiveChild()->windowTitle(), "one.RQF");
  EXPECT_TRUE(world.dialogs.Events().empty());
}

// A project saved under a name with blanks is listed, written at close and read at the next
// start, and its item opens it.
TEST(FileHistoryMenu, APathWithBlanksIsListedInTheNextRun) {
  // The second path is touched ten seconds later, so it heads the list. Closing the frame writes
  // the list as FileExit does.
  DesktopWorld world(TestEdition(false));
  const QString folder = world.UserDataFolder() + "/QARN/my projects/";
  QDir().mkpath(folder);
  const QStringList paths = {folder + "with blank.RQF",
                             folder + QString::fromUtf8("中文檔名 測試.RQF")};
  {
    TMainForm &main = world.Start();
    SaveNewProjects(world, paths);
    main.RefreshFileHistory();
    EXPECT_EQ(main.File_history[0]->text(), "0" + paths[1]);
    main.close();
  }
  TMainForm &again = world.Start();
  // The two paths reversed, with the newer second path first.
  EXPECT_EQ(again.History().Entries(), paths.mid(1) + paths.mid(0, 1));
  EXPECT_EQ(again.File_history[0]->text(), "0" + paths[1]);
  world.dialogs.Clear();
  again.File_history[0]->trigger();
  ASSERT_EQ(again.Children().size(), 1);
  EXPECT_EQ(again.ActiveChild()->windowTitle(), QString::fromUtf8("中文檔名 測試.RQF"));
  EXPECT_TRUE(world.dialogs.Boxes().empty());
}

// A listed project saved again heads the File menu.
TEST(FileHistoryMenu, AProjectSavedAgainHeadsTheList) {
  // older is backdated 100 seconds and newer 50. Saving older again gives its file the current
  // time, so it moves ahead of newer.
  DesktopWorld world(TestEdition(false));
  const QString folder = world.UserDataFolder() + "/QARN/";
  QDir().mkpath(folder);
  TMainForm &main = world.Start();
  const QString older = folder + "older.RQF", newer = folder + "newer.RQF";
  TChiForm &first = world.NewWindow();
  for (const QString &path : {older, newer}) {
    TChiForm &w = path == older ? first : world.NewWindow();
    w.MarkModified();
    world.dialogs.ScriptFile(path);
    main.FileSaveItem->trigger();
  }
  Touch(older, QDateTime::currentSecsSinceEpoch() - 100);
  Touch(newer, QDateTime::currentSecsSinceEpoch() - 50);
  main.AddToFileHistory(newer);
  ASSERT_EQ(main.File_history[0]->text(), "0" + newer);

  first.edt_anaman->setText("again");
  first.MarkModified();
  main.FileSave(first);
  EXPECT_EQ(main.History().Entries(), (QStringList{older, newer}));
  EXPECT_EQ(main.File_history[0]->text(), "0" + older);
  EXPECT_EQ(main.File_history[1]->text(), "1" + newer);
}

// A '&' in a path shows as itself, and the item opens the path it holds.
TEST(FileHistoryMenu, ItemsShowPathsAsTheyAre) {
  // A menu text takes '&' as a mnemonic marker, so the item doubles it to show one. Triggering the
  // item still opens the path with a single '&'.
  DesktopWorld world(TestEdition(false));
  QDir().mkpath(world.UserDataFolder() + "/QARN");
  const QString path = world.UserDataFolder() + "/QARN/a&b.RQF";
  TMainForm &main = world.Start();
  TChiForm &w = world.NewWindow();
  ASSERT_TRUE(w.SaveProject(path));
  main.AddToFileHistory(path);
  EXPECT_EQ(main.File_history[0]->text(), "0" + world.UserDataFolder() + "/QARN/a&&b.RQF");
  main.File_history[0]->trigger();
  EXPECT_EQ(main.ActiveChild()->windowTitle(), "a&b.RQF");
}

} // namespace
