#pragma once
// The engine's main program: runs, periods and one-second steps.

namespace drovik {

struct EngineState;

// The whole execution over the deck in st.deck, its runs one after another. Returns after the
// last run; an input error ends it with EngineStop (messages.h).
void SIMMAIN(EngineState &st);

// The start of an execution: the report legend flag, the fixed tables and the first card with
// its console lines; a deck whose first card is not of type 1 ends here.
void startExecution(EngineState &st);

// Run st.ICASE of the execution, from its card reading to its last step.
void runCase(EngineState &st);

// Puts the run state back to its initial values at the start of a run.
void INITRN(EngineState &st);

} // namespace drovik
