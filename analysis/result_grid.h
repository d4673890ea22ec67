#pragma once
// The size of the lane-results grid: the rows and values of the engine report's summary table
// that the windows show and print.

namespace analysis {

inline constexpr int kResultRows = 50;
inline constexpr int kResultColumns = 10;

} // namespace analysis
