// The signal-timing grid of the analysis windows: eight phases of green, amber and red times for
// the own, the upstream and the downstream intersection. This is the grid without its widgets:
// where each control sits in PhaseControls and on its group box, the check of a typed time, the
// texts the grid holds and the cycle sums written into the cycle edits.
#pragma once

#include "analysis/intersection.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace analysis {

// The three times of a phase, in the order of the grid's rows.
enum class TimeRow { Green = 0, Amber = 1, Red = 2 };
inline constexpr TimeRow kTimeRows[] = {TimeRow::Green, TimeRow::Amber, TimeRow::Red};

inline constexpr int kPhases = 8;
inline constexpr int kControlsPerGrid = 48; // 6 rows of 8: three rows of edits, three of labels
inline constexpr int kPhaseControls = 3 * kControlsPerGrid;

// Help topic of every grid edit (F1).
inline constexpr int kGridHelpId = 10014;

// Entries of PhaseControls: intersection base (0, 48, 96) + row * 8 + phase (0 to 7); rows 0 to 2
// are the green, amber and red edits, rows 3 to 5 their " G ", " Y ", " R " labels.
constexpr int PhaseEditIndex(Intersection at, TimeRow row, int phase) {
  return static_cast<int>(at) * kControlsPerGrid + static_cast<int>(row) * kPhases + phase;
}
constexpr int PhaseLabelIndex(Intersection at, TimeRow row, int phase) {
  return PhaseEditIndex(at, row, phase) + 3 * kPhases;
}

// What an entry of PhaseControls is; throws std::out_of_range outside 0 to 143.
struct PhaseControlPlace {
  Intersection intersection;
  TimeRow row;
  int phase; // 0 to 7
  bool label;
};
PhaseControlPlace phaseControlPlace(int index);

// How the grid creates a control on its group box. The grid creates, per group box, for each
// row in the order green, amber, red the labels of phases 1 to 8 and then the edits of phases 1
// to 8; that order is the tab order.
struct GridControlSettings {
  int left;
  int top;
  int width;
  int height;
  const char *text;
  int fontHeight;   // 0: the group box's font
  int maxLength;    // edits only
  const char *hint; // edits only
  bool enabledAtCreation;
};
GridControlSettings gridLabelSettings(TimeRow row, int phase);
GridControlSettings gridEditSettings(TimeRow row, int phase);

// The colour of an active phase's edit as 0xRRGGBB; an inactive phase's edits take the button
// face of the palette.
std::uint32_t activeEditRgb(TimeRow row);

// The check of a committed time.
struct TimeRule {
  int min;
  int max;
  const char *resetText;
  const char *rangeMessage;
};
const TimeRule &timeRule(TimeRow row);

enum class EntryVerdict { Accepted, Empty, StrayCharacter, OutOfRange };

// A rejected time beeps and gets the row's reset text back; only a value out of range also shows
// `message` in the warning box.
struct TimeEntryCheck {
  EntryVerdict verdict;
  std::string resetText; // rejected entries
  std::string message;   // OutOfRange only
  bool accepted() const { return verdict == EntryVerdict::Accepted; }
};
TimeEntryCheck CheckTimeEntry(TimeRow row, std::string_view text);

// The texts of the grid's edits: the values of the grid are nothing but these texts.
struct PhaseTimeTexts {
  std::string green = "0";
  std::string amber = "0";
  std::string red = "0";
  std::string &operator[](TimeRow row);
  const std::string &operator[](TimeRow row) const;
};
using PhaseGridTexts = std::array<PhaseTimeTexts, kPhases>;

struct SignalTimingTexts {
  std::array<PhaseGridTexts, 3> grids; // own, upstream, downstream
  PhaseGridTexts &operator[](Intersection at) { return grids[static_cast<int>(at)]; }
  const PhaseGridTexts &operator[](Intersection at) const { return grids[static_cast<int>(at)]; }
};

// The caption of a time as the report and the messages name it: "綠燈長度(時相1)",
// "黃燈長度(上游路口時相2)", "紅燈長度(下游路口時相3)".
std::string phaseTimeLabel(Intersection at, TimeRow row, int phase);
// The caption of an intersection's phase count: "時相數", "時相數(上游路口)", "時相數(下游路口)".
std::string phaseCountLabel(Intersection at);

// A cycle length, or the message of the error box when a text it reads is not a whole number;
// the cycle edit then keeps its text.
struct CycleSum {
  long long seconds = 0;
  std::string error;
  bool ok() const { return error.empty(); }
  // What the cycle edit shows: the plain decimal integer.
  std::string text() const { return std::to_string(seconds); }
};

// The sum of the green, amber and red times of phases 1 to n of one intersection (0 for n of 0 or
// less; phases beyond the eighth do not exist).
CycleSum SumCycle(const SignalTimingTexts &timing, int n);
CycleSum SumUpCycle(const SignalTimingTexts &timing, int n);
CycleSum SumDownCycle(const SignalTimingTexts &timing, int n);

// The cycle written after an accepted time: the sum over the phases that the intersection's
// phase-count edit names.
CycleSum CycleAfterEntry(const SignalTimingTexts &timing, Intersection at,
                         std::string_view phaseCountText);

// The cycle a window opened from a project shows: the sum over the phases that the phase-count
// edit names, as an accepted time writes it. A grid in which no time has been entered, every
// edit still showing a new grid's text, keeps the saved cycle when that is a whole number of
// seconds: a new window shows the cycle "20" over such a grid.
CycleSum CycleOfOpenedGrid(const SignalTimingTexts &timing, Intersection at,
                           std::string_view phaseCountText, std::string_view savedCycle);

} // namespace analysis
