#pragma once
// Vehicle generation at the source nodes and bus lines.

namespace drovik {

struct EngineState;

// Releases the vehicles due in this step.
void GENVEH(EngineState &st);

} // namespace drovik
