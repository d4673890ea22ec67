// Files and window values shared by the tests of the engine-file writer and the simulation run.
#pragma once

#include "analysis/sim_input.h"
#include "analysis/sim_input_values.h"

#include <gtest/gtest.h>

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

// The inputs of the reviewed isolated deck that both editions' writers take alike: the segment,
// the grade, two phases (the red of the last one is not read) and a demand reduced to 999.
inline SimInputTexts isolatedTexts() {
  SimInputTexts t = validTexts();
  t.segmentLength = "80";
  t.grade = "-2.5";
  setPhases(t, Intersection::Own, {{"30", "3", "9"}, {"25", "4", "not read"}});
  t.demand = "1249";
  return t;
}

// The inputs of the reviewed affected deck that both editions' writers take alike: the longest
// segment, W90 and the timing of both neighbours.
inline SimInputTexts affectedTexts() {
  SimInputTexts t = validTexts();
  t.segmentLength = "9999";
  t.w90 = "5.55";
  t.upPhaseCount = "2";
  t.downPhaseCount = "3";
  t.upOffset = "15";
  t.downOffset = "120";
  setPhases(t, Intersection::Upstream, {{"20", "3", "2"}, {"21", "4", "0"}});
  setPhases(t, Intersection::Downstream, {{"30", "3", "1"}, {"31", "3", "2"}, {"32", "6", "10"}});
  return t;
}

// komb.txt from a template deck and texts that convert, by the edition's card rules; no line of
// the template may be too long.
inline std::string compose(const std::string &deck, SimCase simCase, const SimInputTexts &texts,
                           const EngineFiles &engine = {}) {
  const auto conversion = convertSimInputs(texts, simCase);
  EXPECT_FALSE(conversion.refusal);
  std::istringstream in(deck);
  const auto composed = composeSimInput(in, simCase, conversion.values, engine);
  EXPECT_EQ(composed.tooLongLine, 0);
  return composed.text;
}

} // namespace analysis::fixture
