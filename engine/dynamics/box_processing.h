#pragma once
// Moving the vehicles inside the intersection box of the current link: each record of box
// lanes 1..8 gets its acceleration (capability, movement, limits, the vehicle ahead in its
// receiving lane, conflicts, the signal for waiting motorcycles) and moves one second; those
// that pass the end of their path enter their receiving lane. The U-turns of box lane 9 leave
// at their expected departure.

namespace drovik {

struct EngineState;

// Moves the records of the box of KLINK by one step.
void PROBOX(EngineState &st);

// Moves record I of box lane (KLINK, LANE) with ACC over DTF and DTF2, or hands it to lane
// NEWLAN of NEWLNK: CASE 1 follows the receiving lane (leaves past the path's end), 2, 3 and
// 4 stay in the box, 99 leaves at once.
void BOXMOV(EngineState &st, int CASE);

} // namespace drovik
