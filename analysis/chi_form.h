#pragma once
// The operational analysis window: one project of a motorcycle lane, its inputs, its capacity and
// its report, as a child of the main window. Its values live in its controls' texts. The
// planning-and-design window (TChiForm1) is the same form with its demand derived from the daily
// traffic; the members that only it fills are null in the operational window.

#include "analysis/analysis_report.h"
#include "analysis/analysis_window.h"
#include "analysis/phase_grid.h"
#include "shell/mdi_child.h"

#include <QHash>
#include <QWidget>

#include "analysis/table_files.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTreeView;
class QFileSystemModel;
class QModelIndex;
class Frame;
class TextSet;

namespace analysis {
struct ProjectRecord;
struct SimInputTexts;
struct SimResults;
struct SimulationOutcome;
enum class SimCase;
struct InputRule;
struct InputOutcome;
struct InputUpdate;
struct Recompute;
} // namespace analysis

namespace form_parts {
class FilePanel;
}

namespace platform {
class PanelStatusBar;
class RadioGroup;
class ReportView;
class UpDown;
} // namespace platform

class TChiForm : public QWidget, public AnalysisWindow {
  Q_OBJECT
public:
  explicit TChiForm(Frame &main);
  ~TChiForm() override;

  // The analysis-window protocol.
  int Tag() const override { return window_ == analysis::AnalysisWindow::Operational ? 0 : 1; }
  QString Caption() const override { return windowTitle(); }
  void SetCaption(const QString &caption) override { setWindowTitle(caption); }
  void SetPromptName(const QString &name) override { PromptName = name; }
  QString ProjectFile() const override { return projectFile_; }
  void SetProjectFile(const QString &path) override { projectFile_ = path; }
  bool IsModified() const override { return isModified_; }
  void SetModified(bool modified) override { isModified_ = modified; }
  bool SaveProject(const QString &path) override;
  void LoadProject(const analysis::ProjectRecord &record) override;
  void ClearChangedFlags() override;
  QList<QLineEdit *> EditTargets() const override { return BasicDataEdits(); }
  platform::ReportView *Report() const override { return CppWeb; }
  void FormActivate() override;
  QList<QMenu *> MergedMenus() const override;

  void MarkModified();
  void SetCopyCutEnabled(bool on);
  // The analysis type chosen in radgro_analysis: the controls of the type, then the results.
  void radgro_analysisClick();
  void ComputeCapacity();
  void WriteReport();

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
  // The frame's Paste command follows whether the clipboard holds text.
  void SetPasteEnabled();
  // The texts of the three grids' edits.
  analysis::SignalTimingTexts TimingTexts() const;

  QString PromptName;
  QString ReportFile;
  bool AutoMode = true;
  std::array<QWidget *, analysis::kPhaseControls> PhaseControls{};
  // The tables of the window, loaded at creation; no computation reads them. The operational
  // window loads the first two, the planning-and-design window the other two.
  std::optional<analysis::Table> DriveTimeTable, LosTable, FgTable, MatchingTable;

  // Controls.
  QSplitter *split_main;
  QScrollArea *sbox_main, *sbox_data;
  platform::ReportView *CppWeb;
  platform::PanelStatusBar *child_SBar;
  QLabel *lab_fast;
  QComboBox *cbo_fast = nullptr;
  form_parts::FilePanel *panel_file;
  QTreeView *DirectoryListBox1;
  QListView *FileListBox1;
  QComboBox *FilterComboBox1;
  QFileSystemModel *FolderModel, *FileModel;
  QTabWidget *PageControl2;
  QLabel *panel_title;
  QGroupBox *panel_basdata;
  QLineEdit *edt_anaman, *edt_compan, *edt_anatime, *edt_FD, *edt_junction, *edt_jurisdict,
      *edt_anayear, *edt_prodescript;
  QDateEdit *DateTimePicker;
  QPushButton *btn_hide, *btn_openfile;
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
  QPushButton *btn_com;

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

  // Menus merged into the main window's menu bar.
  QMenu *MMenu, *HMenu, *S1;
  QAction *M_Manual, *M_Auto, *HContent, *HIndex, *HAbout;
  QAction *SExe, *SInput, *SOutput, *DataChecked, *OutputAnys;

  // The eight edits of the project description.
  QList<QLineEdit *> BasicDataEdits() const;

  // The numeric inputs: a key in an edit (leaving it counts as Enter) and a click on an up-down.
  void InputKeyDown(QLineEdit &edit, int key);
  void UpDownClick(const analysis::InputRule &rule);

  // The window commands.
  void cbo_fastChange();
  void BasicDataKeyDown(QLineEdit &edit, int key);
  void DateTimePickerChange();
  void FileListBox1DblClick(const QString &path);
  void btn_hideClick();
  void btn_openfileClick();
  void M_AutoClick();
  void ShowHelpTopic(int topic);
  // The data-check window checks the demand, the length and W90 of this window.
  void DataCheckedClick();
  void HAboutClick();

protected:
  // The window of that kind: the form, its texts and its input rules.
  TChiForm(Frame &main, analysis::AnalysisWindow window);

  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  const TextSet &texts() const;
  void BuildForm();
  QWidget *BuildLeftColumn();
  QWidget *BuildDataArea();
  QWidget *BuildBasicData();
  QWidget *BuildGeometry();
  QWidget *BuildSignal();
  QWidget *BuildIntersectionPage(const QString &side);
  QWidget *BuildFlow();
  void BuildDailyTraffic(QGridLayout *grid);
  QWidget *BuildResultSummary();
  void BuildMenus();
  void FormCreate();
  void LoadTables();
  void FixReportFile();
  analysis::AnalysisReportValues ReportValues() const;
  void CreateQuickMenu();
  void PointFilePanelAt(const QString &folder);
  void SetTypeControls(int type);
  void WatchChanges();
  void ApplyEditMenuRule(QLineEdit *edit);
  QGroupBox *GridBox(analysis::Intersection at) const;
  void LayoutGrid(analysis::Intersection at, int n);
  QString GreenText(analysis::Intersection at, int phase) const;
  QLineEdit *GridEdit(int index) const;
  QLineEdit *PhaseCountEdit(analysis::Intersection at) const;
  QLineEdit *CycleEdit(analysis::Intersection at) const;
  void CommitGridEdit(int index);
  void ShowError(const QString &text);
  bool HasUnsavedChanges() const;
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
  bool InputEvent(QObject *watched, QEvent *event);
  void ApplyOutcome(QLineEdit &edit, const analysis::InputRule &rule,
                    const analysis::InputOutcome &outcome);
  void ApplyUpdate(QLineEdit &edit, const analysis::InputRule &rule,
                   const analysis::InputUpdate &update);
  void Recompute(const analysis::InputRule &rule, const analysis::Recompute &what);
  bool DeriveQ60();
  // The key an edit's handlers see for an event: the key pressed, or Enter when the user
  // leaves the edit; none for other events.
  std::optional<int> HandlerKey(const QEvent *event) const;
  static bool IsEnterKey(int key);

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
  bool CommandEvent(QObject *watched, QEvent *event);
  void HighlightGroup(QWidget *group, bool on);

  Frame &main_;
  const analysis::AnalysisWindow window_;
  QString projectFile_;
  bool isModified_ = false;
  QHash<const QObject *, const analysis::InputRule *> inputRules_;
  // A commit in progress (an input or a grid edit): the boxes it shows take the focus without
  // committing again.
  bool committing_ = false;
  // Routes the grid edits' events to their handlers; removed before the window's parts go.
  QObject *gridEditEvents_ = nullptr;
};
