// From Run simulation to the results: komb.txt written from the template of each signalized type,
// the real engine started in the data folder for the template's whole run count, and its report
// parsed. The window's work around it (the grid labels, the report page) is small beside this.
#include "analysis/sim_run.h"

#include "sim_input_fixture.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using analysis::SimCase;

// Starts the program in the folder, its console discarded, and waits for it.
analysis::EngineRun RunProgram(const fs::path &program, const fs::path &folder) {
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0 || chdir(folder.c_str()) != 0)
      _exit(127);
    execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child)
    return {};
  return {true, WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}};
}

// A data folder as the program fills it: the engine and the templates.
fs::path MakeDataFolder() {
  std::string pattern = (fs::temp_directory_path() / "bench_simulation_XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    std::abort();
  const fs::path folder = pattern;
  fs::copy_file(DROVIK_BINARY, folder / analysis::kEngineProgram);
  for (const char *name : {"motor1.txt", "motor2.txt"})
    fs::copy_file(fs::path(DATA_DIR) / name, folder / name);
  return folder;
}

void Simulation(benchmark::State &state, SimCase simCase) {
  const fs::path folder = MakeDataFolder();
  const analysis::SimInputTexts inputs = analysis::fixture::validTexts();
  analysis::SimulationOutcome outcome;
  for (auto _ : state) {
    outcome = analysis::runSimulation(folder, simCase, inputs, RunProgram);
    benchmark::DoNotOptimize(outcome.results.grid);
  }
  fs::remove_all(folder);
  if (outcome.results.noData)
    state.SkipWithError("the engine gave no summary");
  state.SetLabel("runs:" + outcome.results.runCount);
}
BENCHMARK_CAPTURE(Simulation, Isolated, SimCase::Isolated)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Simulation, Affected, SimCase::Affected)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
