#pragma once
// Movement decision of a vehicle approaching the end of its link.

namespace drovik {

struct EngineState;

// Decides how the current vehicle moves in this step and advances it; LIMPOS is the position
// it may not pass.
void MOVDEC(EngineState &st, int &LIMPOS);

} // namespace drovik
