#pragma once
// The application object: no error escapes an event handler into Qt. An exception thrown by a
// handler is shown in an error box and the program goes on; one thrown while the program starts
// is shown too, and the program ends.

#include <QApplication>

#include <functional>

namespace platform {

class Dialogs;

class Application : public QApplication {
  Q_OBJECT
public:
  Application(int &argc, char **argv);

  void SetErrorReporting(Dialogs *dialogs, const QString &caption);
  bool notify(QObject *receiver, QEvent *event) override;

  // Shows the error of a handler; for code that runs outside the event loop.
  void ReportError(const QString &message);

  // Runs the start of the program and its event loop and returns the loop's status; an
  // exception that escapes it (a window that cannot be made) is shown with ReportError and
  // gives status 1.
  int Run(const std::function<int()> &start);

private:
  // What work returns; when it throws, the error shown and `failed`.
  template <class Result, class Work> Result Guarded(const Work &work, Result failed);

  Dialogs *dialogs_ = nullptr;
  QString caption_;
};

} // namespace platform
