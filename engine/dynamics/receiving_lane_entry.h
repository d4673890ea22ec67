#pragma once
// Entry of a vehicle into a lane of its receiving link (or another lane of its link).

namespace drovik {

struct EngineState;

// Writes the current vehicle into lane NEWLAN of NEWLNK at IXNEW, behind every vehicle at the
// same or a larger position; CASE 1: from the lane record (KLINK, LANE, I), 2: from the box
// record. On a new link the vehicle's next movement is drawn and its free-flow arrival set.
// The caller removes the source record. A full target lane stops the run before anything is
// written.
void LNKIN(EngineState &st, int CASE);

// The movement MOVE of the current vehicle on NEWLNK, drawn from the link's turn shares (a
// bus: toward the next link of its route); CLASS is cleared.
void UPBOX(EngineState &st, int &CLASS, int &MOVE);

// Free-flow speed (mph) of the motorcycle lane of a link whose speed is f (mph).
double lane7Speed(double f);
// Free-flow speed f (mph) as the current vehicle takes it: a motorcycle's is capped.
double cappedForKind(const EngineState &st, double f);

// Free travel time, s, over DIST ft plus the vehicle's length LEN (0.1 ft) at VD ft/s.
int IRND10(double DIST, double VD, int LEN);

} // namespace drovik
