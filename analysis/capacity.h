// The capacity of a motorcycle lane: the lane-width adjustments L and R, the width used by 90 %
// of the motorcycles W90, the capacity and the peak 15-minute flow Q15, computed from the texts of
// an analysis window's inputs into the texts its labels show.
#pragma once

#include <optional>
#include <string>

namespace analysis {

// Items of radgro_analysis.
enum AnalysisType : int { Uninterrupted = 0, IsolatedSignal = 1, AffectedSignal = 2 };

// Items of Cbo_LSep and Cbo_RSep: "導桿分隔", "實體分隔", "標線分隔".
enum Separation : int { GuideBar = 0, Physical = 1, Marking = 2 };

// What the computation reads of the window, as the controls hold it. The defaults are those of a
// new operational window. Only the inputs of the chosen analysis type are read: the own cycle and
// phase-2 green for type 1, the downstream cycle and phase-3 and phase-4 greens for type 2.
struct CapacityInputs {
  int analysisType = Uninterrupted; // item of radgro_analysis
  std::string width = "2.5";        // edt_width, m
  std::string grade = "0";          // edt_grad, %
  std::string q60 = "0";            // edt_Q60, vph
  std::string phf = "0.9";          // edt_phf
  int leftSeparation = Marking;     // item of Cbo_LSep
  int rightSeparation = Marking;    // item of Cbo_RSep
  std::string ownCycle = "20";      // edt_cycle, s
  std::string ownGreen2 = "0";      // green edit of phase 2 of the own intersection, s
  std::string downCycle = "20";     // edt_downcycle, s
  std::string downGreen3 = "0";     // green edit of phase 3 of the downstream intersection, s
  std::string downGreen4 = "0";     // green edit of phase 4 of the downstream intersection, s
};

// How lab_cu1 and lab_Q15 show their values: rounded half up to a whole number (Chinese
// edition), or rounded to 6 significant digits (English edition).
enum class CapacityDisplay { WholeNumber, SixSignificantDigits };

// The texts of the result labels.
struct CapacityTexts {
  std::string L;        // lab_L
  std::string R;        // lab_R
  std::string W90;      // lab_W90
  std::string capacity; // lab_cu1; empty while the cycle is 0 (or the value is out of range)
  // lab_Q15 for the signalized types; empty while the peak-hour factor is 0. No value in
  // type 0: the label keeps its previous text.
  std::optional<std::string> q15;
};

// Either the texts, or the message of the error box when an input is not a number; in that
// case no label changes.
struct CapacityResult {
  std::string error;
  CapacityTexts texts;
  bool ok() const { return error.empty(); }
};

CapacityResult ComputeCapacity(const CapacityInputs &inputs,
                               CapacityDisplay display = CapacityDisplay::WholeNumber);

} // namespace analysis
