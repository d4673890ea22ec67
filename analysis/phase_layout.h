// The layout of a signal-timing grid by its number of active phases. Numbers only: the window
// applies them to its widgets, and its layouts move the groups below the signal group. Texts,
// cycle sums and the capacity are not touched by a layout.
#pragma once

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

} // namespace analysis
