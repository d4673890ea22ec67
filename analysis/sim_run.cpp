#include "analysis/sim_run.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace analysis {
namespace {

std::string readWhole(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void append(std::vector<std::string> &to, const std::vector<std::string> &lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

// The last lines an engine that stopped wrote, for a stop message that does not begin "ERROR".
std::vector<std::string> lastLines(const std::string &console) {
  constexpr std::size_t kStopMessageLines = 6;
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < console.size()) {
    std::size_t end = console.find('\n', start);
    if (end == std::string::npos)
      end = console.size();
    std::string line = console.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.find_first_not_of(' ') != std::string::npos)
      lines.push_back(line);
    start = end + 1;
  }
  if (lines.size() > kStopMessageLines)
    lines.erase(lines.begin(), lines.end() - kStopMessageLines);
  return lines;
}

} // namespace

SimulationOutcome runSimulation(const std::filesystem::path &dataFolder, SimCase simCase,
                                const SimInputTexts &texts, const EngineRunner &runEngine,
                                const EngineFiles &engine) {
  using Status = SimulationOutcome::Status;
  SimulationOutcome outcome;
  const std::filesystem::path report = dataFolder / "kombout.txt";
  std::error_code ignored;
  std::filesystem::remove(report, ignored);

  const SimInputWrite write = writeSimInput(dataFolder, simCase, texts, engine);
  if (write.status != SimInputWrite::Status::Written) {
    outcome.status = Status::InputNotWritten;
    outcome.message = writeMessage(write, simCase);
    return outcome;
  }

  const std::filesystem::path program = dataFolder / engine.program;
  const EngineRun run = runEngine(program, dataFolder);
  if (!run.started) {
    outcome.status = Status::EngineNotStarted;
    outcome.message = "無法啟動模擬程式" + program.string() + "，無法執行模擬!";
    return outcome;
  }

  const std::string text = readWhole(report);
  outcome.results = parseSimOutput(text, simCase);
  if (!engine.marksAnalysedLane)
    outcome.results.analysedRow = {};
  outcome.message = resultMessage(outcome.results);
  if (outcome.results.noData) {
    append(outcome.engineErrors, engineErrorLines(run.console));
    append(outcome.engineErrors, engineErrorLines(text));
    if (outcome.engineErrors.empty() && run.exitStatus != 0)
      outcome.engineErrors = lastLines(run.console);
  }
  return outcome;
}

} // namespace analysis
