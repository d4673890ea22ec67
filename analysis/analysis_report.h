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
  std::string edt_ADT; // planning-and-design window
  std::string edt_K;
  std::string edt_D;
  std::string edt_phf;
  std::string edt_Q60;
  std::string lab_Q15;
  std::string edt_percent_left;
  std::string edt_percent_direct;
  std::string edt_percent_right;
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

// The texts of a page and the few ways an edition's page differs: every label, the demand
// section, and whether the lane results mark the analysed lane.
struct ReportProfile {
  const char *operationalTitle;
  const char *designTitle;
  BasicDataLabels basicData;
  const char *analysisType; // the section and its one piece
  std::array<const char *, 3> analysisTypes;
  // Geometry
  const char *geometry;
  const char *width;
  const char *leftSeparation, *rightSeparation;
  std::array<const char *, 3> separations;
  const char *L, *R;
  const char *w90Operational, *w90Design;
  const char *length;
  const char *grade;
  const char *capacity;
  std::string_view percentUnit; // of the grade
  // Demand: no section when demand is nullptr. The planning-and-design window shows ADT, K, D,
  // PHF, Q60, Q15 and the three turning shares; the operational window Q60, PHF, Q15 and the
  // shares.
  const char *demand;
  std::array<const char *, 9> designDemand;
  std::array<const char *, 6> operationalDemand;
  std::string_view turningUnit;
  // The message key of a row closing the demand section in analysis type 2; nullptr for none.
  const char *affectedDemandNote;
  // Timing. A neighbour's labels add "(" + its name + ")"; a phase time is the row's name, "(",
  // the neighbour's name and phaseSeparator (own intersection: nothing), phaseWord, the phase's
  // number, ")".
  const char *timing;
  const char *phaseCount, *cycle, *offset;
  std::array<const char *, 2> neighbours; // upstream, downstream
  std::array<const char *, 3> timeRows;   // green, amber, red
  const char *phaseSeparator;
  const char *phaseWord;
  std::string_view secondUnit;
  // Lane results
  const char *laneResults;
  const char *runCount;    // before the count
  const char *runCountEnd; // after it, closing the cell
  std::array<const char *, kResultColumns> resultHeaders;
  bool marksAnalysedLane;
  bool cellsInEveryType; // type 0 rows have their ten cells as well
  const char *noteRow;   // the row after the lanes; "" for none
  // Link-chain results
  const char *chainResults;
  const char *chain567, *chain8910;
  const char *travelSpeed, *freeSpeed, *levelOfService;
};

extern const ReportProfile kChineseReport;

// The whole page text (UTF-8). It ends after its last table.
std::string AnalysisReportPage(const AnalysisReportValues &values, AnalysisWindow window,
                               const ReportProfile &profile = kChineseReport);

// Whether a row of the lane results shows the motorcycle-exclusive lane: type 1 link 5 lane 7;
// type 2 lane 7 of link 6 or 9. Blanks in the link and lane texts do not count.
bool IsMarkedResultRow(int analysisType, std::string_view link, std::string_view lane);

} // namespace analysis
