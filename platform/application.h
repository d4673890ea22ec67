#pragma once
// The application object: no error escapes an event handler into Qt. An exception thrown by a
// handler is shown in an error box and the program goes on.

#include <QApplication>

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

private:
  Dialogs *dialogs_ = nullptr;
  QString caption_;
};

} // namespace platform
