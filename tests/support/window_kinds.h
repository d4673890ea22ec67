#pragma once
// Window tests that run alike on the operational window (TChiForm) and on the planning-and-design
// window (TChiForm1).

#include "analysis/analysis_window.h"

#include <gtest/gtest.h>
#include <string>

inline auto BothWindowKinds() {
  return ::testing::Values(analysis::AnalysisWindow::Operational,
                           analysis::AnalysisWindow::PlanningDesign);
}

inline std::string WindowKindName(const ::testing::TestParamInfo<analysis::AnalysisWindow> &info) {
  return info.param == analysis::AnalysisWindow::Operational ? "TChiForm" : "TChiForm1";
}
