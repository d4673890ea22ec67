#pragma once
// Link processing order, movement table and free turning speeds.

namespace drovik {

struct EngineState;

// Links in processing order, downstream first.
void LNKORD(EngineState &st);
// Receiving link of every movement.
void MOVTAB(EngineState &st);
// Free speed at the start of every link.
void FREEV(EngineState &st);

} // namespace drovik
