#pragma once
// What the main window needs of its child windows.

#include <QList>
#include <QString>

class QLineEdit;
class QMenu;

namespace analysis {
struct ProjectRecord;
}
namespace platform {
class ReportView;
}

class MdiChild {
public:
  virtual ~MdiChild() = default;
  // The window became the active child.
  virtual void FormActivate() = 0;
  // The menus shown in the main window's menu bar while the window is active.
  virtual QList<QMenu *> MergedMenus() const = 0;
};

// The analysis and planning windows: what the main window's commands rely on. The browser
// window is a child of the frame but no analysis window.
class AnalysisWindow : public MdiChild {
public:
  // The analysis kind: 0 operational, 1 planning and design, 2 planning.
  virtual int Tag() const = 0;
  // The window's caption and the name its close prompt shows.
  virtual QString Caption() const = 0;
  virtual void SetCaption(const QString &caption) = 0;
  virtual void SetPromptName(const QString &name) = 0;
  // The project file the window was opened from or saved to; empty for a new window.
  virtual QString ProjectFile() const = 0;
  virtual void SetProjectFile(const QString &path) = 0;
  // Changed since it was made, opened or saved.
  virtual bool IsModified() const = 0;
  virtual void SetModified(bool modified) = 0;
  // Writes the project record to path (the focused edit committed first, every value one
  // token); false when the file could not be written.
  virtual bool SaveProject(const QString &path) = 0;
  // Puts a checked record of the window's kind into the controls, computes once and writes the
  // report; the window then counts as unchanged.
  virtual void LoadProject(const analysis::ProjectRecord &record) = 0;
  // After a save: the changed state of the edits the close prompt tracks, and the window's
  // change flags, are cleared.
  virtual void ClearChangedFlags() = 0;
  // The project-description edits the Edit commands act on, in their order.
  virtual QList<QLineEdit *> EditTargets() const = 0;
  // Edit > Undo: the last change of each of those edits undone, then the results recomputed and
  // the report rewritten, as after an accepted input.
  virtual void Undo() = 0;
  // The view of the window's report page, which Print, Print preview and Export act on.
  virtual platform::ReportView *Report() const = 0;
};
