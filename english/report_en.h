#pragma once
// The report pages of the English edition: English labels, the demand section, no marked lane.

#include "analysis/analysis_report.h"

namespace english {

extern const analysis::ReportProfile kReport;

} // namespace english
