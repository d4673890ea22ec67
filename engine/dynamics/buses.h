#pragma once
// Buses at their stops: berths, dwell and pulling out.

namespace drovik {

struct EngineState;

// One berth length, ft: a berth stop's zone and a curb stop's zone are whole berth lengths.
inline constexpr int kBerthLength = 46;

// Counts berth dwells down and pulls buses out of their berths on KLINK.
void BUSOUT(EngineState &st);
// The current bus approaching stop S: a zone stop, a curb stop of NB berth lengths, a stop of
// NB berths. LCASE comes back -1 (done), 1 (stop at P and advance) or another code (stop at P,
// the bus may change lanes); P is a position on the link, ft.
void BUSARR(EngineState &st, int &LCASE, int S, float &P);
void DWLTIM(EngineState &st, int &LCASE, int S, int NB, float &P);
void BUSSTP(EngineState &st, int &LCASE, int S, int NB, float &P);
// A bus whose dwell at stop S ended leaves through the passing lane, or is held.
void BUSBYP(EngineState &st, int S);
// Lane code BUSLC of a bus without a further stop on the link.
void BUSLAN(EngineState &st, float &P);
// A point beyond the stops of the link that the current bus has passed (0: none passed).
void NXTSTP(EngineState &st, float &P);
// Slows the current vehicle for held buses at berths and held or merging vehicles beside it.
void BUSBLK(EngineState &st, int K);

// Dwell factor of the uniform number u: 0.25 at 0, 1.4 at 0.83, 3.0 at 1.
double dwellFactor(double u);
// Seconds the current bus (line LINE2) dwells at stop S of KLINK, drawn from SDBUS: 2..99.
int drawDwell(EngineState &st, int S);

} // namespace drovik
