// The commands around the inputs of the analysis windows: the quick menu, scrolling the data
// area, the project-description edits and the date, help, the file panel, hiding the project
// description, and the automatic and manual modes.
#include "analysis/chi_form.h"

#include "analysis/checked_form.h"
#include "analysis/help_topics.h"
#include "analysis/numbers.h"
#include "analysis/window_panels.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/panel_status_bar.h"
#include "platform/radio_group.h"
#include "shell/edition.h"
#include "shell/frame.h"
#include "shell/services.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

const QColor kHighlight(192, 220, 192);

} // namespace

void TChiForm::WireCommands() {
  for (QWidget *control : std::initializer_list<QWidget *>{
           sbox_data->viewport(), gbox_result, gbox_newResult, DateTimePicker, Cbo_LSep, Cbo_RSep})
    control->installEventFilter(this);
  for (QLineEdit *edit : BasicDataEdits())
    edit->installEventFilter(this);
  connect(DateTimePicker, &QDateEdit::userDateChanged, this, &TChiForm::DateTimePickerChange);
  connect(HContent, &QAction::triggered, this,
          [this] { main_.services().help.Show(platform::Help::Command::Contents); });
  connect(HIndex, &QAction::triggered, this,
          [this] { main_.services().help.Show(platform::Help::Command::Index); });
  connect(panel_file, &form_parts::FilePanel::FileChosen, this, &TChiForm::FileListBox1DblClick);
  connect(btn_hide, &QPushButton::clicked, this, &TChiForm::btn_hideClick);
  connect(btn_openfile, &QPushButton::clicked, this, &TChiForm::btn_openfileClick);
  for (QAction *mode : {M_Auto, M_Manual})
    connect(mode, &QAction::triggered, this, &TChiForm::M_AutoClick);
  connect(DataChecked, &QAction::triggered, this, &TChiForm::DataCheckedClick);
  connect(HAbout, &QAction::triggered, this, &TChiForm::HAboutClick);
}

bool TChiForm::CommandEvent(QObject *watched, QEvent *event) {
  const std::optional<int> key = HandlerKey(event);
  if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && BasicDataEdits().contains(edit)) {
    if (key)
      BasicDataKeyDown(*edit, *key);
    else if (event->type() == QEvent::MouseButtonRelease)
      ApplyEditMenuRule(edit);
    return false;
  }
  if (watched == DateTimePicker || watched == Cbo_LSep || watched == Cbo_RSep) {
    const bool separation = watched != DateTimePicker;
    if (event->type() == QEvent::KeyPress && key == Qt::Key_F1 &&
        (!separation || main_.edition().separationHelp))
      ShowHelpTopic(analysis::kBasicDataHelpId);
    return false;
  }
  if (watched != sbox_data->viewport() && watched != gbox_result && watched != gbox_newResult)
    return false;
  // A click on the data area or on a results group lets the wheel scroll the data area.
  if (event->type() == QEvent::MouseButtonPress) {
    sbox_data->setFocus(Qt::MouseFocusReason);
    return false;
  }
  if (event->type() == QEvent::Wheel && sbox_data->hasFocus()) {
    QScrollBar *bar = sbox_data->verticalScrollBar();
    bar->setValue(bar->value() - static_cast<QWheelEvent *>(event)->angleDelta().y());
    return true;
  }
  return false;
}

void TChiForm::ShowHelpTopic(int topic) {
  main_.services().help.Show(platform::Help::Command::Context, topic);
}

// The quick menu: the groups of the data area by their captions, and the way back to the top.
void TChiForm::CreateQuickMenu() {
  cbo_fast = new QComboBox(lab_fast->parentWidget());
  cbo_fast->setObjectName("cbo_fast");
  cbo_fast->addItem(texts().Get("msg.QuickMenuFirst"));
  for (const QString &group :
       {radgro_analysis->title(), gbox_geo->title(), gbox_signal->title(), gbox_flow->title()})
    cbo_fast->addItem(group);
  cbo_fast->addItem(texts().Get("msg.QuickMenuLast"));
  cbo_fast->setCurrentIndex(cbo_fast->count() - 1);
  cbo_fast->setStyleSheet("color: #800000; background-color: #ffff80");
  if (auto *column = qobject_cast<QBoxLayout *>(lab_fast->parentWidget()->layout()))
    column->insertWidget(column->indexOf(lab_fast) + 1, cbo_fast);
  connect(cbo_fast, &QComboBox::activated, this, &TChiForm::cbo_fastChange);
}

// Scrolls the data area to the chosen group and highlights it; the last item scrolls to the
// top and highlights none.
void TChiForm::cbo_fastChange() {
  QWidget *const groups[] = {panel_basdata, radgro_analysis, gbox_geo, gbox_signal, gbox_flow};
  const int item = cbo_fast->currentIndex();
  QWidget *target = item >= 0 && item < std::ssize(groups) ? groups[item] : nullptr;
  for (QWidget *group : groups)
    HighlightGroup(group, group == target);
  const int top = target ? target->mapTo(sbox_data->widget(), QPoint(0, 0)).y() : 0;
  sbox_data->verticalScrollBar()->setValue(top);
}

void TChiForm::HighlightGroup(QWidget *group, bool on) {
  QPalette colours = group->palette();
  colours.setColor(QPalette::Window, on ? kHighlight : palette().color(QPalette::Button));
  group->setPalette(colours);
  group->setAutoFillBackground(true);
}

// The project description takes any text: a key in a changed edit marks the window, Enter (or
// leaving the edit) rewrites the report.
void TChiForm::BasicDataKeyDown(QLineEdit &edit, int key) {
  if (edit.isModified()) {
    MarkModified();
    if (IsEnterKey(key))
      WriteReport();
  }
  if (key == Qt::Key_F1)
    ShowHelpTopic(analysis::kBasicDataHelpId);
}

void TChiForm::DateTimePickerChange() {
  MarkModified();
  WriteReport();
}

void TChiForm::FileListBox1DblClick(const QString &path) {
  form_parts::OpenChosenFile(main_, path);
}

// Hiding the project description shows the button that brings it back; the groups below move
// up into its place, and back down when it is shown again.
void TChiForm::btn_hideClick() {
  btn_openfile->show();
  panel_basdata->hide();
}

void TChiForm::btn_openfileClick() {
  btn_openfile->hide();
  panel_basdata->show();
}

// Both mode items toggle the mode, also the one already checked.
void TChiForm::M_AutoClick() {
  AutoMode = !AutoMode;
  const QString mode = AutoMode ? "Auto" : "Manual";
  main_.services().dialogs.MessageBox(this, texts().Get("msg." + mode + "ModeSet"),
                                      texts().Get("MainForm.Caption"), platform::Icon::None,
                                      platform::Buttons::Ok);
  child_SBar->SetPanelText(1, texts().Get("msg." + mode + "ModePanel"));
  M_Auto->setChecked(AutoMode);
  M_Manual->setChecked(!AutoMode);
  // Back in automatic mode the results follow the inputs again at once.
  if (AutoMode) {
    ComputeCapacity();
    WriteReport();
  }
}

// The window is shown first; a value that is no number is reported and the window keeps its
// last page.
void TChiForm::DataCheckedClick() {
  TCheckedForm *check = main_.CheckedForm;
  if (!check)
    return;
  check->show();
  check->raise();
  const std::optional<long long> q60 = analysis::scaledTruncated(edt_Q60->text().toStdString(), 1);
  const std::optional<long long> length =
      analysis::scaledTruncated(edt_length->text().toStdString(), 1);
  const std::optional<float> w90 = analysis::parseSingle(lab_W90->text().toStdString());
  auto whole = [](std::optional<long long> v) { return v && *v >= INT32_MIN && *v <= INT32_MAX; };
  for (const auto &[ok, text] :
       {std::pair{whole(q60), edt_Q60->text()}, std::pair{whole(length), edt_length->text()},
        std::pair{w90.has_value(), lab_W90->text()}})
    if (!ok) {
      ShowError(texts().Get("msg.NotANumber").arg(text));
      return;
    }
  check->Q60 = static_cast<std::int32_t>(*q60);
  check->SegmentLength = static_cast<std::int32_t>(*length);
  check->W90 = *w90;
  check->RunDataCheck(window_);
}

void TChiForm::HAboutClick() { main_.ShowAboutBox(); }
