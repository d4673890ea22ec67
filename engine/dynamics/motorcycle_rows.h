#pragma once
// Motorcycle rows, motorcycle boxes and two-stage left turns.

namespace drovik {

struct EngineState;

// Motorcycle boxes of every link.
void BOXLAN(EngineState &st);
// Two-stage left turns of one link entering NODE.
void STAGE2(EngineState &st, int link);

} // namespace drovik
