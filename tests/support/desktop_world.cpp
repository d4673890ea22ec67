/*
 * Builds a test world around the main frame: start, share, user data and report folders,
 * placeholder start files, scripted dialogs and display, and a Start that wires these into
 * Services and shows the frame at 1024x768. The New*Window helpers set AnalysisKind and
 * OpenFromFile, call CreateAnalysisWindow, then activate the last sub-window and return its widget
 * cast to the expected form. WhenModal polls for a named modal dialog, so it must be called before
 * the blocking call that shows that dialog.
 */
#include "desktop_world.h"

#include "analysis/checked_form.h"
#include "english/edition_en.h"
#include "planning/chi_form2.h"
#include "platform/browser_view.h"
#include "platform/report_view.h"
#include "shell/edition_zh.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each world writes all seven of these files, so a test that needs one absent removes it after
// construction.
const char *kStartFiles[] = {"RQFDriveTime.ini", "RQFlos.ini", "RQFmatching.ini", "RQFfg.ini",
                             "RQFsf.ini",        "ZEV.gif",    "zev_logo_s.gif"};

} // namespace

Edition TestEdition(bool english) { return english ? MakeEnglishEdition() : MakeChineseEdition(); }

QByteArray Bytes(const QString &path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

void Write(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

void Activate(QWidget &window) {
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

void ExpectInFrontWithinScreen(QWidget *window) {
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  // Pending events are processed so that activeWindow reflects the activation before it is
  // compared.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), window);
  const QRect screen = window->screen()->availableGeometry(), frame = window->frameGeometry();
  EXPECT_TRUE(screen.contains(frame)) << "frame at " << frame.x() << "," << frame.y() << " size "
                                      << frame.width() << "x" << frame.height();
}

DesktopWorld::DesktopWorld(Edition e) : edition(std::move(e)) {
  for (const QString &folder : {StartFolder(), ShareFolder(), UserDataFolder(), ReportRoot()})
    QDir().mkpath(folder);
  ShipStartFiles();
}

platform::Paths DesktopWorld::MakePaths() const {
  return platform::Paths(UserDataFolder(), ReportRoot(), {StartFolder(), ShareFolder()},
                         ShareFolder(), ConfigFolder());
}

void DesktopWorld::ShipStartFiles() {
  for (const char *name : kStartFiles) {
    QFile file(StartFolder() + "/" + name);
    file.open(QIODevice::WriteOnly);
    file.write("0 0 0\n");
  }
}

void DesktopWorld::RemoveStartFile(const QString &name) {
  QFile::remove(StartFolder() + "/" + name);
}

TMainForm &DesktopWorld::Start() {
  Services services{
      dialogs, helpInUse ? *helpInUse : help, display, MakePaths(), reportViews, MakeProjectWindow};
  // Every path the frame hands to the desktop is recorded, and the return value lets a test decide
  // whether the desktop opened it.
  services.openFile = [this](const QString &path) {
    openedFiles.push_back(path);
    return desktopOpensFiles;
  };
  services.browserViews = [](QWidget *parent) {
    return new platform::RecordingBrowserView(parent);
  };
  main_ = std::make_unique<TMainForm>(edition, services);
  // The data-check form is created only for editions that have the data check, and it is handed
  // the frame instead of being kept here.
  if (edition.hasDataCheck)
    new TCheckedForm(*main_);
  main_->resize(1024, 768);
  main_->show();
  return *main_;
}

TChiForm &DesktopWorld::NewWindow() {
  main_->AnalysisKind = 0;
  main_->OpenFromFile = false;
  main_->CreateAnalysisWindow();
  // The new window is taken as the last sub-window in the list, and the static_cast requires that
  // kind 0 produces a TChiForm.
  QMdiSubWindow *window = main_->ClientArea->subWindowList().last();
  main_->ClientArea->setActiveSubWindow(window);
  return *static_cast<TChiForm *>(window->widget());
}

TChiForm1 &DesktopWorld::NewPlanningDesignWindow() {
  main_->AnalysisKind = 1;
  main_->OpenFromFile = false;
  main_->CreateAnalysisWindow();
  QMdiSubWindow *window = main_->ClientArea->subWindowList().last();
  main_->ClientArea->setActiveSubWindow(window);
  return *static_cast<TChiForm1 *>(window->widget());
}

TChiForm2 &DesktopWorld::NewPlanningWindow() {
  main_->AnalysisKind = 2;
  main_->OpenFromFile = false;
  main_->CreateAnalysisWindow();
  QMdiSubWindow *window = main_->ClientArea->subWindowList().last();
  main_->ClientArea->setActiveSubWindow(window);
  return *static_cast<TChiForm2 *>(window->widget());
}

// Any kind other than Operational goes to the planning-and-design window.
TChiForm &DesktopWorld::NewWindowOf(analysis::AnalysisWindow kind) {
  if (kind == analysis::AnalysisWindow::Operational)
    return NewWindow();
  return NewPlanningDesignWindow();
}

// Closes the sub-window that holds the form, so the child's own close handling runs; the result
// tells whether it closed.
bool DesktopWorld::Close(QWidget &window) {
  return qobject_cast<QMdiSubWindow *>(window.parentWidget())->close();
}

// Every 10 ms it checks the active modal widget. If that widget has the given object name, act
// runs; otherwise the check is scheduled again, moving act along, and it keeps polling until a
// matching dialog appears.
void DesktopWorld::WhenModal(const QString &name, std::function<void(QWidget &dialog)> act) {
  QTimer::singleShot(10, [name, act = std::move(act)]() mutable {
    QWidget *dialog = QApplication::activeModalWidget();
    if (dialog && dialog->objectName() == name)
      act(*dialog);
    else
      WhenModal(name, std::move(act));
  });
}
