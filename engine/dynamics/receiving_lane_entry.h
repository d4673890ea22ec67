#pragma once
// Entry of a vehicle into a lane of its receiving link (or another lane of its link).

namespace drovik {

struct EngineState;

// Writes the current vehicle into lane NEWLAN of NEWLNK at IXNEW; CASE 1: from the lane record
// (KLINK, LANE, I), 2: from the box record. The caller removes the source record.
void LNKIN(EngineState &st, int CASE);

} // namespace drovik
