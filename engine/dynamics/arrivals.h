#pragma once
// Arrival schedules of the source nodes.

namespace drovik {

struct EngineState;

// Schedules of the period, at its first step.
void ARRSCH(EngineState &st);

} // namespace drovik
