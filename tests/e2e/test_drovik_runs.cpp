// The drovik program run in a folder of its own, as the desktop program starts it.
#include "support/engine_run.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace drovik {
namespace {

namespace fs = std::filesystem;
using testing::splitLines;
using Lines = std::vector<std::string>;

// Reads the file as raw bytes, so carriage returns reach the checks on them unchanged; a file that
// cannot be opened yields an empty string.
std::string readFile(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class DrovikProgram : public ::testing::Test {
protected:
  void SetUp() override {
    // The folder name joins the test's name and the process id, so each test, and each process
    // running the suite, gets a folder of its own.
    dir_ =
        fs::temp_directory_path() /
        ("drovik-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "-" + std::to_string(::getpid()));
    // A folder left by an earlier run with the same name and id is wiped, so no old komb.txt or
    // report can leak into this run.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void writeDeck(const std::string &deck) { std::ofstream(dir_ / "komb.txt") << deck; }

  // Runs drovik in the folder; returns its exit status, the console in `console`.
  int run(Lines &console) {
    // The shell changes into the folder first because the program looks for komb.txt in the
    // current folder, as the missing-deck test shows; its console lands in console.txt beside the
    // deck.
    std::string command = "cd '" + dir_.string() + "' && '" DROVIK_BINARY "' > console.txt";
    int raw = std::system(command.c_str());
    console = splitLines(readFile(dir_ / "console.txt"));
    // A run ended by a signal gives -1, which cannot be confused with an exit code.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  fs::path dir_;
};

TEST_F(DrovikProgram, RunsThreeRunsOfARunControlDeck) {
  // Card 1 has five fields; the report echo below pads every card to ten four-character fields
  // with zeros.
  writeDeck("   1    2    1    3    1\n   2  150  150\n   3    01234554321\n  99\n");
  Lines console;
  ASSERT_EQ(run(console), 0);

  // The console holds two fixed notices, then for each of the three runs a case line followed by
  // five time lines, 100 to 500 in steps of 100.
  Lines expected = {"  metric unit is used", "  original input file will be printed out"};
  for (int c = 1; c <= 3; ++c) {
    expected.push_back(" ****CASE=           " + std::to_string(c));
    for (int t = 100; t <= 500; t += 100)
      expected.push_back("   Simulation Time=         " + std::to_string(t));
  }
  EXPECT_EQ(console, expected);

  const std::string report = readFile(dir_ / "kombout.txt");
  EXPECT_EQ(report.find('\r'), std::string::npos);
  const Lines cautions = {" CAUTION: No TYpe 60 data for simulation period:           1",
                          " CAUTION: No TYpe 60 data for simulation period:           2"};
  Lines expectedReport = {" ", "   1    2    1    3    1    0    0    0    0    0",
                          "   2  150  150    0    0    0    0    0    0    0",
                          "   3    01234554321    0    0    0    0    0    0",
                          "  99    0    0    0    0    0    0    0    0    0"};
  // The report opens with a one-space line, the echoed deck, and then the two cautions of the
  // first run.
  expectedReport.insert(expectedReport.end(), cautions.begin(), cautions.end());
  const Lines lines = splitLines(report);
  ASSERT_GE(lines.size(), expectedReport.size());
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + long(expectedReport.size())), expectedReport);
  // Each run's report follows its cautions; the summary closes the last.
  auto at = lines.begin();
  // Each search starts where the last one stopped, so the order is strict: run c's cautions come
  // before its case line, and run c's case line comes after run c-1's.
  for (int c = 1; c <= 3; ++c) {
    at = std::search(at, lines.end(), cautions.begin(), cautions.end());
    at = std::find(at, lines.end(), " ****CASE=           " + std::to_string(c));
    ASSERT_NE(at, lines.end()) << c;
  }
  // The summary after the last case line counts three runs.
  EXPECT_NE(std::find(at, lines.end(), "  Sample Size=            3"), lines.end());
}

TEST_F(DrovikProgram, MissingCardFileIsAnError) {
  Lines console;
  // With no komb.txt in the folder the program exits 1 after two error lines and creates no
  // report.
  EXPECT_EQ(run(console), 1);
  EXPECT_EQ(console, (Lines{" ERROR: CANNOT OPEN INPUT FILE komb.txt",
                            "        IT MUST BE IN THE CURRENT FOLDER"}));
  EXPECT_FALSE(fs::exists(dir_ / "kombout.txt"));
}

TEST_F(DrovikProgram, RefusedCardLeavesWhatWasWrittenAndExits1) {
  // The deck uses CRLF line ends; the refused card 31 is echoed into the report before the program
  // stops, and nothing comes after it.
  writeDeck("   1    2    1    2\r\n   2   60\r\n  31\r\n  99\r\n");
  Lines console;
  EXPECT_EQ(run(console), 1);
  EXPECT_EQ(console.back(), " ERROR:TYPE 31 data not allowed");
  EXPECT_EQ(splitLines(readFile(dir_ / "kombout.txt")),
            (Lines{" ", "   1    2    1    2    0    0    0    0    0    0",
                   "   2   60    0    0    0    0    0    0    0    0",
                   "  31    0    0    0    0    0    0    0    0    0"}));
}

} // namespace
} // namespace drovik
