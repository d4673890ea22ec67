#pragma once
// Conflicts at the intersection: whether the current vehicle may use its path through the node
// now, or another vehicle of the node reaches a common point of the paths too soon.

namespace drovik {

struct EngineState;

// Conflict check of the current vehicle of KLINK (at the stop line when ACALL = 2, in the box
// or the holding lane when ACALL = 1). STPFLG: 0 go; 1 stop (at the stop line, or a crossing
// or merging conflict); 2 the merge from the right-turn pocket is not free; 4 a conflict on the
// own leg found from the box or the holding lane. CASE: the conflict case of the last pair
// timed (0..4).
void CONFCK(EngineState &st, int &CASE);

} // namespace drovik
