// The two analysis windows that share the signal-timing grid and the analysis report.
#pragma once

namespace analysis {

enum class AnalysisWindow {
  Operational,    // TChiForm, analysis kind 0
  PlanningDesign, // TChiForm1, analysis kind 1
};

} // namespace analysis
