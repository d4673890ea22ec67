#pragma once
// The operational analysis window: one project of a motorcycle lane, its inputs, its capacity and
// its report, as a child of the main window. Its values live in its controls' texts. The
// planning-and-design window (TChiForm1) is the same form with its demand derived from the daily
// traffic; the members that only it fills are null in the operational window.

#include "analysis/analysis_report.h"
#include "analysis/analysis_window.h"
#include "analysis/phase_grid.h"
#include "analysis/project_window.h"
#include "analysis/table_files.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QScrollArea;
class QTabWidget;
class QTreeView;
class QFileSystemModel;
class Frame;

namespace analysis {
struct ProjectRecord;
struct SimInputTexts;
struct SimResults;
struct SimulationOutcome;
enum class SimCase;
struct InputRule;
struct InputUpdate;
struct Recompute;
} // namespace analysis

namespace platform {
class RadioGroup;
class UpDown;
} // namespace platform

class TChiForm : public ProjectWindow {
  Q_OBJECT
public:
  explicit TChiForm(Frame &main);
  ~TChiForm() override;

  // The analysis-window protocol.
  int Tag() const override { return window_ == analysis::AnalysisWindow::Operational ? 0 : 1; }
  bool SaveProject(const QString &path) override;
  void LoadProject(const analysis::ProjectRecord &record) override;
  void ClearChangedFlags() override;
  QList<QLineEdit *> EditTargets() const override { return BasicDataEdits(); }
  QList<QMenu *> MergedMenus() const override;
  void Recompute() override;

  // The analysis type chosen in radgro_analysis: the controls of the type, then the results.
  void radgro_analysisClick();
  void ComputeCapacity();
  void WriteReport() override;

  // The signal-timing grids: 144 controls, index = intersection base (0 own, 48 upstream,
  // 96 downstream) + row x 8 + phase; rows 0-2 the green, amber and red edits, rows 3-5 their
  // labels.
  void CreatePhaseGrid();
  void LayoutPhases(int n);
  void LayoutUpPhases(int n);
  void LayoutDownPhases(int n);
  void DisablePhaseGrid();
  void EnablePhaseGrid();
  // The handlers of the grid edits, by their entry in PhaseControls: a key pressed in the edit
  // (leaving it commits as Enter does) and a click into it.
  void GridEditKeyDown(int index, int key);
  void GridEditExit(int index);
  void GridEditClick(int index);
  // The texts of the three grids' edits.
  analysis::SignalTimingTexts TimingTexts() const;

  std::array<QWidget *, analysis::kPhaseControls> PhaseControls{};
  // The tables of the window, loaded at creation; no computation reads them. The operational
  // window loads the first two, the planning-and-design window the other two.
  std::optional<analysis::Table> DriveTimeTable, LosTable, FgTable, MatchingTable;

  // Controls.
  QTreeView *DirectoryListBox1;
  QListView *FileListBox1;
  QComboBox *FilterComboBox1;
  QFileSystemModel *FolderModel, *FileModel;
  QTabWidget *PageControl2;
  platform::RadioGroup *radgro_analysis;
  QGroupBox *gbox_geo;
  QLineEdit *edt_width, *edt_length, *edt_grad;
  platform::UpDown *UD_width, *UD_length, *UD_grad;
  QComboBox *Cbo_LSep, *Cbo_RSep;
  QLabel *lab_L, *lab_R, *lab_W90, *lab_cu1, *Label14, *Label15, *Label20;
  QGroupBox *gbox_signal;
  QWidget *ownTiming;
  QLabel *Label30, *Label31, *Label32;
  QLineEdit *edt_phaseN, *edt_cycle;
  platform::UpDown *UD_phaseN;
  QGroupBox *gbox_phase, *gbox_upphase, *gbox_downphase;
  QTabWidget *PageControl1;
  QLineEdit *edt_upphaseN, *edt_upcycle, *edt_uptimedif;
  QLineEdit *edt_downphaseN, *edt_downcycle, *edt_downtimedif;
  platform::UpDown *UD_upphaseN, *UD_uptimedif, *UD_downphaseN, *UD_downtimedif;
  QGroupBox *gbox_flow;
  QLineEdit *edt_Q60, *edt_phf, *edt_percent_left, *edt_percent_direct, *edt_percent_right;
  platform::UpDown *UD_phf, *UD_percent_left, *UD_percent_direct, *UD_percent_right;
  QLabel *lab_Q15;
  // The daily traffic, K and D of the planning-and-design window, from which it derives Q60.
  QLineEdit *edt_ADT = nullptr, *edt_K = nullptr, *edt_D = nullptr;
  platform::UpDown *UD_K = nullptr, *UD_D = nullptr;
  QGroupBox *gbox_anys, *gbox_newResult, *gbox_result;
  // The results of the last simulation. ResultGrid entry = row x 10 + column, 50 rows; a cell no
  // report has filled has no label.
  QLineEdit *ept_resSimNum = nullptr;
  std::array<QLabel *, analysis::kResultRows * analysis::kResultColumns> ResultGrid{};
  QLabel *lab_travelSpeed567 = nullptr, *lab_freeSpeed567 = nullptr, *lab_lvlService567 = nullptr;
  QLabel *lab_travelSpeed890 = nullptr, *lab_freeSpeed890 = nullptr, *lab_lvlService890 = nullptr;
  QLabel *Label52, *lab_resDelay, *lab_resSpeed, *lab_resLos;

  // Simulation of the signalized types (menu S1): komb.txt written from the template of the type,
  // the engine run in the data folder, and its report's summary shown in the results grid, the run
  // count and the chain labels.
  void SExeClick();
  void SInputClick();
  void SOutputClick();
  void OutputAnysClick();
  void btn_comClick();
  // Reads the report of that name in the data folder into the results.
  void ReadSimOutput(const QString &name);
  void ClearResultGrid();

  QLabel *Label86;
  QScrollArea *scrollBox_anys;

  // The simulation menu, merged into the main window's menu bar with the mode and help menus.
  QMenu *S1;
  QAction *SExe, *SInput, *SOutput, *DataChecked, *OutputAnys;

  // A click on an up-down of a numeric input.
  void UpDownClick(const analysis::InputRule &rule);

  // The data-check window checks the demand, the length and W90 of this window.
  void DataCheckedClick();

protected:
  // The window of that kind: the form, its texts and its input rules.
  TChiForm(Frame &main, analysis::AnalysisWindow window);

  QWidget *BuildLeftColumn() override;
  void BuildInputGroups(QGridLayout &stack, QWidget *area) override;
  // Back in automatic mode the results follow the inputs again at once.
  void ModeChanged() override;

private:
  QWidget *BuildGeometry();
  QWidget *BuildSignal();
  QWidget *BuildIntersectionPage(const QString &side);
  QWidget *BuildFlow();
  void BuildDailyTraffic(QGridLayout *grid);
  QWidget *BuildResultSummary();
  void BuildSimulationMenu();
  void FormCreate();
  void LoadTables();
  analysis::AnalysisReportValues ReportValues() const;
  void CreateQuickMenu();
  void PointFilePanelAt(const QString &folder);
  void SetTypeControls(int type);
  void WatchChanges();
  QGroupBox *GridBox(analysis::Intersection at) const;
  void LayoutGrid(analysis::Intersection at, int n);
  QString GreenText(analysis::Intersection at, int phase) const;
  QLineEdit *GridEdit(int index) const;
  QLineEdit *PhaseCountEdit(analysis::Intersection at) const;
  QLineEdit *CycleEdit(analysis::Intersection at) const;
  void CommitGridEdit(int index);
  void ComputeCycle(analysis::Intersection at);
  void BuildSimulationResults();
  void ConnectSimulationCommands();
  analysis::SimInputTexts SimulationInputTexts() const;
  analysis::SimulationOutcome RunSimulation(analysis::SimCase simCase);
  void ClearSimulationResults();
  void RunKeepingResultsOnFailure(analysis::SimCase simCase);
  QString EngineProgramPath() const;
  void ShowSimResults(const analysis::SimResults &results);
  void ShowSimMessage(const QString &text);
  void OpenDataFile(const QString &name);

  // The numeric inputs (chi_form_inputs.cpp).
  void WireInputs();
  bool InputEvent(QObject *watched, QEvent *event) override;
  void ApplyUpdate(QLineEdit &edit, const analysis::InputRule &rule,
                   const analysis::InputUpdate &update) override;
  void Recompute(const analysis::InputRule &rule, const analysis::Recompute &what);
  bool DeriveQ60();
  void ShowQ60(const QString &text);
  // The key an edit's handlers see for an event: the key pressed, or Enter when the user
  // leaves the edit; none for other events.
  std::optional<int> HandlerKey(const QEvent *event) const;

  // The project record (chi_form_project.cpp).
  analysis::ProjectRecord CollectRecord() const;
  std::vector<std::pair<std::string *, QLineEdit *>> RecordInputs(analysis::ProjectRecord &r) const;
  std::vector<std::pair<std::string *, QLineEdit *>>
  RecordTimings(analysis::ProjectRecord &r) const;
  std::vector<std::pair<std::string *, QLabel *>> RecordLabels(analysis::ProjectRecord &r) const;
  std::string InputToken(const QLineEdit *edit) const;
  void CommitFocusedEdit();
  void SetUpDownsFromInputs();

  // The window commands (chi_form_commands.cpp).
  void WireCommands();
  bool CommandEvent(QObject *watched, QEvent *event) override;

  const analysis::AnalysisWindow window_;
  // Routes the grid edits' events to their handlers; removed before the window's parts go.
  QObject *gridEditEvents_ = nullptr;
};
