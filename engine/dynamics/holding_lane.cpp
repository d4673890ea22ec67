#include "dynamics/holding_lane.h"

#include "control/engine_state.h"

namespace drovik {

void HOLDIN(EngineState &) {}

} // namespace drovik
