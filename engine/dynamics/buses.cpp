#include "dynamics/buses.h"

#include "control/engine_state.h"

namespace drovik {

void BUSOUT(EngineState &) {}

void BUSARR(EngineState &, int &, int, float &) {}

void DWLTIM(EngineState &, int &, int, int, float &) {}

void BUSSTP(EngineState &, int &, int, int, float &) {}

void BUSBYP(EngineState &, int) {}

void BUSLAN(EngineState &, float &) {}

void BUSBLK(EngineState &, int) {}

} // namespace drovik
