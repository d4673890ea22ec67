/*
 * Serves as the main window of a multiple-document desktop program, hosting analysis windows for
 * project records and optional web-browser children in one MDI area. The constructor builds the
 * menus, toolbar and status line, applies the edition's texts to them by object name, then runs
 * FormCreate for the start-up checks, the file history and the dialogs. Most commands look up the
 * active child by type and do nothing when it is of another kind. Menu and toolbar states are
 * switched together through small setters as children open, activate and close. Shared counters
 * tie some calls together: ClosingChildren couples closeEvent to ChildClosed, BrowserCount decides
 * whether the browser tools show, and reportBusy_ keeps print, preview and export from
 * overlapping.
 */
#include "shell/main_form.h"

#include "analysis/edition.h"
#include "analysis/project_record.h"
#include "frame/mdi_child.h"
#include "planning/planning_inputs.h"
#include "platform/browser_view.h"
#include "platform/dialogs.h"
#include "platform/display_mode.h"
#include "platform/panel_status_bar.h"
#include "platform/report_view.h"
#include "platform/whole_file.h"
#include "shell/about_box.h"
#include "shell/cho_form.h"
#include "shell/start_form.h"
#include "shell/toolbar_glyphs.h"
#include "shell/webshow.h"
#include "texts/apply_texts.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPageLayout>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// The screen size AskDisplayMode offers to switch to; a display already at this size is never
// asked about.
const QSize kBestDisplay(1024, 768);
// Dots per inch of printed and previewed reports.
constexpr int kPrintResolution = 300;

// The refusal of a record, with the line and the value that are wrong beneath it.
QString RecordFaultText(const TextSet &texts, const std::optional<analysis::RecordFault> &fault) {
  QString text = texts.Get("msg.FileFormatError");
  if (fault && fault->line > 0)
    text += "\n" + texts.Get("msg.FileFormatErrorAt")
                       .arg(fault->line)
                       .arg(QString::fromStdString(fault->value));
  return text;
}

// The same file, however its path is spelt (a relative part, a symbolic link); a file that is
// not there, or no path at all, matches nothing.
bool SameFile(const QString &a, const QString &b) {
  // The error_code overload of equivalent does not throw; on any failure it yields false and the
  // error is dropped.
  std::error_code error;
  return std::filesystem::equivalent(QFile::encodeName(a).toStdString(),
                                     QFile::encodeName(b).toStdString(), error);
}

// The item's text starts empty and is expected to come from ApplyTexts. Reparenting makes the
// owner the action's QObject parent, so the action is found among the owner's children by its
// object name.
QAction *AddItem(QMenu *menu, QObject *owner, const char *name, const QKeySequence &keys = {}) {
  QAction *action = menu->addAction(QString());
  action->setParent(owner);
  action->setObjectName(name);
  action->setShortcut(keys);
  return action;
}

// Separators are named and reparented like items, so texts and visibility can reach them by name
// too.
QAction *AddLine(QMenu *menu, QObject *owner, const char *name) {
  QAction *line = menu->addSeparator();
  line->setParent(owner);
  line->setObjectName(name);
  return line;
}

// Disabling as well as hiding keeps a hidden command from being reached through its shortcut.
void Show(QAction *action, bool on) {
  action->setEnabled(on);
  action->setVisible(on);
}

// A menu in the bar is shown and hidden through its menu action.
void Show(QMenu *menu, bool on) { Show(menu->menuAction(), on); }

// A clipboard with no mime data counts as holding no text.
bool ClipboardHasText() {
  const QMimeData *data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasText();
}

} // namespace

// The order matters: the menus and toolbar must exist before ApplyTexts looks them up by name, and
// before FormCreate's ResetFrameCommands disables their buttons.
TMainForm::TMainForm(const Edition &edition, Services services, QWidget *parent)
    : QMainWindow(parent), edition_(edition), services_(std::move(services)) {
  setObjectName("MainForm");
  ClientArea = new QMdiArea(this);
  ClientArea->setObjectName("ClientArea");
  setCentralWidget(ClientArea);
  connect(ClientArea, &QMdiArea::subWindowActivated, this, &TMainForm::ChildActivated);
  BuildMenus();
  BuildToolbar();
  // Panel 1 takes the notices of the analysis windows, wide enough to show them whole.
  StatusLine = new platform::PanelStatusBar({600, 0, 50, 50, 50}, this);
  StatusLine->setObjectName("StatusLine");
  setStatusBar(StatusLine);
  // ApplyTexts returns the keys it could not place; each one is only warned about, and start-up
  // goes on.
  for (const QString &key : ApplyTexts(this, "MainForm", edition_.texts))
    qWarning("text %s names no control of the main window", qPrintable(key));
  // The computations and file writers speak the edition's language too.
  UseMessagesOf(edition_.texts);
  // Runs last because it uses the menus, toolbar, status line and texts built above.
  FormCreate();
}

// The base class closes the children after this part of the object is gone: their activation
// must not reach it then.
TMainForm::~TMainForm() { ClientArea->disconnect(this); }

// StartForm is created in FormCreate, so this runs only once construction is done.
void TMainForm::ShowStartDialog() { StartForm->Run(); }

// Edit and Window are built here but hidden by ResetFrameCommands until a child window gives them
// something to act on.
void TMainForm::BuildMenus() {
  QMenuBar *bar = menuBar();
  FileMenu = bar->addMenu(QString());
  FileMenu->setObjectName("FileMenu");
  FileNewItem = AddItem(FileMenu, this, "FileNewItem", QKeySequence("Ctrl+N"));
  FileOpenItem = AddItem(FileMenu, this, "FileOpenItem", QKeySequence("Ctrl+O"));
  FileSaveItem = AddItem(FileMenu, this, "FileSaveItem", QKeySequence("Ctrl+S"));
  FileSaveAsItem = AddItem(FileMenu, this, "FileSaveAsItem");
  FileClose = AddItem(FileMenu, this, "FileClose");
  File_line1 = AddLine(FileMenu, this, "File_line1");
  FileOutItem = AddItem(FileMenu, this, "FileOutItem");
  FilePreview = AddItem(FileMenu, this, "FilePreview");
  FilePrintItem = AddItem(FileMenu, this, "FilePrintItem", QKeySequence("Ctrl+P"));
  FilePrintSetupItem = AddItem(FileMenu, this, "FilePrintSetupItem");
  File_line2 = AddLine(FileMenu, this, "File_line2");
  // The recent projects; filled and shown by the file history.
  for (int i = 0; i < 10; ++i) {
    // Slot names count from one, so slot 0 becomes File_history1; the slot stays hidden until the
    // history fills it.
    File_history[i] = AddItem(FileMenu, this, "");
    File_history[i]->setObjectName(QString("File_history%1").arg(i + 1));
    File_history[i]->setVisible(false);
  }
  File_line3 = AddLine(FileMenu, this, "File_line3");
  // The separator below the history shows only when ShowHistoryItems has at least one path.
  File_line3->setVisible(false);
  FileExitItem = AddItem(FileMenu, this, "FileExitItem", QKeySequence("Ctrl+Q"));

  EditMenu = bar->addMenu(QString());
  EditMenu->setObjectName("EditMenu");
  EditUndoItem = AddItem(EditMenu, this, "EditUndoItem", QKeySequence("Ctrl+Z"));
  AddLine(EditMenu, this, "Edit_line1");
  EditCutItem = AddItem(EditMenu, this, "EditCutItem", QKeySequence("Ctrl+X"));
  EditCopyItem = AddItem(EditMenu, this, "EditCopyItem", QKeySequence("Ctrl+C"));
  EditPasteItem = AddItem(EditMenu, this, "EditPasteItem", QKeySequence("Ctrl+V"));

  ViewMenu = bar->addMenu(QString());
  ViewMenu->setObjectName("ViewMenu");
  ViewToolbar = AddItem(ViewMenu, this, "ViewToolbar");
  ViewStatusbar = AddItem(ViewMenu, this, "ViewStatusbar");
  AddLine(ViewMenu, this, "View_line1");
  ViewBrowser = AddItem(ViewMenu, this, "ViewBrowser", QKeySequence("Ctrl+B"));
  // The toolbar and status line start visible, so their ticks start checked; the click handlers
  // read the tick to decide.
  for (QAction *tick : {ViewToolbar, ViewStatusbar}) {
    tick->setCheckable(true);
    tick->setChecked(true);
  }

  WindowMenu = bar->addMenu(QString());
  WindowMenu->setObjectName("WindowMenu");
  WindowTileItem = WindowMenu->addMenu(QString());
  WindowTileItem->setObjectName("WindowTileItem");
  WindowTiltleHor = AddItem(WindowTileItem, this, "WindowTiltleHor");
  WindowTitleVer = AddItem(WindowTileItem, this, "WindowTitleVer");
  WindowCascadeItem = AddItem(WindowMenu, this, "WindowCascadeItem");
  WindowArrangeItem = AddItem(WindowMenu, this, "WindowArrangeItem");
  // The window list is rebuilt each time the menu opens, so it names the children open at that
  // moment.
  connect(WindowMenu, &QMenu::aboutToShow, this, &TMainForm::FillWindowList);

  // Connected only now, after every action above exists.
  ConnectCommands();
  connect(ViewToolbar, &QAction::triggered, this, &TMainForm::ViewToolbarClick);
  connect(ViewStatusbar, &QAction::triggered, this, &TMainForm::ViewStatusbarClick);
  connect(WindowTiltleHor, &QAction::triggered, this, &TMainForm::WindowTiltleHorClick);
  connect(WindowTitleVer, &QAction::triggered, this, &TMainForm::WindowTitleVerClick);
  connect(WindowCascadeItem, &QAction::triggered, this, &TMainForm::WindowCascade);
  connect(WindowArrangeItem, &QAction::triggered, this, &TMainForm::WindowArrange);
  connect(ViewBrowser, &QAction::triggered, this, &TMainForm::ViewBrowserClick);
}

void TMainForm::ConnectCommands() {
  // Save and Save As act on the active analysis window, found by its type; nothing else.
  auto onWindow = [this](void (TMainForm::*command)(AnalysisWindow &)) {
    return [this, command] {
      if (AnalysisWindow *window = ActiveAnalysisWindow())
        (this->*command)(*window);
    };
  };
  connect(FileNewItem, &QAction::triggered, this, &TMainForm::FileNew);
  connect(FileOpenItem, &QAction::triggered, this, &TMainForm::FileOpen);
  connect(FileSaveItem, &QAction::triggered, this, onWindow(&TMainForm::FileSave));
  connect(FileSaveAsItem, &QAction::triggered, this, onWindow(&TMainForm::FileSaveAs));
  connect(FileClose, &QAction::triggered, this, &TMainForm::FileCloseClick);
  connect(FileOutItem, &QAction::triggered, this, &TMainForm::FileOutItemClick);
  connect(FilePreview, &QAction::triggered, this, &TMainForm::FilePreviewClick);
  connect(FilePrintItem, &QAction::triggered, this, &TMainForm::FilePrint);
  connect(FilePrintSetupItem, &QAction::triggered, this, &TMainForm::FilePrintSetup);
  // The slot index is captured by value, so each history item opens its own entry.
  for (int i = 0; i < FileHistory::kSlots; ++i)
    connect(File_history[i], &QAction::triggered, this, [this, i] { File_historyClick(i); });
  connect(FileExitItem, &QAction::triggered, this, &TMainForm::FileExit);
  connect(EditUndoItem, &QAction::triggered, this, &TMainForm::EditUndo);
  connect(EditCutItem, &QAction::triggered, this, &TMainForm::EditCut);
  connect(EditCopyItem, &QAction::triggered, this, &TMainForm::EditCopy);
  connect(EditPasteItem, &QAction::triggered, this, &TMainForm::EditPaste);
}

// NoFocus keeps a click from taking focus away from the edit that cut, copy and paste look for
// through hasFocus.
QToolButton *TMainForm::AddSpeedButton(const char *name, QIcon icon) {
  auto *button = new QToolButton(SpeedBar);
  button->setObjectName(name);
  button->setIcon(icon);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setFixedSize(25, 25);
  SpeedBar->addWidget(button);
  return button;
}

void TMainForm::BuildToolbar() {
  SpeedBar = new QToolBar(this);
  SpeedBar->setObjectName("SpeedBar");
  SpeedBar->setMovable(false);
  SpeedBar->setFloatable(false);
  SpeedBar->setFixedHeight(33);
  // With its toggle action hidden and no context menu on the window, the toolbar is shown and
  // hidden only through the View menu.
  SpeedBar->toggleViewAction()->setVisible(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  addToolBar(SpeedBar);
  QStyle *s = style();
  sbtn_new = AddSpeedButton("sbtn_new", s->standardIcon(QStyle::SP_FileIcon));
  sbtn_open = AddSpeedButton("sbtn_open", s->standardIcon(QStyle::SP_DirOpenIcon));
  sbtn_save = AddSpeedButton("sbtn_save", s->standardIcon(QStyle::SP_DialogSaveButton));
  sbtn_cut = AddSpeedButton("sbtn_cut", glyphs::Cut());
  sbtn_copy = AddSpeedButton("sbtn_copy", glyphs::Copy());
  sbtn_paste = AddSpeedButton("sbtn_paste", glyphs::Paste());
  // This button tiles vertically, the same as the Window menu's vertical tile item.
  sbtn_title = AddSpeedButton("sbtn_title", glyphs::TileVertically());
  sbtn_caste = AddSpeedButton("sbtn_caste", glyphs::Cascade());
  sbtn_arrange = AddSpeedButton("sbtn_arrange", glyphs::Arrange());
  sbtn_print = AddSpeedButton("sbtn_print", glyphs::Print());
  sbtn_vbw = AddSpeedButton("sbtn_vbw", s->standardIcon(QStyle::SP_ComputerIcon));
  sbtn_undo = AddSpeedButton("sbtn_undo", glyphs::Undo());
  sbtn_ff = AddSpeedButton("sbtn_ff", s->standardIcon(QStyle::SP_ArrowBack));
  sbtn_bb = AddSpeedButton("sbtn_bb", s->standardIcon(QStyle::SP_ArrowForward));
  sbtn_stop = AddSpeedButton("sbtn_stop", s->standardIcon(QStyle::SP_BrowserStop));
  sbtn_refresh = AddSpeedButton("sbtn_refresh", s->standardIcon(QStyle::SP_BrowserReload));
  sbtn_uhome = AddSpeedButton("sbtn_uhome", s->standardIcon(QStyle::SP_DirHomeIcon));
  sbtn_search = AddSpeedButton("sbtn_search", s->standardIcon(QStyle::SP_FileDialogContentsView));
  // NoInsert stops the box from adding typed text on its own; cbo_urlKeyPress adds the entries
  // itself.
  cbo_url = new QComboBox(SpeedBar);
  cbo_url->setObjectName("cbo_url");
  cbo_url->setEditable(true);
  cbo_url->setFixedWidth(385);
  cbo_url->setInsertPolicy(QComboBox::NoInsert);
  // Typed keys reach the box itself, which hands them to its edit without the edit's filters.
  cbo_url->installEventFilter(this);
  cbo_url->lineEdit()->installEventFilter(this);
  SpeedBar->addWidget(cbo_url);
  // The desktop has no find window to open: the search button stays hidden.
  for (QAction *action : SpeedBar->actions()) {
    QWidget *tool = SpeedBar->widgetForAction(action);
    if (tool == sbtn_search)
      action->setVisible(false);
    else if (QList<QWidget *>{sbtn_ff, sbtn_bb, sbtn_stop, sbtn_refresh, sbtn_uhome, cbo_url}
                 .contains(tool))
      browserTools_ << action;
  }
  // Hidden until ViewBrowserClick opens the first browser.
  ShowBrowserTools(false);

  connect(sbtn_new, &QToolButton::clicked, this, &TMainForm::FileNew);
  connect(sbtn_open, &QToolButton::clicked, this, &TMainForm::FileOpen);
  // Triggers the menu action rather than FileSave directly, so the button goes through the same
  // active-window check as the menu.
  connect(sbtn_save, &QToolButton::clicked, FileSaveItem, &QAction::trigger);
  connect(sbtn_cut, &QToolButton::clicked, this, &TMainForm::EditCut);
  connect(sbtn_copy, &QToolButton::clicked, this, &TMainForm::EditCopy);
  connect(sbtn_paste, &QToolButton::clicked, this, &TMainForm::EditPaste);
  connect(sbtn_print, &QToolButton::clicked, this, &TMainForm::FilePrint);
  connect(sbtn_undo, &QToolButton::clicked, this, &TMainForm::EditUndo);
  connect(sbtn_title, &QToolButton::clicked, this, &TMainForm::WindowTitleVerClick);
  connect(sbtn_caste, &QToolButton::clicked, this, &TMainForm::WindowCascade);
  connect(sbtn_arrange, &QToolButton::clicked, this, &TMainForm::WindowArrange);
  connect(sbtn_vbw, &QToolButton::clicked, this, &TMainForm::ViewBrowserClick);
  // sbtn_ff carries the back arrow and goes back; sbtn_bb carries the forward arrow and goes
  // forward.
  connect(sbtn_ff, &QToolButton::clicked, this, &TMainForm::sbtn_ffClick);
  connect(sbtn_bb, &QToolButton::clicked, this, &TMainForm::sbtn_bbClick);
  connect(sbtn_stop, &QToolButton::clicked, this, &TMainForm::sbtn_stopClick);
  connect(sbtn_refresh, &QToolButton::clicked, this, &TMainForm::sbtn_refreshClick);
  connect(sbtn_uhome, &QToolButton::clicked, this, &TMainForm::sbtn_uhomeClick);
}

// Disabling the widget as well as hiding its action keeps a hidden tool from being used at all.
void TMainForm::ShowBrowserTools(bool on) {
  // A tool of the toolbar is shown and hidden through its action.
  for (QAction *tool : browserTools_) {
    tool->setVisible(on);
    SpeedBar->widgetForAction(tool)->setEnabled(on);
  }
}

// Runs once, from the constructor. The display question comes before anything else is shown.
// ResetFrameCommands puts the commands into their no-child state. The history is read after the
// data and report folders are prepared.
void TMainForm::FormCreate() {
  AskDisplayMode();
  setWindowTitle(edition_.texts.Get("MainForm.Caption"));
  ResetFrameCommands();
  // ViewBrowserClick counts up from here, and BrowserClosed counts down.
  BrowserCount = 0;
  services_.paths.SeedDataFolder();
  LookUpStartFiles();
  services_.paths.PrepareReportFolder();
  ReadFileHistory();
  AboutBox = new TAboutBox(*this);
  ChoForm = new TChoForm(*this);
  // StartForm is given trevnik.ini in the current working directory, not in the data folder.
  StartForm = new TStartForm(*this, QDir::current().filePath("trevnik.ini"));
}

// Asks only when the display can change and is not already 1024 by 768; answering No leaves it as
// it is.
void TMainForm::AskDisplayMode() {
  platform::DisplayMode &display = services_.display;
  if (!display.CanChange() || display.Current() == kBestDisplay)
    return;
  const platform::Answer answer = services_.dialogs.MessageBox(
      this, edition_.texts.Get("msg.DisplayQuestion"), edition_.texts.Get("msg.DisplayCaption"),
      platform::Icon::Question, platform::Buttons::YesNo);
  if (answer == platform::Answer::Yes)
    display.Change(kBestDisplay);
}

void TMainForm::LookUpStartFiles() {
  const platform::Paths &paths = services_.paths;
  // A picture's path is built under Img in the app data folder, but only when the start-file
  // lookup finds the name. For example, a found ZEV.gif gives AppDataFilePath("Img\\ZEV.gif"), and
  // a missing one gives an empty path.
  auto picture = [&](const QString &name) {
    return paths.FindStartFile(name).isEmpty() ? QString() : AppDataFilePath("Img\\" + name);
  };
  LogoPath = picture("ZEV.gif");
  DriveTimeTablePath = paths.FindStartFile("RQFDriveTime.ini");
  LosTablePath = paths.FindStartFile("RQFlos.ini");
  MatchingTablePath = paths.FindStartFile("RQFmatching.ini");
  FgTablePath = paths.FindStartFile("RQFfg.ini");
  SfTablePath = paths.FindStartFile("RQFsf.ini");
  SmallLogoPath = picture("zev_logo_s.gif");
}

// Puts the commands into their no-child state. Save, close, print and preview items are hidden and
// disabled, Edit and Window are hidden, and the child buttons are disabled. The file history and
// New/Open stay as they are.
void TMainForm::ResetFrameCommands() {
  for (QAction *item : {FileSaveItem, FileSaveAsItem, FileClose, FilePreview, FilePrintItem})
    Show(item, false);
  Show(EditMenu, false);
  Show(WindowMenu, false);
  for (QToolButton *button : {sbtn_save, sbtn_print, sbtn_undo, sbtn_cut, sbtn_copy, sbtn_paste,
                              sbtn_title, sbtn_caste, sbtn_arrange})
    button->setEnabled(false);
}

// Hints always go to panel 0, replacing whatever it showed before.
void TMainForm::ShowHint(const QString &longHint) { StatusLine->SetPanelText(0, longHint); }

void TMainForm::ShowStatus(int panel, const QString &text) {
  StatusLine->SetPanelText(panel, text);
}

// Only analysis windows get Preview; browsers get the rest through ShowBrowserCommands.
void TMainForm::ShowWindowCommands() {
  Show(FilePreview, true);
  ShowChildCommands();
}

void TMainForm::ShowBrowserCommands() { ShowChildCommands(); }

// Undo, copy and cut start off until the child turns them on. Paste follows whether the clipboard
// holds text at this moment.
void TMainForm::ShowChildCommands() {
  for (QAction *item : {FileSaveItem, FileSaveAsItem, FileClose, FilePrintItem,
                        EditMenu->menuAction(), WindowMenu->menuAction()})
    Show(item, true);
  sbtn_save->setEnabled(true);
  sbtn_print->setEnabled(true);
  SetUndoEnabled(false);
  SetCopyCutEnabled(false);
  SetPasteEnabled(ClipboardHasText());
  for (QToolButton *button : {sbtn_title, sbtn_caste, sbtn_arrange})
    button->setEnabled(true);
}

void TMainForm::SetSaveEnabled(bool on) {
  FileSaveItem->setEnabled(on);
  sbtn_save->setEnabled(on);
}

void TMainForm::SetUndoEnabled(bool on) {
  EditUndoItem->setEnabled(on);
  sbtn_undo->setEnabled(on);
}

void TMainForm::SetCopyCutEnabled(bool on) {
  EditCopyItem->setEnabled(on);
  EditCutItem->setEnabled(on);
  sbtn_copy->setEnabled(on);
  sbtn_cut->setEnabled(on);
}

void TMainForm::SetPasteEnabled(bool on) {
  EditPasteItem->setEnabled(on);
  sbtn_paste->setEnabled(on);
}

// Handling StatusTip here keeps QMainWindow from showing the tip as a temporary message over the
// whole status line.
bool TMainForm::event(QEvent *event) {
  // Hints go to panel 0 of the status line instead of over its panels.
  if (event->type() == QEvent::StatusTip) {
    ShowHint(static_cast<QStatusTipEvent *>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

// WA_DeleteOnClose frees the subwindow, and the child widget with it, once it closes. Every child
// opens maximized.
QMdiSubWindow *TMainForm::AddChild(QWidget *child) {
  QMdiSubWindow *window = ClientArea->addSubWindow(child);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->showMaximized();
  return window;
}

// Counts down the closes closeEvent waits for. The test is "at most one" so that the window still
// closing, if it is still listed, does not keep the commands shown after the last child goes.
void TMainForm::ChildClosed() {
  --ClosingChildren;
  if (Children().size() <= 1)
    ResetFrameCommands();
}

// Hidden subwindows are left out, so only visible children count everywhere this list is used.
QList<QMdiSubWindow *> TMainForm::Children() const {
  QList<QMdiSubWindow *> open;
  for (QMdiSubWindow *window : ClientArea->subWindowList())
    if (!window->isHidden())
      open << window;
  return open;
}

QWidget *TMainForm::ActiveChild() const {
  QMdiSubWindow *window = ClientArea->activeSubWindow();
  return window ? window->widget() : nullptr;
}

// Null both when no child is active and when the active child is not an analysis window.
AnalysisWindow *TMainForm::ActiveAnalysisWindow() const {
  return dynamic_cast<AnalysisWindow *>(ActiveChild());
}

void TMainForm::ShowError(const QString &text) {
  platform::ShowError(services_.dialogs, this, text, edition_.texts.Get("msg.ErrorCaption"));
}

void TMainForm::ShowFailure(const QString &text) {
  platform::ShowError(services_.dialogs, this, text, edition_.texts.Get("msg.FailureCaption"));
}

// Swaps the menu bar's extra menus for those of the newly active child, then lets the child
// refresh its own state through FormActivate.
void TMainForm::ChildActivated(QMdiSubWindow *window) {
  // The menus of the last active child stay until another child takes its place.
  if (!window)
    return;
  // Held by QPointer, so menus already gone with their window are skipped rather than removed.
  for (const QPointer<QAction> &menu : mergedMenus_)
    if (menu)
      menuBar()->removeAction(menu);
  mergedMenus_.clear();
  auto *child = dynamic_cast<MdiChild *>(window->widget());
  if (!child)
    return;
  for (QMenu *menu : child->MergedMenus()) {
    menuBar()->addMenu(menu);
    mergedMenus_ << menu->menuAction();
  }
  child->FormActivate();
}

QString TMainForm::AppDataFilePath(const QString &name) const {
  return services_.paths.AppDataFilePath(name);
}

platform::RunResult TMainForm::RunAndWait(const QString &program) {
  return platform::RunAndWait(program, services_.paths.DataFolder(), this);
}

// AnalysisKind and OpenFromFile are reset before the dialog. AnalysisKind takes the dialog's Kind
// even on cancel, but a window is made only on acceptance.
void TMainForm::FileNew() {
  AnalysisKind = 0;
  OpenFromFile = false;
  const bool chosen = ChoForm->exec() == QDialog::Accepted;
  AnalysisKind = ChoForm->Kind();
  if (chosen)
    CreateAnalysisWindow();
}

// makeAnalysisWindow may give null, and then nothing is named. Otherwise the caption and prompt
// name are the edition's new-window text followed by the number of open children.
void TMainForm::CreateAnalysisWindow() {
  AnalysisWindow *window = services_.makeAnalysisWindow(*this, AnalysisKind);
  if (!window)
    return;
  const QString name = edition_.texts.Get("msg.NewWindowName") + QString::number(Children().size());
  window->SetCaption(name);
  window->SetPromptName(name);
}

// Returns true for a record that is already open, as well as for a new window, so the caller adds
// either to the history.
bool TMainForm::OpenProjectFile(const QString &path) {
  // A record is open in one window at a time: two windows saving it would each lose what the
  // other saved. The open one counts as opened.
  if (QMdiSubWindow *open = WindowOfProject(path)) {
    BringToFront(open);
    return true;
  }
  // A record holds only values the inputs of its window take.
  const analysis::RecordRules rules{edition_.inputRules, edition_.q60FromDailyTraffic,
                                    planning::PlanningInputRules()};
  // readProjectFile reports either that the file could not be opened, or a record, or a fault
  // whose line and value explain a refusal.
  const analysis::RecordReading reading =
      analysis::readProjectFile(QFile::encodeName(path).toStdString(), rules);
  if (reading.cannotOpen) {
    ShowError(edition_.texts.Get("msg.FileMissing"));
    return false;
  }
  // A record whose Kind gives no window is reported like a format fault, with whatever fault
  // detail the reading holds.
  AnalysisWindow *window =
      reading.record ? services_.makeAnalysisWindow(*this, reading.record->Kind) : nullptr;
  if (!window) {
    ShowError(RecordFaultText(edition_.texts, reading.fault));
    return false;
  }
  // The file and names are set before loading, and SetModified(false) comes after it, so whatever
  // loading marks as changed is cleared. The caption holds only the file name, for example
  // plan.RQF for /p/plan.RQF.
  window->SetProjectFile(path);
  window->SetPromptName(path);
  LastFileName = QFileInfo(path).fileName();
  window->SetCaption(LastFileName);
  window->LoadProject(*reading.record);
  window->SetModified(false);
  // A freshly opened record has nothing to save or undo.
  SetSaveEnabled(false);
  SetUndoEnabled(false);
  return true;
}

// Returns false only when the dialog is cancelled or the extension is refused; a record that fails
// to read still returns true after its error is shown.
bool TMainForm::FileOpen() {
  OpenFromFile = true;
  const QString path = services_.dialogs.OpenFileName(
      this, {edition_.texts.Get("msg.ProjectFilter"), AppDataFilePath(QString()), QString()});
  if (path.isEmpty())
    return false;
  // Project files are known by their extension exactly as the program writes it.
  if (!path.endsWith(".RQF")) {
    // The check is case-sensitive, so a file named plan.rqf is refused here.
    ShowError(edition_.texts.Get("msg.FileFormatError"));
    return false;
  }
  if (OpenProjectFile(path))
    AddToFileHistory(path);
  return true;
}

// Without a project file, this hands over to Save As, which sets a path and comes back here. A
// failed save leaves the window marked modified, with Save enabled. A successful one sets the
// caption to the full path, adds the path to the history and clears the window's changed flags.
void TMainForm::FileSave(AnalysisWindow &window) {
  const QString path = window.ProjectFile();
  if (path.isEmpty()) {
    FileSaveAs(window);
    return;
  }
  if (!window.SaveProject(path)) {
    ShowFailure(edition_.texts.Get("msg.SaveFailed") + path);
    window.SetModified(true);
    SetSaveEnabled(true);
    return;
  }
  window.SetCaption(path);
  window.SetPromptName(path);
  SetSaveEnabled(false);
  window.SetModified(false);
  AddToFileHistory(path);
  window.ClearChangedFlags();
}

void TMainForm::FileSaveAs(AnalysisWindow &window) {
  const TextSet &texts = edition_.texts;
  // The engine runs in the data folder, so the analysis windows' projects belong there.
  if (window.Tag() != 2)
    services_.dialogs.MessageBox(
        this, texts.Get("msg.SaveAsNotice") + "\n" + AppDataFilePath(QString()),
        texts.Get("MainForm.Caption"), platform::Icon::None, platform::Buttons::Ok);
  // A window never saved is offered its caption plus .RQF in the data folder; a saved one is
  // offered its current file.
  const QString proposal = window.ProjectFile().isEmpty()
                               ? AppDataFilePath(window.Caption() + ".RQF")
                               : window.ProjectFile();
  // Only project files are offered: the first filter of the open dialog's list.
  const QString filter = texts.Get("msg.ProjectFilter").section(";;", 0, 0);
  // RQF is the dialog's default suffix; ProjectFileName then enforces the exact extension and
  // checks for clashes.
  const QString path =
      ProjectFileName(services_.dialogs.SaveFileName(this, {filter, proposal, "RQF"}), window);
  // A cancel or refusal keeps the work counted as unsaved.
  if (path.isEmpty()) {
    window.SetModified(true);
    SetSaveEnabled(true);
    return;
  }
  // A failed save keeps the project file the window had.
  const QString before = window.ProjectFile();
  window.SetProjectFile(path);
  FileSave(window);
  // FileSave marks the window modified only when writing fails, so a window still modified here
  // has failed, and its old file is put back.
  if (window.IsModified())
    window.SetProjectFile(before);
}

QString TMainForm::ProjectFileName(const QString &chosen, const AnalysisWindow &window) {
  if (chosen.isEmpty())
    return chosen;
  // Open, the history and the file panel take a project by its extension exactly as written.
  const QString path = chosen.endsWith(".RQF") ? chosen : chosen + ".RQF";
  // The next save of the window that has the file would lose what this one wrote.
  if (WindowOfProject(path, &window)) {
    ShowFailure(edition_.texts.Get("msg.OpenInOtherWindow") + path);
    return QString();
  }
  // The save dialog asked about the name as chosen, not about this one.
  if (path != chosen && QFileInfo::exists(path) &&
      services_.dialogs.MessageBox(this, edition_.texts.Get("msg.ReplaceQuestion").arg(path),
                                   edition_.texts.Get("MainForm.Caption"), platform::Icon::Question,
                                   platform::Buttons::YesNo) != platform::Answer::Yes)
    return QString();
  return path;
}

// Matching goes through SameFile, so a path naming no existing file, or a window with no project
// file, never matches. Returns the first match in Children order.
QMdiSubWindow *TMainForm::WindowOfProject(const QString &path,
                                          const AnalysisWindow *besides) const {
  for (QMdiSubWindow *child : Children()) {
    const auto *window = dynamic_cast<const AnalysisWindow *>(child->widget());
    if (window && window != besides && SameFile(window->ProjectFile(), path))
      return child;
  }
  return nullptr;
}

// A minimized child is restored before it is activated. The frame itself is raised too, for a call
// made while another window is in front.
void TMainForm::BringToFront(QMdiSubWindow *child) {
  if (child->isMinimized())
    child->showNormal();
  ClientArea->setActiveSubWindow(child);
  raise();
  activateWindow();
}

// With no children, only the commands are reset; otherwise the active child is asked to close.
void TMainForm::FileCloseClick() {
  if (Children().isEmpty())
    ResetFrameCommands();
  else if (QMdiSubWindow *window = ClientArea->activeSubWindow())
    window->close();
}

// Writes the exit list first. If close() then succeeds, closeEvent overwrites it with the close
// list; if a child refuses, the exit list stays written.
void TMainForm::FileExit() {
  WriteFileHistory(FileHistory::FormatExitList(history_.Entries()));
  close();
}

void TMainForm::closeEvent(QCloseEvent *event) {
  // Each child is asked once, after it was made the active one.
  const QList<QMdiSubWindow *> children = Children();
  // Only ChildClosed counts this down. A count still above zero after the loop means a child
  // stayed open, so the frame stays open and the history is not written.
  ClosingChildren = children.size();
  for (QMdiSubWindow *child : children) {
    ClientArea->setActiveSubWindow(child);
    child->close();
  }
  if (ClosingChildren > 0) {
    event->ignore();
    return;
  }
  // The close list drops the paths whose files no longer exist.
  WriteFileHistory(FileHistory::FormatCloseList(
      history_.Entries(), [](const QString &path) { return QFileInfo::exists(path); }));
  event->accept();
}

// Made on first use and kept, so choices from print setup carry over to later prints, previews and
// PDF exports.
QPrinter &TMainForm::Printer() {
  if (!printer_)
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // The web view draws each page as a picture of the printer's resolution: this one keeps print
  // sharp and a page drawn in a few seconds (a PDF printer's own would take a minute).
  printer_->setResolution(kPrintResolution);
  return *printer_;
}

namespace {

// The wait for a report view's print job, in a local event loop and with the busy cursor; it
// also ends when the view goes with its window.
class ReportWait : public QEventLoop {
public:
  // The busy cursor is pushed here and popped in the destructor, so it is restored on every way
  // out of a wait.
  explicit ReportWait(platform::ReportView *view) {
    connect(view, &QObject::destroyed, this, &ReportWait::Finish);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~ReportWait() override { QGuiApplication::restoreOverrideCursor(); }
  void Finish() {
    done_ = true;
    quit();
  }
  // done_ covers a Finish that came before exec: a quit sent before exec starts is lost, and the
  // loop would then never end.
  void Wait() {
    if (!done_)
      exec();
  }

private:
  bool done_ = false;
};

} // namespace

// Blocks until the view reports Printed or is destroyed. The connection goes away with wait at the
// end of this call.
void TMainForm::PrintReport(platform::ReportView &view, QPrinter &printer) {
  ReportWait wait(&view);
  connect(&view, &platform::ReportView::Printed, &wait, &ReportWait::Finish);
  view.Print(&printer);
  wait.Wait();
}

// The layout is taken from the shared printer, so the PDF follows the page set up for printing.
// The result is empty if the view goes before PdfPrinted arrives.
QByteArray TMainForm::ReportPdf(platform::ReportView &view) {
  const QPageLayout layout = Printer().pageLayout();
  ReportWait wait(&view);
  QByteArray pdf;
  connect(&view, &platform::ReportView::PdfPrinted, &wait, [&](const QByteArray &document) {
    pdf = document;
    wait.Finish();
  });
  view.PrintToPdf(layout);
  wait.Wait();
  return pdf;
}

// A print job runs in a local event loop, where the menus still answer: the report commands
// ignore each other until the one under way is done.
void TMainForm::FilePrint() {
  AnalysisWindow *window = ActiveAnalysisWindow();
  if (!window || reportBusy_)
    return;
  // The rollback clears reportBusy_ on every return, including after a cancelled print dialog.
  const QScopedValueRollback busy(reportBusy_, true);
  if (services_.dialogs.PrintDialog(this, Printer()))
    PrintReport(*window->Report(), Printer());
}

void TMainForm::FilePreviewClick() {
  AnalysisWindow *window = ActiveAnalysisWindow();
  if (!window || reportBusy_)
    return;
  const QScopedValueRollback busy(reportBusy_, true);
  // The preview may draw pages after the window has closed; a null view then draws nothing instead
  // of crashing.
  const QPointer<platform::ReportView> view = window->Report();
  services_.dialogs.PrintPreview(this, Printer(), [this, view](QPrinter *printer) {
    if (view)
      PrintReport(*view, *printer);
  });
}

void TMainForm::FileOutItemClick() {
  AnalysisWindow *window = ActiveAnalysisWindow();
  // Nothing to export until the report has a location.
  if (!window || reportBusy_ || window->Report()->Location().isEmpty())
    return;
  const QScopedValueRollback busy(reportBusy_, true);
  // The proposal is built from the caption's base name in the data folder: caption plan.RQF gives
  // plan.htm.
  const QString proposal =
      AppDataFilePath(QFileInfo(window->Caption()).completeBaseName() + ".htm");
  const QString path = services_.dialogs.SaveFileName(
      this, {edition_.texts.Get("msg.ExportFilter"), proposal, "htm"});
  if (path.isEmpty())
    return;
  bool written = false;
  // A .pdf name in any case is rendered through the printer; any other name gets a byte-for-byte
  // copy of the report's page file. An empty PDF counts as a failure.
  if (path.endsWith(".pdf", Qt::CaseInsensitive)) {
    const QByteArray pdf = ReportPdf(*window->Report());
    written = !pdf.isEmpty() && platform::WriteFileWhole(path, pdf);
  } else {
    QFile page(window->Report()->Location());
    written = page.open(QIODevice::ReadOnly) && platform::WriteFileWhole(path, page.readAll());
  }
  if (!written)
    ShowFailure(edition_.texts.Get("msg.ExportFailed") + path);
}

void TMainForm::FilePrintSetup() { services_.dialogs.PrintSetup(this, Printer()); }

// Undo is one step: it is disabled right after use until the window turns it on again.
void TMainForm::EditUndo() {
  AnalysisWindow *window = ActiveAnalysisWindow();
  if (!window)
    return;
  window->Undo();
  SetUndoEnabled(false);
}

namespace {

// Only edits the window lists as targets are searched; with the focus anywhere else the edit
// commands do nothing.
QLineEdit *FocusedEdit(const AnalysisWindow *window) {
  if (!window)
    return nullptr;
  const QList<QLineEdit *> edits = window->EditTargets();
  const auto focused = std::find_if(edits.begin(), edits.end(),
                                    [](const QLineEdit *edit) { return edit->hasFocus(); });
  return focused == edits.end() ? nullptr : *focused;
}

} // namespace

void TMainForm::EditCut() {
  if (QLineEdit *edit = FocusedEdit(ActiveAnalysisWindow()))
    edit->cut();
}

void TMainForm::EditCopy() {
  if (QLineEdit *edit = FocusedEdit(ActiveAnalysisWindow()))
    edit->copy();
}

// Copy and cut are turned off after any paste attempt, even when no edit had the focus.
void TMainForm::EditPaste() {
  AnalysisWindow *window = ActiveAnalysisWindow();
  if (!window)
    return;
  if (QLineEdit *edit = FocusedEdit(window))
    edit->paste();
  SetCopyCutEnabled(false);
}

// The path is kept for WriteFileHistory; all listed entries are shown, whether or not their files
// exist.
void TMainForm::ReadFileHistory() {
  HistoryFilePath = services_.paths.HistoryFile();
  history_.SetEntries(FileHistory::ReadList(HistoryFilePath));
  ShowFileHistory();
}

// Both writers write only into a history file that is there.
void TMainForm::WriteFileHistory(const QByteArray &list) {
  if (HistoryFilePath.isEmpty() || !QFileInfo(HistoryFilePath).isFile())
    return;
  platform::WriteFileWhole(HistoryFilePath, list);
}

// Labels count from zero and carry the path with each & doubled. For example, slot 0 holding
// a&b.RQF gets the text 0a&&b.RQF, shown as 0a&b.RQF. The item's data keeps the raw path for
// File_historyClick, and paths beyond kSlots are not shown.
void TMainForm::ShowHistoryItems(const QStringList &paths) {
  for (int i = 0; i < FileHistory::kSlots; ++i) {
    QAction *item = File_history[i];
    const bool shown = i < paths.size();
    const QString path = shown ? paths[i] : QString();
    // A '&' in a path is no mnemonic.
    item->setText(shown ? QString::number(i) + QString(path).replace("&", "&&") : QString());
    item->setData(path);
    item->setVisible(shown);
  }
  File_line3->setVisible(!paths.isEmpty());
}

// At start every listed path is shown; after a change only those whose files are there.
void TMainForm::ShowFileHistory() { ShowHistoryItems(history_.Entries()); }

void TMainForm::RefreshFileHistory() {
  QStringList existing;
  for (const QString &path : history_.Entries())
    if (QFileInfo::exists(path))
      existing << path;
  ShowHistoryItems(existing);
}

// Refreshes only when Add reports a change.
void TMainForm::AddToFileHistory(const QString &path) {
  if (history_.Add(path))
    RefreshFileHistory();
}

// Opening from the history does not add the path again. A missing file reaches OpenProjectFile,
// which reports it, while a path without the exact .RQF extension gets the history error.
void TMainForm::File_historyClick(int item) {
  const QString path = File_history[item]->data().toString();
  if (path.endsWith(".RQF"))
    OpenProjectFile(path);
  else
    ShowError(edition_.texts.Get("msg.HistoryOpenError"));
}

// Disabling as well as hiding keeps the toolbar's buttons from acting while it is off.
void TMainForm::ViewToolbarClick() {
  const bool on = ViewToolbar->isChecked();
  SpeedBar->setEnabled(on);
  SpeedBar->setVisible(on);
}

void TMainForm::ViewStatusbarClick() {
  const bool on = ViewStatusbar->isChecked();
  StatusLine->setEnabled(on);
  StatusLine->setVisible(on);
}

// Deletes the entries of the last showing, separator included, before adding new ones. Entries are
// numbered from 1 with a mnemonic, and the active child is ticked. Each lambda captures a child
// that is open at the time the menu is built.
void TMainForm::FillWindowList() {
  for (QAction *item : windowList_)
    delete item;
  windowList_.clear();
  const QList<QMdiSubWindow *> children = Children();
  if (children.isEmpty())
    return;
  windowList_ << WindowMenu->addSeparator();
  for (int i = 0; i < children.size(); ++i) {
    QMdiSubWindow *child = children[i];
    QAction *item = WindowMenu->addAction(QString("&%1 %2").arg(i + 1).arg(child->windowTitle()));
    item->setCheckable(true);
    item->setChecked(child == ClientArea->activeSubWindow());
    connect(item, &QAction::triggered, this,
            [this, child] { ClientArea->setActiveSubWindow(child); });
    windowList_ << item;
  }
}

// Minimized children are left where they are. The integer division leaves any remainder unused: a
// 700-pixel-high area holding three windows gives rows of 233 at 0, 233 and 466, and the last
// pixel row stays empty.
void TMainForm::TileChildren(Qt::Orientation orientation) {
  QList<QMdiSubWindow *> shown;
  for (QMdiSubWindow *child : Children())
    if (!child->isMinimized())
      shown << child;
  if (shown.isEmpty())
    return;
  const QRect area = ClientArea->viewport()->rect();
  const int n = static_cast<int>(shown.size());
  for (int i = 0; i < n; ++i) {
    shown[i]->showNormal();
    if (orientation == Qt::Horizontal) {
      const int h = area.height() / n;
      shown[i]->setGeometry(0, i * h, area.width(), h);
    } else {
      const int w = area.width() / n;
      shown[i]->setGeometry(i * w, 0, w, area.height());
    }
  }
}

// Horizontal tiling stacks the windows one above the other, each as wide as the frame.
void TMainForm::WindowTiltleHorClick() { TileChildren(Qt::Horizontal); }

void TMainForm::WindowTitleVerClick() { TileChildren(Qt::Vertical); }

// The size is the room below and right of the furthest window, but never less than half the area.
// For example, a viewport of 800 by 600 with the last window at (60, 60) gives 740 by 540, while a
// last window at (500, 400) gives 300 by 200, raised to 400 by 300.
void TMainForm::WindowCascade() {
  ClientArea->cascadeSubWindows();
  // The cascade places the windows one title bar apart but sizes each by its size hint, which
  // leaves a web view a few pixels: each window takes the room the last one leaves instead.
  const QList<QMdiSubWindow *> children = Children();
  QPoint last;
  for (const QMdiSubWindow *child : children)
    if (!child->isMinimized())
      last = QPoint(std::max(last.x(), child->x()), std::max(last.y(), child->y()));
  const QSize area = ClientArea->viewport()->size();
  const QSize size = (area - QSize(last.x(), last.y())).expandedTo(area / 2);
  for (QMdiSubWindow *child : children)
    if (!child->isMinimized())
      child->resize(size);
}

// A row wraps when the next window would pass the right edge, but the first window of a row is
// always placed. For example, with a width of 500 and windows 160 wide, they go at x 0, 160 and
// 320, and the fourth starts a new row one window height higher. The +1 puts each window's bottom
// edge on the area's bottom pixel row.
void TMainForm::WindowArrange() {
  // The minimised windows are lined up along the bottom of the frame.
  const QRect area = ClientArea->viewport()->rect();
  int x = 0;
  int y = area.bottom();
  for (QMdiSubWindow *child : Children()) {
    if (!child->isMinimized())
      continue;
    const QSize size = child->size();
    if (x > 0 && x + size.width() > area.width()) {
      x = 0;
      y -= size.height();
    }
    child->move(x, y - size.height() + 1);
    x += size.width();
  }
}

// Modal: this returns once the box is closed.
void TMainForm::ShowAboutBox() { AboutBox->exec(); }

// Each click opens a further browser. The tools show from the first one on, and the count tracks
// how many are open.
void TMainForm::ViewBrowserClick() {
  ShowBrowserTools(true);
  auto *browser = new TWebshow(*this);
  connect(browser, &TWebshow::Closed, this, &TMainForm::BrowserClosed);
  AddChild(browser);
  browser->setWindowTitle(platform::HomeAddress());
  ++BrowserCount;
}

// A browser's close also counts as a child close, and the browser tools hide once the last browser
// is gone.
void TMainForm::BrowserClosed() {
  ChildClosed();
  if (--BrowserCount == 0)
    ShowBrowserTools(false);
}

// The current child, even while the focus is in the toolbar's address box.
TWebshow *TMainForm::ActiveBrowser() const {
  QMdiSubWindow *window = ClientArea->currentSubWindow();
  return window ? dynamic_cast<TWebshow *>(window->widget()) : nullptr;
}

void TMainForm::sbtn_ffClick() {
  if (TWebshow *browser = ActiveBrowser())
    browser->CWebbrow->Back();
}

void TMainForm::sbtn_bbClick() {
  if (TWebshow *browser = ActiveBrowser())
    browser->CWebbrow->Forward();
}

void TMainForm::sbtn_stopClick() {
  if (TWebshow *browser = ActiveBrowser())
    browser->CWebbrow->Stop();
}

void TMainForm::sbtn_refreshClick() {
  if (TWebshow *browser = ActiveBrowser())
    browser->CWebbrow->Reload();
}

void TMainForm::sbtn_uhomeClick() {
  if (TWebshow *browser = ActiveBrowser())
    browser->CWebbrow->Home();
}

// Acts only on Return or Enter, with text in the box and a browser current. Both the typed address
// and the location the browser reports right after Navigate are appended to the list, duplicates
// included, and the box then shows that location.
void TMainForm::cbo_urlKeyPress(int key) {
  const QString address = cbo_url->currentText();
  TWebshow *browser = ActiveBrowser();
  if ((key != Qt::Key_Return && key != Qt::Key_Enter) || address.isEmpty() || !browser)
    return;
  browser->CWebbrow->Navigate(address);
  cbo_url->addItem(address);
  const QString location = browser->CWebbrow->Location();
  cbo_url->addItem(location);
  cbo_url->setEditText(location);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event) {
  // Both the box and its line edit are watched, since a typed key may reach either one.
  if ((watched == cbo_url || watched == cbo_url->lineEdit()) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    cbo_urlKeyPress(key);
    // Return and Enter are consumed so the box does not also act on them; every other key goes on
    // to the box as usual.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
  }
  return QMainWindow::eventFilter(watched, event);
}
