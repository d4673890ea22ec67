#include "dynamics/motorcycle_rows.h"

#include "control/engine_state.h"

namespace drovik {

void MCROWS(EngineState &, int &) {}

void BOXLAN(EngineState &) {}

void STAGE2(EngineState &, int) {}

} // namespace drovik
