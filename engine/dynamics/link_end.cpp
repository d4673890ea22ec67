#include "dynamics/link_end.h"

#include "control/engine_state.h"

namespace drovik {

void MOVDEC(EngineState &, int &) {}

void TRNSPD(EngineState &, int, float &A) { A = 16.0f; }

} // namespace drovik
