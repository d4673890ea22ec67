#include "dynamics/box_lists.h"

#include "control/engine_state.h"

namespace drovik {

void BOXIN(EngineState &, int) {}

} // namespace drovik
