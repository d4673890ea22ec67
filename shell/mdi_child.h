#pragma once
// What the main window needs of its child windows.

#include <QList>
#include <QString>

class QMenu;

class MdiChild {
public:
  virtual ~MdiChild() = default;
  // The window became the active child.
  virtual void FormActivate() = 0;
  // The menus shown in the main window's menu bar while the window is active.
  virtual QList<QMenu *> MergedMenus() const = 0;
};

// The analysis windows: what the main window's commands rely on.
class AnalysisWindow : public MdiChild {
public:
  // The analysis kind: 0 operational, 1 planning and design, 2 planning.
  virtual int Tag() const = 0;
  // The window's caption and the name its close prompt shows.
  virtual void SetCaption(const QString &caption) = 0;
  virtual void SetPromptName(const QString &name) = 0;
  virtual QString ProjectFile() const = 0;
  virtual bool IsModified() const = 0;
  virtual void SetModified(bool modified) = 0;
  // Writes the project record to path; false when nothing was written.
  virtual bool SaveProject(const QString &path) = 0;
};
