#include "shell/run_desktop.h"

#include "analysis/checked_form.h"
#include "analysis/edition.h"
#include "planning/chi_form2.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/display_mode.h"
#include "platform/help.h"
#include "platform/single_instance.h"
#include "shell/main_form.h"

#include <QScreen>
#include <QTimer>

namespace {

// The windows of the program, then its event loop.
int StartDesktop(platform::Application &app, const Edition &edition, platform::Dialogs &dialogs,
                 platform::SingleInstance &instance) {
  platform::ScreenDisplayMode display;
  const platform::Paths paths = platform::Paths::ForEdition(edition.id);
  platform::HelpPages help(dialogs, paths.ShareFolder() + "/help",
                           edition.texts.Get("msg.HelpMissing"),
                           edition.texts.Get("msg.HelpCaption"));
  Services services{dialogs, help, display, paths, platform::MakeWebReportView, MakeProjectWindow};

  TMainForm main(edition, services);
  if (edition.hasDataCheck)
    new TCheckedForm(main);
  QObject::connect(&instance, &platform::SingleInstance::ActivateRequested, &main, [&main] {
    qInfo("brought to the front by a second start");
    main.setWindowState((main.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    main.raise();
    main.activateWindow();
  });
  // Without a window manager a maximised window keeps its size; fill the screen in any case.
  if (const QScreen *screen = main.screen())
    main.setGeometry(screen->availableGeometry());
  main.showMaximized();
  // Without the lock the program still runs; once the main window is on the screen the user
  // learns that a second start is not stopped. Then the start dialog comes up.
  if (!instance.Locked())
    QTimer::singleShot(0, &main, [&] {
      app.ReportError(edition.texts.Get("msg.NoInstanceLock").arg(instance.Folder()));
    });
  QTimer::singleShot(0, &main, &TMainForm::ShowStartDialog);
  return app.exec();
}

} // namespace

int RunDesktop(int argc, char **argv, Edition (*makeEdition)()) {
  platform::Application app(argc, argv);
  const Edition edition = makeEdition();
  QCoreApplication::setApplicationName(edition.id);

  // A second instance of the edition hands over to the first before anything else happens.
  platform::SingleInstance instance(edition.texts.Get("MainForm.Caption"));
  if (!instance.Acquire())
    return 0;

  platform::QtDialogs dialogs;
  app.SetErrorReporting(&dialogs, edition.texts.Get("msg.ErrorCaption"));
  // An error while the windows are made is shown before the program ends.
  return app.Run([&] { return StartDesktop(app, edition, dialogs, instance); });
}
