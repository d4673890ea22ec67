// Cards of the demand at the source nodes.
#include "control/cards.h"

#include "control/engine_state.h"

namespace drovik {

void cardType60(EngineState &) {}

} // namespace drovik
