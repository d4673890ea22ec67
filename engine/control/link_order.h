#pragma once
// Link processing order, movement table and free turning speeds.

namespace drovik {

struct EngineState;

// Links in processing order, downstream first.
void LNKORD(EngineState &st);
// Receiving link of every movement.
void MOVTAB(EngineState &st);
// The receiving link of movement s (1..15) of `link`, as MOVTAB stores it; 0 when none.
int receivingLink(const EngineState &st, int link, int s);
// At the end card: every movement code of a lane (type 18) of a link into an internal node has a
// receiving link; otherwise the deck is refused naming the link, lane and movement.
void checkLaneMovements(EngineState &st);
// At the end card: every turn variant (type 26) that a motorcycle riding the motorcycle lane of a
// link into an internal node can be given has a receiving link. The movement of a vehicle in the
// other lanes is corrected at the link end; in lane 7 it is kept up to the stop line.
void checkTurnVariants(EngineState &st);
// Free speed at the start of every link.
void FREEV(EngineState &st);

} // namespace drovik
