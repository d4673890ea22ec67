#pragma once
// Movement decision of a vehicle approaching the end of its link.

namespace drovik {

struct EngineState;

// Decides how the current vehicle moves in this step and advances it; LIMPOS is the position
// it may not pass.
void MOVDEC(EngineState &st, int &LIMPOS);

// Acceleration A that brings the current vehicle down to the turning speed of movement M at
// the target XTGT beyond the stop line; 16 ft/s2 when nothing restricts it.
void TRNSPD(EngineState &st, int M, float &A);

} // namespace drovik
