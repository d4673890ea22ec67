#pragma once
// Runs the engine over a deck held in a string and splits what it wrote into lines.

#include "control/program.h"

#include <sstream>
#include <string>
#include <vector>

namespace drovik::testing {

inline std::vector<std::string> splitLines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

struct EngineRun {
  int status = -1;
  std::vector<std::string> console;
  std::vector<std::string> report;
};

inline EngineRun runDeck(const std::string &deck) {
  std::istringstream cards(deck);
  std::ostringstream report, console;
  EngineRun run;
  run.status = runEngine(cards, report, console);
  run.console = splitLines(console.str());
  run.report = splitLines(report.str());
  return run;
}

} // namespace drovik::testing
