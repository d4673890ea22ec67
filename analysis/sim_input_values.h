#pragma once
// The window values that go into the engine's input, and their conversion into card values.

#include "analysis/phase_grid.h"

#include <array>
#include <optional>
#include <string>

namespace analysis {

// The two signalized cases that are simulated (the analysis type of the window).
enum class SimCase { Isolated = 1, Affected = 2 };

// The texts of the window's controls that the engine input is written from.
struct SimInputTexts {
  std::string segmentLength;                            // edt_length, m
  std::string laneWidth;                                // edt_width, m
  std::string w90;                                      // caption of lab_W90, m
  std::string percentLeft, percentDirect, percentRight; // edt_percent_left/direct/right
  std::string grade;                                    // edt_grad, %
  std::string phaseCount;                               // edt_phaseN (isolated case)
  std::string upPhaseCount, downPhaseCount;             // edt_upphaseN, edt_downphaseN
  std::string upOffset, downOffset;                     // edt_uptimedif, edt_downtimedif, s
  SignalTimingTexts timing;                             // the three grids
  std::string demand;                                   // edt_Q60, veh/h
};

// One phase in card units (0.1 s).
struct PhaseTimes {
  int green = 0, amber = 0, red = 0;
};

// Card values: lengths in m, widths and grade in 0.1 m and 0.1 %, shares in %, times in 0.1 s.
struct SimInputValues {
  int segmentLength = 0;
  int laneWidth = 0;
  int w90 = 0;
  int left = 0, through = 0, right = 0;
  int grade = 0;
  int phaseCount = 0, upPhaseCount = 0, downPhaseCount = 0;
  int upOffset = 0, downOffset = 0;
  std::array<PhaseTimes, kPhases> own{}, up{}, down{};
  int demand = 0;        // Q
  int reducedDemand = 0; // Q8 = 80 % of Q
};

// Which input could not be used, for the message.
enum class SimInputField {
  SegmentLength,
  LaneWidth,
  W90,
  PercentLeft,
  PercentDirect,
  PercentRight,
  Grade,
  PhaseCount,
  UpPhaseCount,
  DownPhaseCount,
  UpOffset,
  DownOffset,
  Green,
  Amber,
  Red,
  Demand,
};

struct SimInputRefusal {
  SimInputField field;
  std::string text;                              // the text as the control holds it
  Intersection intersection = Intersection::Own; // for the grid times
  int phase = 0;                                 // 1..8 for the grid times
};

struct SimInputConversion {
  SimInputValues values;
  std::optional<SimInputRefusal> refusal; // the first input that is not a number in its range
};

// Converts the inputs the case reads (the isolated case reads no offsets, no red times and only
// its own grid; the affected case reads no grade) and checks each against the range its window
// accepts, so that every value fits its card field and every phase index lies in the grid.
SimInputConversion convertSimInputs(const SimInputTexts &texts, SimCase simCase);

// The message for a refused input.
std::string refusalMessage(const SimInputRefusal &refusal);

} // namespace analysis
