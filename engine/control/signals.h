#pragma once
// Pretimed signal control.

namespace drovik {

struct EngineState;

// Signal state at the start of a run.
void SIGINI(EngineState &st);
// Advances every signal by one step.
void SIGSTP(EngineState &st);
// Switches the timing plans when due.
void PLNCHG(EngineState &st);

} // namespace drovik
