#pragma once
// Motorcycle rows: how many motorcycles stand abreast in a lane, the front row of a lane, the
// leader a motorcycle follows past the ones beside it, moving up into a gap of a row ahead;
// and, set once per run, the lanes of the motorcycle box and the two-stage left turns.

namespace drovik {

struct EngineState;

// --- The row rule ---------------------------------------------------------------------------

// Width of lane `lane` of `link` in ft as the row rule takes it: lane 7 from LGEO4, every other
// lane (and box lane) from LANWID.
float rowLaneWidth(const EngineState &st, int link, int lane);
// Real row capacity of a lane `width` ft wide: motorcycles abreast, at least 1.0.
float rowCapacity(double width);
// The same, remembered in the state for the widths seen before.
float rowCapacity(EngineState &st, double width);
// Motorcycles abreast for a driver of sensitivity `sen` in a row of real capacity `xabr`: a
// driver of low sensitivity squeezes one more into a row whose fraction is large.
int motorcyclesAbreast(float xabr, float sen);
// The row rule for the current vehicle in lane `lane` of `link`: WIDD, XABR and NABR.
void applyRowRule(EngineState &st, int link, int lane);

// --- Rows in the lane walk --------------------------------------------------------------------

// Row size N of lane LANE of KLINK (without the sensitivity rule) and the front row NFRONT:
// the last of the first N slots whose motorcycle overlaps the head motorcycle lengthwise, 1
// when the head is not a motorcycle, 0 for an empty lane. XABR is left alone.
void MCROWS(EngineState &st, int &N);
// Car following of the current vehicle (slot I of lane or box lane LANE of KLINK; LIST 1 the
// lane list, 2 the box list) behind its effective leader: a motorcycle looks past the NABR - 1
// motorcycles beside it. A := the acceleration found, ACC lowered; F := 0 without a leader.
// K (the caller's case) is not read.
void MCROW(EngineState &st, int LIST, float &A, int &F, int K);
// A queued motorcycle (slot I of lane LANE of KLINK) moves up into a row gap of a motorcycle
// up to five slots ahead: FOUND := 1 and XNEW := that position.
void MOVEUP(EngineState &st, int &FOUND, int &XNEW);

// --- Set-up at ISIM = 0 -----------------------------------------------------------------------

// Motorcycle boxes of every link: MCBOX = first lane x 10 + last lane.
void BOXLAN(EngineState &st);
// Two-stage left turns of motorcycles from `link`: JUMGUN, TWOSTG, TSLEG, TSMOV.
void STAGE2(EngineState &st, int link);

} // namespace drovik
