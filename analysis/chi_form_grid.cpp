// The signal-timing grids of the operational window as widgets: for each intersection eight
// phases of a green, an amber and a red time with their " G ", " Y ", " R " labels. Where each
// control sits and how a layout looks come from the grid library.
#include "analysis/chi_form.h"

#include "analysis/phase_grid.h"
#include "analysis/phase_layout.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using analysis::Intersection;
using analysis::TimeRow;

namespace {

constexpr int kHeadingLefts[] = {32, 120, 200, 288};

QString Colour(std::uint32_t rgb) { return QString("#%1").arg(rgb, 6, 16, QChar(u'0')); }

void SetEditColour(QWidget *edit, const QString &colour) {
  edit->setStyleSheet(QString("background-color: %1").arg(colour));
}

void Place(QWidget *control, const analysis::GridControlSettings &s) {
  control->setGeometry(s.left, s.top, s.width, s.height);
  control->setEnabled(s.enabledAtCreation);
  if (s.fontHeight > 0) {
    QFont font = control->font();
    font.setPixelSize(s.fontHeight);
    control->setFont(font);
  }
}

} // namespace

QGroupBox *TChiForm::GridBox(Intersection at) const {
  switch (at) {
  case Intersection::Upstream:
    return gbox_upphase;
  case Intersection::Downstream:
    return gbox_downphase;
  case Intersection::Own:
    break;
  }
  return gbox_phase;
}

void TChiForm::CreatePhaseGrid() {
  const QString headingPrefix[] = {"lab_p", "lab_upp", "lab_downp"};
  for (Intersection at : analysis::kIntersections) {
    QGroupBox *box = GridBox(at);
    for (int phase = 0; phase < analysis::kPhases; ++phase) {
      auto *heading = new QLabel(QString::fromUtf8("Φ%1").arg(phase + 1), box);
      if (phase >= 4)
        heading->setObjectName(headingPrefix[static_cast<int>(at)] + QString::number(phase + 1));
      heading->setGeometry(kHeadingLefts[phase % 4], phase < 4 ? 32 : 148, 32, 21);
      heading->setAlignment(Qt::AlignCenter);
      heading->setStyleSheet("color: #004080; font-weight: bold");
    }
    for (TimeRow row : analysis::kTimeRows) {
      for (int phase = 0; phase < analysis::kPhases; ++phase) {
        const analysis::GridControlSettings s = analysis::gridLabelSettings(row, phase);
        auto *label = new QLabel(QString::fromUtf8(s.text), box);
        Place(label, s);
        PhaseControls[analysis::PhaseLabelIndex(at, row, phase)] = label;
      }
      for (int phase = 0; phase < analysis::kPhases; ++phase) {
        const analysis::GridControlSettings s = analysis::gridEditSettings(row, phase);
        auto *edit = new QLineEdit(QString::fromUtf8(s.text), box);
        edit->setMaxLength(s.maxLength);
        edit->setToolTip(QString::fromUtf8(s.hint));
        SetEditColour(edit, Colour(analysis::activeEditRgb(row)));
        Place(edit, s);
        PhaseControls[analysis::PhaseEditIndex(at, row, phase)] = edit;
      }
    }
  }
}

void TChiForm::LayoutGrid(Intersection at, int n) {
  const analysis::PhaseLayout layout = analysis::phaseLayout(at, n);
  QGroupBox *box = GridBox(at);
  for (QLabel *heading : box->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
    if (!heading->objectName().isEmpty())
      heading->setVisible(layout.laterPhasesShown);
  for (int phase = 0; phase < analysis::kPhases; ++phase) {
    const bool active = layout.active[phase];
    for (TimeRow row : analysis::kTimeRows) {
      QWidget *edit = PhaseControls[analysis::PhaseEditIndex(at, row, phase)];
      QWidget *label = PhaseControls[analysis::PhaseLabelIndex(at, row, phase)];
      for (QWidget *control : {edit, label}) {
        if (phase >= 4)
          control->setVisible(layout.laterPhasesShown);
        control->setEnabled(active);
      }
      SetEditColour(edit, active ? Colour(analysis::activeEditRgb(row)) : "palette(button)");
    }
  }
  box->setFixedHeight(layout.gridBoxHeight);
}

void TChiForm::LayoutPhases(int n) { LayoutGrid(Intersection::Own, n); }
void TChiForm::LayoutUpPhases(int n) { LayoutGrid(Intersection::Upstream, n); }
void TChiForm::LayoutDownPhases(int n) { LayoutGrid(Intersection::Downstream, n); }

void TChiForm::DisablePhaseGrid() {
  for (int i = 0; i < analysis::kControlsPerGrid; ++i)
    PhaseControls[i]->setEnabled(false);
}

void TChiForm::EnablePhaseGrid() {
  for (int i = 0; i < analysis::kControlsPerGrid; ++i)
    PhaseControls[i]->setEnabled(true);
}

QString TChiForm::GreenText(Intersection at, int phase) const {
  return static_cast<QLineEdit *>(
             PhaseControls[analysis::PhaseEditIndex(at, TimeRow::Green, phase)])
      ->text();
}
