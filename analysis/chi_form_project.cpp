// The project record of the analysis windows: the controls mapped to and from the record that
// the codec writes and reads.
#include "analysis/chi_form.h"

#include "analysis/file_text.h"
#include "analysis/input_rules.h"
#include "analysis/numbers.h"
#include "analysis/project_record.h"
#include "platform/radio_group.h"
#include "platform/up_down.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

using analysis::Intersection;
using analysis::TimeRow;

namespace {

std::string Std(const QString &text) { return text.toStdString(); }
QString Q(const std::string &text) { return QString::fromStdString(text); }

// The combo's item; a combo whose text was typed over keeps its first item.
int ItemOf(const QComboBox *combo) { return std::max(combo->currentIndex(), 0); }

} // namespace

// The inputs of the record paired with the window's edits, as far as both windows have them.
std::vector<std::pair<std::string *, QLineEdit *>>
TChiForm::RecordInputs(analysis::ProjectRecord &r) const {
  std::vector<std::pair<std::string *, QLineEdit *>> inputs = {
      {&r.LaneWidth, edt_width},
      {&r.SegmentLength, edt_length},
      {&r.Grade, edt_grad},
      {&r.PhaseCount, edt_phaseN},
      {&r.Cycle, edt_cycle},
      {&r.UpPhaseCount, edt_upphaseN},
      {&r.UpCycle, edt_upcycle},
      {&r.UpOffset, edt_uptimedif},
      {&r.DownPhaseCount, edt_downphaseN},
      {&r.DownCycle, edt_downcycle},
      {&r.DownOffset, edt_downtimedif},
      {&r.DemandFlow, edt_Q60},
      {&r.PHF, edt_phf},
      {&r.LeftTurnPercent, edt_percent_left},
      {&r.ThroughPercent, edt_percent_direct},
      {&r.RightTurnPercent, edt_percent_right},
  };
  if (edt_ADT)
    inputs.insert(inputs.end(), {{&r.ADT, edt_ADT}, {&r.KFactor, edt_K}, {&r.DFactor, edt_D}});
  return inputs;
}

// The timing texts of the record paired with the grid's edits: own phases 1 and 2, up- and
// downstream phases 1 to 4, green, amber and red each.
std::vector<std::pair<std::string *, QLineEdit *>>
TChiForm::RecordTimings(analysis::ProjectRecord &r) const {
  std::vector<std::pair<std::string *, QLineEdit *>> timings;
  auto add = [&](Intersection at, int phases, std::string *texts) {
    for (int phase = 0; phase < phases; ++phase)
      for (TimeRow row : analysis::kTimeRows)
        timings.emplace_back(texts++, GridEdit(analysis::PhaseEditIndex(at, row, phase)));
  };
  add(Intersection::Own, 2, r.Timings.data());
  add(Intersection::Upstream, 4, r.UpTimings.data());
  add(Intersection::Downstream, 4, r.DownTimings.data());
  return timings;
}

std::vector<std::pair<std::string *, QLabel *>>
TChiForm::RecordLabels(analysis::ProjectRecord &r) const {
  return {{&r.LeftAdjust, lab_L},
          {&r.RightAdjust, lab_R},
          {&r.W90, lab_W90},
          {&r.Capacity, lab_cu1},
          {&r.Q15, lab_Q15}};
}

// An input as one token: an edit emptied before its check ran gives its reset text.
std::string TChiForm::InputToken(const QLineEdit *edit) const {
  const std::string text = analysis::removeWhiteSpace(Std(edit->text()));
  if (!text.empty())
    return text;
  const auto grid = std::find(PhaseControls.begin(), PhaseControls.end(), edit);
  if (grid != PhaseControls.end()) {
    const auto place = analysis::phaseControlPlace(static_cast<int>(grid - PhaseControls.begin()));
    return analysis::timeRule(place.row).resetText;
  }
  const analysis::InputRule *rule = inputRules_.value(edit);
  if (rule && rule->kind == analysis::CommitKind::PhaseCount)
    return std::to_string(rule->phaseCount);
  if (rule && *rule->resetText)
    return rule->resetText;
  return "0";
}

analysis::ProjectRecord TChiForm::CollectRecord() const {
  analysis::ProjectRecord r;
  CollectBasicData(r);
  r.AnalysisType = radgro_analysis->ItemIndex();
  r.LeftSeparation = ItemOf(Cbo_LSep);
  r.RightSeparation = ItemOf(Cbo_RSep);
  for (auto [value, edit] : RecordInputs(r))
    *value = InputToken(edit);
  for (auto [value, edit] : RecordTimings(r))
    *value = InputToken(edit);
  for (auto [value, label] : RecordLabels(r))
    *value = Std(label->text());
  return r;
}

// Leaving an edit commits it; Save does not take the focus, so the focused edit is committed
// here, as if the user had left it.
void TChiForm::CommitFocusedEdit() {
  auto *edit = qobject_cast<QLineEdit *>(focusWidget());
  if (!edit)
    return;
  if (inputRules_.contains(edit)) {
    InputKeyDown(*edit, Qt::Key_Return);
    return;
  }
  const auto grid = std::find(PhaseControls.begin(), PhaseControls.end(), edit);
  if (grid != PhaseControls.end())
    GridEditKeyDown(static_cast<int>(grid - PhaseControls.begin()), Qt::Key_Return);
}

bool TChiForm::SaveProject(const QString &path) {
  CommitFocusedEdit();
  return WriteRecord(path, CollectRecord());
}

void TChiForm::LoadProject(const analysis::ProjectRecord &record) {
  ShowBasicData(record);
  analysis::ProjectRecord r = record;
  {
    const QSignalBlocker quiet(DateTimePicker);
    DateTimePicker->setDate(
        r.AnalysisDate ? QDate(r.AnalysisDate->year, r.AnalysisDate->month, r.AnalysisDate->day)
                       : QDate::currentDate());
  }
  // The type switch lays out the grid of the type before the timing values arrive.
  {
    const QSignalBlocker quiet(radgro_analysis);
    radgro_analysis->SetItemIndex(r.AnalysisType);
  }
  radgro_analysisClick();
  Cbo_LSep->setCurrentIndex(r.LeftSeparation);
  Cbo_RSep->setCurrentIndex(r.RightSeparation);
  // The labels show the window's own results, never the record's texts: the computation below
  // fills those of the analysis type, the others stay empty.
  for (auto [value, label] : RecordLabels(r))
    label->clear();
  // Inputs of the type that the record does not hold keep the new window's texts.
  for (auto [value, edit] : RecordInputs(r)) {
    if (value->empty())
      continue;
    if (edit == edt_Q60)
      ShowQ60(Q(*value));
    else
      edit->setText(Q(*value));
  }
  for (auto [value, edit] : RecordTimings(r))
    if (!value->empty())
      edit->setText(Q(*value));
  // Each cycle is the sum of its grid; a grid without entered times keeps the record's cycle,
  // which the cycle edit holds at this point, as the window showed it when saved.
  const std::vector<Intersection> grids =
      r.AnalysisType == 1   ? std::vector{Intersection::Own}
      : r.AnalysisType == 2 ? std::vector{Intersection::Upstream, Intersection::Downstream}
                            : std::vector<Intersection>{};
  for (Intersection at : grids) {
    const analysis::CycleSum cycle =
        analysis::CycleOfOpenedGrid(TimingTexts(), at, PhaseCountEdit(at)->text().toStdString(),
                                    CycleEdit(at)->text().toStdString());
    if (cycle.ok())
      CycleEdit(at)->setText(QString::fromStdString(cycle.text()));
  }
  SetUpDownsFromInputs();
  ComputeCapacity();
  WriteReport();
  for (QLineEdit *edit : findChildren<QLineEdit *>())
    edit->setModified(false);
  isModified_ = false;
}

// Each up-down takes the position of its edit's value: scaled and rounded up, or the whole
// number of an edit the up-down writes itself.
void TChiForm::SetUpDownsFromInputs() {
  for (const analysis::InputRule &rule : analysis::InputRules(window_)) {
    if (!rule.upDown.name)
      continue;
    const std::string text = Std(findChild<QLineEdit *>(rule.edit)->text());
    const std::optional<int> position = rule.upDown.attached
                                            ? analysis::parseWholeNumber(text)
                                            : analysis::PositionFromText(text, rule.upDown.scale);
    if (position)
      findChild<platform::UpDown *>(rule.upDown.name)->SetPosition(*position);
  }
}

void TChiForm::ClearChangedFlags() {
  for (QLineEdit *edit : BasicDataEdits())
    edit->setModified(false);
}
