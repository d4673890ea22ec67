#pragma once
// What a child window or a dialog of the shell may use of the main window. They know the frame
// only through this interface, so that the main window depends on them and not the other way
// round.

#include "platform/run_and_wait.h"

#include <QString>

class AnalysisWindow;
class QMdiSubWindow;
class TCheckedForm;
class QWidget;
struct Edition;
struct Services;

class Frame {
public:
  // How the window being made was asked for: from a project file (its title then comes from
  // the file) or by New, and the analysis kind New chose.
  bool OpenFromFile = false;
  int AnalysisKind = 0;
  // Pictures and table files found at start; empty when missing.
  QString LogoPath;
  QString SmallLogoPath;
  QString LosTablePath;
  QString SfTablePath;
  QString MatchingTablePath;
  QString DriveTimeTablePath;
  QString FgTablePath;
  // The data-check window made at start; none where the edition has none.
  TCheckedForm *CheckedForm = nullptr;

  virtual const Edition &edition() const = 0;
  virtual Services &services() = 0;
  // A path in the data folder, and a program run there while the windows wait.
  virtual QString AppDataFilePath(const QString &name) const = 0;
  virtual platform::RunResult RunAndWait(const QString &program) = 0;

  // Places a window in the frame as a new child, maximised and active.
  virtual QMdiSubWindow *AddChild(QWidget *child) = 0;
  // A child really closes: the frame stops waiting for it and, when it was the last child,
  // takes its commands back to their start state.
  virtual void ChildClosed() = 0;

  // New: the analysis-kind dialog, which makes the new window.
  virtual void FileNew() = 0;
  // The open dialog; true when a project file (extension exactly ".RQF") was chosen.
  virtual bool FileOpen() = 0;
  // Opens a project file in a new window of its kind, or brings the window that has it open to
  // the front; false when no window has it afterwards (the file could not be read or holds no
  // sound record).
  virtual bool OpenProjectFile(const QString &path) = 0;
  // Save on a window (Save As when it has no project file yet); afterwards the window's
  // IsModified tells whether it was saved.
  virtual void FileSave(AnalysisWindow &window) = 0;

  // The frame's commands as an analysis window sets them: all of them shown when it is made;
  // Save and Undo after a change; Cut and Copy by the selection; Paste by the clipboard.
  virtual void ShowWindowCommands() = 0;
  // The same for a browser window, which has no report: Print preview stays as it is.
  virtual void ShowBrowserCommands() = 0;
  virtual void SetSaveEnabled(bool on) = 0;
  virtual void SetUndoEnabled(bool on) = 0;
  virtual void SetCopyCutEnabled(bool on) = 0;
  virtual void SetPasteEnabled(bool on) = 0;
  virtual void ShowBrowserTools(bool on) = 0;
  // A text in a panel of the status line.
  virtual void ShowStatus(int panel, const QString &text) = 0;
  // The about box, modally.
  virtual void ShowAboutBox() = 0;
  // The frame's window, owner of the windows the frame keeps.
  virtual QWidget *FrameWindow() = 0;

protected:
  ~Frame() = default;
};
