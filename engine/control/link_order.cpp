#include "control/link_order.h"

#include "control/engine_state.h"

namespace drovik {

void LNKORD(EngineState &) {}

void MOVTAB(EngineState &) {}

void FREEV(EngineState &) {}

} // namespace drovik
