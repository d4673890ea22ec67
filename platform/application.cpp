#include "platform/application.h"

#include "platform/dialogs.h"

#include <exception>

namespace platform {

namespace {

// The report views share their GL contexts, which must be settled before the application exists.
int &BeforeApplication(int &argc) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  return argc;
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(BeforeApplication(argc), argv) {}

void Application::SetErrorReporting(Dialogs *dialogs, const QString &caption) {
  dialogs_ = dialogs;
  caption_ = caption;
}

bool Application::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception &e) {
    ReportError(QString::fromUtf8(e.what()));
  } catch (...) {
    ReportError(QString());
  }
  return false;
}

void Application::ReportError(const QString &message) {
  if (dialogs_)
    ShowError(*dialogs_, activeWindow(), message, caption_);
  else
    qCritical("%s", qPrintable(message));
}

} // namespace platform
