#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

void Touch(const QString &path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write("x");
}

platform::Paths PathsIn(const QTemporaryDir &home) {
  return platform::Paths(home.path() + "/data", home.path() + "/cache/motorcycle",
                         {home.path() + "/start", home.path() + "/share"}, home.path() + "/share");
}

} // namespace

TEST(AppDataFilePath, JoinsTheDataFolderAndTheName) {
  const platform::Paths paths("/home/u/.local/share", "/c", {}, "/s");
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
  for (const Case &c : cases)
    EXPECT_EQ(paths.AppDataFilePath(c.name), c.expected) << c.name.toStdString();
  EXPECT_EQ(platform::Paths(longBase, "/c", {}, "/s").AppDataFilePath("a.txt"),
            longBase + "/QARN/a.txt")
      << "a long base path is kept whole";
  EXPECT_EQ(paths.DataFolder(), "/home/u/.local/share/QARN/");
}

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
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
}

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
  paths.PrepareReportFolder();
  QDir dir(reports);
  EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"sub"});
  EXPECT_TRUE(QFile::exists(reports + "sub/inner.htm")) << "subfolders are left alone";
  EXPECT_TRUE(QFile::exists(outside)) << "a link's target survives";
  EXPECT_TRUE(QFile::exists(outsideFolder + "/keep.txt")) << "a linked folder is not entered";
}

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

void Write(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

QByteArray Read(const QString &path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

} // namespace

// A fresh data folder gets every shipped file; a file already there is kept.
TEST(DataFolder, IsSeededWithoutOverwritingTheUsersFiles) {
  QTemporaryDir home;
  const platform::Paths paths = PathsIn(home);
  Touch(home.path() + "/share/QARN/motor1.txt");
  Touch(home.path() + "/share/QARN/Img/ZEV.gif");
  Write(paths.AppDataFilePath("motor1.txt"), "edited by the user");
  paths.SeedDataFolder("drovik");
  EXPECT_TRUE(QFile::exists(paths.AppDataFilePath("Img\\ZEV.gif")));
  EXPECT_EQ(Read(paths.AppDataFilePath("motor1.txt")), "edited by the user");
}

// After an upgrade the engine is always the shipped one; a template or picture is brought up to
// date only while it is still the version seeded before, so what the user edited stays.
TEST(DataFolder, AnUpgradeRefreshesTheEngineAndTheUnchangedFiles) {
  QTemporaryDir home;
  const platform::Paths paths = PathsIn(home);
  const QString share = home.path() + "/share/QARN/";
  const QStringList names = {"komb.exe", "motor1.txt", "motor2.txt", "Img/ZEV.gif"};
  for (const QString &name : names)
    Write(share + name, "version 1 of " + name.toUtf8());
  QFile::setPermissions(share + "komb.exe",
                        QFile::permissions(share + "komb.exe") | QFile::ExeOwner);
  paths.SeedDataFolder("komb.exe");
  for (const QString &name : names)
    ASSERT_EQ(Read(paths.AppDataFilePath(name)), "version 1 of " + name.toUtf8());
  ASSERT_TRUE(QFile::exists(paths.AppDataFilePath(platform::Paths::kSeededRecord)));

  Write(paths.AppDataFilePath("komb.exe"), "an engine put there by hand");
  Write(paths.AppDataFilePath("motor2.txt"), "edited by the user");
  QFile::remove(paths.AppDataFilePath("Img/ZEV.gif"));
  for (const QString &name : names)
    Write(share + name, "version 2 of " + name.toUtf8());
  paths.SeedDataFolder("komb.exe");
  EXPECT_EQ(Read(paths.AppDataFilePath("komb.exe")), "version 2 of komb.exe");
  EXPECT_TRUE(QFileInfo(paths.AppDataFilePath("komb.exe")).isExecutable());
  EXPECT_EQ(Read(paths.AppDataFilePath("motor1.txt")), "version 2 of motor1.txt");
  EXPECT_EQ(Read(paths.AppDataFilePath("motor2.txt")), "edited by the user");
  EXPECT_EQ(Read(paths.AppDataFilePath("Img/ZEV.gif")), "version 2 of Img/ZEV.gif");
  EXPECT_FALSE(QFile::exists(paths.AppDataFilePath("komb.exe.part")));

  // The kept file stays kept at the next upgrade; the one brought up to date follows again.
  for (const QString &name : names)
    Write(share + name, "version 3 of " + name.toUtf8());
  paths.SeedDataFolder("komb.exe");
  EXPECT_EQ(Read(paths.AppDataFilePath("motor1.txt")), "version 3 of motor1.txt");
  EXPECT_EQ(Read(paths.AppDataFilePath("motor2.txt")), "edited by the user");
}

// Without a record from an earlier seeding nothing tells a shipped template from an edited one:
// only the engine is replaced.
TEST(DataFolder, WithoutARecordOnlyTheEngineIsReplaced) {
  QTemporaryDir home;
  const platform::Paths paths = PathsIn(home);
  Write(home.path() + "/share/QARN/drovik", "new engine");
  Write(home.path() + "/share/QARN/motor1.txt", "new template");
  Write(paths.AppDataFilePath("drovik"), "old engine");
  Write(paths.AppDataFilePath("motor1.txt"), "old template");
  paths.SeedDataFolder("drovik");
  EXPECT_EQ(Read(paths.AppDataFilePath("drovik")), "new engine");
  EXPECT_EQ(Read(paths.AppDataFilePath("motor1.txt")), "old template");
}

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
