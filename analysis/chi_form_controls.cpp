// The controls of the analysis windows as their form lays them out.
#include "analysis/chi_form.h"

#include "analysis/edition.h"
#include "analysis/form_parts.h"
#include "analysis/window_panels.h"
#include "frame/frame.h"
#include "platform/radio_group.h"
#include "platform/up_down.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

using namespace form_parts;

// Stacks three parts top to bottom at a fixed width of 230: the lab_fast label, the file panel
// with stretch 1 so that it alone takes the spare height, and a tab page holding the
// level-of-service table.
QWidget *TChiForm::BuildLeftColumn() {
  auto *column = new QWidget(this);
  auto *layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  lab_fast = Label(column, "lab_fast");
  layout->addWidget(lab_fast);

  // The panel creates the folder tree, file list, filter box and both models; the window copies
  // their pointers into its own fields so that its handlers reach them under those names.
  auto *files = new form_parts::FilePanel(column);
  panel_file = files;
  DirectoryListBox1 = files->DirectoryListBox1;
  FileListBox1 = files->FileListBox1;
  FilterComboBox1 = files->FilterComboBox1;
  FolderModel = files->FolderModel;
  FileModel = files->FileModel;
  layout->addWidget(panel_file, 1);

  PageControl2 = Named(new QTabWidget(column), "PageControl2");
  auto *page = Named(new QWidget(PageControl2), "TabSheet3");
  auto *table = new QGridLayout(page);
  table->addWidget(Label(page, "Label91"), 0, 0, 1, 2);
  const char *letters[] = {"A", "B", "C", "D", "E", "F"};
  // Row i + 1 holds letter i: for i = 2, lab_losC shows C in column 0 and lab_delayC sits beside
  // it in column 1.
  for (int i = 0; i < 6; ++i) {
    QLabel *letter = Label(page, QString("lab_los%1").arg(letters[i]));
    letter->setText(letters[i]);
    letter->setAlignment(Qt::AlignCenter);
    table->addWidget(letter, i + 1, 0);
    table->addWidget(Label(page, QString("lab_delay%1").arg(letters[i])), i + 1, 1);
  }
  PageControl2->addTab(page, QString());
  layout->addWidget(PageControl2);
  column->setFixedWidth(230);
  return column;
}

// Fills rows 3 to 9 of the stack. Column 0 holds the analysis type above the geometry, next to the
// top-aligned signal group. The demand group, both simulation groups, btn_com and the result
// summary follow below. The stretch on row 9 keeps all of them at the top.
void TChiForm::BuildInputGroups(QGridLayout &stack, QWidget *area) {
  radgro_analysis = Named(new platform::RadioGroup(area), "radgro_analysis");
  auto *left = new QVBoxLayout;
  left->addWidget(radgro_analysis);
  left->addWidget(BuildGeometry());
  left->addStretch();
  stack.addLayout(left, 3, 0);
  stack.addWidget(BuildSignal(), 3, 1, Qt::AlignTop);
  stack.addWidget(BuildFlow(), 4, 0, 1, 2);
  gbox_anys = Group(area, "gbox_anys");
  gbox_newResult = Group(area, "gbox_newResult");
  stack.addWidget(gbox_anys, 5, 0, 1, 2);
  stack.addWidget(gbox_newResult, 6, 0, 1, 2);
  // The results show from the first simulation on; the window's first report has none.
  gbox_anys->hide();
  gbox_newResult->hide();
  BuildSimulationResults();
  btn_com = Named(new QPushButton(area), "btn_com");
  btn_com->hide();
  stack.addWidget(btn_com, 7, 0, Qt::AlignLeft);
  stack.addWidget(BuildResultSummary(), 8, 0, 1, 2);
  stack.setRowStretch(9, 1);
}

QWidget *TChiForm::BuildGeometry() {
  gbox_geo = Group(this, "gbox_geo");
  auto *grid = new QGridLayout(gbox_geo);
  // UD_width is not bound to its edit, as UD_length is, and its start of 25 is ten times the text
  // 2.5.
  edt_width = Edit(gbox_geo, "edt_width", "2.5");
  UD_width = UpDown(gbox_geo, "UD_width", 15, 50, 25);
  AddRow(*grid, 0, "Label1", WithUpDown(edt_width, UD_width), "Label2");

  grid->addWidget(Label(gbox_geo, "Label3"), 1, 0);
  Cbo_LSep = Named(new QComboBox(gbox_geo), "Cbo_LSep");
  Cbo_RSep = Named(new QComboBox(gbox_geo), "Cbo_RSep");
  auto *sides = new QGridLayout;
  sides->addWidget(Label(gbox_geo, "Label4"), 0, 0);
  sides->addWidget(Cbo_LSep, 0, 1);
  sides->addWidget(Label(gbox_geo, "Label5"), 1, 0);
  sides->addWidget(Cbo_RSep, 1, 1);
  grid->addLayout(sides, 1, 1, 1, 2);

  // These are labels, not edits, so their values are shown rather than typed; DataCheckedClick
  // parses the text of lab_W90 as a number.
  lab_L = Label(gbox_geo, "lab_L");
  lab_R = Label(gbox_geo, "lab_R");
  lab_W90 = Label(gbox_geo, "lab_W90");
  AddRow(*grid, 2, "Label6", lab_L);
  AddRow(*grid, 3, "Label7", lab_R);
  AddRow(*grid, 4, "Label11", lab_W90, "Label12");

  edt_length = Edit(gbox_geo, "edt_length", "700");
  // Bound to edt_length, this up-down shares the edit's units: its start of 700 matches the text
  // 700, and its range is 0 to 9999.
  UD_length = UpDown(gbox_geo, "UD_length", 0, 9999, 700, edt_length);
  Label14 = Label(gbox_geo, "Label14");
  Label15 = Label(gbox_geo, "Label15");
  AddRow(*grid, 5, {Label14, WithUpDown(edt_length, UD_length), Label15});

  edt_grad = Edit(gbox_geo, "edt_grad", "0");
  UD_grad = UpDown(gbox_geo, "UD_grad", -100, 100, 0);
  AddRow(*grid, 6, "Label16", WithUpDown(edt_grad, UD_grad), "Label17");

  Label20 = Label(gbox_geo, "Label20");
  lab_cu1 = Label(gbox_geo, "lab_cu1");
  AddRow(*grid, 7, {Label20, lab_cu1, Label(gbox_geo, "Label21")});
  return gbox_geo;
}

// The own intersection's phase count, read-only cycle and phase-grid box sit above a tab control
// with the upstream and downstream pages; that tab control starts hidden.
QWidget *TChiForm::BuildSignal() {
  gbox_signal = Group(this, "gbox_signal");
  auto *layout = new QVBoxLayout(gbox_signal);
  ownTiming = new QWidget(gbox_signal);
  auto *grid = new QGridLayout(ownTiming);
  Label30 = Label(ownTiming, "Label30");
  Label31 = Label(ownTiming, "Label31");
  Label32 = Label(ownTiming, "Label32");
  edt_phaseN = Edit(ownTiming, "edt_phaseN", "2");
  edt_phaseN->setStyleSheet(form_parts::kTimingEditStyle);
  // With a range of 2 to 2, the up-down cannot move the count away from the text 2.
  UD_phaseN = UpDown(ownTiming, "UD_phaseN", 2, 2, 2, edt_phaseN);
  edt_cycle = Edit(ownTiming, "edt_cycle", "20");
  // ComputeCycle writes the cycle from the grid's times, so the user does not type it.
  edt_cycle->setReadOnly(true);
  QLabel *note = Label(ownTiming, "Label18");
  note->setStyleSheet("background-color: #c0dcc0");
  AddRow(*grid, 0, {Label30, WithUpDown(edt_phaseN, UD_phaseN)});
  AddRow(*grid, 1, {Label31, edt_cycle, Label32, note});
  gbox_phase = Group(ownTiming, "gbox_phase");
  // The height depends on the window kind: 185 for the operational window and 168 for planning.
  // LayoutGrid replaces it with the phase layout's grid height.
  gbox_phase->setFixedSize(364, window_ == analysis::AnalysisWindow::Operational ? 185 : 168);
  grid->addWidget(gbox_phase, 2, 0, 1, 4);
  layout->addWidget(ownTiming);

  PageControl1 = Named(new QTabWidget(gbox_signal), "PageControl1");
  PageControl1->addTab(BuildIntersectionPage("up"), QString());
  PageControl1->addTab(BuildIntersectionPage("down"), QString());
  PageControl1->hide();
  layout->addWidget(PageControl1);
  return gbox_signal;
}

// The page of the upstream ("up") or downstream ("down") intersection.
QWidget *TChiForm::BuildIntersectionPage(const QString &side) {
  // Any side other than "up" takes the downstream captions, tab name and fields. The edit and
  // up-down names use the side text itself, so side "down" gives edt_downphaseN, edt_downcycle and
  // UD_downtimedif.
  const bool up = side == "up";
  auto *page = Named(new QWidget(PageControl1), up ? "TabSheet2" : "TabSheet1");
  auto name = [&](const char *stem) { return QString(stem).arg(side); };
  QLineEdit *phases = Edit(page, name("edt_%1phaseN"), "4");
  QLineEdit *cycle = Edit(page, name("edt_%1cycle"), "20");
  cycle->setReadOnly(true);
  QLineEdit *offset = Edit(page, name("edt_%1timedif"), "0");
  for (QLineEdit *timing : {phases, offset})
    timing->setStyleSheet(form_parts::kTimingEditStyle);
  // The range 4 to 4 holds the phase count at 4; the offset runs from 0 to 120.
  platform::UpDown *phasesUpDown = UpDown(page, name("UD_%1phaseN"), 4, 4, 4, phases);
  platform::UpDown *offsetUpDown = UpDown(page, name("UD_%1timedif"), 0, 120, 0, offset);
  auto *grid = new QGridLayout(page);
  AddRow(*grid, 0,
         {Label(page, up ? "Label74" : "Label63"), WithUpDown(phases, phasesUpDown),
          Label(page, up ? "Label88" : "Label70"), WithUpDown(offset, offsetUpDown)});
  AddRow(*grid, 1, up ? "Label75" : "Label64", cycle, up ? "Label76" : "Label65");
  QLabel *note = Label(page, up ? "Label71" : "Label72");
  note->setStyleSheet("background-color: #c0dcc0");
  grid->addWidget(note, 1, 3);
  QGroupBox *grid_box = Group(page, up ? "gbox_upphase" : "gbox_downphase");
  // The upstream box is 356 by 157 and the downstream box 356 by 165; LayoutGrid replaces the
  // height when it lays out that grid.
  grid_box->setFixedSize(356, up ? 157 : 165);
  grid->addWidget(grid_box, 2, 0, 1, 4);
  if (up) {
    edt_upphaseN = phases, edt_upcycle = cycle, edt_uptimedif = offset;
    UD_upphaseN = phasesUpDown, UD_uptimedif = offsetUpDown, gbox_upphase = grid_box;
  } else {
    edt_downphaseN = phases, edt_downcycle = cycle, edt_downtimedif = offset;
    UD_downphaseN = phasesUpDown, UD_downtimedif = offsetUpDown, gbox_downphase = grid_box;
  }
  return page;
}

// The rows depend on the window kind. The operational window puts Q60 in row 0, PHF in row 1 and
// Q15 in row 2. The planning window puts daily traffic, K and D in rows 0 to 2, then PHF, Q60 and
// Q15 in rows 3 to 5. In both, the turning percentages sit in columns 3 and 4.
QWidget *TChiForm::BuildFlow() {
  gbox_flow = Group(this, "gbox_flow");
  auto *grid = new QGridLayout(gbox_flow);
  edt_Q60 = Edit(gbox_flow, "edt_Q60", "0");
  edt_phf = Edit(gbox_flow, "edt_phf", "0.9");
  // This up-down is not bound to its edit, and its start of 90 is a hundred times the text 0.9.
  UD_phf = UpDown(gbox_flow, "UD_phf", 0, 100, 90);
  lab_Q15 = Label(gbox_flow, "lab_Q15");
  // The planning-and-design window asks for the daily traffic, K, D and PHF above Q60; the
  // operational window for Q60, then PHF.
  const bool daily = window_ == analysis::AnalysisWindow::PlanningDesign;
  // In the operational window, edt_ADT, edt_K, edt_D, UD_K and UD_D stay null, as their
  // declarations initialise them.
  if (daily)
    BuildDailyTraffic(grid);
  const int q60Row = daily ? 4 : 0;
  const int phfRow = daily ? 3 : 1;
  const int q15Row = daily ? 5 : 2;
  AddRow(*grid, q60Row, "Label39", edt_Q60, "Label40");
  AddRow(*grid, phfRow, "Label41", WithUpDown(edt_phf, UD_phf));
  AddRow(*grid, q15Row, "Label47", lab_Q15, "Label48");

  edt_percent_left = Edit(gbox_flow, "edt_percent_left", "10");
  edt_percent_direct = Edit(gbox_flow, "edt_percent_direct", "70");
  edt_percent_right = Edit(gbox_flow, "edt_percent_right", "20");
  // Each start is ten times its edit's text (100 for 10, 700 for 70, 200 for 20), and none of
  // these up-downs is bound to its edit.
  UD_percent_left = UpDown(gbox_flow, "UD_percent_left", 0, 1000, 100);
  UD_percent_direct = UpDown(gbox_flow, "UD_percent_direct", 0, 1000, 700);
  UD_percent_right = UpDown(gbox_flow, "UD_percent_right", 0, 1000, 200);
  grid->addWidget(Label(gbox_flow, "Label45"), 0, 3, 1, 2);
  grid->addWidget(Label(gbox_flow, "Label46"), 1, 3);
  grid->addWidget(WithUpDown(edt_percent_left, UD_percent_left), 1, 4);
  grid->addWidget(Label(gbox_flow, "Label50"), 2, 3);
  grid->addWidget(WithUpDown(edt_percent_direct, UD_percent_direct), 2, 4);
  grid->addWidget(Label(gbox_flow, "Label51"), 3, 3);
  grid->addWidget(WithUpDown(edt_percent_right, UD_percent_right), 3, 4);
  grid->setColumnStretch(5, 1);
  return gbox_flow;
}

// Rows 0 to 2 of the demand group: the design-year daily traffic, K and D.
void TChiForm::BuildDailyTraffic(QGridLayout *grid) {
  edt_ADT = Edit(gbox_flow, "edt_ADT", "0");
  edt_K = Edit(gbox_flow, "edt_K", "0.08");
  // Like UD_phf, UD_K starts at a hundred times its text (8 for 0.08) with a range of 8 to 15;
  // UD_D starts at 50 for 0.5, with a range of 50 to 65.
  UD_K = UpDown(gbox_flow, "UD_K", 8, 15, 8);
  edt_D = Edit(gbox_flow, "edt_D", "0.5");
  UD_D = UpDown(gbox_flow, "UD_D", 50, 65, 50);
  AddRow(*grid, 0, "lab_ADTCaption", edt_ADT, "lab_ADTUnit");
  AddRow(*grid, 1, "lab_KCaption", WithUpDown(edt_K, UD_K));
  AddRow(*grid, 2, "lab_DCaption", WithUpDown(edt_D, UD_D));
}

QWidget *TChiForm::BuildResultSummary() {
  gbox_result = Group(this, "gbox_result");
  auto *rows = new QVBoxLayout(gbox_result);
  Label52 = Label(gbox_result, "Label52");
  lab_resDelay = Label(gbox_result, "lab_resDelay");
  lab_resSpeed = Label(gbox_result, "lab_resSpeed");
  lab_resLos = Label(gbox_result, "lab_resLos");
  for (QLabel *row : {Label52, lab_resDelay, lab_resSpeed, lab_resLos})
    rows->addWidget(row);
  // The summary is shown only in an edition whose showsResultSummary is set.
  gbox_result->setVisible(main_.edition().showsResultSummary);
  return gbox_result;
}

// Creates the five items of the S1 menu in order; OutputAnys is created hidden, and WireCommands
// connects DataChecked to the data check.
void TChiForm::BuildSimulationMenu() {
  S1 = NewMenu("S1");
  SExe = NewMenuItem(S1, "SExe");
  SInput = NewMenuItem(S1, "SInput");
  SOutput = NewMenuItem(S1, "SOutput");
  DataChecked = NewMenuItem(S1, "DataChecked");
  OutputAnys = NewMenuItem(S1, "OutputAnys");
  OutputAnys->setVisible(false);
  // An edition without the data check offers only the run and the two files.
  if (!main_.edition().hasDataCheck)
    for (QAction *check : {DataChecked, OutputAnys})
      S1->removeAction(check);
}
