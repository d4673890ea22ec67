// Cards of the timing plans and signal phases.
#include "control/cards.h"

#include "control/engine_state.h"

namespace drovik {

void cardType50(EngineState &) {}

void cardType51(EngineState &) {}

void cardType52(EngineState &) {}

void cardType53(EngineState &) {}

} // namespace drovik
