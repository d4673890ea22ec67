#include "dynamics/generation.h"

#include "control/engine_state.h"

namespace drovik {

void GENVEH(EngineState &) {}

} // namespace drovik
