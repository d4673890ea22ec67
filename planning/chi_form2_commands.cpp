// The commands of the planning window around its inputs: the project description and the date,
// the quick menu, scrolling the data area, help, the file panel, hiding the project description,
// and the automatic and manual modes.
#include "planning/chi_form2.h"

#include "analysis/input_commits.h"
#include "analysis/window_panels.h"
#include "planning/demand_flow.h"
#include "planning/planning_inputs.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/panel_status_bar.h"
#include "shell/edition.h"
#include "shell/frame.h"
#include "shell/services.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

const QColor kHighlight(192, 220, 192);

} // namespace

void TChiForm2::WireCommands() {
  for (QWidget *control : std::initializer_list<QWidget *>{sbox_data->viewport(), gbox_flow,
                                                           gbox_result, DateTimePicker})
    control->installEventFilter(this);
  for (QLineEdit *edit : BasicDataEdits())
    edit->installEventFilter(this);
  // Every text the user changes marks the window, so that closing it asks to save.
  for (QLineEdit *edit : findChildren<QLineEdit *>())
    connect(edit, &QLineEdit::textEdited, this, &TChiForm2::MarkModified);
  connect(DateTimePicker, &QDateEdit::userDateChanged, this, &TChiForm2::DateTimePickerChange);
  connect(HContent, &QAction::triggered, this,
          [this] { main_.services().help.Show(platform::Help::Command::Contents); });
  connect(HIndex, &QAction::triggered, this,
          [this] { main_.services().help.Show(platform::Help::Command::Index); });
  connect(HAbout, &QAction::triggered, this, [this] { main_.ShowAboutBox(); });
  connect(panel_file, &form_parts::FilePanel::FileChosen, this, &TChiForm2::FileListBox1DblClick);
  connect(btn_hide, &QPushButton::clicked, this, &TChiForm2::btn_hideClick);
  connect(btn_openfile, &QPushButton::clicked, this, &TChiForm2::btn_openfileClick);
  connect(btn_com, &QPushButton::clicked, this, &TChiForm2::btn_comClick);
  for (QAction *mode : {M_Auto, M_Manual})
    connect(mode, &QAction::triggered, this, &TChiForm2::M_AutoClick);
}

bool TChiForm2::eventFilter(QObject *watched, QEvent *event) {
  if (InputEvent(watched, event) || CommandEvent(watched, event))
    return true;
  return QWidget::eventFilter(watched, event);
}

bool TChiForm2::CommandEvent(QObject *watched, QEvent *event) {
  const std::optional<int> key = form_parts::HandlerKey(*this, event);
  if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && BasicDataEdits().contains(edit)) {
    if (key)
      BasicDataKeyDown(*edit, *key);
    else if (event->type() == QEvent::MouseButtonRelease)
      ApplyEditMenuRule(edit, false);
    return false;
  }
  if (watched == DateTimePicker) {
    if (event->type() == QEvent::KeyPress && key == Qt::Key_F1)
      ShowHelpTopic(planning::kBasicDataHelp);
    return false;
  }
  if (watched != sbox_data->viewport() && watched != gbox_flow && watched != gbox_result)
    return false;
  // A click on the data area or on the demand and result groups lets the wheel scroll the data
  // area.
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

// Clicking into an edit sets Paste from the clipboard and Copy and Cut from the edit's
// selection: the project description when the edit can take the focus, the demand edits when
// they have it.
void TChiForm2::ApplyEditMenuRule(QLineEdit *edit, bool needsFocus) {
  if (needsFocus ? !edit->hasFocus() : !edit->isVisible() || !edit->isEnabled())
    return;
  SetPasteEnabled();
  SetCopyCutEnabled(edit->hasSelectedText());
}

void TChiForm2::ShowHelpTopic(int topic) {
  main_.services().help.Show(platform::Help::Command::Context, topic);
}

// Scrolls the data area to the chosen group and highlights it; the last item scrolls to the top
// and highlights none.
void TChiForm2::cbo_fastChange() {
  QWidget *const groups[] = {panel_basdata, gbox_geo, gbox_los, gbox_flow, gbox_result};
  const int item = cbo_fast->currentIndex();
  QWidget *target = item >= 0 && item < std::ssize(groups) ? groups[item] : nullptr;
  for (QWidget *group : groups)
    HighlightGroup(group, group == target);
  const int top = target ? target->mapTo(sbox_data->widget(), QPoint(0, 0)).y() : 0;
  sbox_data->verticalScrollBar()->setValue(top);
}

void TChiForm2::HighlightGroup(QWidget *group, bool on) {
  QPalette colours = group->palette();
  colours.setColor(QPalette::Window, on ? kHighlight : palette().color(QPalette::Button));
  group->setPalette(colours);
  group->setAutoFillBackground(true);
}

// The project description takes any text: a key in a changed edit marks the window, Enter (or
// leaving the edit) rewrites the report.
void TChiForm2::BasicDataKeyDown(QLineEdit &edit, int key) {
  if (edit.isModified()) {
    MarkModified();
    if (form_parts::IsEnterKey(key))
      WriteReport();
  }
  if (key == Qt::Key_F1)
    ShowHelpTopic(planning::kBasicDataHelp);
}

void TChiForm2::DateTimePickerChange() {
  MarkModified();
  WriteReport();
}

void TChiForm2::FileListBox1DblClick(const QString &path) {
  form_parts::OpenChosenFile(main_, path);
}

// Hiding the project description shows the button that brings it back; the groups below move
// up into its place, and back down when it is shown again.
void TChiForm2::btn_hideClick() {
  btn_openfile->show();
  panel_basdata->hide();
}

void TChiForm2::btn_openfileClick() {
  btn_openfile->hide();
  panel_basdata->show();
}

// Both mode items toggle the mode, also the one already checked. The switch computes nothing:
// in manual mode the compute button looks the widths up, back in automatic mode the next
// computation does.
void TChiForm2::M_AutoClick() {
  AutoMode = !AutoMode;
  const QString mode = AutoMode ? "Auto" : "Manual";
  main_.services().dialogs.MessageBox(this, texts().Get("msg." + mode + "ModeSet"),
                                      texts().Get("MainForm.Caption"), platform::Icon::None,
                                      platform::Buttons::Ok);
  child_SBar->SetPanelText(1, texts().Get("msg." + mode + "ModePanel"));
  M_Auto->setChecked(AutoMode);
  M_Manual->setChecked(!AutoMode);
  btn_com->setEnabled(!AutoMode);
}

// Looks the widths up for the flow as shown: SFd to five significant digits. An empty SFd (the
// inputs give none) looks nothing up.
void TChiForm2::btn_comClick() {
  if (const std::optional<float> sfd = planning::ReadFlowText(lab_SFd->text().toStdString()))
    ShowLaneWidth(*sfd);
}
