// The numeric inputs of the analysis windows: an edit commits its text on Enter and when the
// user leaves it, an up-down click writes its edit. The input rules say what passes, what is
// shown and put back and what is recomputed; this file only applies what they say.
#include "analysis/chi_form.h"

#include "analysis/edition.h"
#include "analysis/input_commits.h"
#include "analysis/input_rules.h"
#include "frame/frame.h"
#include "frame/services.h"
#include "platform/dialogs.h"
#include "platform/panel_status_bar.h"
#include "platform/up_down.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <algorithm>

using analysis::InputRule;
using analysis::InputUpdate;

namespace {

QString Text(const std::string &text) { return QString::fromStdString(text); }

} // namespace

std::optional<int> TChiForm::HandlerKey(const QEvent *event) const {
  return form_parts::HandlerKey(*this, event);
}

void TChiForm::WireInputs() {
  for (const InputRule &rule : main_.edition().inputRules(window_)) {
    auto *edit = findChild<QLineEdit *>(rule.edit);
    Q_ASSERT(edit);
    inputRules_.insert(edit, &rule);
    // The longest text each edit takes differs between the two windows.
    if (rule.editMaxLength > 0)
      edit->setMaxLength(rule.editMaxLength);
    edit->installEventFilter(this);
    if (!rule.upDown.name)
      continue;
    // The edition's range and start of an up-down, and of the edit it is attached to.
    auto *upDown = findChild<platform::UpDown *>(rule.upDown.name);
    upDown->SetRange(rule.upDown.min, rule.upDown.max);
    upDown->SetPosition(rule.upDown.position);
    if (rule.upDown.attached)
      edit->setText(QString::fromUtf8(rule.initialText));
    connect(upDown, &platform::UpDown::Clicked, this, [this, &rule] { UpDownClick(rule); });
  }
  // A new separation type changes the computed labels at once; the report waits.
  for (QComboBox *separation : {Cbo_LSep, Cbo_RSep})
    connect(separation, &QComboBox::activated, this, &TChiForm::ComputeCapacity);
}

bool TChiForm::InputEvent(QObject *watched, QEvent *event) {
  if (!inputRules_.contains(watched))
    return false;
  auto *edit = static_cast<QLineEdit *>(watched);
  if (const std::optional<int> key = HandlerKey(event)) {
    InputKeyDown(*edit, *key);
  } else if (event->type() == QEvent::MouseButtonRelease) {
    // A click into the grade commits a changed grade first.
    if (edit == edt_grad)
      InputKeyDown(*edit, Qt::Key_Return);
    if (edit->hasFocus())
      ApplyEditMenuRule(edit);
  }
  return false;
}

// Runs after the up-down moved; an attached up-down has already written its edit.
void TChiForm::UpDownClick(const InputRule &rule) {
  MarkModified();
  auto *edit = findChild<QLineEdit *>(rule.edit);
  const int position = findChild<platform::UpDown *>(rule.upDown.name)->Position();
  QScopedValueRollback<bool> commit(committing_, true);
  ApplyOutcome(*edit, rule, analysis::ClickUpDown(rule, position, AutoMode));
}

void TChiForm::ApplyUpdate(QLineEdit &edit, const InputRule &rule, const InputUpdate &update) {
  platform::UpDown *upDown =
      rule.upDown.name ? findChild<platform::UpDown *>(rule.upDown.name) : nullptr;
  form_parts::ApplyInputUpdate(this, main_.services().dialogs, edit, upDown, update);
  if (update.q60Text)
    edt_Q60->setText(Text(*update.q60Text));
  Recompute(rule, update.recompute);
}

void TChiForm::Recompute(const InputRule &rule, const analysis::Recompute &what) {
  // Q60 from a factor that is no number stops there, as the factor's own conversion would.
  if (what.q60FromDailyTraffic && !DeriveQ60())
    return;
  if (what.layoutGrid) {
    switch (rule.grid) {
    case analysis::Intersection::Own:
      LayoutPhases(rule.phaseCount);
      break;
    case analysis::Intersection::Upstream:
      LayoutUpPhases(rule.phaseCount);
      break;
    case analysis::Intersection::Downstream:
      LayoutDownPhases(rule.phaseCount);
      break;
    }
  }
  if (what.capacity)
    ComputeCapacity();
  if (what.report)
    WriteReport();
  if (what.status)
    main_.ShowStatus(1, analysis::kComputeRequest);
}

// edt_Q60 = ADT x K x D of the planning-and-design window, as the three edits read now.
bool TChiForm::DeriveQ60() {
  const analysis::Q60Text q60 = main_.edition().q60FromDailyTraffic(
      edt_ADT->text().toStdString(), edt_K->text().toStdString(), edt_D->text().toStdString());
  if (!q60.ok()) {
    ShowFailure(Text(q60.error));
    return false;
  }
  ShowQ60(Text(q60.text));
  return true;
}

// A derived Q60 shows whole, five digits too; a typed one still stops at the edit's limit, and
// its commit check turns away a longer text.
void TChiForm::ShowQ60(const QString &text) {
  edt_Q60->setMaxLength(std::max(
      analysis::FindInputRule(main_.edition().inputRules(window_), "edt_Q60")->editMaxLength,
      static_cast<int>(text.size())));
  edt_Q60->setText(text);
}
