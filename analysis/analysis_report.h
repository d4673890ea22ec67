// The report page of an operational or planning-and-design window: the project description,
// the analysis type, the geometry and capacity, the signal timing of the analysis type, and,
// once a simulation has shown them, the lane results and the link-chain results.
#pragma once

#include "analysis/analysis_window.h"
#include "analysis/capacity.h" // AnalysisType, Separation
#include "analysis/phase_grid.h"
#include "analysis/report_markup.h"
#include "analysis/result_grid.h"

#include <array>
#include <optional>
#include <string>

namespace analysis {

// The lane results of the last simulation (gbox_anys). A grid position the simulation did not
// fill is an empty text.
struct LaneResults {
  std::string ept_resSimNum; // number of runs
  std::array<std::array<std::string, kResultColumns>, kResultRows> ResultGrid;
};

// The link-chain results of the last simulation (gbox_newResult).
struct ChainResults {
  std::string lab_travelSpeed567;
  std::string lab_freeSpeed567;
  std::string lab_lvlService567;
  std::string lab_travelSpeed890;
  std::string lab_freeSpeed890;
  std::string lab_lvlService890;
};

// What the page shows, as the window's controls hold it at the moment of writing. Item indexes
// are those of the controls; -1 for a separator combo whose text was typed over.
struct AnalysisReportValues {
  std::string LogoPath;
  std::string SmallLogoPath;
  BasicData basicData;
  int radgro_analysis = Uninterrupted;
  std::string edt_width;
  int Cbo_LSep = Marking;
  int Cbo_RSep = Marking;
  std::string lab_L;
  std::string lab_R;
  std::string lab_W90;
  std::string edt_length;
  std::string edt_grad;
  std::string lab_cu1;
  std::string edt_phaseN;
  std::string edt_cycle;
  std::string edt_upphaseN;
  std::string edt_upcycle;
  std::string edt_uptimedif;
  std::string edt_downphaseN;
  std::string edt_downcycle;
  std::string edt_downtimedif;
  SignalTimingTexts PhaseControls;
  std::optional<LaneResults> laneResults;   // while gbox_anys is visible
  std::optional<ChainResults> chainResults; // while gbox_newResult is visible
};

// The whole page text (UTF-8). It ends after its last table.
std::string AnalysisReportPage(const AnalysisReportValues &values, AnalysisWindow window);

// Whether a row of the lane results shows the motorcycle-exclusive lane: type 1 link 5 lane 7;
// type 2 lane 7 of link 6 or 9. Blanks in the link and lane texts do not count.
bool IsMarkedResultRow(int analysisType, std::string_view link, std::string_view lane);

} // namespace analysis
