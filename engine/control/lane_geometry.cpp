#include "control/lane_geometry.h"

#include "control/engine_state.h"

namespace drovik {

void LANPLN(EngineState &) {}

void GEOSET(EngineState &) {}

} // namespace drovik
