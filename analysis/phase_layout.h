// The layout of a signal-timing grid by its number of active phases, and the restacking of the
// data area that follows from the new height of the signal group. Numbers only: the window
// applies them to its widgets. Texts, cycle sums and the capacity are not touched by a layout.
#pragma once

#include "analysis/analysis_window.h"
#include "analysis/phase_grid.h"

#include <array>
#include <optional>

namespace analysis {

struct PhaseLayout {
  // The headings "Φ5" to "Φ8" and all six controls of phases 5 to 8.
  bool laterPhasesShown;
  // Active phases are enabled and their edits take the colours of their rows; the others are
  // disabled and their edits take the button face.
  std::array<bool, kPhases> active;
  int gridBoxHeight;   // gbox_phase, gbox_upphase or gbox_downphase
  int signalBoxHeight; // gbox_signal
  // PageControl1, set by the upstream and downstream layouts only.
  std::optional<int> pageControlHeight;
};

// The layout of n active phases (n is taken within 0 to 8) of the own grid (LayoutPhases), the
// upstream grid (LayoutUpPhases) or the downstream grid (LayoutDownPhases).
PhaseLayout phaseLayout(Intersection grid, int n);

// Where the groups below and beside the signal group are before the restacking.
struct DataAreaPlaces {
  int signalTop;    // gbox_signal
  int flowHeight;   // gbox_flow
  int btnComHeight; // btn_com
  int radgroBottom; // radgro_analysis: top + height
};

// The new tops: each group follows the bottom of the group above it.
struct DataAreaTops {
  int flowTop;   // gbox_flow
  int btnComTop; // btn_com
  int resultTop; // gbox_result
  int geoTop;    // gbox_geo
};

DataAreaTops restackDataArea(AnalysisWindow window, Intersection grid, const DataAreaPlaces &places,
                             int signalBoxHeight);

} // namespace analysis
