// The report page of the planning window: the page head, title row and project description of
// every report page, then the inputs and the results of the lane-width look-up.
#pragma once

#include "analysis/report_markup.h"

#include <string>

namespace planning {

// What the page shows, as the window's controls hold it at the moment of writing. The item texts
// are those of the chosen items ("都市", "環狀道路", "C").
struct PlanningReportValues {
  std::string LogoPath;
  std::string SmallLogoPath;
  analysis::BasicData basicData;
  std::string edt_aadt;
  std::string edt_phf;
  std::string edt_K;
  std::string edt_D;
  std::string cbo_los;
  std::string lab_MSF;
  int radgro_type = 0;
  std::string areaTypeText;
  std::string roadTypeText;
  std::string lab_widone;
  std::string lab_widtwo;
  std::string lab_SFd;
};

// The whole page text (UTF-8). It ends after the result table.
std::string PlanningReportPage(const PlanningReportValues &values);

} // namespace planning
