#include "dynamics/link_end.h"

#include "control/engine_state.h"

namespace drovik {

void MOVDEC(EngineState &, int &) {}

} // namespace drovik
