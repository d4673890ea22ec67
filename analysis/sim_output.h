#pragma once
// Reading the engine's report kombout.txt: the lane rows of its summary section, the run count and
// the results of the link chains 5 6 7 and 8 9 10.

#include "analysis/result_grid.h"
#include "analysis/sim_input_values.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace analysis {

// The texts after the "=" of a chain's speed and level-of-service lines, leading blanks kept.
struct ChainResult {
  std::string travelSpeed, freeSpeed, levelOfService;
};

struct SimResults {
  // Row 0 is the empty line under the table header; the lane rows follow. Cells hold the values
  // of a report row: link, lane, flow, stopped delay, LOS1, total delay, queue, mean speed,
  // free-flow speed, LOS2.
  std::array<std::array<std::string, kResultColumns>, kResultRows> grid;
  std::array<bool, kResultRows> analysedRow{}; // the analysed motorcycle lane, shown marked
  std::string runCount;                        // the text after "=" of the sample-size line
  ChainResult chain567, chain8910;
  bool chainPartReached = false; // the summary's chain part was read: show the chain results
  bool noData = true;            // no cell received a value
};

// Parses a report's text. Only the summary section, which the engine writes after the last of two
// or more runs, fills anything; a report without one (a single run, or an engine stopped at an
// input error) gives noData. Any text is accepted: rows beyond 50 and values beyond 10 a row are
// dropped.
SimResults parseSimOutput(std::string_view report, SimCase simCase);

// The same for a report file; a missing or unreadable file reads as an empty report.
SimResults readSimOutputFile(const std::filesystem::path &file, SimCase simCase);

// "無法分析結果!" when nothing was found, else the notice of a finished simulation.
std::string resultMessage(const SimResults &results);

// The engine's input-error messages in a console capture or a report: each line that begins
// (after blanks) with "ERROR", with the indented lines that continue it.
std::vector<std::string> engineErrorLines(std::string_view text);

// The text with every blank removed (other white space stays).
std::string RemoveBlanks(std::string_view text);

} // namespace analysis
