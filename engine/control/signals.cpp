#include "control/signals.h"

#include "control/engine_state.h"

namespace drovik {

void SIGINI(EngineState &) {}

void SIGSTP(EngineState &) {}

void PLNCHG(EngineState &) {}

} // namespace drovik
