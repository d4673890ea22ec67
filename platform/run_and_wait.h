#pragma once
// Starts a program directly (no shell, no arguments) in a given working folder and returns when
// its process has ended. The windows keep painting meanwhile, but take no input; the program's
// console lines are captured and, when a parent window is given, shown while it runs.

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

struct RunResult {
  enum class Status { FailedToStart, Finished, Crashed };
  Status status = Status::FailedToStart;
  int exitCode = 0;
  QStringList consoleLines;
};

RunResult RunAndWait(const QString &program, const QString &workingFolder,
                     QWidget *parent = nullptr);

} // namespace platform
