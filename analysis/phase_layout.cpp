/*
 * Turns a grid and its count of active phases into enabled flags and box heights, with one call
 * and no shared state.
 */
#include "analysis/phase_layout.h"

#include <algorithm>

namespace analysis {

PhaseLayout phaseLayout(Intersection grid, int n) {
  n = std::clamp(n, 0, kPhases);
  // Integer division: n of 5 to 8 gives k of 80 and n of 4 or less gives 0, so every box grows by
  // one row.
  const int k = n / 5 * 80; // one more row of phases from the fifth on
  PhaseLayout layout{};
  layout.laterPhasesShown = n >= 5;
  for (int phase = 0; phase < kPhases; ++phase)
    layout.active[phase] = phase < n;
  layout.gridBoxHeight = 180 + k;
  if (grid == Intersection::Own) {
    layout.signalBoxHeight = 280 + k;
  } else {
    layout.signalBoxHeight = 310 + k;
    layout.pageControlHeight = 280 + k;
  }
  return layout;
}

} // namespace analysis
