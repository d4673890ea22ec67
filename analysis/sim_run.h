#pragma once
// One simulation of a signalized case: komb.txt written, the engine run in the data folder, its
// report read. The window supplies the process start (it keeps painting while it waits) and shows
// the outcome.

#include "analysis/sim_input.h"
#include "analysis/sim_output.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace analysis {

inline constexpr const char *kEngineProgram = EngineFiles{}.program;

// How a process start ended.
struct EngineRun {
  bool started = false;
  int exitStatus = 0;
  std::string console; // what the engine wrote to its console
};

// Starts `program` without arguments in `workingFolder` and waits until it has ended.
using EngineRunner = std::function<EngineRun(const std::filesystem::path &program,
                                             const std::filesystem::path &workingFolder)>;

struct SimulationOutcome {
  enum class Status { InputNotWritten, EngineNotStarted, EngineEnded };
  Status status = Status::EngineEnded;
  std::string message; // the one box the window shows
  SimResults results;  // what the report gave; empty unless the engine ran
  // Shown under the message when there are no results: the engine's ERROR lines and every line
  // of its stop message, whatever its first word.
  std::vector<std::string> engineErrors;
};

// The old report is removed first, so a run that fails never shows earlier results as its own.
// A komb.txt that cannot be written starts nothing; an engine that does not start gives no results.
// The edition's engine files name the program, the card rules and whether a row is marked.
SimulationOutcome runSimulation(const std::filesystem::path &dataFolder, SimCase simCase,
                                const SimInputTexts &texts, const EngineRunner &runEngine,
                                const EngineFiles &engine = {});

} // namespace analysis
