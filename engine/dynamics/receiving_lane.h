#pragma once
// The lane of the receiving link that a vehicle leaving its approach enters, chosen from its
// movement, lane and kind and the lane layout of both links, and kept in RCVLAN.

namespace drovik {

struct EngineState;

// Lanes F..T of link L whose lane codes allow movement MV: NCNT of them, and NRANK the rank of
// lane LN among them (when LN is not one of them: 1 for the right-side and through movements,
// NCNT for the left-side ones).
void LEGCNT(EngineState &st, int L, int LN, int MV, int F, int T, int &NCNT, int &NRANK);

// The last lane at the start of receiving link r, the one left of its bus lane for a vehicle
// other than a bus: the lane of U-turns and of the bay and turn list.
int outermostLane(const EngineState &st, int r);

// Fills RCVLAN(KLINK, MOVE2, LANE, KIND2) for the current vehicle; a vehicle in the divided
// right-turn pocket at the stop line may have its movement corrected. Leaves the entry 0 when
// the receiving link or leg is missing.
void ASSIGN(EngineState &st);

// Stops the run: the current vehicle's movement has no receiving link to enter.
[[noreturn]] void refuseWithoutReceivingLink(EngineState &st);

} // namespace drovik
