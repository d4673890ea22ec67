#include "dynamics/arrivals.h"

#include "control/engine_state.h"

namespace drovik {

void ARRSCH(EngineState &) {}

} // namespace drovik
