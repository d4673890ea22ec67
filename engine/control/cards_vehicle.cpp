// Cards of discharge, turning, start-up, detectors, grades and vehicle data.
#include "control/cards.h"

#include "control/engine_state.h"

namespace drovik {

void storeCardDefaults(EngineState &) {}

void storeModelDefaults(EngineState &) {}

void cardType22(EngineState &) {}

void cardType24(EngineState &) {}

void cardType25(EngineState &) {}

void cardType26(EngineState &) {}

void cardType27(EngineState &) {}

void cardType28(EngineState &) {}

void cardType29(EngineState &) {}

void cardType30(EngineState &) {}

void cardType33(EngineState &) {}

void cardType34(EngineState &) {}

} // namespace drovik
