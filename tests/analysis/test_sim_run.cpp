/*
 * Checks runSimulation end to end with an EngineRunner built in each test. Every test gets a fresh
 * temporary data folder holding the motor1.txt template and an earlier kombout.txt. The runner
 * records the program path, checks the working folder and that the old report was removed before
 * it ran, captures the komb.txt it was given, and may write a report and console text. The tests
 * then check the outcome's status, message, parsed results and engine error lines.
 */
#include "analysis/sim_run.h"

#include "sim_input_fixture.h"
#include "support/engine_stop_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace analysis;
using namespace analysis::fixture;
namespace fs = std::filesystem;

// Its single table row, link 5 lane 7, becomes grid row 1, and the isolated case marks that row as
// analysed.
const std::string kSummary =
    "  ****Summary of LINK/LANE Statistics****\n"
    "  Sample Size=           2\n \n"
    "       Link Lane   vph   s/veh  LOS1   s/veh   m     km/h    km/h  LOS2\n"
    " \n"
    "         5   7     951    18.2    B   24.0    31.5   27.9   48.0    B\n";

// A data folder with the isolated template, and an engine that does what each test tells it.
class Simulation : public testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sim_run_XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place inside the string's buffer, so afterwards pattern names
    // the folder it created; a null result stops the setup.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    writeFile(folder_ / "motor1.txt", "17  5    700\n99\n");
    // A leftover report lets the tests prove that runSimulation deletes it before the engine runs,
    // or when it never runs.
    writeFile(folder_ / "kombout.txt", kSummary); // an earlier run's results
  }
  void TearDown() override { fs::remove_all(folder_); }

  // An engine that finds komb.txt, writes `report` as kombout.txt and `console` to its console.
  EngineRunner engine(std::string report, std::string console = "", int exitStatus = 0) {
    // Captures report, console and exitStatus by copy and the fixture by pointer, so each call
    // appends to programs_ and sets kombSeen_. An empty report leaves no kombout.txt.
    return [=, this](const fs::path &program, const fs::path &workingFolder) {
      programs_.push_back(program);
      EXPECT_EQ(workingFolder, folder_);
      EXPECT_FALSE(fs::exists(folder_ / "kombout.txt")); // the old report is gone
      kombSeen_ = readFile(workingFolder / "komb.txt");
      if (!report.empty())
        writeFile(workingFolder / "kombout.txt", report);
      return EngineRun{true, exitStatus, console};
    };
  }

  fs::path folder_;
  std::vector<fs::path> programs_;
  std::string kombSeen_;
};

TEST_F(Simulation, RunsTheEngineOnTheWrittenDeckAndReadsItsReport) {
  const auto outcome = runSimulation(folder_, SimCase::Isolated, validTexts(), engine(kSummary));
  EXPECT_EQ(outcome.status, SimulationOutcome::Status::EngineEnded);
  EXPECT_EQ(programs_, (std::vector<fs::path>{folder_ / "drovik"}));
  // The deck differs from the template only by the two spaces after the first card's values; the
  // "99" card is copied as it is.
  EXPECT_EQ(kombSeen_, "17  5    700  \n99\n");
  EXPECT_FALSE(outcome.results.noData);
  EXPECT_EQ(outcome.results.grid[1][0], "5");
  EXPECT_TRUE(outcome.results.analysedRow[1]);
  EXPECT_EQ(outcome.message, "[執行模擬模式結束]：請按[執行模擬]-->[檢視輸出檔]讀取分析結果");
  EXPECT_TRUE(outcome.engineErrors.empty());
}

TEST_F(Simulation, MissingTemplateShowsOnlyTheWriterMessage) {
  fs::remove(folder_ / "motor1.txt");
  const auto outcome = runSimulation(folder_, SimCase::Isolated, validTexts(), engine(kSummary));
  EXPECT_EQ(outcome.status, SimulationOutcome::Status::InputNotWritten);
  EXPECT_EQ(outcome.message, "檔案motor1.txt不存在，無法執行模擬!");
  EXPECT_TRUE(programs_.empty());
  EXPECT_TRUE(outcome.results.noData);
  // The old report is removed even though writing the deck failed and the engine was never called.
  EXPECT_FALSE(fs::exists(folder_ / "kombout.txt"));
}

TEST_F(Simulation, EngineThatDoesNotStartGivesNoResults) {
  // A value-initialised EngineRun makes runSimulation report EngineNotStarted and name the program
  // path in its message.
  const EngineRunner missing = [](const fs::path &, const fs::path &) { return EngineRun{}; };
  const auto outcome = runSimulation(folder_, SimCase::Isolated, validTexts(), missing);
  EXPECT_EQ(outcome.status, SimulationOutcome::Status::EngineNotStarted);
  EXPECT_EQ(outcome.message,
            "無法啟動模擬程式" + (folder_ / "drovik").string() + "，無法執行模擬!");
  EXPECT_TRUE(outcome.results.noData);
  EXPECT_EQ(outcome.results.runCount, "");
}

TEST_F(Simulation, EngineStoppedAtAnInputErrorShowsItsErrorLines) {
  const std::string console = "  metric unit is used\n"
                              " ERROR: LANE WIdth >6 m for link=           5\n"
                              "        CHECK TYPE 23 data\n";
  const auto outcome =
      runSimulation(folder_, SimCase::Isolated, validTexts(), engine(" \n", console, 1));
  EXPECT_EQ(outcome.status, SimulationOutcome::Status::EngineEnded);
  EXPECT_EQ(outcome.message, "無法分析結果!");
  EXPECT_EQ(outcome.engineErrors,
            (std::vector<std::string>{" ERROR: LANE WIdth >6 m for link=           5",
                                      "        CHECK TYPE 23 data"}));
}

// The engine's stop texts that do not begin with ERROR: every line of the message is shown, and
// none of the progress lines before it.
TEST_F(Simulation, StopMessageWithoutErrorWordIsShownWhole) {
  // Each stop text is a list of lines and must come back exactly as it is. The four progress lines
  // written before it must not appear.
  for (const auto &stop : test_support::kStopsWithoutErrorWord) {
    SCOPED_TRACE(stop.front());
    std::string console = "  metric unit is used\n  input file will not be printed out\n"
                          " ****CASE=           1\n   Simulation Time=         100\n";
    for (const std::string &line : stop)
      console += line + "\n";
    const auto outcome =
        runSimulation(folder_, SimCase::Isolated, validTexts(), engine("", console, 1));
    EXPECT_EQ(outcome.message, "無法分析結果!");
    EXPECT_EQ(outcome.engineErrors, stop);
  }
}

// An error the engine wrote and went on with is shown before the message it stopped with.
TEST_F(Simulation, ErrorsBeforeTheStopComeFirst) {
  // The ERROR line written before CASE is kept because the engine went on after it. The CASE and
  // Simulation Time progress lines are dropped, and both stop lines follow.
  const std::string console = "  metric unit is used\n"
                              " ERROR:ID OF RESERVED BUS LANE > NUMBER OF full-width LANES\n"
                              " ****CASE=           1\n   Simulation Time=         100\n"
                              " NUMBER OF VEHICLES EXCEEDS 700 on LINK=           5\n"
                              " SIMULATION DISCONTINUED; reduce input flow\n";
  const auto outcome =
      runSimulation(folder_, SimCase::Isolated, validTexts(), engine("", console, 1));
  EXPECT_EQ(outcome.engineErrors,
            (std::vector<std::string>{" ERROR:ID OF RESERVED BUS LANE > NUMBER OF full-width LANES",
                                      " NUMBER OF VEHICLES EXCEEDS 700 on LINK=           5",
                                      " SIMULATION DISCONTINUED; reduce input flow"}));
}

} // namespace
