#include "analysis/phase_layout.h"

#include <algorithm>

namespace analysis {

PhaseLayout phaseLayout(Intersection grid, int n) {
  n = std::clamp(n, 0, kPhases);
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

DataAreaTops restackDataArea(AnalysisWindow window, Intersection grid, const DataAreaPlaces &places,
                             int signalBoxHeight) {
  const int signalBottom = places.signalTop + signalBoxHeight;
  DataAreaTops tops{};
  tops.flowTop = signalBottom + 10;
  tops.btnComTop = tops.flowTop + places.flowHeight + 10;
  tops.resultTop = tops.btnComTop + places.btnComHeight + 10;
  if (window == AnalysisWindow::Operational)
    tops.geoTop = signalBottom - 115;
  else
    tops.geoTop = places.radgroBottom + (grid == Intersection::Own ? 23 : 52);
  return tops;
}

} // namespace analysis
