/*
 * Tests RunAndWait, which starts a program in a given working folder and waits for it to end. It
 * returns a RunResult holding a status, the exit code and the lines the program printed. Each test
 * writes a small shell script to serve as the program.
 */
#include "platform/run_and_wait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Writes a /bin/sh script around the body and gives the owner read, write and execute permission
// so it can be started.
QString Script(const QTemporaryDir &dir, const QString &name, const QString &body) {
  const QString path = dir.path() + "/" + name;
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(("#!/bin/sh\n" + body + "\n").toUtf8());
  file.close();
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

// Counts the process's open file descriptors by listing /proc/self/fd.
int OpenDescriptors() {
  return QDir("/proc/self/fd")
      .entryList(QDir::NoDotAndDotDot | QDir::System | QDir::AllEntries)
      .size();
}

} // namespace

// The test's own current folder is moved elsewhere, so pwd naming the work folder shows that the
// child's folder is set rather than inherited. The result is compared with the canonical path
// because pwd prints a path with its links resolved.
TEST(RunAndWait, RunsInTheWorkingFolderWhereverTheProcessIs) {
  QTemporaryDir programs, work, elsewhere;
  const QString program = Script(programs, "engine", "pwd > where.txt");
  const QString before = QDir::currentPath();
  QDir::setCurrent(elsewhere.path());
  const platform::RunResult result = platform::RunAndWait(program, work.path());
  QDir::setCurrent(before);
  EXPECT_EQ(result.status, platform::RunResult::Status::Finished);
  QFile where(work.path() + "/where.txt");
  ASSERT_TRUE(where.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(where.readAll()).trimmed(), QDir(work.path()).canonicalPath());
}

// Output from stdout and stderr ends up in one list in the order printed, and the last line counts
// even without a newline. Exit code 3 still gives Finished.
TEST(RunAndWait, PassesTheExitCodeAndTheConsoleLines) {
  QTemporaryDir dir;
  const QString program =
      Script(dir, "engine", "echo one; echo 'ERROR: two' >&2; printf three; exit 3");
  const platform::RunResult result = platform::RunAndWait(program, dir.path());
  EXPECT_EQ(result.status, platform::RunResult::Status::Finished);
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.consoleLines, QStringList({"one", "ERROR: two", "three"}));
}

// With a parent widget the console is shown in a window, but the result holds the same lines as
// without one.
TEST(RunAndWait, ShowsTheConsoleInAWindowWhileItRuns) {
  QTemporaryDir dir;
  QWidget parent;
  const platform::RunResult result =
      platform::RunAndWait(Script(dir, "engine", "echo running"), dir.path(), &parent);
  EXPECT_EQ(result.status, platform::RunResult::Status::Finished);
  EXPECT_EQ(result.consoleLines, QStringList{"running"});
}

// A missing file and a file without execute permission both give FailedToStart, not Finished with
// some exit code.
TEST(RunAndWait, AProgramThatCannotStartIsReportedAtOnce) {
  QTemporaryDir dir;
  const platform::RunResult missing = platform::RunAndWait(dir.path() + "/nothing", dir.path());
  EXPECT_EQ(missing.status, platform::RunResult::Status::FailedToStart);
  QFile notExecutable(dir.path() + "/plain");
  notExecutable.open(QIODevice::WriteOnly);
  notExecutable.close();
  EXPECT_EQ(platform::RunAndWait(dir.path() + "/plain", dir.path()).status,
            platform::RunResult::Status::FailedToStart);
}

// The shell sends SIGSEGV to its own process ($$), so it ends by a signal and is reported as
// Crashed.
TEST(RunAndWait, ACrashIsNoNormalEnd) {
  QTemporaryDir dir;
  const platform::RunResult result =
      platform::RunAndWait(Script(dir, "engine", "kill -SEGV $$"), dir.path());
  EXPECT_EQ(result.status, platform::RunResult::Status::Crashed);
}

TEST(RunAndWait, LeavesNoProcessAndNoDescriptorBehind) {
  QTemporaryDir dir;
  const QString program = Script(dir, "engine", "echo x");
  // This first run happens before counting, so descriptors a first call opens once are left out of
  // the comparison.
  platform::RunAndWait(program, dir.path());
  const int before = OpenDescriptors();
  platform::RunAndWait(program, dir.path());
  platform::RunAndWait(program, dir.path());
  EXPECT_EQ(OpenDescriptors(), before);
  errno = 0;
  // waitpid(-1, ..., WNOHANG) returns -1 with ECHILD only when the test process has no child at
  // all, so every child was reaped.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "no child left to reap";
  EXPECT_EQ(errno, ECHILD);
}
