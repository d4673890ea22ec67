#pragma once
// A desktop program for tests: the main window with stand-ins for the boxes, the help, the
// display and the report views, and its folders in a temporary home.

#include "analysis/chi_form1.h"
#include "analysis/edition.h"
#include "planning/chi_form2.h"
#include "platform/dialogs.h"
#include "platform/display_mode.h"
#include "platform/help.h"
#include "platform/report_view.h"
#include "shell/main_form.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class RecordingHelp : public platform::Help {
public:
  void Show(Command command, int topic) override { requests.emplace_back(command, topic); }
  std::vector<std::pair<Command, int>> requests;
};

class FixedDisplayMode : public platform::DisplayMode {
public:
  QSize Current() const override { return size; }
  bool CanChange() const override { return canChange; }
  void Change(QSize to) override { changes.push_back(to); }
  QSize size{1024, 768};
  bool canChange = false;
  std::vector<QSize> changes;
};

class DesktopWorld {
public:
  explicit DesktopWorld(Edition edition);

  // Folders of the temporary home: the start folder (where the program looks files up), the
  // share folder, the user's data folder and the folder holding the report folder.
  QString StartFolder() const { return home_.path() + "/start"; }
  QString ShareFolder() const { return home_.path() + "/share"; }
  QString UserDataFolder() const { return home_.path() + "/data"; }
  QString ReportRoot() const { return home_.path() + "/cache"; }
  // The edition's configuration folder, which holds the file history.
  QString ConfigFolder() const { return home_.path() + "/config"; }
  platform::Paths MakePaths() const;

  // Puts table files and pictures into the start folder, as a new world has them.
  void ShipStartFiles();
  void RemoveStartFile(const QString &name);

  TMainForm &Start();
  TMainForm &main() { return *main_; }
  // A new operational window, as the analysis-kind dialog makes it, made the active child.
  TChiForm &NewWindow();
  // A new planning-and-design window, as the analysis-kind dialog makes it, made active.
  TChiForm1 &NewPlanningDesignWindow();
  // A new planning window (analysis kind 2), made active.
  TChiForm2 &NewPlanningWindow();
  // A new window of the given kind, made active.
  TChiForm &NewWindowOf(analysis::AnalysisWindow kind);
  // Closes a child window as the user does, through its frame; true when it closed.
  static bool Close(QWidget &window);
  // Acts on the modal dialog of that object name once it is up (the start and analysis-kind
  // dialogs, the about box), so that a test can run what shows one.
  static void WhenModal(const QString &name, std::function<void(QWidget &dialog)> act);

  Edition edition;
  platform::ScriptedDialogs dialogs;
  RecordingHelp help;
  // When set before Start, the help the program uses in place of the recording one.
  platform::Help *helpInUse = nullptr;
  // The report views of the windows: recording ones unless a test wants real pages.
  platform::ReportViewFactory reportViews = [](QWidget *parent) {
    return new platform::RecordingReportView(parent);
  };
  FixedDisplayMode display;
  // Files handed to the desktop to open, and whether it has a program for them.
  std::vector<QString> openedFiles;
  bool desktopOpensFiles = true;

private:
  QTemporaryDir home_;
  std::unique_ptr<TMainForm> main_;
};

Edition TestEdition(bool english);

// Makes a shown window the active one, as the user's click does.
void Activate(QWidget &window);
// The window is the active one, its frame whole within the free part of its screen.
void ExpectInFrontWithinScreen(QWidget *window);

// A file's bytes (empty when it cannot be read), and bytes written as a whole file.
QByteArray Bytes(const QString &path);
void Write(const QString &path, const QByteArray &bytes);
