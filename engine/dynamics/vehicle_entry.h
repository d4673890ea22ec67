#pragma once
// Entry of a vehicle that is due at a source node or a bus line's first link.

namespace drovik {

struct EngineState;

// Creates the vehicle that the generator found due (NODE, LLINK, IBUSGN, LINEC and the due time
// TNXVEH(NODE) or TNXBUS(LINEC)): draws its kind, body, driver and movement from the node's
// streams and appends it to a lane of LLINK.
void ENTEXP(EngineState &st);

} // namespace drovik
