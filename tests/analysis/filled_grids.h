// The signal-timing grids of an analysis window as a project fills them.
#pragma once

#include "analysis/chi_form.h"
#include "analysis/phase_grid.h"

#include <QLineEdit>

// Phases 1 to 4 of every grid; the cycles keep their texts.
inline void FillGrids(TChiForm &w) {
  const char *times[4][3] = {
      {"30", "3", "2"}, {"25", "3", "2"}, {"40", "4", "4"}, {"20", "3", "1"}};
  for (analysis::Intersection at : analysis::kIntersections)
    for (int phase = 0; phase < 4; ++phase)
      for (analysis::TimeRow row : analysis::kTimeRows)
        static_cast<QLineEdit *>(w.PhaseControls[analysis::PhaseEditIndex(at, row, phase)])
            ->setText(times[phase][static_cast<int>(row)]);
}
