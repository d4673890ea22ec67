#pragma once
// The planning window: for a design level of service, an area and road type and the daily
// traffic, the design service flow the motorcycle lane must carry and the lane width it needs
// one way and two way. A child of the main window, analysis kind 2, with its own menus, file
// panel, quick menu, lane-width table and report. Its values live in its controls' texts.

#include "analysis/project_window.h"
#include "planning/demand_flow.h"

#include <array>
#include <optional>
#include <string>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class Frame;

namespace analysis {
struct InputRule;
struct InputUpdate;
struct ProjectRecord;
} // namespace analysis

namespace platform {
class RadioGroup;
class UpDown;
} // namespace platform

namespace planning {
struct PlanningReportValues;
}

class TChiForm2 : public ProjectWindow {
  Q_OBJECT
public:
  explicit TChiForm2(Frame &main);

  // The analysis-window protocol.
  int Tag() const override { return 2; }
  // Writes the kind-2 record (the focused edit committed first); false when nothing was written.
  bool SaveProject(const QString &path) override;
  QList<QMenu *> MergedMenus() const override { return {MMenu, HMenu}; }
  // Puts a checked kind-2 record into the controls, computes once and writes the report; the
  // window then counts as unchanged.
  void LoadProject(const analysis::ProjectRecord &record) override;
  // Save and load clear the changed state of the tracked edits and the three flags.
  void ClearChangedFlags() override;
  // The edits the frame's Edit commands act on.
  QList<QLineEdit *> EditTargets() const override;
  void Recompute() override { ComputeDemandFlow(); }
  // The record as the controls hold it now; every input one token.
  analysis::ProjectRecord CollectRecord() const;

  // The computation: SFd from the demand inputs, the lane width in automatic mode, the band
  // captions, then the report.
  void ComputeDemandFlow();
  void ShowLaneWidth(float sfd);
  float LookUpLaneWidth(float sfd);
  void WriteReport() override;
  // The report page as the controls hold it now.
  planning::PlanningReportValues ReportValues() const;

  // Whether closing asks to save: a tracked edit typed in, or a type or level chosen, since the
  // window was opened or saved, or IsModified.
  bool HasUnsavedChanges() const override;

  // Handlers.
  void UpDownClick(const analysis::InputRule &rule);
  void radgro_typeClick();
  void radgro_roadClick();
  void cbo_losChange();
  void btn_comClick();

  bool TypeChanged = false, RoadChanged = false, LosChanged = false;
  float FactorK = 0, FactorD = 0;
  float OneWayWidth = -1;
  planning::SfTable SfTable{planning::kSfRows, planning::kSfRows};
  std::array<QLabel *, planning::kBands> BandLabels{};

  // Controls.
  QTabWidget *page_los;
  QGroupBox *gbox_sf;
  QGroupBox *gbox_geo;
  platform::RadioGroup *radgro_type, *radgro_road;
  QGroupBox *gbox_los;
  QComboBox *cbo_los;
  QGroupBox *gbox_flow;
  QLineEdit *edt_aadt, *edt_phf, *edt_K, *edt_D;
  platform::UpDown *UD_phf, *UD_K, *UD_D;
  QLabel *lab_SFd, *lab_MSF;
  QGroupBox *gbox_result;
  QLabel *lab_widone, *lab_widtwo;

protected:
  // The form (chi_form2_controls.cpp).
  QWidget *BuildLeftColumn() override;
  void BuildInputGroups(QGridLayout &stack, QWidget *area) override;
  // The mode computes nothing: in manual mode the compute button looks the widths up, back in
  // automatic mode the next computation does.
  void ModeChanged() override;

private:
  QWidget *BuildLaneWidthPage();
  QWidget *BuildGeometry();
  QWidget *BuildLevel();
  QWidget *BuildFlow();
  QWidget *BuildResult();
  void CreateQuickMenu();

  void FormCreate();
  void LoadSfTable();

  // Inputs and commands (chi_form2_inputs.cpp, chi_form2_commands.cpp).
  void WireInputs();
  void WireCommands();
  bool InputEvent(QObject *watched, QEvent *event) override;
  bool CommandEvent(QObject *watched, QEvent *event) override;
  void ApplyUpdate(QLineEdit &edit, const analysis::InputRule &rule,
                   const analysis::InputUpdate &update) override;
  void SetAreaFactors(int areaType, int roadType);
  // The record (chi_form2_project.cpp).
  std::string InputToken(const QLineEdit *edit) const;
  void CommitFocusedEdit();
};

// A new window of an analysis kind (0 operational, 1 planning and design, 2 planning) as a child
// of the main window; nullptr for a kind no window serves.
AnalysisWindow *MakeProjectWindow(Frame &main, int kind);
