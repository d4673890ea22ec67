#include "dynamics/lane_changes.h"

#include "control/engine_state.h"

namespace drovik {

void LCDEC(EngineState &) {}

} // namespace drovik
