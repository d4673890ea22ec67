#pragma once
// Where a new vehicle enters its entry link: the lane, the position behind the last vehicle of
// that lane (negative: it waits upstream of the link start) and the entry speed. Inputs are the
// vehicle being created (LLINK, GAPENT, ISPDIN, SENSN); results go to LANEN, IXENT, ISPENT and
// ILENS.

namespace drovik {

struct EngineState;

// Room at the upstream end of (LNK, LAN) for a vehicle of kind MODE; a motorcycle (MODE 1) may
// enter beside up to NMC motorcycles.
void ROOMCK(EngineState &st, int LNK, int LAN, int NMC, int MODE);

// Chooses LANEN among the lanes of LLINK open to movement MOVE (kinds 2 to 4): an empty lane
// at once, else the one with the most space behind its last vehicle.
void ENTLAN(EngineState &st, int MOVE);

// A bus entering the reserved bus lane LAN of LNK.
void busLaneEntry(EngineState &st, int LNK, int LAN);

} // namespace drovik
