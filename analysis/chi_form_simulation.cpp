// The simulation of the analysis windows: the run of the engine on the window's inputs, the
// results grid and chain labels filled from its report, and the engine files opened for viewing.
#include "analysis/chi_form.h"
#include "analysis/sim_run.h"

#include "analysis/edition.h"
#include "analysis/form_parts.h"
#include "frame/frame.h"
#include "frame/services.h"
#include "platform/dialogs.h"
#include "platform/panel_status_bar.h"
#include "platform/radio_group.h"
#include "platform/text_file_view.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

using analysis::kResultColumns;
using analysis::kResultRows;
using form_parts::Label;

namespace {

// Where a grid cell stands in the scroll box: rows 20 apart, columns 65 apart, the first one 20
// further in.
constexpr int kRowHeight = 20;
constexpr int kColumnStep = 65;
constexpr int kFirstColumnIndent = 20;
constexpr int kCellWidth = 200;

int CellLeft(int column) { return column * kColumnStep + (column == 0 ? kFirstColumnIndent : 0); }

const char *const kColumnHeadings[kResultColumns] = {"Label73", "Label77", "Label78", "Label83",
                                                     "Label82", "Label79", "Label80", "Label84",
                                                     "Label85", "Label89"};

QString Text(const std::string &text) { return QString::fromStdString(text); }

std::optional<analysis::SimCase> SimCaseOf(int analysisType) {
  if (analysisType == 1)
    return analysis::SimCase::Isolated;
  if (analysisType == 2)
    return analysis::SimCase::Affected;
  return std::nullopt;
}

void MarkRow(QLabel *cell, bool analysed) {
  cell->setAutoFillBackground(analysed);
  QPalette palette = cell->palette();
  palette.setColor(QPalette::Window, analysed ? QColor(Qt::yellow) : QColor(Qt::transparent));
  cell->setPalette(palette);
}

// The engine as the shell runs it: from the data folder, the windows painting while it runs.
analysis::EngineRun RunEngine(Frame &main, const std::filesystem::path &program) {
  const platform::RunResult run = main.RunAndWait(QString::fromStdString(program.string()));
  analysis::EngineRun result;
  result.started = run.status != platform::RunResult::Status::FailedToStart;
  result.exitStatus = run.status == platform::RunResult::Status::Finished ? run.exitCode : -1;
  result.console = run.consoleLines.join(u'\n').toStdString();
  return result;
}

} // namespace

void TChiForm::BuildSimulationResults() {
  auto *anys = new QVBoxLayout(gbox_anys);
  auto *count = new QHBoxLayout;
  Label86 = Label(gbox_anys, "Label86");
  ept_resSimNum = new QLineEdit(gbox_anys);
  ept_resSimNum->setObjectName("ept_resSimNum");
  ept_resSimNum->setReadOnly(true);
  ept_resSimNum->setFixedWidth(80);
  count->addWidget(Label86);
  count->addWidget(ept_resSimNum);
  // An edition without marked lanes shows neither the unit of the count nor the note on marks.
  const bool marks = main_.edition().engine.marksAnalysedLane;
  QLabel *unit = Label(gbox_anys, "lab_simNumUnit");
  unit->setVisible(marks);
  count->addWidget(unit);
  count->addStretch();
  anys->addLayout(count);

  auto *headings = new QWidget(gbox_anys);
  for (int column = 0; column < kResultColumns; ++column) {
    QLabel *heading = Label(headings, kColumnHeadings[column]);
    heading->setWordWrap(true);
    heading->setGeometry(CellLeft(column), 0, kColumnStep, 2 * kRowHeight);
  }
  headings->setFixedHeight(2 * kRowHeight);
  anys->addWidget(headings);

  scrollBox_anys = new QScrollArea(gbox_anys);
  scrollBox_anys->setObjectName("scrollBox_anys");
  auto *cells = new QWidget(scrollBox_anys);
  cells->setFixedSize(CellLeft(kResultColumns - 1) + kCellWidth, kResultRows * kRowHeight);
  scrollBox_anys->setWidget(cells);
  scrollBox_anys->setFixedHeight(10 * kRowHeight);
  anys->addWidget(scrollBox_anys);
  QLabel *note = Label(gbox_anys, "lab_anysNote");
  note->setVisible(marks);
  anys->addWidget(note);

  auto *chains = new QGridLayout(gbox_newResult);
  QLabel **values[2][3] = {{&lab_travelSpeed567, &lab_freeSpeed567, &lab_lvlService567},
                           {&lab_travelSpeed890, &lab_freeSpeed890, &lab_lvlService890}};
  const char *const captions[] = {"lab_travelCaption", "lab_freeCaption", "lab_lvlCaption"};
  const char *const valueNames[] = {"lab_travelSpeed", "lab_freeSpeed", "lab_lvlService"};
  const char *const chainIds[] = {"567", "890"};
  for (int chain = 0; chain < 2; ++chain) {
    const int top = chain * 4;
    chains->addWidget(Label(gbox_newResult, QString("lab_chain") + chainIds[chain]), top, 0, 1, 2);
    for (int line = 0; line < 3; ++line) {
      chains->addWidget(Label(gbox_newResult, QString(captions[line]) + chainIds[chain]),
                        top + line + 1, 0);
      QLabel *value = Label(gbox_newResult, QString(valueNames[line]) + chainIds[chain]);
      value->setTextFormat(Qt::PlainText); // the engine's text, never markup
      chains->addWidget(value, top + line + 1, 1);
      *values[chain][line] = value;
    }
  }
  chains->setColumnStretch(2, 1);
}

void TChiForm::ConnectSimulationCommands() {
  connect(SExe, &QAction::triggered, this, &TChiForm::SExeClick);
  connect(SInput, &QAction::triggered, this, &TChiForm::SInputClick);
  connect(SOutput, &QAction::triggered, this, &TChiForm::SOutputClick);
  connect(OutputAnys, &QAction::triggered, this, &TChiForm::OutputAnysClick);
  connect(btn_com, &QPushButton::clicked, this, &TChiForm::btn_comClick);
}

analysis::SimInputTexts TChiForm::SimulationInputTexts() const {
  analysis::SimInputTexts in;
  auto text = [](const QLineEdit *edit) { return edit->text().toStdString(); };
  in.segmentLength = text(edt_length);
  in.laneWidth = text(edt_width);
  in.w90 = lab_W90->text().toStdString();
  in.percentLeft = text(edt_percent_left);
  in.percentDirect = text(edt_percent_direct);
  in.percentRight = text(edt_percent_right);
  in.grade = text(edt_grad);
  in.phaseCount = text(edt_phaseN);
  in.upPhaseCount = text(edt_upphaseN);
  in.downPhaseCount = text(edt_downphaseN);
  in.upOffset = text(edt_uptimedif);
  in.downOffset = text(edt_downtimedif);
  in.timing = TimingTexts();
  in.demand = text(edt_Q60);
  return in;
}

analysis::SimulationOutcome TChiForm::RunSimulation(analysis::SimCase simCase) {
  return analysis::runSimulation(
      main_.AppDataFilePath(QString()).toStdString(), simCase, SimulationInputTexts(),
      [this](const std::filesystem::path &program, const std::filesystem::path &) {
        return RunEngine(main_, program);
      },
      main_.edition().engine);
}

// Before a run and before every parse the earlier results go, the chain results with their
// group, so that neither a failed run nor a report without chains shows them as its own.
void TChiForm::ClearSimulationResults() {
  ClearResultGrid();
  ept_resSimNum->clear();
  for (QLabel *label : {lab_travelSpeed567, lab_freeSpeed567, lab_lvlService567, lab_travelSpeed890,
                        lab_freeSpeed890, lab_lvlService890})
    label->clear();
  gbox_newResult->hide();
}

void TChiForm::ClearResultGrid() {
  for (QLabel *cell : ResultGrid)
    if (cell) {
      cell->clear();
      MarkRow(cell, false);
    }
}

void TChiForm::ShowSimResults(const analysis::SimResults &results) {
  ClearSimulationResults();
  QWidget *cells = scrollBox_anys->widget();
  for (int row = 0; row < kResultRows; ++row)
    for (int column = 0; column < kResultColumns; ++column) {
      const std::string &value = results.grid[row][column];
      QLabel *&cell = ResultGrid[row * kResultColumns + column];
      if (value.empty())
        continue;
      if (!cell) {
        cell = new QLabel(cells);
        cell->setTextFormat(Qt::PlainText); // the engine's text, never markup
        cell->setGeometry(CellLeft(column), row * kRowHeight, kCellWidth, kRowHeight);
        cell->show();
      }
      cell->setText(Text(value));
      MarkRow(cell, results.analysedRow[row]);
    }
  // A cell drawn later lies over its left neighbour's tail; the row's values stay readable.
  for (QLabel *cell : ResultGrid)
    if (cell)
      cell->raise();
  if (!results.runCount.empty())
    ept_resSimNum->setText(Text(results.runCount));
  if (results.chainPartReached) {
    lab_travelSpeed567->setText(Text(results.chain567.travelSpeed));
    lab_freeSpeed567->setText(Text(results.chain567.freeSpeed));
    lab_lvlService567->setText(Text(results.chain567.levelOfService));
    lab_travelSpeed890->setText(Text(results.chain8910.travelSpeed));
    lab_freeSpeed890->setText(Text(results.chain8910.freeSpeed));
    lab_lvlService890->setText(Text(results.chain8910.levelOfService));
    gbox_newResult->show();
  }
}

// Notices of the simulation are plain boxes captioned with the program's title.
void TChiForm::ShowSimMessage(const QString &text) {
  main_.services().dialogs.MessageBox(this, text, texts().Get("MainForm.Caption"),
                                      platform::Icon::None, platform::Buttons::Ok);
}

void TChiForm::SExeClick() {
  const std::optional<analysis::SimCase> simCase = SimCaseOf(radgro_analysis->ItemIndex());
  if (!simCase)
    return;
  if (main_.edition().keepsResultsOnFailure)
    return RunKeepingResultsOnFailure(*simCase);
  ClearSimulationResults();
  const analysis::SimulationOutcome outcome = RunSimulation(*simCase);
  SInput->setEnabled(true);
  SOutput->setEnabled(true);
  using Status = analysis::SimulationOutcome::Status;
  QString message = Text(outcome.message);
  if (outcome.status == Status::InputNotWritten) {
    // The refusal first, then what the missing report gives.
    ShowSimMessage(message);
    message = Text(analysis::resultMessage(outcome.results));
  }
  ShowSimResults(outcome.results);
  for (const std::string &line : outcome.engineErrors)
    message += u'\n' + Text(line);
  ShowSimMessage(message);
  gbox_anys->show();
  WriteReport();
  const bool ran = outcome.status == Status::EngineEnded;
  child_SBar->SetPanelText(1, texts().Get(ran ? "msg.SimulationEnded" : "msg.SimulationFailed"));
}

// A run that gives no results says why in the error box, with the engine's input errors, and
// leaves the grid, the chain results and the report as they were.
void TChiForm::RunKeepingResultsOnFailure(analysis::SimCase simCase) {
  const analysis::SimulationOutcome outcome = RunSimulation(simCase);
  SInput->setEnabled(true);
  SOutput->setEnabled(true);
  using Status = analysis::SimulationOutcome::Status;
  if (outcome.status != Status::EngineEnded || outcome.results.noData) {
    QString message;
    if (outcome.status == Status::InputNotWritten)
      message = Text(outcome.message);
    else if (outcome.status == Status::EngineNotStarted)
      message = texts().Get("msg.EngineNotStarted").arg(EngineProgramPath());
    else
      message = texts().Get("msg.NoSimulationResults");
    for (const std::string &line : outcome.engineErrors)
      message += u'\n' + Text(line);
    ShowFailure(message);
    return;
  }
  ShowSimMessage(texts().Get("msg.SimulationEnded"));
  ShowSimResults(outcome.results);
  gbox_anys->show();
  WriteReport();
  child_SBar->SetPanelText(1, texts().Get("msg.SimulationEnded"));
}

QString TChiForm::EngineProgramPath() const {
  return main_.AppDataFilePath(QString::fromUtf8(main_.edition().engine.program));
}

void TChiForm::OutputAnysClick() {
  ReadSimOutput("kombout.txt");
  gbox_anys->show();
  WriteReport();
}

void TChiForm::btn_comClick() {
  const std::optional<analysis::SimCase> simCase = SimCaseOf(radgro_analysis->ItemIndex());
  if (!simCase)
    return;
  const analysis::SimulationOutcome outcome = RunSimulation(*simCase);
  if (outcome.status != analysis::SimulationOutcome::Status::EngineEnded)
    ShowSimMessage(Text(outcome.message));
}

void TChiForm::ReadSimOutput(const QString &name) {
  const int type = radgro_analysis->ItemIndex();
  analysis::SimResults results =
      analysis::readSimOutputFile(main_.AppDataFilePath(name).toStdString(),
                                  SimCaseOf(type).value_or(analysis::SimCase::Isolated));
  if (!SimCaseOf(type))
    results.analysedRow = {};
  ShowSimResults(results);
  ShowSimMessage(Text(analysis::resultMessage(results)));
}

// The engine's files are shown read-only by the program itself, whatever the desktop has for
// text files; a file that is not there or cannot be read is named in the error box.
void TChiForm::OpenDataFile(const QString &name) {
  const QString path = main_.AppDataFilePath(name);
  if (!QFileInfo(path).isFile() || !platform::ShowTextFile(main_.FrameWindow(), path))
    ShowError(texts().Get("msg.FileMissing") + u'\n' + path);
}

void TChiForm::SInputClick() { OpenDataFile("komb.txt"); }

void TChiForm::SOutputClick() { OpenDataFile("kombout.txt"); }
