// Cards of the report chains.
#include "control/cards.h"

#include "control/engine_state.h"

namespace drovik {

void cardType49(EngineState &) {}

} // namespace drovik
