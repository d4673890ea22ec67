#pragma once
// A bus's movement from its line's route, and its next stop on a link.

namespace drovik {

struct EngineState;

// Movement of the bus of line LINEC on link KLINK toward the next link of its route; LNRPOS of
// the line gets the route position of KLINK (0 when the link is not on the route).
void BTURN(EngineState &st, int &MOVE);

// INSTOP of the bus in slot SLOT of (LNK, LAN): the first stop after KSTOP among the NSTOPK
// stops of LNK that serves the bus's line, 0 when none does.
void BSTNXT(EngineState &st, int KSTOP, int LNK, int LAN, int SLOT);

} // namespace drovik
