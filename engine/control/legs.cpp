#include "control/legs.h"

#include "control/engine_state.h"

namespace drovik {

void LEGMOV(EngineState &) {}

void LEGSET(EngineState &) {}

} // namespace drovik
