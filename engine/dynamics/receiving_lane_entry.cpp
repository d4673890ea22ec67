#include "dynamics/receiving_lane_entry.h"

#include "control/engine_state.h"

namespace drovik {

void LNKIN(EngineState &, int) {}

} // namespace drovik
