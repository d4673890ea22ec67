#pragma once
// Holding lane: vehicles waiting to enter the intersection box.

namespace drovik {

struct EngineState;

// Releases held vehicles of lane 9 of KLINK.
void HOLDIN(EngineState &st);

} // namespace drovik
