#pragma once
// Detectors of a link: their one effect on the simulation is on the acceleration that the
// advance uses for the crossing time of the current vehicle.

namespace drovik {

struct EngineState;

// The current vehicle has moved from XO to XN (whole ft) in this step; on a link with
// detectors its ACC becomes the speed it gained in the step (0 when below 0.1 ft/s2).
void DETACT(EngineState &st, float XO, int XN);

} // namespace drovik
