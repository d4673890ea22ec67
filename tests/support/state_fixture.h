#pragma once
// A test fixture over one engine state shared by the tests of a file (the state is large): each
// test starts from program start, with the console and kombout.txt captured.

#include "control/engine_state.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace drovik::testing {

class StateTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { st_ = makeEngineState(console_, report_).release(); }
  static void TearDownTestSuite() {
    delete st_;
    st_ = nullptr;
  }
  void SetUp() override {
    resetExecution(*st_);
    console_.str("");
    report_.str("");
  }

  EngineState &st() { return *st_; }
  static std::vector<std::string> lines(const std::ostringstream &out) {
    std::vector<std::string> result;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
      result.push_back(line);
    return result;
  }
  std::vector<std::string> consoleLines() const { return lines(console_); }
  std::vector<std::string> reportLines() const { return lines(report_); }

private:
  static inline std::ostringstream console_, report_;
  static inline EngineState *st_ = nullptr;
};

} // namespace drovik::testing
