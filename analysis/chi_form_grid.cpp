// The signal-timing grids of the analysis windows as widgets: for each intersection eight
// phases of a green, an amber and a red time with their " G ", " Y ", " R " labels. Where each
// control sits and how a layout looks come from the grid library.
#include "analysis/chi_form.h"

#include "analysis/edition.h"
#include "analysis/input_rules.h"
#include "analysis/phase_grid.h"
#include "analysis/phase_layout.h"
#include "frame/frame.h"
#include "frame/services.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/hints.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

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

// Routes the events of the grid edits to the window's handlers.
class GridEditEvents : public QObject {
public:
  explicit GridEditEvents(TChiForm &form) : QObject(&form), form_(form) {}

  bool eventFilter(QObject *watched, QEvent *event) override {
    const auto &controls = form_.PhaseControls;
    const auto at = std::find(controls.begin(), controls.end(), watched);
    // A disabled edit raises no events.
    if (at == controls.end() || !static_cast<QWidget *>(watched)->isEnabled())
      return false;
    const int index = static_cast<int>(at - controls.begin());
    switch (event->type()) {
    case QEvent::KeyPress:
      form_.GridEditKeyDown(index, static_cast<QKeyEvent *>(event)->key());
      break;
    case QEvent::FocusOut:
      // Leaving the edit for another control commits it; the window losing the focus does not.
      if (const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
          reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        form_.GridEditExit(index);
      break;
    case QEvent::MouseButtonRelease:
      form_.GridEditClick(index);
      break;
    default:
      break;
    }
    return false;
  }

private:
  TChiForm &form_;
};

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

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
  auto *events = new GridEditEvents(*this);
  gridEditEvents_ = events;
  const QString headingPrefix[] = {"lab_p", "lab_upp", "lab_downp"};
  for (Intersection at : analysis::kIntersections) {
    QGroupBox *box = GridBox(at);
    for (int phase = 0; phase < analysis::kPhases; ++phase) {
      auto *heading = new QLabel(QString::fromUtf8("Φ%1").arg(phase + 1), box);
      if (phase >= 4)
        heading->setObjectName(headingPrefix[static_cast<int>(at)] + QString::number(phase + 1));
      heading->setGeometry(kHeadingLefts[phase % 4], phase < 4 ? 32 : 148, 32, 21);
      heading->setAlignment(Qt::AlignCenter);
      heading->setStyleSheet("color: #004080; font-weight: bold; font-size: 20px");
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
        platform::SetHint(edit, QString::fromUtf8(s.hint));
        // Whole seconds: the single-byte input mode.
        edit->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhLatinOnly);
        SetEditColour(edit, Colour(analysis::activeEditRgb(row)));
        Place(edit, s);
        edit->installEventFilter(events);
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
  // The signal group and the intersection pages take at least the heights of the layout, more
  // where their other controls need it; the groups below follow through the form's layouts.
  gbox_signal->setMinimumHeight(layout.signalBoxHeight);
  if (layout.pageControlHeight)
    PageControl1->setMinimumHeight(*layout.pageControlHeight);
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

QLineEdit *TChiForm::GridEdit(int index) const {
  return static_cast<QLineEdit *>(PhaseControls[index]);
}

QString TChiForm::GreenText(Intersection at, int phase) const {
  return GridEdit(analysis::PhaseEditIndex(at, TimeRow::Green, phase))->text();
}

QLineEdit *TChiForm::PhaseCountEdit(Intersection at) const {
  switch (at) {
  case Intersection::Upstream:
    return edt_upphaseN;
  case Intersection::Downstream:
    return edt_downphaseN;
  case Intersection::Own:
    break;
  }
  return edt_phaseN;
}

QLineEdit *TChiForm::CycleEdit(Intersection at) const {
  switch (at) {
  case Intersection::Upstream:
    return edt_upcycle;
  case Intersection::Downstream:
    return edt_downcycle;
  case Intersection::Own:
    break;
  }
  return edt_cycle;
}

analysis::SignalTimingTexts TChiForm::TimingTexts() const {
  analysis::SignalTimingTexts timing;
  for (Intersection at : analysis::kIntersections)
    for (int phase = 0; phase < analysis::kPhases; ++phase)
      for (TimeRow row : analysis::kTimeRows)
        timing[at][phase][row] =
            GridEdit(analysis::PhaseEditIndex(at, row, phase))->text().toStdString();
  return timing;
}

// Every key pressed in a changed edit marks the window; Enter commits the time; F1 opens the
// grid's help whether or not the edit changed.
void TChiForm::GridEditKeyDown(int index, int key) {
  if (GridEdit(index)->isModified()) {
    MarkModified();
    if (IsEnter(key))
      CommitGridEdit(index);
  }
  if (key == Qt::Key_F1)
    main_.services().help.Show(platform::Help::Command::Context, main_.edition().gridHelpTopic);
}

void TChiForm::GridEditExit(int index) { GridEditKeyDown(index, Qt::Key_Return); }

// A rejected time goes back to its row's reset text (which clears the edit's changed flag); an
// accepted one stays as typed, still changed. Either way the cycle and what follows from it are
// computed from the times the grid shows now, so that none stays that of a text put back.
void TChiForm::CommitGridEdit(int index) {
  if (committing_)
    return;
  const QScopedValueRollback guard(committing_, true);
  const analysis::PhaseControlPlace place = analysis::phaseControlPlace(index);
  QLineEdit *edit = GridEdit(index);
  const analysis::TimeEntryCheck check =
      analysis::CheckTimeEntry(place.row, edit->text().toStdString());
  if (!check.accepted()) {
    platform::Dialogs &dialogs = main_.services().dialogs;
    dialogs.Beep(platform::Sound::Exclamation);
    edit->setText(QString::fromStdString(check.resetText));
    if (!check.message.empty())
      dialogs.MessageBox(this, QString::fromStdString(check.message),
                         QString::fromUtf8(analysis::kWarningCaption), platform::Icon::Warning,
                         platform::Buttons::Ok);
  }
  ComputeCycle(place.intersection);
}

// The intersection's cycle from its grid, then the capacity in automatic mode and the report.
void TChiForm::ComputeCycle(Intersection at) {
  const analysis::CycleSum cycle =
      analysis::CycleAfterEntry(TimingTexts(), at, PhaseCountEdit(at)->text().toStdString());
  if (!cycle.ok()) {
    ShowFailure(QString::fromStdString(cycle.error));
    return;
  }
  CycleEdit(at)->setText(QString::fromStdString(cycle.text()));
  if (AutoMode)
    ComputeCapacity();
  WriteReport();
}

void TChiForm::GridEditClick(int index) { ApplyEditMenuRule(GridEdit(index)); }
