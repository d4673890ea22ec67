#include "dynamics/box_processing.h"

#include "control/engine_state.h"

namespace drovik {

void PROBOX(EngineState &) {}

} // namespace drovik
