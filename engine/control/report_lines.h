#pragma once
// Literal texts of the summary section of kombout.txt. The desktop program finds its results by
// searching for parts of these lines, so the engine's report writer and the desktop's parser
// both take them from here.

#include <string_view>

namespace drovik::report_lines {

inline constexpr std::string_view kSummaryTitle = "****Summary of LINK/LANE Statistics****";
inline constexpr std::string_view kSampleSize = "Sample Size= ";
// Third header line of a lane table, written in metric units.
inline constexpr std::string_view kUnitHeader =
    "Link Lane   vph   s/veh  LOS1   s/veh   m     km/h    km/h  LOS2";
inline constexpr std::string_view kChainTitle = "****IDs of Links in a Chain";
inline constexpr std::string_view kAverageTravelSpeed = "     Average Travel Speed in kph =";
inline constexpr std::string_view kAverageFreeFlowSpeed = "     Average Free-Flow Speed in kph=";
inline constexpr std::string_view kChainLevelOfService = "     Level of service            =";

// Link IDs of a chain are written right-aligned in seven columns, ten to a line.
inline constexpr int kChainIdWidth = 7;
inline constexpr int kChainIdsPerLine = 10;

} // namespace drovik::report_lines
