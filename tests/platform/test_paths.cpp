/*
 * Tests platform::Paths, which is built from a data base folder, a cache base folder, a list of
 * start folders and a share folder. From these it derives the QARN data folder, a private report
 * folder under the cache, and the lookup of start files. It also seeds the data folder from the
 * share folder's QARN copy. Seeding leaves a record file (kSeededRecord), and on later seedings a
 * shipped file replaces the user's copy only while that copy still matches what was seeded. Every
 * test works inside its own QTemporaryDir.
 */
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Creates any missing parent folders, then a file holding one byte.
void Touch(const QString &path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write("x");
}

// The arguments are, in order: the data base, the cache base, the start folders searched in order,
// and the share folder. The share folder is also the second start folder.
platform::Paths PathsIn(const QTemporaryDir &home) {
  return platform::Paths(home.path() + "/data", home.path() + "/cache/motorcycle",
                         {home.path() + "/start", home.path() + "/share"}, home.path() + "/share");
}

} // namespace

TEST(AppDataFilePath, JoinsTheDataFolderAndTheName) {
  const platform::Paths paths("/home/u/.local/share", "/c", {}, "/s");
  // A 150-character name shows the name being cut to 100 characters; the longer base path shows
  // the base is never cut.
  const QString name150 = QString(150, u'n');
  const QString longBase = "/" + QString(300, u'b');
  struct Case {
    QString name, expected;
  } cases[] = {
      {"", "/home/u/.local/share/QARN/"},
      {"kombout.txt", "/home/u/.local/share/QARN/kombout.txt"},
      {"Img\\ZEV.gif", "/home/u/.local/share/QARN/Img/ZEV.gif"},
      {name150, "/home/u/.local/share/QARN/" + QString(100, u'n')},
      {QString(99, u'n') + QString::fromUtf8("機車"),
       "/home/u/.local/share/QARN/" + QString(99, u'n') + QString::fromUtf8("機")},
      {QString(99, u'n') + QString::fromUtf8("😀x"),
       "/home/u/.local/share/QARN/" + QString(99, u'n') + QString::fromUtf8("😀")},
  };
  // The name is joined after QARN/, with backslashes turned into slashes and the name cut to 100
  // code points. Both 99 n's plus 機 and 99 n's plus the two-unit emoji count as 100, so the
  // emoji's surrogate pair stays whole. An empty name gives the folder with its trailing slash.
  for (const Case &c : cases)
    EXPECT_EQ(paths.AppDataFilePath(c.name), c.expected) << c.name.toStdString();
  EXPECT_EQ(platform::Paths(longBase, "/c", {}, "/s").AppDataFilePath("a.txt"),
            longBase + "/QARN/a.txt")
      << "a long base path is kept whole";
  EXPECT_EQ(paths.DataFolder(), "/home/u/.local/share/QARN/");
}

// The report folder is the cache base plus VELDR Temp/F_temp/. It is made with mode 0700 whether
// its parent is missing or already exists.
TEST(PrivateReportFolder, IsCreatedPrivateWhenMissing) {
  struct Case {
    bool rootExists;
  } cases[] = {{false}, {true}};
  for (const Case &c : cases) {
    QTemporaryDir home;
    const platform::Paths paths = PathsIn(home);
    if (c.rootExists)
      QDir().mkpath(home.path() + "/cache/motorcycle/VELDR Temp");
    paths.PrepareReportFolder();
    EXPECT_EQ(paths.ReportFolder(), home.path() + "/cache/motorcycle/VELDR Temp/F_temp/");
    QFileInfo folder(paths.ReportFolder());
    ASSERT_TRUE(folder.isDir());
    struct stat st {};
    ASSERT_EQ(stat(paths.ReportFolder().toLocal8Bit().constData(), &st), 0);
    // Masking with 0777 drops the file-type bits, so only the permissions are compared: read,
    // write and search for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
}

// A second PrepareReportFolder empties the folder it made the first time.
TEST(PrivateReportFolder, EmptyingRemovesFilesAndLinksOnly) {
  QTemporaryDir home;
  const platform::Paths paths = PathsIn(home);
  paths.PrepareReportFolder();
  const QString reports = paths.ReportFolder();
  const QString outside = home.path() + "/outside.txt";
  const QString outsideFolder = home.path() + "/outside";
  Touch(outside);
  Touch(outsideFolder + "/keep.txt");
  Touch(reports + "7510.htm");
  Touch(reports + ".hidden");
  Touch(reports + "sub/inner.htm");
  QFile::link(outside, reports + "link.htm");
  QFile::link(outsideFolder, reports + "folderlink");
  QFile::link(home.path() + "/nowhere", reports + "dangling");
  // Plain files, hidden files and every symbolic link, the dangling one included, are removed. A
  // link is removed itself, so neither its target file nor the linked folder's contents are
  // touched, and real subfolders stay with their contents.
  paths.PrepareReportFolder();
  QDir dir(reports);
  EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"sub"});
  EXPECT_TRUE(QFile::exists(reports + "sub/inner.htm")) << "subfolders are left alone";
  EXPECT_TRUE(QFile::exists(outside)) << "a link's target survives";
  EXPECT_TRUE(QFile::exists(outsideFolder + "/keep.txt")) << "a linked folder is not entered";
}

// The first start folder holding the name wins. A folder of that name is not taken as a match, and
// a name found nowhere gives an empty string.
TEST(StartFiles, AreLookedUpInTheStartFoldersInOrder) {
  QTemporaryDir home;
  const platform::Paths paths = PathsIn(home);
  Touch(home.path() + "/start/RQFlos.ini");
  Touch(home.path() + "/share/RQFlos.ini");
  Touch(home.path() + "/share/RQFfg.ini");
  QDir().mkpath(home.path() + "/start/RQFsf.ini");
  EXPECT_EQ(paths.FindStartFile("RQFlos.ini"), home.path() + "/start/RQFlos.ini");
  EXPECT_EQ(paths.FindStartFile("RQFfg.ini"), home.path() + "/share/RQFfg.ini");
  EXPECT_EQ(paths.FindStartFile("RQFsf.ini"), "") << "a folder is no file";
  EXPECT_EQ(paths.FindStartFile("RQFmatching.ini"), "");
}

namespace {

// Unlike Touch, this truncates the file and asserts the open. An ASSERT in a void helper returns
// only from the helper.
void Write(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// Gives empty bytes when the file cannot be opened.
QByteArray Read(const QString &path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

} // namespace

// A fresh data folder gets every shipped file; a file already there is kept.
TEST(DataFolder, IsSeededWithoutOverwritingTheUsersFiles) {
  // motor1.txt is already in the data folder with the user's text and stays. ZEV.gif is missing
  // and is copied, and the backslash name reaches the same file.
  QTemporaryDir home;
  const platform::Paths paths = PathsIn(home);
  Touch(home.path() + "/share/QARN/motor1.txt");
  Touch(home.path() + "/share/QARN/Img/ZEV.gif");
  Write(paths.AppDataFilePath("motor1.txt"), "edited by the user");
  paths.SeedDataFolder();
  EXPECT_TRUE(QFile::exists(paths.AppDataFilePath("Img\\ZEV.gif")));
  EXPECT_EQ(Read(paths.AppDataFilePath("motor1.txt")), "edited by the user");
}

// After an upgrade a shipped file, the engine as well, is brought up to date only while it is
// still the version seeded before; what the user edited or put there stays, upgrade after
// upgrade. Both editions' engines follow that one rule.
TEST(DataFolder, AnUpgradeRefreshesOnlyTheFilesAsSeeded) {
  struct Case {
    QString engine;
    bool usersEngine;
  } cases[] = {{"komb.exe", false}, {"komb.exe", true}, {"drovik", false}, {"drovik", true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.engine.toStdString() + (c.usersEngine ? " put by the user" : " as seeded"));
    QTemporaryDir home;
    const platform::Paths paths = PathsIn(home);
    const QString share = home.path() + "/share/QARN/";
    const QStringList names = {c.engine, "motor1.txt", "motor2.txt", "Img/ZEV.gif"};
    // Writes "version N of name" for every name into the share folder and marks the engine
    // owner-executable, so the copy can be checked to stay executable.
    const auto ship = [&](const QByteArray &version) {
      for (const QString &name : names)
        Write(share + name, version + " of " + name.toUtf8());
      QFile::setPermissions(share + c.engine,
                            QFile::permissions(share + c.engine) | QFile::ExeOwner);
    };
    ship("version 1");
    paths.SeedDataFolder();
    for (const QString &name : names)
      ASSERT_EQ(Read(paths.AppDataFilePath(name)), "version 1 of " + name.toUtf8());
    ASSERT_TRUE(QFile::exists(paths.AppDataFilePath(platform::Paths::kSeededRecord)));

    // Between seedings the user may replace the engine, edits motor2.txt and deletes ZEV.gif.
    // After version 2, untouched files follow, edited ones stay, and the deleted file is copied
    // again.
    if (c.usersEngine)
      Write(paths.AppDataFilePath(c.engine), "an engine put there by hand");
    Write(paths.AppDataFilePath("motor2.txt"), "edited by the user");
    QFile::remove(paths.AppDataFilePath("Img/ZEV.gif"));
    ship("version 2");
    paths.SeedDataFolder();
    const QByteArray engine = Read(paths.AppDataFilePath(c.engine));
    if (c.usersEngine) {
      EXPECT_EQ(engine, "an engine put there by hand");
    } else {
      EXPECT_EQ(engine, "version 2 of " + c.engine.toUtf8());
      EXPECT_TRUE(QFileInfo(paths.AppDataFilePath(c.engine)).isExecutable());
    }
    EXPECT_EQ(Read(paths.AppDataFilePath("motor1.txt")), "version 2 of motor1.txt");
    EXPECT_EQ(Read(paths.AppDataFilePath("motor2.txt")), "edited by the user");
    EXPECT_EQ(Read(paths.AppDataFilePath("Img/ZEV.gif")), "version 2 of Img/ZEV.gif");
    // No .part file may be left beside the engine after it is brought up to date.
    EXPECT_FALSE(QFile::exists(paths.AppDataFilePath(c.engine + ".part")));

    // What was kept stays kept at the next starts; what was brought up to date follows again.
    ship("version 3");
    paths.SeedDataFolder();
    // A second seeding at the same version must change nothing, and a file kept at the last
    // upgrade is still kept at this one.
    paths.SeedDataFolder();
    EXPECT_EQ(Read(paths.AppDataFilePath(c.engine)),
              c.usersEngine ? "an engine put there by hand" : "version 3 of " + c.engine.toUtf8());
    EXPECT_EQ(Read(paths.AppDataFilePath("motor1.txt")), "version 3 of motor1.txt");
    EXPECT_EQ(Read(paths.AppDataFilePath("motor2.txt")), "edited by the user");
  }
}

// Without a record from an earlier seeding the only version known as ours is the one shipped
// now: a file equal to it is recorded and follows the next upgrade, any other (an engine too) is
// the user's and is kept.
TEST(DataFolder, WithoutARecordOnlyTheShippedVersionIsOurs) {
  // Each case gives the file in the data folder before the first seeding and the content expected
  // after the share copy moves to version 2.
  struct Case {
    QString name;
    QByteArray present;
    QByteArray afterUpgrade;
  } cases[] = {
      {"drovik", "version 1", "version 2"},
      {"komb.exe", "version 1", "version 2"},
      {"motor1.txt", "version 1", "version 2"},
      {"drovik", "the user's engine", "the user's engine"},
      {"komb.exe", "the user's engine", "the user's engine"},
      {"motor1.txt", "the user's template", "the user's template"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name.toStdString() + ": " + c.present.toStdString());
    QTemporaryDir home;
    const platform::Paths paths = PathsIn(home);
    const QString shipped = home.path() + "/share/QARN/" + c.name;
    Write(shipped, "version 1");
    Write(paths.AppDataFilePath(c.name), c.present);
    // There is no record yet. A file equal to the shipped version 1 is left in place and follows
    // the upgrade, while any other content is kept through it.
    paths.SeedDataFolder();
    EXPECT_EQ(Read(paths.AppDataFilePath(c.name)), c.present);
    Write(shipped, "version 2");
    paths.SeedDataFolder();
    EXPECT_EQ(Read(paths.AppDataFilePath(c.name)), c.afterUpgrade);
  }
}

// ForEdition takes its bases from XDG_DATA_HOME and XDG_CACHE_HOME and adds the edition name. The
// checks after the variables are unset show the folders are fixed when the object is built.
TEST(PathsForEdition, EachEditionHasItsOwnDataAndReportFolders) {
  QTemporaryDir home;
  qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  const platform::Paths english = platform::Paths::ForEdition("pellwick");
  const platform::Paths chinese = platform::Paths::ForEdition("motorcycle");
  qunsetenv("XDG_DATA_HOME");
  qunsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(english.DataFolder(), home.path() + "/data/pellwick/QARN/");
  EXPECT_EQ(chinese.DataFolder(), home.path() + "/data/motorcycle/QARN/");
  EXPECT_EQ(english.ReportFolder(), home.path() + "/cache/pellwick/VELDR Temp/F_temp/");
  EXPECT_EQ(chinese.ReportFolder(), home.path() + "/cache/motorcycle/VELDR Temp/F_temp/");
}
