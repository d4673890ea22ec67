#pragma once
// The planning window: for a design level of service, an area and road type and the daily
// traffic, the design service flow the motorcycle lane must carry and the lane width it needs
// one way and two way. A child of the main window, analysis kind 2, with its own menus, file
// panel, quick menu, lane-width table and report. Its values live in its controls' texts.

#include "planning/demand_flow.h"
#include "shell/mdi_child.h"

#include <QHash>
#include <QWidget>

#include <array>
#include <optional>
#include <string>

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class Frame;
class TextSet;

namespace analysis {
struct InputRule;
struct InputUpdate;
struct ProjectRecord;
} // namespace analysis

namespace form_parts {
class BasicDataPanel;
class FilePanel;
} // namespace form_parts

namespace platform {
class PanelStatusBar;
class RadioGroup;
class ReportView;
class UpDown;
} // namespace platform

namespace planning {
struct PlanningReportValues;
}

class TChiForm2 : public QWidget, public AnalysisWindow {
  Q_OBJECT
public:
  explicit TChiForm2(Frame &main);

  // The analysis-window protocol.
  int Tag() const override { return 2; }
  void SetCaption(const QString &caption) override { setWindowTitle(caption); }
  void SetPromptName(const QString &name) override { PromptName = name; }
  QString ProjectFile() const override { return projectFile_; }
  bool IsModified() const override { return isModified_; }
  void SetModified(bool modified) override { isModified_ = modified; }
  // Writes the kind-2 record (the focused edit committed first); false when nothing was written.
  bool SaveProject(const QString &path) override;
  void FormActivate() override;
  QList<QMenu *> MergedMenus() const override { return {MMenu, HMenu}; }
  QString Caption() const override { return windowTitle(); }
  void SetProjectFile(const QString &path) override { projectFile_ = path; }
  // Puts a checked kind-2 record into the controls, computes once and writes the report; the
  // window then counts as unchanged.
  void LoadProject(const analysis::ProjectRecord &record) override;
  // Save and load clear the changed state of the tracked edits and the three flags.
  void ClearChangedFlags() override;
  // The edits the frame's Edit commands act on.
  QList<QLineEdit *> EditTargets() const override;
  platform::ReportView *Report() const override { return CppWeb; }
  // The record as the controls hold it now; every input one token.
  analysis::ProjectRecord CollectRecord() const;

  void MarkModified();
  void SetCopyCutEnabled(bool on);

  // The computation: SFd from the demand inputs, the lane width in automatic mode, the band
  // captions, then the report.
  void ComputeDemandFlow();
  void ShowLaneWidth(float sfd);
  float LookUpLaneWidth(float sfd);
  void WriteReport();
  // The report page as the controls hold it now.
  planning::PlanningReportValues ReportValues() const;

  // The eight edits of the project description.
  QList<QLineEdit *> BasicDataEdits() const;
  // Whether closing asks to save: a tracked edit typed in, or a type or level chosen, since the
  // window was opened or saved, or IsModified.
  bool HasUnsavedChanges() const;

  // Handlers.
  void InputKeyDown(QLineEdit &edit, int key);
  void UpDownClick(const analysis::InputRule &rule);
  void radgro_typeClick();
  void radgro_roadClick();
  void cbo_losChange();
  void BasicDataKeyDown(QLineEdit &edit, int key);
  void DateTimePickerChange();
  void cbo_fastChange();
  void FileListBox1DblClick(const QString &path);
  void btn_hideClick();
  void btn_openfileClick();
  void M_AutoClick();
  void btn_comClick();
  void ShowHelpTopic(int topic);

  QString PromptName;
  QString ReportFile;
  bool AutoMode = true;
  bool TypeChanged = false, RoadChanged = false, LosChanged = false;
  float FactorK = 0, FactorD = 0;
  float OneWayWidth = -1;
  planning::SfTable SfTable{planning::kSfRows, planning::kSfRows};
  std::array<QLabel *, planning::kBands> BandLabels{};

  // Controls.
  QSplitter *split_main;
  QScrollArea *sbox_main, *sbox_data;
  platform::ReportView *CppWeb;
  platform::PanelStatusBar *child_SBar;
  form_parts::FilePanel *panel_file;
  QLabel *lab_fast;
  QComboBox *cbo_fast = nullptr;
  QTabWidget *page_los;
  QGroupBox *gbox_sf;
  QLabel *panel_title;
  form_parts::BasicDataPanel *panel_basdata;
  QLineEdit *edt_anaman, *edt_compan, *edt_anatime, *edt_FD, *edt_junction, *edt_jurisdict,
      *edt_anayear, *edt_prodescript;
  QDateEdit *DateTimePicker;
  QPushButton *btn_hide, *btn_openfile;
  QGroupBox *gbox_geo;
  platform::RadioGroup *radgro_type, *radgro_road;
  QGroupBox *gbox_los;
  QComboBox *cbo_los;
  QGroupBox *gbox_flow;
  QLineEdit *edt_aadt, *edt_phf, *edt_K, *edt_D;
  platform::UpDown *UD_phf, *UD_K, *UD_D;
  QLabel *lab_SFd, *lab_MSF;
  QPushButton *btn_com;
  QGroupBox *gbox_result;
  QLabel *lab_widone, *lab_widtwo;

  // Menus shown in the main window's menu bar while the window is active.
  QMenu *MMenu, *HMenu;
  QAction *M_Manual, *M_Auto, *HContent, *HIndex, *HAbout;

protected:
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  const TextSet &texts() const;
  // The form (chi_form2_controls.cpp).
  void BuildForm();
  QWidget *BuildLeftColumn();
  QWidget *BuildLaneWidthPage();
  QWidget *BuildDataArea();
  QWidget *BuildGeometry();
  QWidget *BuildLevel();
  QWidget *BuildFlow();
  QWidget *BuildResult();
  void BuildMenus();
  void CreateQuickMenu();

  void FormCreate();
  void LoadSfTable();
  void FixReportFile();
  void ShowError(const QString &text);
  void ApplyEditMenuRule(QLineEdit *edit, bool needsFocus);
  void SetPasteEnabled();
  void HighlightGroup(QWidget *group, bool on);

  // Inputs and commands (chi_form2_inputs.cpp, chi_form2_commands.cpp).
  void WireInputs();
  void WireCommands();
  bool InputEvent(QObject *watched, QEvent *event);
  bool CommandEvent(QObject *watched, QEvent *event);
  void ApplyUpdate(QLineEdit &edit, const analysis::InputRule &rule,
                   const analysis::InputUpdate &update);
  void SetAreaFactors(int areaType, int roadType);
  // The record (chi_form2_project.cpp).
  std::string InputToken(const QLineEdit *edit) const;
  void CommitFocusedEdit();

  Frame &main_;
  QString projectFile_;
  bool isModified_ = false;
  QHash<const QObject *, const analysis::InputRule *> inputRules_;
  // A commit in progress: the boxes it shows take the focus without committing again.
  bool committing_ = false;
};

// A new window of an analysis kind (0 operational, 1 planning and design, 2 planning) as a child
// of the main window; nullptr for a kind no window serves.
AnalysisWindow *MakeProjectWindow(Frame &main, int kind);
