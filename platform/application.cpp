/*
 * Wraps QApplication so that exceptions from event handlers and from program start-up are caught
 * by one template. Once SetErrorReporting has supplied a Dialogs object, each caught error goes to
 * an error box; before that, it is written to the critical log.
 */
#include "platform/application.h"

#include "platform/dialogs.h"

#include <exception>

namespace platform {

namespace {

// The report views share their GL contexts, which must be settled before the application exists.
int &BeforeApplication(int &argc) {
  // This attribute must be set before the QApplication constructor runs. Calling this function in
  // the base initialiser is what lets it run first.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  return argc;
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(BeforeApplication(argc), argv) {}

void Application::SetErrorReporting(Dialogs *dialogs, const QString &caption) {
  dialogs_ = dialogs;
  caption_ = caption;
}

// A std::exception shows its what() text, and any other exception shows an empty message. In both
// cases `failed` is returned.
template <class Result, class Work> Result Application::Guarded(const Work &work, Result failed) {
  try {
    return work();
  } catch (const std::exception &e) {
    ReportError(QString::fromUtf8(e.what()));
  } catch (...) {
    ReportError(QString());
  }
  return failed;
}

bool Application::notify(QObject *receiver, QEvent *event) {
  // A throwing handler makes the event count as not handled, and the event loop carries on.
  return Guarded([&] { return QApplication::notify(receiver, event); }, false);
}

int Application::Run(const std::function<int()> &start) { return Guarded(start, 1); }

void Application::ReportError(const QString &message) {
  if (dialogs_)
    ShowError(*dialogs_, activeWindow(), message, caption_);
  else
    qCritical("%s", qPrintable(message));
}

} // namespace platform
