// Cards of the bus lines and bus stops.
#include "control/cards.h"

#include "control/engine_state.h"

namespace drovik {

void cardType6(EngineState &) {}

void cardType7(EngineState &) {}

void cardType8(EngineState &) {}

void cardType20(EngineState &) {}

void cardType21(EngineState &) {}

} // namespace drovik
