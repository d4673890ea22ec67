// The demand inputs of the planning window: an edit commits its text on Enter and when the user
// leaves it, an up-down click writes its edit; the area type, the road type and the design level
// recompute at once. The input rules say what passes and what is put back.
#include "planning/chi_form2.h"

#include "analysis/input_commits.h"
#include "frame/frame.h"
#include "frame/services.h"
#include "planning/planning_inputs.h"
#include "platform/radio_group.h"
#include "platform/up_down.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

using analysis::InputRule;
using analysis::InputUpdate;

void TChiForm2::WireInputs() {
  for (const InputRule &rule : planning::PlanningInputRules()) {
    auto *edit = findChild<QLineEdit *>(rule.edit);
    Q_ASSERT(edit);
    inputRules_.insert(edit, &rule);
    edit->installEventFilter(this);
    if (rule.upDown.name)
      connect(findChild<platform::UpDown *>(rule.upDown.name), &platform::UpDown::Clicked, this,
              [this, &rule] { UpDownClick(rule); });
  }
  connect(radgro_type, &platform::RadioGroup::Clicked, this, &TChiForm2::radgro_typeClick);
  connect(radgro_road, &platform::RadioGroup::Clicked, this, &TChiForm2::radgro_roadClick);
  connect(cbo_los, &QComboBox::activated, this, &TChiForm2::cbo_losChange);
  cbo_los->installEventFilter(this);
}

bool TChiForm2::InputEvent(QObject *watched, QEvent *event) {
  if (watched == cbo_los) {
    if (event->type() == QEvent::KeyPress && form_parts::HandlerKey(*this, event) == Qt::Key_F1)
      ShowHelpTopic(planning::kLevelHelp);
    return false;
  }
  if (!inputRules_.contains(watched))
    return false;
  auto *edit = static_cast<QLineEdit *>(watched);
  if (const std::optional<int> key = form_parts::HandlerKey(*this, event))
    InputKeyDown(*edit, *key);
  else if (event->type() == QEvent::MouseButtonRelease && edit->hasFocus())
    ApplyEditMenuRule(edit);
  return false;
}

// Runs after the up-down moved.
void TChiForm2::UpDownClick(const InputRule &rule) {
  auto *edit = findChild<QLineEdit *>(rule.edit);
  edit->setModified(true);
  const int position = findChild<platform::UpDown *>(rule.upDown.name)->Position();
  QScopedValueRollback<bool> commit(committing_, true);
  ApplyUpdate(*edit, rule,
              form_parts::ResolveOutcome(this, main_.services().dialogs,
                                         analysis::ClickUpDown(rule, position, AutoMode)));
  MarkModified();
}

// Every accepted value, every declined question and every value put back after a refusal
// recomputes the demand flow, which rewrites the report.
void TChiForm2::ApplyUpdate(QLineEdit &edit, const InputRule &rule, const InputUpdate &update) {
  platform::UpDown *upDown =
      rule.upDown.name ? findChild<platform::UpDown *>(rule.upDown.name) : nullptr;
  form_parts::ApplyInputUpdate(this, main_.services().dialogs, edit, upDown, update);
  if (update.recompute.capacity)
    ComputeDemandFlow();
  else if (update.recompute.report)
    WriteReport();
}

// K and D of the area and road type: the texts, and the up-downs in whole hundredths.
void TChiForm2::SetAreaFactors(int areaType, int roadType) {
  const planning::AreaFactors factors = planning::FactorsOf(areaType, roadType);
  edt_K->setText(QString::fromStdString(factors.k));
  edt_D->setText(QString::fromStdString(factors.d));
  UD_K->SetPosition(factors.kPosition);
  UD_D->SetPosition(factors.dPosition);
}

void TChiForm2::radgro_typeClick() {
  TypeChanged = true;
  const int area = radgro_type->ItemIndex();
  radgro_road->setEnabled(planning::RoadTypeEnabled(area));
  SetAreaFactors(area, radgro_road->ItemIndex());
  MarkModified();
  ComputeDemandFlow();
}

// The road type sets the urban factors: the group takes clicks only in urban areas.
void TChiForm2::radgro_roadClick() {
  RoadChanged = true;
  SetAreaFactors(planning::Urban, radgro_road->ItemIndex());
  MarkModified();
  ComputeDemandFlow();
}

void TChiForm2::cbo_losChange() {
  LosChanged = true;
  MarkModified();
  ComputeDemandFlow();
}
