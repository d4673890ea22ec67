#pragma once
// The main window: a multiple-document frame that owns the analysis windows, carries the menus,
// the toolbar and the status line, and keeps the values the other windows read from it.

#include "platform/run_and_wait.h"
#include "shell/services.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolButton;
class QComboBox;
class AnalysisWindow;
struct Edition;

namespace platform {
class PanelStatusBar;
}

class TMainForm : public QMainWindow {
  Q_OBJECT
public:
  TMainForm(const Edition &edition, Services services, QWidget *parent = nullptr);

  const Edition &edition() const { return edition_; }
  Services &services() { return services_; }

  // Places a window in the frame as a new child, maximised.
  QMdiSubWindow *AddChild(QWidget *child);
  // The open child windows; a child that is closing still counts until it is gone.
  QList<QMdiSubWindow *> Children() const;
  QWidget *ActiveChild() const;

  // Shell services: a path in the data folder, and a program run in the data folder while the
  // windows wait.
  QString AppDataFilePath(const QString &name) const;
  platform::RunResult RunAndWait(const QString &program);

  // Commands.
  void FileNew();
  // A new, empty analysis window of the kind in AnalysisKind, named "Corvandel" and the number
  // of child windows; nothing for a kind no window serves.
  void CreateAnalysisWindow();
  // Opens a project file in a new window of its kind.
  void OpenProjectFile(const QString &path);
  void FileSave(AnalysisWindow &window);
  void FileCloseClick();
  void FileExit();
  void WindowTiltleHorClick();
  void WindowTitleVerClick();
  void WindowCascade();
  void WindowArrange();
  void ViewToolbarClick();
  void ViewStatusbarClick();

  // The start state of the frame's commands, also taken again when the last child closes.
  void ResetFrameCommands();
  // Status panel 0 shows the long part of the current hint.
  void ShowHint(const QString &longHint);

  // Menus and menu items.
  QMenu *FileMenu, *EditMenu, *ViewMenu, *WindowMenu, *WindowTileItem;
  QAction *FileNewItem, *FileOpenItem, *FileSaveItem, *FileSaveAsItem, *FileClose;
  QAction *FileOutItem, *FilePreview, *FilePrintItem, *FilePrintSetupItem, *FileExitItem;
  QAction *File_line1, *File_line2, *File_line3;
  std::array<QAction *, 10> File_history;
  QAction *EditUndoItem, *EditCutItem, *EditCopyItem, *EditPasteItem;
  QAction *ViewToolbar, *ViewStatusbar, *ViewBrowser;
  QAction *WindowTiltleHor, *WindowTitleVer, *WindowCascadeItem, *WindowArrangeItem;

  // Toolbar.
  QToolBar *SpeedBar;
  QToolButton *sbtn_new, *sbtn_open, *sbtn_save, *sbtn_cut, *sbtn_copy, *sbtn_paste;
  QToolButton *sbtn_title, *sbtn_caste, *sbtn_arrange, *sbtn_print, *sbtn_vbw, *sbtn_undo;
  QToolButton *sbtn_ff, *sbtn_bb, *sbtn_stop, *sbtn_refresh, *sbtn_uhome, *sbtn_search;
  QComboBox *cbo_url;
  // The browser group of the toolbar, enabled and shown, or disabled and hidden, as one.
  void ShowBrowserTools(bool on);

  platform::PanelStatusBar *StatusLine;
  QMdiArea *ClientArea;

  // Values other windows read and write.
  QString LastFileName;
  bool OpenFromFile = false;
  int AnalysisKind = 0;
  QString HistoryFilePath;
  QString LogoPath;
  QString LosTablePath;
  QString SfTablePath;
  QString MatchingTablePath;
  QString DriveTimeTablePath;
  QString FgTablePath;
  QString SmallLogoPath;
  int ClosingChildren = 0;
  int BrowserCount = 0;

protected:
  bool event(QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  void FormCreate();
  void AskDisplayMode();
  void LookUpStartFiles();
  void BuildMenus();
  void BuildToolbar();
  QToolButton *AddSpeedButton(const char *name, QIcon icon);
  void FillWindowList();
  void ChildActivated(QMdiSubWindow *window);
  void TileChildren(Qt::Orientation orientation);

  const Edition &edition_;
  Services services_;
  QPointer<QWidget> mergedFrom_;
  QList<QAction *> mergedMenus_;
  QList<QAction *> windowList_;
  QList<QAction *> browserTools_;
};
