// The writer of the files the program replaces: all of the new bytes, or the old file as it was.
#include "file_size_limit.h"
#include "platform/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

QByteArray Bytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteOld(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

// A write that fails part way, for a file that fits a write buffer and for a larger one, leaves
// the old file byte for byte and nothing beside it.
TEST(WholeFile, AWriteThatFailsPartWayLeavesTheOldFile) {
  const struct {
    const char *name;
    qsizetype size;
    rlim_t limit;
  } cases[] = {
      {"smaller than a write buffer", 3000, 1024},
      {"larger than a write buffer", 100000, 65536},
  };
  for (const auto &c : cases) {
    QTemporaryDir folder;
    const QString path = folder.filePath("plan.RQF");
    const QByteArray old = "the record as saved\n";
    WriteOld(path, old);
    bool written = true;
    {
      FileSizeLimit full(c.limit);
      written = platform::WriteFileWhole(path, QByteArray(c.size, 'x'));
    }
    EXPECT_FALSE(written) << c.name;
    EXPECT_EQ(Bytes(path), old) << c.name;
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plan.RQF"})
        << c.name;
  }
}

TEST(WholeFile, ReplacesTheFileAndKeepsItsPermissions) {
  namespace fs = std::filesystem;
  QTemporaryDir folder;
  const QString path = folder.filePath("plan.RQF");
  WriteOld(path, "old");
  // Not what a new file gets from the umask.
  const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(path.toStdString(), shared);
  const QByteArray bytes(20000, 'n');
  ASSERT_TRUE(platform::WriteFileWhole(path, bytes));
  EXPECT_EQ(Bytes(path), bytes);
  EXPECT_EQ(fs::status(path.toStdString()).permissions(), shared);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plan.RQF"});
}

// A record reached through a symbolic link is written where the link points; the link stays.
TEST(WholeFile, WritesThroughASymbolicLink) {
  QTemporaryDir folder;
  const QString target = folder.filePath("plan.RQF"), link = folder.filePath("link.RQF");
  WriteOld(target, "old");
  ASSERT_TRUE(QFile::link(target, link));
  ASSERT_TRUE(platform::WriteFileWhole(link, "new"));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(Bytes(target), "new");
}

TEST(WholeFile, MakesANewFileAndFailsWhereNoneCanBeMade) {
  QTemporaryDir folder;
  ASSERT_TRUE(platform::WriteFileWhole(folder.filePath("new.htm"), "page"));
  EXPECT_EQ(Bytes(folder.filePath("new.htm")), "page");
  EXPECT_FALSE(platform::WriteFileWhole(folder.filePath("no/such/folder/new.htm"), "page"));
  ASSERT_TRUE(QDir(folder.path()).mkdir("taken.htm"));
  EXPECT_FALSE(platform::WriteFileWhole(folder.filePath("taken.htm"), "page"));
  {
    FileSizeLimit full(100);
    EXPECT_FALSE(platform::WriteFileWhole(folder.filePath("first.htm"), QByteArray(3000, 'p')));
  }
  EXPECT_FALSE(QFile::exists(folder.filePath("first.htm"))) << "no empty file is left";
}

} // namespace
