#pragma once
// Moving the vehicles inside the intersection box of the current link.

namespace drovik {

struct EngineState;

// Moves the records of box lanes 1..8 of KLINK.
void PROBOX(EngineState &st);

} // namespace drovik
