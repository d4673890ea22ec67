// The real programs: one instance per edition and user, the two editions side by side.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// A home of its own for the programs started by a test.
class Home {
public:
  // Builds the home, data, cache, config, start and runtime folders. The runtime folder is limited
  // to its owner, as the XDG base directory rules ask of XDG_RUNTIME_DIR.
  Home() {
    for (const char *folder : {"data", "cache", "config", "start", "run"})
      QDir().mkpath(dir_.path() + "/" + folder);
    QFile::setPermissions(dir_.path() + "/run",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  QString Path(const QString &relative) const { return dir_.path() + "/" + relative; }

  // The tests take this folder's appearance as the sign that the edition has started.
  QString ReportFolder(const QString &edition) const {
    return Path("cache/" + edition + "/VELDR Temp/F_temp");
  }

  // Runs the edition's binary from BIN_DIR with HOME and every XDG folder inside this home, the
  // offscreen platform and the web engine's sandbox off. The changes are inserted last, so they
  // override any of these.
  void Start(QProcess &process, const QString &edition,
             const QList<std::pair<QString, QString>> &changes = {}) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir_.path());
    env.insert("XDG_DATA_HOME", Path("data"));
    env.insert("XDG_CACHE_HOME", Path("cache"));
    env.insert("XDG_CONFIG_HOME", Path("config"));
    env.insert("XDG_RUNTIME_DIR", Path("run"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    for (const auto &[name, value] : changes)
      env.insert(name, value);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(Path("start"));
    process.setProgram(QString(BIN_DIR) + "/" + edition);
    process.start();
  }

private:
  // QTemporaryDir removes the folder and everything in it when it is destroyed.
  QTemporaryDir dir_;
};

// Waits for a condition that a running program brings about; false when it never came.
bool WaitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 30000); }

// Asks for a normal end first and kills the program only after ten seconds. The final wait
// collects the killed process.
void Stop(QProcess &process) {
  process.terminate();
  if (!process.waitForFinished(10000))
    process.kill();
  process.waitForFinished();
}

} // namespace

// The second start of the same edition exits at once with code 0. It leaves the sentinel in the
// first instance's report folder and makes the first instance report on standard error.
TEST(Instances, ASecondStartActivatesTheFirstAndTouchesNothing) {
  Home home;
  QProcess first, second;
  home.Start(first, "motorcycle");
  ASSERT_TRUE(WaitFor([&] { return QDir(home.ReportFolder("motorcycle")).exists(); }));
  const QString sentinel = home.ReportFolder("motorcycle") + "/sentinel.htm";
  QFile(sentinel).open(QIODevice::WriteOnly);

  home.Start(second, "motorcycle");
  ASSERT_TRUE(second.waitForFinished(30000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(QFile::exists(sentinel)) << "the second start emptied the report folder";
  QByteArray said;
  // The reads are gathered across polls, since each one returns only what arrived since the last.
  EXPECT_TRUE(WaitFor([&] {
    said += first.readAllStandardError();
    return said.contains("brought to the front by a second start");
  })) << "the first instance was not asked to come to the front";
  EXPECT_EQ(first.state(), QProcess::Running);
  Stop(first);
}

// Both editions share one home but keep separate report folders, so the English start must not
// touch the file in the other edition's folder.
TEST(Instances, TheTwoEditionsRunSideBySide) {
  Home home;
  QProcess chinese, english;
  home.Start(chinese, "motorcycle");
  ASSERT_TRUE(WaitFor([&] { return QDir(home.ReportFolder("motorcycle")).exists(); }));
  const QString sentinel = home.ReportFolder("motorcycle") + "/open-page.htm";
  QFile(sentinel).open(QIODevice::WriteOnly);

  home.Start(english, "pellwick");
  ASSERT_TRUE(WaitFor([&] { return QDir(home.ReportFolder("pellwick")).exists(); }))
      << "the English edition did not start";
  EXPECT_EQ(english.state(), QProcess::Running);
  EXPECT_EQ(chinese.state(), QProcess::Running);
  EXPECT_TRUE(QFile::exists(sentinel)) << "one edition emptied the other's report folder";
  Stop(english);
  Stop(chinese);
}

// Where no lock file can be made (no runtime folder, and the temporary folder is no folder
// either), the program says so and runs without the lock, each start of it.
TEST(Instances, WithoutALockTheProgramStartsAllTheSame) {
  Home home;
  const QString notAFolder = home.Path("not-a-folder");
  ASSERT_TRUE(QFile(notAFolder).open(QIODevice::WriteOnly));
  // Both the runtime folder and TMPDIR point at a plain file, so no lock file can be made in
  // either place.
  const QList<std::pair<QString, QString>> noLock = {{"XDG_RUNTIME_DIR", notAFolder},
                                                     {"TMPDIR", notAFolder}};
  QProcess first, second;
  home.Start(first, "motorcycle", noLock);
  EXPECT_TRUE(WaitFor([&] { return QDir(home.ReportFolder("motorcycle")).exists(); }))
      << "the program ended at start: " << first.readAllStandardError().toStdString();
  EXPECT_EQ(first.state(), QProcess::Running);
  home.Start(second, "motorcycle", noLock);
  // Without a lock, the second start is not turned away: it is still running after three seconds.
  EXPECT_FALSE(second.waitForFinished(3000)) << "the second start ended";
  Stop(second);
  Stop(first);
}
