#pragma once
// The engine's main program: runs, periods and one-second steps.

namespace drovik {

struct EngineState;

// The whole execution over the deck in st.deck. Returns after the last run; an input error
// ends it with EngineStop (messages.h).
void SIMMAIN(EngineState &st);

// Puts the run state back to its initial values at the start of a run.
void INITRN(EngineState &st);

} // namespace drovik
