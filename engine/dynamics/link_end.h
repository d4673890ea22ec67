#pragma once
// Movement decision of a vehicle approaching the end of its link: its movement checked against
// the lanes and receiving links that exist, its lane change, and its hand-over to the advance
// (far from the stop line) or to the stop-line decision (near it). Also the jump of a waiting
// motorcycle into the intersection box, the slowing for a turn and the stop-or-go at yellow.

namespace drovik {

struct EngineState;

// Decides how the current vehicle moves in this step and advances it; LIMPOS is the position
// it may not pass.
void MOVDEC(EngineState &st, int &LIMPOS);

// A vehicle waiting near the stop line jumps 10 ft past it into a box lane of its own link,
// moves up between the queued vehicles, or simply advances (one advance in every case). The
// lane argument and K are not read.
void LANSEL(EngineState &st, int &LIMPOS, int lane, int K);

// The box lane of KLINK a waiting motorcycle would jump into: among the lanes its movement may
// use, the one holding the fewest vehicles (fewer than two rows), the lowest on a tie; 0 when
// none qualifies.
int motorcycleJumpLane(const EngineState &st);

// A = the acceleration that brings the current vehicle down to the turning speed of
// movement M at XTGT; XTGT is moved back for the sharp turns.
void TRNSPD(EngineState &st, int M, float &A);

// Stop-or-go of the current vehicle at yellow: STPFLG 1 stop, 0 go.
void STPDEC(EngineState &st);

} // namespace drovik
