#include "dynamics/link_driver.h"

#include "control/engine_state.h"

namespace drovik {

void LNKDRV(EngineState &) {}

} // namespace drovik
