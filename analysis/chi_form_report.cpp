// The report page of an analysis window: the page rewritten whole from the window's controls
// into its file in the report folder and shown in the window's report view.
#include "analysis/chi_form.h"

#include "analysis/analysis_report.h"
#include "analysis/edition.h"
#include "analysis/form_parts.h"
#include "frame/frame.h"
#include "frame/services.h"
#include "platform/radio_group.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// A null control gives an empty text, because only one window has edt_ADT, edt_K and edt_D.
// RecordInputs checks edt_ADT for the same reason.
std::string Text(const QLabel *label) {
  return label ? label->text().toStdString() : std::string();
}
std::string Text(const QLineEdit *edit) {
  return edit ? edit->text().toStdString() : std::string();
}

} // namespace

// Every value is read straight from the controls as they show now, so the page matches the window
// rather than the saved record.
analysis::AnalysisReportValues TChiForm::ReportValues() const {
  analysis::AnalysisReportValues v;
  v.LogoPath = main_.LogoPath.toStdString();
  v.SmallLogoPath = main_.SmallLogoPath.toStdString();
  v.basicData = ReportBasicData(DateTimePicker->date().toString(form_parts::kDateFormat));
  v.radgro_analysis = radgro_analysis->ItemIndex();
  v.edt_width = Text(edt_width);
  // The raw index is passed here, unlike ItemOf in CollectRecord, so a combo with no current item
  // gives -1.
  v.Cbo_LSep = Cbo_LSep->currentIndex();
  v.Cbo_RSep = Cbo_RSep->currentIndex();
  v.lab_L = Text(lab_L);
  v.lab_R = Text(lab_R);
  v.lab_W90 = Text(lab_W90);
  v.edt_length = Text(edt_length);
  v.edt_grad = Text(edt_grad);
  v.lab_cu1 = Text(lab_cu1);
  v.edt_ADT = Text(edt_ADT);
  v.edt_K = Text(edt_K);
  v.edt_D = Text(edt_D);
  v.edt_phf = Text(edt_phf);
  v.edt_Q60 = Text(edt_Q60);
  v.lab_Q15 = Text(lab_Q15);
  v.edt_percent_left = Text(edt_percent_left);
  v.edt_percent_direct = Text(edt_percent_direct);
  v.edt_percent_right = Text(edt_percent_right);
  v.edt_phaseN = Text(edt_phaseN);
  v.edt_cycle = Text(edt_cycle);
  v.edt_upphaseN = Text(edt_upphaseN);
  v.edt_upcycle = Text(edt_upcycle);
  v.edt_uptimedif = Text(edt_uptimedif);
  v.edt_downphaseN = Text(edt_downphaseN);
  v.edt_downcycle = Text(edt_downcycle);
  v.edt_downtimedif = Text(edt_downtimedif);
  v.PhaseControls = TimingTexts();
  // Lane results and chain results enter the page only while their groups are shown.
  // ClearSimulationResults hides the chain group, so a cleared or chainless run leaves
  // chainResults unset.
  if (!gbox_anys->isHidden()) {
    analysis::LaneResults &lanes = v.laneResults.emplace();
    lanes.ept_resSimNum = Text(ept_resSimNum);
    // ResultGrid is flat and row-major, with kResultColumns (10) per row, so row 2, column 3 is
    // index 23. A cell that never received a value stays null and gives an empty text.
    for (int row = 0; row < analysis::kResultRows; ++row)
      for (int column = 0; column < analysis::kResultColumns; ++column)
        lanes.ResultGrid[row][column] = Text(ResultGrid[row * analysis::kResultColumns + column]);
  }
  if (!gbox_newResult->isHidden())
    v.chainResults = analysis::ChainResults{Text(lab_travelSpeed567), Text(lab_freeSpeed567),
                                            Text(lab_lvlService567),  Text(lab_travelSpeed890),
                                            Text(lab_freeSpeed890),   Text(lab_lvlService890)};
  return v;
}

// The whole page is rebuilt from the current controls on each call, so call it after any change
// the report should show.
void TChiForm::WriteReport() {
  ShowReportPage(analysis::AnalysisReportPage(ReportValues(), window_, *main_.edition().report));
}
