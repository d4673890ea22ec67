/*
 * Holds the behaviour shared by the analysis windows: the split form, the quick menu, the mode and
 * help menus, the modified state and the project description. BuildForm creates the scroll areas,
 * the report view, the status bar and the menus, and WireCommonCommands connects widgets that
 * BuildForm creates, so it must run after it. MarkModified sets isModified_ and enables the
 * frame's save and undo commands, and FormActivate and closeEvent read that flag back. eventFilter
 * hands each watched event first to InputEvent and then to CommandEvent. CollectBasicData and
 * ShowBasicData move the description between the edits and a ProjectRecord, and WriteRecord saves
 * a record through formatProjectRecord.
 */
#include "analysis/project_window.h"

#include "analysis/edition.h"
#include "analysis/form_parts.h"
#include "analysis/help_topics.h"
#include "analysis/input_commits.h"
#include "analysis/input_rules.h"
#include "analysis/project_record.h"
#include "analysis/report_file.h"
#include "analysis/report_markup.h"
#include "analysis/window_panels.h"
#include "frame/frame.h"
#include "frame/services.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/panel_status_bar.h"
#include "platform/report_view.h"
#include "platform/whole_file.h"

#include <QAction>
#include <QBoxLayout>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTime>
#include <QWheelEvent>

#include <filesystem>

namespace {

// The background of the quick-menu group chosen in cbo_fast; every other group goes back to the
// window's button colour.
const QColor kHighlight(192, 220, 192);

// The project-description texts of the record in the order of the window's edits.
template <class Record> auto BasicDataTexts(Record &r) {
  // CollectBasicData and ShowBasicData pair these pointers with BasicDataEdits() by index, so this
  // order must match the panel's edit order. A const record yields pointers to const.
  return std::array{&r.Analyst,  &r.Agency, &r.AnalysisPeriod, &r.FromTo,
                    &r.RoadName, &r.Owner,  &r.AnalysisYear,   &r.ProjectSummary};
}

std::string Text(const QLabel *label) { return label->text().toStdString(); }
std::string Text(const QLineEdit *edit) { return edit->text().toStdString(); }

} // namespace

using form_parts::Named;

ProjectWindow::ProjectWindow(Frame &main) : QWidget(nullptr), main_(main) {}

const TextSet &ProjectWindow::texts() const { return main_.edition().texts; }

// The frame's save and undo commands are shared, so each activation sets them from this window's
// own flag.
void ProjectWindow::FormActivate() {
  main_.SetSaveEnabled(isModified_);
  main_.SetUndoEnabled(isModified_);
  main_.ShowBrowserTools(false);
}

// Each edit undoes its own last change, and Recompute runs once after all of them rather than once
// per edit.
void ProjectWindow::Undo() {
  for (QLineEdit *edit : EditTargets())
    edit->undo();
  Recompute();
}

// closeEvent reads this flag after FileSave to learn whether the save took effect.
void ProjectWindow::MarkModified() {
  isModified_ = true;
  main_.SetSaveEnabled(true);
  main_.SetUndoEnabled(true);
}

void ProjectWindow::SetCopyCutEnabled(bool on) { main_.SetCopyCutEnabled(on); }

// With no clipboard data, or data without text, paste is disabled.
void ProjectWindow::SetPasteEnabled() {
  const QMimeData *data = QGuiApplication::clipboard()->mimeData();
  main_.SetPasteEnabled(data && data->hasText());
}

void ProjectWindow::ShowError(const QString &text) {
  platform::ShowError(main_.services().dialogs, this, text, texts().Get("msg.ErrorCaption"));
}

void ProjectWindow::ShowFailure(const QString &text) {
  platform::ShowError(main_.services().dialogs, this, text, texts().Get("msg.FailureCaption"));
}

// CreateReportFile receives the report folder and the current hour, minute and second. The chosen
// path is stored in ReportFile, which ShowReportPage writes to, so this must run first.
void ProjectWindow::FixReportFile() {
  const QTime now = QTime::currentTime();
  const analysis::ReportFileResult page = analysis::CreateReportFile(
      std::filesystem::path(QFile::encodeName(main_.services().paths.ReportFolder()).toStdString()),
      {now.hour(), now.minute(), now.second()});
  ReportFile = QFile::decodeName(page.path.c_str());
}

// On a failed write, the report view and a failure box both show the error and nothing is
// navigated. Otherwise the view loads the file that was just written.
void ProjectWindow::ShowReportPage(const std::string &page) {
  const analysis::ReportFileResult written = analysis::WriteReportFile(
      std::filesystem::path(QFile::encodeName(ReportFile).toStdString()), page);
  if (!written.ok()) {
    const QString error = QString::fromStdString(written.error);
    CppWeb->ShowMessage(error);
    ShowFailure(error);
    return;
  }
  CppWeb->Navigate(ReportFile);
}

// A hidden or disabled edit leaves the frame's edit commands as they are. Otherwise paste follows
// the clipboard, and copy and cut follow the edit's selection.
void ProjectWindow::ApplyEditMenuRule(QLineEdit *edit) {
  if (!edit->isVisible() || !edit->isEnabled())
    return;
  SetPasteEnabled();
  SetCopyCutEnabled(edit->hasSelectedText());
}

QList<QLineEdit *> ProjectWindow::BasicDataEdits() const { return panel_basdata->Edits(); }

// A basic-data edit that changed without a key reaching BasicDataKeyDown still reports its own
// isModified, so it counts here as well.
bool ProjectWindow::HasUnsavedChanges() const {
  if (isModified_)
    return true;
  for (QLineEdit *edit : BasicDataEdits())
    if (edit->isModified())
      return true;
  return false;
}

// Cancel keeps the window open and No closes it unsaved. Yes closes it only when FileSave has
// cleared isModified_. ChildClosed is called only on the path that accepts the close.
void ProjectWindow::closeEvent(QCloseEvent *event) {
  if (HasUnsavedChanges()) {
    platform::Dialogs &dialogs = main_.services().dialogs;
    dialogs.Beep(platform::Sound::Exclamation);
    const QString prompt =
        texts().Get("msg.SavePromptBefore") + PromptName + texts().Get("msg.SavePromptAfter");
    const platform::Answer answer =
        dialogs.MessageBox(this, prompt, texts().Get("msg.SavePromptCaption"), platform::Icon::None,
                           platform::Buttons::YesNoCancel);
    if (answer == platform::Answer::Cancel) {
      event->ignore();
      return;
    }
    if (answer == platform::Answer::Yes) {
      main_.FileSave(*this);
      // A save that failed or was cancelled leaves the flag set, and the window then stays open.
      if (isModified_) {
        event->ignore();
        return;
      }
    }
  }
  main_.ChildClosed();
  event->accept();
}

// statusPanelWidth sets the first status panel; panel 1 is right-aligned and holds the mode text
// that M_AutoClick writes.
void ProjectWindow::BuildForm(int statusPanelWidth) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  split_main = Named(new QSplitter(Qt::Vertical, this), "split_main");
  layout->addWidget(split_main, 1);

  sbox_main = Named(new QScrollArea(split_main), "sbox_main");
  sbox_main->setWidgetResizable(true);
  auto *inputs = new QWidget(sbox_main);
  auto *columns = new QHBoxLayout(inputs);
  // The left column keeps its own width, while the data area takes all the extra width (stretch
  // 1).
  columns->addWidget(BuildLeftColumn());
  columns->addWidget(BuildDataArea(), 1);
  sbox_main->setWidget(inputs);

  CppWeb = main_.services().reportViews(split_main);
  CppWeb->setObjectName("CppWeb");
  split_main->addWidget(sbox_main);
  split_main->addWidget(CppWeb);
  // The sizes act as proportions: the inputs get 3/5 of the splitter's height and the report gets
  // 2/5.
  split_main->setSizes({3000, 2000});

  child_SBar = Named(new platform::PanelStatusBar({statusPanelWidth, 0}, this), "child_SBar");
  child_SBar->SetPanelAlignment(1, Qt::AlignRight);
  layout->addWidget(child_SBar);

  MMenu = NewMenu("MMenu");
  M_Manual = NewMenuItem(MMenu, "M_Manual");
  M_Auto = NewMenuItem(MMenu, "M_Auto");
  for (QAction *mode : {M_Manual, M_Auto})
    mode->setCheckable(true);
  // M_AutoClick keeps the checks on M_Auto and M_Manual opposite.
  M_Auto->setChecked(true);
  HMenu = NewMenu("HMenu");
  HContent = NewMenuItem(HMenu, "HContent", QKeySequence("Ctrl+H"));
  HIndex = NewMenuItem(HMenu, "HIndex");
  HMenu->addSeparator();
  HAbout = NewMenuItem(HMenu, "HAbout");
}

// Row 0 holds the title across two columns, row 1 the description panel and row 2 the hidden
// reopen button; BuildInputGroups then adds its groups to the same grid.
QWidget *ProjectWindow::BuildDataArea() {
  sbox_data = Named(new QScrollArea(this), "sbox_data");
  sbox_data->setWidgetResizable(true);
  auto *area = new QWidget(sbox_data);
  auto *stack = new QGridLayout(area);
  panel_title = Named(new QLabel(area), "panel_title");
  panel_title->setAlignment(Qt::AlignCenter);
  // The title takes the label's font, 6 points larger and bold.
  QFont big = panel_title->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  panel_title->setFont(big);
  stack->addWidget(panel_title, 0, 0, 1, 2);
  panel_basdata = new form_parts::BasicDataPanel(area);
  edt_anaman = panel_basdata->edt_anaman;
  edt_compan = panel_basdata->edt_compan;
  edt_anatime = panel_basdata->edt_anatime;
  edt_FD = panel_basdata->edt_FD;
  edt_junction = panel_basdata->edt_junction;
  edt_jurisdict = panel_basdata->edt_jurisdict;
  edt_anayear = panel_basdata->edt_anayear;
  edt_prodescript = panel_basdata->edt_prodescript;
  DateTimePicker = panel_basdata->DateTimePicker;
  btn_hide = panel_basdata->btn_hide;
  stack->addWidget(panel_basdata, 1, 0, 1, 2);
  btn_openfile = Named(new QPushButton(area), "btn_openfile");
  btn_openfile->hide();
  stack->addWidget(btn_openfile, 2, 0, Qt::AlignLeft);
  BuildInputGroups(*stack, area);
  sbox_data->setWidget(area);
  return sbox_data;
}

QMenu *ProjectWindow::NewMenu(const char *name) { return Named(new QMenu(this), name); }

// The action is added to the menu but reparented to the window, so the window owns it and its
// shortcut.
QAction *ProjectWindow::NewMenuItem(QMenu *menu, const char *name, const QKeySequence &keys) {
  QAction *action = menu->addAction(QString());
  action->setParent(this);
  action->setObjectName(name);
  action->setShortcut(keys);
  return action;
}

// Items and groups are matched by index. The combo is placed right after lab_fast only when
// lab_fast's parent has a box layout; otherwise it is only parented. Its last item is selected at
// the start.
void ProjectWindow::AddQuickMenu(const QStringList &items, const QList<QWidget *> &groups) {
  quickMenuGroups_ = groups;
  cbo_fast = Named(new QComboBox(lab_fast->parentWidget()), "cbo_fast");
  cbo_fast->addItems(items);
  cbo_fast->setCurrentIndex(cbo_fast->count() - 1);
  cbo_fast->setStyleSheet("color: #800000; background-color: #ffff80");
  if (auto *column = qobject_cast<QBoxLayout *>(lab_fast->parentWidget()->layout()))
    column->insertWidget(column->indexOf(lab_fast) + 1, cbo_fast);
  connect(cbo_fast, &QComboBox::activated, this, &ProjectWindow::cbo_fastChange);
}

// Scrolls the data area to the chosen group and highlights it; the last item scrolls to the
// top and highlights none.
void ProjectWindow::cbo_fastChange() {
  const int item = cbo_fast->currentIndex();
  // An index with no group, for example item 4 when there are 4 groups, gives no target: nothing
  // is highlighted and the area scrolls to 0.
  QWidget *target = item >= 0 && item < quickMenuGroups_.size() ? quickMenuGroups_[item] : nullptr;
  for (QWidget *group : quickMenuGroups_)
    HighlightGroup(group, group == target);
  // The group's y offset inside the scrolled widget becomes the scroll value, which brings the
  // group's top edge to the top; the scroll bar clamps values beyond its range.
  const int top = target ? target->mapTo(sbox_data->widget(), QPoint(0, 0)).y() : 0;
  sbox_data->verticalScrollBar()->setValue(top);
}

void ProjectWindow::HighlightGroup(QWidget *group, bool on) {
  QPalette colours = group->palette();
  // Without setAutoFillBackground the Window colour would not be painted.
  colours.setColor(QPalette::Window, on ? kHighlight : palette().color(QPalette::Button));
  group->setPalette(colours);
  group->setAutoFillBackground(true);
}

void ProjectWindow::WireCommonCommands() {
  // The installed filters route these controls' events through eventFilter.
  for (QWidget *control : std::initializer_list<QWidget *>{sbox_data->viewport(), DateTimePicker})
    control->installEventFilter(this);
  for (QLineEdit *edit : BasicDataEdits())
    edit->installEventFilter(this);
  connect(DateTimePicker, &QDateEdit::userDateChanged, this, &ProjectWindow::DateTimePickerChange);
  connect(HContent, &QAction::triggered, this,
          [this] { main_.services().help.Show(platform::Help::Command::Contents); });
  connect(HIndex, &QAction::triggered, this,
          [this] { main_.services().help.Show(platform::Help::Command::Index); });
  connect(HAbout, &QAction::triggered, this, &ProjectWindow::HAboutClick);
  connect(panel_file, &form_parts::FilePanel::FileChosen, this,
          &ProjectWindow::FileListBox1DblClick);
  connect(btn_hide, &QPushButton::clicked, this, &ProjectWindow::btn_hideClick);
  connect(btn_openfile, &QPushButton::clicked, this, &ProjectWindow::btn_openfileClick);
  // Both actions reach M_AutoClick, which toggles the mode whichever one is triggered.
  for (QAction *mode : {M_Auto, M_Manual})
    connect(mode, &QAction::triggered, this, &ProjectWindow::M_AutoClick);
}

bool ProjectWindow::eventFilter(QObject *watched, QEvent *event) {
  // When InputEvent takes an event, CommandEvent does not see it; an event taken by neither goes
  // to the default handler.
  if (InputEvent(watched, event) || CommandEvent(watched, event))
    return true;
  return QWidget::eventFilter(watched, event);
}

// Returns true for every event of a basic-data edit or of the date picker, after the routing
// below, and false for any other object.
bool ProjectWindow::BasicDataEvent(QObject *watched, QEvent *event) {
  const std::optional<int> key = form_parts::HandlerKey(*this, event);
  if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && BasicDataEdits().contains(edit)) {
    if (key)
      BasicDataKeyDown(*edit, *key);
    else if (event->type() == QEvent::MouseButtonRelease)
      ApplyEditMenuRule(edit);
    return true;
  }
  if (watched == DateTimePicker) {
    if (event->type() == QEvent::KeyPress && key == Qt::Key_F1)
      ShowHelpTopic(analysis::kBasicDataHelpId);
    return true;
  }
  return false;
}

bool ProjectWindow::DataAreaEvent(QEvent *event) {
  // A press only gives the scroll area focus; returning false passes the press on.
  if (event->type() == QEvent::MouseButtonPress) {
    sbox_data->setFocus(Qt::MouseFocusReason);
    return false;
  }
  if (event->type() == QEvent::Wheel && sbox_data->hasFocus()) {
    QScrollBar *bar = sbox_data->verticalScrollBar();
    // The raw angle delta is applied in pixels: one usual notch of 120 moves the bar up by 120.
    bar->setValue(bar->value() - static_cast<QWheelEvent *>(event)->angleDelta().y());
    return true;
  }
  return false;
}

void ProjectWindow::InputKeyDown(QLineEdit &edit, int key) {
  // The edit must already have a rule in inputRules_, since the looked-up entry is dereferenced
  // without a check.
  const analysis::InputRule &rule = *inputRules_.value(&edit);
  // committing_ blocks a second commit while the dialogs of a commit in progress are open.
  if (edit.isModified() && !committing_) {
    MarkModified();
    if (form_parts::IsEnterKey(key)) {
      // The rollback sets committing_ back to its old value when the scope ends, whichever way it
      // ends.
      QScopedValueRollback<bool> commit(committing_, true);
      ApplyOutcome(edit, rule, analysis::CommitInput(rule, edit.text().toStdString(), AutoMode));
    }
  }
  if (key == Qt::Key_F1)
    ShowHelpTopic(rule.helpId);
}

void ProjectWindow::ApplyOutcome(QLineEdit &edit, const analysis::InputRule &rule,
                                 const analysis::InputOutcome &outcome) {
  // The error is shown before ResolveOutcome, which can show its own dialogs, and before the
  // update is applied.
  if (!outcome.error.empty())
    ShowFailure(QString::fromStdString(outcome.error));
  ApplyUpdate(edit, rule, form_parts::ResolveOutcome(this, main_.services().dialogs, outcome));
}

// The project description takes any text: a key in a changed edit marks the window, Enter (or
// leaving the edit) rewrites the report.
void ProjectWindow::BasicDataKeyDown(QLineEdit &edit, int key) {
  if (edit.isModified()) {
    MarkModified();
    if (form_parts::IsEnterKey(key))
      WriteReport();
  }
  if (key == Qt::Key_F1)
    ShowHelpTopic(analysis::kBasicDataHelpId);
}

void ProjectWindow::DateTimePickerChange() {
  // The picker has no Enter step, so each date change marks the window and rewrites the report at
  // once.
  MarkModified();
  WriteReport();
}

void ProjectWindow::FileListBox1DblClick(const QString &path) {
  form_parts::OpenChosenFile(main_, path);
}

// Hiding the project description shows the button that brings it back; the groups below move
// up into its place, and back down when it is shown again.
void ProjectWindow::btn_hideClick() {
  btn_openfile->show();
  panel_basdata->hide();
}

void ProjectWindow::btn_openfileClick() {
  btn_openfile->hide();
  panel_basdata->show();
}

// Both mode items toggle the mode, also the one already checked.
void ProjectWindow::M_AutoClick() {
  // ModeChanged runs last, so it sees the new AutoMode and the updated checks.
  AutoMode = !AutoMode;
  const QString mode = AutoMode ? "Auto" : "Manual";
  main_.services().dialogs.MessageBox(this, texts().Get("msg." + mode + "ModeSet"),
                                      texts().Get("MainForm.Caption"), platform::Icon::None,
                                      platform::Buttons::Ok);
  child_SBar->SetPanelText(1, texts().Get("msg." + mode + "ModePanel"));
  M_Auto->setChecked(AutoMode);
  M_Manual->setChecked(!AutoMode);
  ModeChanged();
}

void ProjectWindow::HAboutClick() { main_.ShowAboutBox(); }

void ProjectWindow::ShowHelpTopic(int topic) {
  main_.services().help.Show(platform::Help::Command::Context, topic);
}

bool ProjectWindow::WriteRecord(const QString &path, const analysis::ProjectRecord &record) {
  const std::string text = analysis::formatProjectRecord(record);
  // An empty text means formatProjectRecord knows no record for this kind. False is then returned
  // without touching the file.
  return !text.empty() && platform::WriteFileWhole(path, QByteArray::fromStdString(text));
}

void ProjectWindow::CollectBasicData(analysis::ProjectRecord &r) const {
  // The date is always taken from the picker, so a collected record never lacks AnalysisDate.
  r.Kind = Tag();
  r.Title = Text(panel_title);
  const QList<QLineEdit *> edits = BasicDataEdits();
  const auto texts = BasicDataTexts(r);
  for (int i = 0; i < edits.size(); ++i)
    *texts[i] = Text(edits[i]);
  const QDate date = DateTimePicker->date();
  r.AnalysisDate = analysis::RecordDate{date.year(), date.month(), date.day()};
}

void ProjectWindow::ShowBasicData(const analysis::ProjectRecord &r) {
  // Only the title and the description edits are filled; the record's Kind and date are not
  // applied here.
  panel_title->setText(QString::fromStdString(r.Title));
  const QList<QLineEdit *> edits = BasicDataEdits();
  const auto texts = BasicDataTexts(r);
  for (int i = 0; i < edits.size(); ++i)
    edits[i]->setText(QString::fromStdString(*texts[i]));
}

// The date arrives already formatted by the caller. Each field takes the name of the widget its
// text comes from.
analysis::BasicData ProjectWindow::ReportBasicData(const QString &date) const {
  analysis::BasicData b;
  b.panel_title = Text(panel_title);
  b.edt_anaman = Text(edt_anaman);
  b.edt_junction = Text(edt_junction);
  b.edt_compan = Text(edt_compan);
  b.edt_FD = Text(edt_FD);
  b.edt_jurisdict = Text(edt_jurisdict);
  b.DateTimePicker = date.toStdString();
  b.edt_anatime = Text(edt_anatime);
  b.edt_anayear = Text(edt_anayear);
  b.edt_prodescript = Text(edt_prodescript);
  return b;
}
