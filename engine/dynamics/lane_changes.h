#pragma once
// Lane changing and gap acceptance: whether the current vehicle of the lane walk wants another
// lane of its link (the target range LCLO..LCHI), one step toward the motorcycle lane 7, the
// leader and follower in a neighbouring lane, the gap test that moves the record there, and
// the approach to the last vehicle of a neighbouring lane.

namespace drovik {

struct EngineState;

// Whether and where the current vehicle changes lanes (within LCLO..LCHI preset for a bus);
// LCDONE = 1 when its record moved to lane NEBOR.
void LCDEC(EngineState &st);

// One step toward lane 7.
void LCHANG(EngineState &st);

// Leader (LDPOS ... LDIDX, LDROW) and follower (FLPOS ... FLIDX, FLROW) of the current vehicle
// in lane NL, with its position and speed XPRJ, VPRJ projected to that lane's time base.
void NEBSRC(EngineState &st, int NL);

// Accepts or refuses the gap found by NEBSRC in lane NEBOR and moves the record there; MODE 0
// for mandatory moves (a refused car brakes and marks IVFLG), 1 for discretionary ones.
void GAPUSE(EngineState &st, int MODE);

// Lowers ACC so that the vehicle does not run past the last vehicle of lane NEBOR.
void LCACC(EngineState &st);

// --- Readers of the lane lists of the current link, shared by the lane-change routines -----

int laneCount(const EngineState &st, int lane);
float laneLength(const EngineState &st, int lane, int slot);    // ft
float laneLastAccel(const EngineState &st, int lane, int slot); // ft/s2
int laneBaseMove(const EngineState &st, int lane, int slot);    // 1..8

// Moves the current record into slot JSLOT of lane NEBOR at IXNEW, with its own speed or with
// ISPNEW; a full lane, or a bay or pocket whose entry lies ahead of IXNEW, refuses the move
// (false, nothing written).
bool moveToNeighbour(EngineState &st, bool newSpeed);

} // namespace drovik
