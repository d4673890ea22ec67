// Files and window values shared by the tests of the engine-file writer and the simulation run.
#pragma once

#include "analysis/sim_input_values.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace analysis::fixture {

inline std::string readFile(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeFile(const std::filesystem::path &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Every phase of every grid given the same green, amber and red.
inline void fillGrids(SimInputTexts &t, PhaseTimeTexts times) {
  for (Intersection at : kIntersections)
    t.timing[at].fill(times);
}

// The first phases of one grid, in order.
inline void setPhases(SimInputTexts &t, Intersection at,
                      std::initializer_list<PhaseTimeTexts> phases) {
  int p = 0;
  for (const PhaseTimeTexts &times : phases)
    t.timing[at][p++] = times;
}

// Inputs a window holds after the user set a valid signal timing.
inline SimInputTexts validTexts() {
  SimInputTexts t;
  t.segmentLength = "700";
  t.laneWidth = "2.5";
  t.w90 = "3.05";
  t.percentLeft = "10";
  t.percentDirect = "70";
  t.percentRight = "20";
  t.grade = "0";
  t.phaseCount = "2";
  t.upPhaseCount = "4";
  t.downPhaseCount = "4";
  t.upOffset = "0";
  t.downOffset = "0";
  fillGrids(t, {"30", "3", "2"});
  t.demand = "1000";
  return t;
}

} // namespace analysis::fixture
