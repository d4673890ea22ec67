// The data-check page: three key values of an analysis window against the ranges recommended for
// a motorcycle-exclusive lane, as verdict rows under the page head and title of the reports.
#pragma once

#include "analysis/analysis_window.h"

#include <string>
#include <string_view>

namespace analysis {

struct DataCheckValues {
  int Q60 = 0;           // peak-hour motorcycle demand flow, vph
  int SegmentLength = 0; // m
  float W90 = 0;         // width used by 90 % of the motorcycles, m
};

// Recommended ranges: 1000 < Q60 < 4700, length at least 700 m, W90 at least 1.2 m (the float
// compared widened, so a W90 shown as 1.2 passes and 1.19 fails).
bool Q60Passes(int q60);
bool SegmentLengthPasses(int length);
bool W90Passes(float w90);

// The page, titled by the kind of the window that asked for the check. The check table is left
// open after its last row, as the pages of this check always were.
std::string DataCheckPage(AnalysisWindow kind, std::string_view logoPath,
                          std::string_view smallLogoPath, const DataCheckValues &values);

} // namespace analysis
