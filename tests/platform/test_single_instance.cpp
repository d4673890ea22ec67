/*
 * Tests SingleInstance, which claims a title through a lock file and a socket file, both named by
 * Key(), in a runtime folder. A second Acquire for the same title returns false and makes the
 * first emit ActivateRequested. Titles with different keys run side by side.
 */
#include "platform/single_instance.h"

#include <QFile>
#include <QHostInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SingleInstance, ASecondOfTheSameTitleAsksTheFirstAndEnds) {
  QTemporaryDir runtime;
  platform::SingleInstance first(QString::fromUtf8("Vantorik—機車專用道分析"), runtime.path());
  ASSERT_TRUE(first.Acquire());
  QSignalSpy activated(&first, &platform::SingleInstance::ActivateRequested);
  platform::SingleInstance second(QString::fromUtf8("Vantorik—機車專用道分析"), runtime.path());
  EXPECT_FALSE(second.Acquire());
  // The request reaches the first instance through the event loop, so wait runs it for up to five
  // seconds.
  EXPECT_TRUE(activated.wait(5000));
}

// A lock that cannot be made is no sign of another instance: the program goes on without it.
TEST(SingleInstance, WhereNoLockCanBeMadeTheProgramGoesOnUnlocked) {
  QTemporaryDir home;
  const QString notAFolder = home.path() + "/not-a-folder";
  ASSERT_TRUE(QFile(notAFolder).open(QIODevice::WriteOnly));
  // The "folder" is a plain file, so no lock can be made. Acquire still returns true, Locked
  // reports false, and Folder returns the path as given.
  platform::SingleInstance instance("title", notAFolder);
  EXPECT_TRUE(instance.Acquire());
  EXPECT_FALSE(instance.Locked());
  EXPECT_EQ(instance.Folder(), notAFolder);

  QTemporaryDir runtime;
  platform::SingleInstance first("title", runtime.path());
  ASSERT_TRUE(first.Acquire());
  EXPECT_TRUE(first.Locked());
}

TEST(SingleInstance, OtherTitlesRunSideBySide) {
  QTemporaryDir runtime;
  platform::SingleInstance chinese(QString::fromUtf8("Vantorik—機車專用道分析"), runtime.path());
  platform::SingleInstance english("ZEV-Motorcycle Lane Analysis", runtime.path());
  EXPECT_TRUE(chinese.Acquire());
  EXPECT_TRUE(english.Acquire());
  // Different titles give different keys, so their lock files do not clash.
  EXPECT_NE(chinese.Key(), english.Key());
}

TEST(SingleInstance, ALockLeftByAnEndedProcessIsTakenOver) {
  QTemporaryDir runtime;
  platform::SingleInstance probe("title", runtime.path());
  QFile stale(runtime.path() + "/" + probe.Key() + ".lock");
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  // The lock file of a process that no longer runs.
  stale.write(QByteArray::number(0x7ffffff0) + "\nmotorcycle\n" +
              QHostInfo::localHostName().toUtf8() + "\n");
  stale.close();
  // A socket file left beside the stale lock must not stop Acquire either.
  QFile leftSocket(runtime.path() + "/" + probe.Key() + ".socket");
  leftSocket.open(QIODevice::WriteOnly);
  leftSocket.close();
  EXPECT_TRUE(probe.Acquire());
}
