// Cards of the network, links and lanes.
#include "control/cards.h"

#include "control/engine_state.h"

namespace drovik {

void cardType4(EngineState &) {}

void cardType5(EngineState &) {}

void cardType15(EngineState &) {}

void cardType16(EngineState &) {}

void cardType17(EngineState &) {}

void cardType18(EngineState &) {}

void cardType19(EngineState &) {}

void cardType23(EngineState &) {}

} // namespace drovik
