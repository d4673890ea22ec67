// The signal-timing grids of the operational window: for each intersection eight phases of a
// green, an amber and a red time with their " G ", " Y ", " R " labels.
#include "analysis/chi_form.h"

#include "shell/edition.h"
#include "shell/main_form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kUpstream = 48;
constexpr int kDownstream = 96;
constexpr int kRows = 6;

struct RowLook {
  const char *text;    // label caption, or the edit's text at creation
  const char *hintKey; // edits only
  const char *colour;  // edits only
  int maxLength;
  bool enabledAtStart;
};

// Rows 0-2 are the edits, rows 3-5 their labels.
const RowLook kRowLook[kRows] = {
    {"0", "msg.GreenHint", "#88ff88", 3, false}, {"0", "msg.AmberHint", "#ffff80", 2, false},
    {"0", "msg.RedHint", "#ffd9d9", 2, true},    {" G ", nullptr, nullptr, 0, false},
    {" Y ", nullptr, nullptr, 0, false},         {" R ", nullptr, nullptr, 0, true}};

QPoint LabelPosition(int row, int phase) {
  const int top = (phase < 4 ? 65 : 180) + (row - 3) * 24;
  return {(phase % 4) * 84 + 10, top};
}

void Colour(QWidget *edit, const char *colour) {
  edit->setStyleSheet(QString("background-color: %1").arg(colour));
}

} // namespace

void TChiForm::CreatePhaseGrid() {
  QGroupBox *boxes[] = {gbox_phase, gbox_upphase, gbox_downphase};
  const QString prefix[] = {"", "up", "down"};
  for (int b = 0; b < 3; ++b) {
    for (int phase = 0; phase < 8; ++phase) {
      auto *heading = new QLabel(QString::fromUtf8("Φ%1").arg(phase + 1), boxes[b]);
      if (phase >= 4)
        heading->setObjectName(QString("lab_%1p%2").arg(prefix[b]).arg(phase + 1));
      heading->setGeometry(32 + (phase % 4) * 88, phase < 4 ? 32 : 148, 32, 21);
      heading->setAlignment(Qt::AlignCenter);
      heading->setStyleSheet("color: #004080; font-weight: bold");
    }
  }
  for (int row : {3, 0, 4, 1, 5, 2}) {
    for (int b = 0; b < 3; ++b) {
      for (int phase = 0; phase < 8; ++phase) {
        const RowLook &look = kRowLook[row];
        const QPoint label = LabelPosition(row < 3 ? row + 3 : row, phase);
        QWidget *control;
        if (row >= 3) {
          control = new QLabel(look.text, boxes[b]);
          control->setGeometry(label.x(), label.y(), 25, 21);
        } else {
          auto *edit = new QLineEdit(look.text, boxes[b]);
          edit->setMaxLength(look.maxLength);
          edit->setToolTip(texts().Get(look.hintKey));
          Colour(edit, look.colour);
          edit->setGeometry(label.x() + 20, label.y(), 49, 21);
          control = edit;
        }
        control->setEnabled(look.enabledAtStart);
        control->setProperty("phase", phase);
        PhaseControls[b * kUpstream + row * 8 + phase] = control;
      }
    }
  }
}

// n phases are active: phases 5 to 8 are shown only when n reaches 5; the active phases are
// enabled and coloured, the others disabled and grey. Texts stay.
void TChiForm::LayoutGrid(int base, int n) {
  QGroupBox *box = base == 0 ? gbox_phase : base == kUpstream ? gbox_upphase : gbox_downphase;
  for (QLabel *heading : box->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
    if (!heading->objectName().isEmpty())
      heading->setVisible(n >= 5);
  for (int phase = 0; phase < 8; ++phase) {
    const bool active = phase < n;
    for (int row = 0; row < kRows; ++row) {
      QWidget *control = PhaseControls[base + row * 8 + phase];
      if (phase >= 4)
        control->setVisible(n >= 5);
      control->setEnabled(active);
      if (row < 3)
        Colour(control, active ? kRowLook[row].colour : "palette(button)");
    }
  }
  box->setFixedHeight(180 + (n / 5) * 80);
}

void TChiForm::LayoutPhases(int n) { LayoutGrid(0, n); }
void TChiForm::LayoutUpPhases(int n) { LayoutGrid(kUpstream, n); }
void TChiForm::LayoutDownPhases(int n) { LayoutGrid(kDownstream, n); }

void TChiForm::DisablePhaseGrid() {
  for (int i = 0; i < kUpstream; ++i)
    PhaseControls[i]->setEnabled(false);
}

void TChiForm::EnablePhaseGrid() {
  for (int i = 0; i < kUpstream; ++i)
    PhaseControls[i]->setEnabled(true);
}
