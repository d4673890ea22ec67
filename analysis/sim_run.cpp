#include "analysis/sim_run.h"
#include "texts/messages.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <system_error>

namespace analysis {
namespace {

std::string readWhole(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool startsWithAny(std::string_view line, std::initializer_list<std::string_view> starts) {
  for (std::string_view start : starts)
    if (line.starts_with(start))
      return true;
  return false;
}

// A console line the engine writes on its way: the notes on the first card, the start of a run
// and the simulation time.
bool progressLine(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first != std::string_view::npos &&
         startsWithAny(line.substr(first),
                       {"metric unit is used", "British unit is used", "original input file",
                        "input file will not", "****CASE=", "Simulation Time="});
}

// The engine's stop message: the console lines after its last progress line, whatever their
// first word (some stop texts name their cause without the word ERROR).
std::vector<std::string> stopMessage(const std::string &console) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < console.size()) {
    std::size_t end = console.find('\n', start);
    if (end == std::string::npos)
      end = console.size();
    std::string line = console.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (progressLine(line))
      lines.clear();
    else if (line.find_first_not_of(' ') != std::string::npos)
      lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void appendNew(std::vector<std::string> &to, const std::vector<std::string> &lines) {
  for (const std::string &line : lines)
    if (std::find(to.begin(), to.end(), line) == to.end())
      to.push_back(line);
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
    outcome.message = texts::Message("msg.EngineNotStarted", {program.string()});
    return outcome;
  }

  const std::string text = readWhole(report);
  outcome.results = parseSimOutput(text, simCase);
  if (!engine.marksAnalysedLane)
    outcome.results.analysedRow = {};
  outcome.message = resultMessage(outcome.results);
  if (outcome.results.noData) {
    // Errors the engine wrote and went on with, then its stop message, then the report's.
    const std::vector<std::string> stop = stopMessage(run.console);
    for (const std::string &line : engineErrorLines(run.console))
      if (std::find(stop.begin(), stop.end(), line) == stop.end())
        outcome.engineErrors.push_back(line);
    outcome.engineErrors.insert(outcome.engineErrors.end(), stop.begin(), stop.end());
    appendNew(outcome.engineErrors, engineErrorLines(text));
  }
  return outcome;
}

} // namespace analysis
