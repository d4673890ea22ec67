/*
 * Runs one program to its end while a local event loop keeps the windows painting. RunAndWait
 * starts the process with its output channels merged and collects the output line by line on each
 * readyRead. When a parent is given, it also copies each line into a modal console dialog. The
 * loop ends on finished or on a failure to start; the bytes left over are then taken as a last
 * line, and the status and exit code are filled in.
 */
#include "platform/run_and_wait.h"

#include <QDialog>
#include <QEventLoop>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QVBoxLayout>

#include <memory>

namespace platform {

namespace {

// The window that shows the program's console while it runs; it cannot be closed by the user.
std::unique_ptr<QDialog> MakeConsoleWindow(QWidget *parent, const QString &program,
                                           QPlainTextEdit **console) {
  // The hint flags leave out the close button, so the user cannot dismiss the console while the
  // program runs.
  auto window =
      std::make_unique<QDialog>(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  window->setWindowTitle(QFileInfo(program).fileName());
  window->setModal(true);
  *console = new QPlainTextEdit(window.get());
  (*console)->setReadOnly(true);
  auto *layout = new QVBoxLayout(window.get());
  layout->addWidget(*console);
  window->resize(560, 320);
  return window;
}

} // namespace

RunResult RunAndWait(const QString &program, const QString &workingFolder, QWidget *parent) {
  RunResult result;
  QProcess process;
  process.setProgram(QFileInfo(program).absoluteFilePath());
  process.setArguments({});
  process.setWorkingDirectory(workingFolder);
  process.setProcessChannelMode(QProcess::MergedChannels);

  QPlainTextEdit *console = nullptr;
  std::unique_ptr<QDialog> window;
  if (parent)
    window = MakeConsoleWindow(parent, program, &console);

  QByteArray pending;
  // With all false, only complete lines are taken and a partial line waits in pending for the next
  // read; with all true, the remainder is taken as a final line. Example: pending "ab\r\ncd" gives
  // "ab" and keeps "cd", and the final call gives "cd".
  auto takeLines = [&](bool all) {
    pending += process.readAll();
    qsizetype end;
    while ((end = pending.indexOf('\n')) >= 0 || (all && !pending.isEmpty())) {
      if (end < 0)
        end = pending.size();
      const QString line = QString::fromUtf8(pending.left(end)).remove(u'\r');
      pending.remove(0, end + 1);
      result.consoleLines << line;
      if (console)
        console->appendPlainText(line);
    }
  };

  QEventLoop loop;
  QObject::connect(&process, &QProcess::readyRead, &loop, [&] { takeLines(false); });
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart)
      loop.quit();
  });

  process.start(QIODevice::ReadOnly);
  // A program that cannot start returns the default result: status FailedToStart, exit code 0 and
  // no lines.
  if (!process.waitForStarted(-1))
    return result;
  if (window)
    window->show();
  if (process.state() != QProcess::NotRunning)
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  process.waitForFinished(-1);
  takeLines(true);

  result.status = process.exitStatus() == QProcess::NormalExit ? RunResult::Status::Finished
                                                               : RunResult::Status::Crashed;
  result.exitCode = process.exitCode();
  return result;
}

} // namespace platform
