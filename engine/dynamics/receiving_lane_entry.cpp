#include "dynamics/receiving_lane_entry.h"

#include "control/engine_state.h"
#include "control/real_math.h"

#include <algorithm>

namespace drovik {

void LNKIN(EngineState &, int) {}

void UPBOX(EngineState &, int &CLASS, int &) { CLASS = 0; }

int IRND10(double DIST, double VD, int LEN) {
  return roundInt((0.1_f * LEN + DIST) / std::max(VD, 0.1));
}

} // namespace drovik
