#pragma once
// The main window: a multiple-document frame that owns the analysis windows, carries the menus,
// the toolbar and the status line, and keeps the values the other windows read from it.

#include "frame/frame.h"
#include "frame/services.h"
#include "platform/run_and_wait.h"
#include "shell/file_history.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolButton;
class QComboBox;
class QPrinter;
class AnalysisWindow;
class TAboutBox;
class TChoForm;
class TStartForm;
class TWebshow;
struct Edition;

namespace platform {
class PanelStatusBar;
class ReportView;
} // namespace platform

class TMainForm : public QMainWindow, public Frame {
  Q_OBJECT
public:
  TMainForm(const Edition &edition, Services services, QWidget *parent = nullptr);
  ~TMainForm() override;

  // What the child windows use of the frame.
  const Edition &edition() const override { return edition_; }
  Services &services() override { return services_; }
  QString AppDataFilePath(const QString &name) const override;
  platform::RunResult RunAndWait(const QString &program) override;
  QMdiSubWindow *AddChild(QWidget *child) override;
  void ChildClosed() override;
  void ShowWindowCommands() override;
  void ShowBrowserCommands() override;
  void SetSaveEnabled(bool on) override;
  void SetUndoEnabled(bool on) override;
  void SetCopyCutEnabled(bool on) override;
  void SetPasteEnabled(bool on) override;
  // The browser group of the toolbar, enabled and shown, or disabled and hidden, as one.
  void ShowBrowserTools(bool on) override;
  void ShowStatus(int panel, const QString &text) override;
  void ShowAboutBox() override;
  QWidget *FrameWindow() override { return this; }

  // The open child windows; a child that is closing still counts until it is gone.
  QList<QMdiSubWindow *> Children() const;
  QWidget *ActiveChild() const;
  // The active child when it is an analysis or planning window; the file, print and edit
  // commands act on nothing else.
  AnalysisWindow *ActiveAnalysisWindow() const;

  // The start dialog, shown once when the program has started.
  void ShowStartDialog();

  // Commands.
  void FileNew() override;
  // A new, empty analysis window of the kind in AnalysisKind, named "Corvandel" and the number
  // of child windows; nothing for a kind no window serves.
  void CreateAnalysisWindow();
  // Opens a project file in a new window of its kind: the reader checks the whole record first
  // and shows a box (no window) when the file cannot be read or holds no sound record. A file
  // that is already the project file of an open window is not read again: that window comes to
  // the front, and the file counts as opened.
  bool OpenProjectFile(const QString &path) override;
  bool FileOpen() override;
  void FileSave(AnalysisWindow &window) override;
  void FileSaveAs(AnalysisWindow &window);
  void FileCloseClick();
  // The active window's report: printed, previewed, or saved as a page or a PDF file.
  void FilePrint();
  void FilePreviewClick();
  void FileOutItemClick();
  void FilePrintSetup();
  // The project-description edits of the active window.
  void EditUndo();
  void EditCut();
  void EditCopy();
  void EditPaste();
  // The file history in the File menu.
  const FileHistory &History() const { return history_; }
  void AddToFileHistory(const QString &path);
  void ShowFileHistory();
  void RefreshFileHistory();
  void File_historyClick(int item);
  void FileExit();
  void WindowTiltleHorClick();
  void WindowTitleVerClick();
  void WindowCascade();
  void WindowArrange();
  void ViewToolbarClick();
  void ViewStatusbarClick();
  // A new browser window, and the browser toolbar acting on the active one.
  void ViewBrowserClick();
  void sbtn_ffClick();
  void sbtn_bbClick();
  void sbtn_stopClick();
  void sbtn_refreshClick();
  void sbtn_uhomeClick();
  // Enter in the address box: the active browser window goes to the address typed.
  void cbo_urlKeyPress(int key);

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

  platform::PanelStatusBar *StatusLine;
  QMdiArea *ClientArea;

  // Values other windows read and write (and those of Frame).

  // The dialogs made at start and kept until the end.
  TStartForm *StartForm;
  TChoForm *ChoForm;
  TAboutBox *AboutBox;
  QString LastFileName;
  QString HistoryFilePath;
  int ClosingChildren = 0;
  int BrowserCount = 0;

protected:
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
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
  void ConnectCommands();
  // Error boxes: ShowError for the messages that keep their Chinese caption in both editions,
  // ShowFailure for the failures that only this program reports.
  void ShowError(const QString &text);
  void ShowFailure(const QString &text);
  QPrinter &Printer();
  // A report printed on printer, waited for until it is done or its window went.
  void PrintReport(platform::ReportView &view, QPrinter &printer);
  // A report as a PDF document, waited for; empty when it could not be made.
  QByteArray ReportPdf(platform::ReportView &view);
  // The file name Save As writes on window: the chosen one, with ".RQF" added unless it ends so;
  // empty when the user would not replace the file of that name, or when it is the project file
  // of another open window (a box says so).
  QString ProjectFileName(const QString &chosen, const AnalysisWindow &window);
  // The open analysis or planning window, other than besides, whose project file is the file
  // path names, however spelt.
  QMdiSubWindow *WindowOfProject(const QString &path,
                                 const AnalysisWindow *besides = nullptr) const;
  // A child made the active one, restored when minimised, with the frame raised above the others.
  void BringToFront(QMdiSubWindow *child);
  void ReadFileHistory();
  void WriteFileHistory(const QByteArray &list);
  void ShowHistoryItems(const QStringList &paths);
  // The browser window that is the active child, if one is.
  TWebshow *ActiveBrowser() const;
  // A browser window closed: the last one takes the browser toolbar with it.
  void BrowserClosed();
  // The commands every child window shows, analysis or browser window.
  void ShowChildCommands();

  const Edition &edition_;
  Services services_;
  // The menus of the active child in the menu bar; they go with their window.
  QList<QPointer<QAction>> mergedMenus_;
  QList<QAction *> windowList_;
  QList<QAction *> browserTools_;
  FileHistory history_;
  // The printer that printer set-up, Print, preview and PDF export share.
  std::unique_ptr<QPrinter> printer_;
  // A print, preview or export is under way; another one asked for meanwhile is ignored.
  bool reportBusy_ = false;
};
