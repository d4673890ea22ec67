// The project record of the planning window: the controls mapped to and from the record that
// the shared codec writes and reads (kind 2).
#include "planning/chi_form2.h"

#include "analysis/file_text.h"
#include "analysis/input_commits.h"
#include "analysis/input_rules.h"
#include "analysis/project_record.h"
#include "analysis/window_panels.h"
#include "planning/planning_inputs.h"
#include "platform/radio_group.h"
#include "platform/up_down.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include <array>

namespace {

std::string Std(const QString &text) { return text.toStdString(); }
QString Q(const std::string &text) { return QString::fromStdString(text); }

// The inputs of the record paired with the window's edits.
template <class Record> auto Inputs(Record &r, const TChiForm2 &w) {
  return std::array{std::pair{&r.AADT, w.edt_aadt}, std::pair{&r.PHF, w.edt_phf},
                    std::pair{&r.KFactor, w.edt_K}, std::pair{&r.DFactor, w.edt_D}};
}

} // namespace

QList<QLineEdit *> TChiForm2::EditTargets() const {
  return BasicDataEdits() + QList<QLineEdit *>{edt_aadt, edt_phf, edt_K, edt_D};
}

// An input as one token: an edit emptied before its check ran gives its reset text.
std::string TChiForm2::InputToken(const QLineEdit *edit) const {
  const std::string text = analysis::removeWhiteSpace(Std(edit->text()));
  if (!text.empty())
    return text;
  const analysis::InputRule *rule = inputRules_.value(edit);
  return rule ? rule->resetText : "0";
}

analysis::ProjectRecord TChiForm2::CollectRecord() const {
  analysis::ProjectRecord r;
  CollectBasicData(r);
  r.AreaType = radgro_type->ItemIndex();
  r.RoadType = radgro_road->ItemIndex();
  r.DesignLos = cbo_los->currentIndex();
  for (auto [value, edit] : Inputs(r, *this))
    *value = InputToken(edit);
  r.OneWayWidth = Std(lab_widone->text());
  r.TwoWayWidth = Std(lab_widtwo->text());
  return r;
}

// Leaving an edit commits it; Save does not take the focus, so the focused edit is committed
// here, as if the user had left it.
void TChiForm2::CommitFocusedEdit() {
  auto *edit = qobject_cast<QLineEdit *>(focusWidget());
  if (edit && inputRules_.contains(edit))
    InputKeyDown(*edit, Qt::Key_Return);
  else if (edit && BasicDataEdits().contains(edit))
    BasicDataKeyDown(*edit, Qt::Key_Return);
}

bool TChiForm2::SaveProject(const QString &path) {
  CommitFocusedEdit();
  return WriteRecord(path, CollectRecord());
}

// The values go into the controls as the program's own: no handler of the user's choices runs,
// so the factors are those of the record, not the defaults of its area type.
void TChiForm2::LoadProject(const analysis::ProjectRecord &r) {
  ShowBasicData(r);
  if (r.AnalysisDate)
    DateTimePicker->setDate(
        QDate(r.AnalysisDate->year, r.AnalysisDate->month, r.AnalysisDate->day));
  radgro_type->SetItemIndex(r.AreaType);
  radgro_road->SetItemIndex(r.RoadType);
  radgro_road->setEnabled(planning::RoadTypeEnabled(r.AreaType));
  cbo_los->setCurrentIndex(r.DesignLos);
  for (auto [value, edit] : Inputs(r, *this)) {
    edit->setText(Q(*value));
    const analysis::InputRule *rule = inputRules_.value(edit);
    if (rule && rule->upDown.name)
      if (const std::optional<int> position = analysis::PositionFromText(*value, 100))
        findChild<platform::UpDown *>(rule->upDown.name)->SetPosition(*position);
  }
  lab_widone->setText(Q(r.OneWayWidth));
  lab_widtwo->setText(Q(r.TwoWayWidth));
  ClearChangedFlags();
  ComputeDemandFlow();
  isModified_ = false;
}
