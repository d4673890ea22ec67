/*
 * Builds and drives both analysis windows, one form class told apart by window_. The constructor
 * builds the form, applies one or two text sets, sets the separation combos and type 0, then runs
 * FormCreate before connecting any handlers. FormCreate loads the window's tables, computes the
 * capacity, builds the phase grid and writes the first report before registering with the frame. A
 * type change re-enables controls, lays out the grid, recomputes and rewrites the report.
 * ComputeCapacity gathers control texts into CapacityInputs and puts the result texts on the
 * labels.
 */
#include "analysis/chi_form.h"

#include "analysis/capacity.h"
#include "analysis/window_panels.h"

#include "analysis/edition.h"
#include "frame/frame.h"
#include "frame/services.h"
#include "platform/dialogs.h"
#include "platform/panel_status_bar.h"
#include "platform/radio_group.h"
#include "platform/report_view.h"
#include "platform/up_down.h"
#include "texts/apply_texts.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFile>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

TChiForm::TChiForm(Frame &main) : TChiForm(main, analysis::AnalysisWindow::Operational) {}

TChiForm::TChiForm(Frame &main, analysis::AnalysisWindow window)
    : ProjectWindow(main), window_(window) {
  const bool operational = window_ == analysis::AnalysisWindow::Operational;
  // The object name decides which text sets ApplyTexts matches.
  setObjectName(operational ? "ChiForm" : "ChiForm1");
  // Panel 0 of the status bar as wide as its text, so that the notices of panel 1 show whole.
  BuildForm(250);
  BuildSimulationMenu();
  // The planning-and-design window is the operational form with texts of its own on top.
  for (const QString &form :
       operational ? QStringList{"ChiForm"} : QStringList{"ChiForm", "ChiForm1"})
    for (const QString &key : ApplyTexts(this, form, texts()))
      qWarning("text %s names no control of the analysis window", qPrintable(key));
  Cbo_LSep->setCurrentIndex(main_.edition().separationAtCreation);
  Cbo_RSep->setCurrentIndex(main_.edition().separationAtCreation);
  // The radio-group signal is connected only later in WatchChanges, so this does not run
  // radgro_analysisClick; the type controls are therefore set by hand.
  radgro_analysis->SetItemIndex(0);
  SetTypeControls(0);
  FormCreate();
  // Connecting after FormCreate means the setup values do not mark the window modified.
  WatchChanges();
  ConnectSimulationCommands();
  WireInputs();
  WireCommands();
}

// The grid edits outlive this part of the window (their group boxes go with the widget), and
// losing the focus as they go must not reach handlers of a window that is gone.
TChiForm::~TChiForm() { delete gridEditEvents_; }

QList<QMenu *> TChiForm::MergedMenus() const { return {MMenu, HMenu, S1}; }

void TChiForm::FormCreate() {
  main_.ShowWindowCommands();
  LoadTables();
  DateTimePicker->setDate(QDate::currentDate());
  FixReportFile();
  if (window_ == analysis::AnalysisWindow::Operational) {
    if (!main_.OpenFromFile)
      panel_title->setText(texts().Get("msg.OperationalTitle"));
  } else if (!main_.OpenFromFile && main_.AnalysisKind == 1) {
    panel_title->setText(texts().Get("msg.PlanningDesignTitle"));
  }
  CreateQuickMenu();
  AutoMode = true;
  S1->setEnabled(false);
  // Type 0 reads no greens, so capacity can be computed before the phase grid exists.
  ComputeCapacity();
  CreatePhaseGrid();
  LayoutPhases(2);
  DisablePhaseGrid();
  WriteReport();
  main_.AddChild(this);
  gbox_anys->hide();
  PointFilePanelAt(main_.AppDataFilePath(QString()));
}

// The tables are loaded from the paths the main window found at start; a file that cannot be
// opened shows its box and the window goes on with a table of zeros.
void TChiForm::LoadTables() {
  // Returns the loaded table even when the file is missing, after showing the message box. Both
  // planning-and-design tables share one message key, so two missing files show the same box
  // twice.
  auto load = [this](analysis::TableFile file, const QString &path, const char *messageKey) {
    analysis::TableLoad loaded = analysis::LoadTable(file, path.toStdString());
    if (loaded.status == analysis::TableStatus::Missing)
      ShowError(texts().Get(messageKey));
    return std::move(loaded.table);
  };
  if (window_ == analysis::AnalysisWindow::Operational) {
    DriveTimeTable =
        load(analysis::TableFile::DriveTime, main_.DriveTimeTablePath, "msg.NoDriveTimeTable");
    LosTable = load(analysis::TableFile::Los, main_.LosTablePath, "msg.NoLosTable");
  } else {
    FgTable = load(analysis::TableFile::Fg, main_.FgTablePath, "msg.NoPlanningDesignTable");
    MatchingTable =
        load(analysis::TableFile::Matching, main_.MatchingTablePath, "msg.NoPlanningDesignTable");
  }
}

void TChiForm::PointFilePanelAt(const QString &folder) { panel_file->PointAt(folder); }

// Every change the user makes marks the window, so that closing it asks to save.
void TChiForm::WatchChanges() {
  // findChildren sees only the edits that exist now; the grid edits exist because FormCreate ran
  // first. textEdited fires only on user typing, not on setText.
  for (QLineEdit *edit : findChildren<QLineEdit *>())
    connect(edit, &QLineEdit::textEdited, this, &TChiForm::MarkModified);
  for (QComboBox *combo : {Cbo_LSep, Cbo_RSep})
    connect(combo, &QComboBox::activated, this, &TChiForm::MarkModified);
  for (platform::UpDown *upDown : findChildren<platform::UpDown *>())
    connect(upDown, &platform::UpDown::Clicked, this, &TChiForm::MarkModified);
  // The type handler runs before the window is marked.
  connect(radgro_analysis, &platform::RadioGroup::ItemIndexChanged, this, [this] {
    radgro_analysisClick();
    MarkModified();
  });
}

// Type 0 disables the flow box, the length controls and the signal box. Only type 1 enables the
// cycle edit. Type 2 skips the phase-count controls, leaving them as they were. Own timing shows
// for types 0 and 1, and the neighbour tabs only for type 2.
void TChiForm::SetTypeControls(int type) {
  const bool signalized = type != 0;
  gbox_flow->setEnabled(signalized);
  for (QWidget *control : gbox_flow->findChildren<QWidget *>())
    control->setEnabled(signalized);
  for (QWidget *control : std::initializer_list<QWidget *>{Label14, edt_length, UD_length, Label15})
    control->setEnabled(signalized);
  gbox_signal->setEnabled(signalized);
  if (type != 2)
    for (QWidget *control : std::initializer_list<QWidget *>{Label30, edt_phaseN, UD_phaseN})
      control->setEnabled(type == 1);
  Label31->setEnabled(type == 1);
  edt_cycle->setEnabled(type == 1);
  Label32->setEnabled(signalized);
  ownTiming->setVisible(type != 2);
  PageControl1->setVisible(type == 2);
  const QString capacity =
      texts().Get(signalized ? "msg.CapacitySignalized" : "msg.CapacityUninterrupted");
  Label20->setText(capacity);
  Label52->setText(capacity);
  lab_resDelay->setEnabled(signalized);
  lab_resLos->setEnabled(signalized);
  lab_resSpeed->setEnabled(type == 2);
  btn_com->setEnabled(signalized);
  S1->setEnabled(signalized);
}

// Type 1 re-enables the phase box with two phases; type 2 lays out four upstream and four
// downstream phases.
void TChiForm::radgro_analysisClick() {
  const int type = radgro_analysis->ItemIndex();
  SetTypeControls(type);
  if (type == 0) {
    DisablePhaseGrid();
  } else if (type == 1) {
    gbox_phase->setEnabled(true);
    EnablePhaseGrid();
    LayoutPhases(2);
  } else {
    LayoutUpPhases(4);
    LayoutDownPhases(4);
  }
  ComputeCapacity();
  WriteReport();
}

void TChiForm::Recompute() {
  ComputeCapacity();
  WriteReport();
}

void TChiForm::ComputeCapacity() {
  analysis::CapacityInputs in;
  in.analysisType = radgro_analysis->ItemIndex();
  in.width = edt_width->text().toStdString();
  in.grade = edt_grad->text().toStdString();
  in.q60 = edt_Q60->text().toStdString();
  in.phf = edt_phf->text().toStdString();
  in.leftSeparation = Cbo_LSep->currentIndex();
  in.rightSeparation = Cbo_RSep->currentIndex();
  // The greens are read only in the types that use them: the grid comes after the first
  // computation of a new window.
  if (in.analysisType == analysis::IsolatedSignal) {
    in.ownCycle = edt_cycle->text().toStdString();
    // GreenText takes a zero-based phase, so 1 is phase 2, and 2 and 3 below are phases 3 and 4.
    in.ownGreen2 = GreenText(analysis::Intersection::Own, 1).toStdString();
  } else if (in.analysisType == analysis::AffectedSignal) {
    in.downCycle = edt_downcycle->text().toStdString();
    in.downGreen3 = GreenText(analysis::Intersection::Downstream, 2).toStdString();
    in.downGreen4 = GreenText(analysis::Intersection::Downstream, 3).toStdString();
  }
  const analysis::CapacityResult result =
      analysis::ComputeCapacity(in, main_.edition().capacityDisplay);
  // On an input error every label keeps its text.
  if (!result.ok()) {
    ShowFailure(QString::fromStdString(result.error));
    return;
  }
  const analysis::CapacityTexts &out = result.texts;
  lab_L->setText(QString::fromStdString(out.L));
  lab_R->setText(QString::fromStdString(out.R));
  lab_W90->setText(QString::fromStdString(out.W90));
  lab_cu1->setText(QString::fromStdString(out.capacity));
  // Type 0 returns no Q15, so lab_Q15 keeps its previous text.
  if (out.q15)
    lab_Q15->setText(QString::fromStdString(*out.q15));
}
