#pragma once
// Intersection box lists: per approach link and box lane 1..9, the vehicles that crossed the
// stop line and have not yet reached their receiving link, in slots 1..N from the front
// (furthest into the intersection) back, N in slot 0 of BOXCOD. A record is one slot of the
// thirteen box tables; positions are whole ft past the stop line, the signed low four digits
// of BOXCOD. Box lanes 1..8 are crossed by PROBOX; box lane 9 is the queue of U-turns.

namespace drovik {

struct EngineState;

inline constexpr int kBoxCapacity = 50;

// Records in box lane (link, lane).
int boxCount(const EngineState &st, int link, int lane);
// Signed position of a record, ft past the stop line.
int boxPosition(const EngineState &st, int link, int lane, int slot);

// Motorcycles abreast in a lane of width WIDD for a driver of sensitivity SEN2: XABR and NABR.
void motorcyclesAbreast(EngineState &st);

// Unpacks record `slot` of box lane (link, lane) into KINDG ... ITIMG, as VEHGET does.
void BOXGET(EngineState &st, int link, int lane, int slot);

// Writes the current vehicle (lane record KLINK, LANE, I) into box lane NEWLAN of NEWLNK at
// IXNEW, behind every record at the same or a larger position; it entered at T. A full box
// lane or an expected departure past 9999 s stops the run.
void BOXIN(EngineState &st, int T);

// The waiting area of two-stage left turns in the box of `link` (box lanes 1..6) holds more
// records than its limit MVLEN1(link, 0).
bool waitingAreaFull(const EngineState &st, int link);

// A two-stage left turn reaches its waiting area: record I of box lane (KLINK, LANE) moves into
// box lane NEWLAN of NEWLNK at IXNEW as the current vehicle, entering at T.
void moveToWaitingArea(EngineState &st, int T);

// Re-places record I of box lane (KLINK, LANE) after the vehicle moved to IXNEW (forward
// only) and rewrites it from the current vehicle; JSLOT is its new slot.
void BOXFND(EngineState &st);

// Deletes record I of box lane (KLINK, LANE).
void BOXDEL(EngineState &st);

// The leader of the current vehicle in lane NGET of link LGET (box lane when JCASE is 5),
// expressed in the current vehicle's frame by JCASE, and the car following behind it: ACC is
// lowered, ACCG is the acceleration found, IFOUND = 1 when there is a leader.
void GETBOX(EngineState &st, int JCASE, float &ACCG, int &IFOUND);

// NFRONT: the last slot of the leading group of motorcycles abreast in box lane
// (KLINK, LANE), at most NMAX records (one when the front is not a motorcycle).
void BOXABR(EngineState &st, int NMAX);

// The leader variables (and their copies) set to `pos`, `speed`, `length`, `acc`.
void loadLeader(EngineState &st, float pos, float speed, float length, float acc);

} // namespace drovik
