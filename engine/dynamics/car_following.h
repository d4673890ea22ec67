#pragma once
// Longitudinal models of the current vehicle: its acceleration capability, the car-following
// rule against a leader or a stop target, and the power-limited acceleration of heavy vehicles.
// Positions are ft from the upstream end of the current link, speeds ft/s, accelerations
// ft/s2, one step is one second.

namespace drovik {

struct EngineState;

// The driver's rank (0.003..0.999) from the sensitivity SEN.
float driverRank(float sen);
// The rank of the current vehicle's driver (sensitivity SEN2), remembered across steps.
float currentDriverRank(EngineState &st);

// Acceleration capability ACCMAX of the current vehicle by its kind, driver and grade, before
// the factors of its movement.
void capabilityOfKind(EngineState &st);

// Acceleration capability of the current lane vehicle (ACCMAX) and the acceleration planned
// for its step (ACC), with the limits of the approach to and the exit from an intersection and
// the desired-speed cap.
void accelerationCapability(EngineState &st);

// Car following of the current vehicle behind the leader words CFPOS, CFSPD, LDRLEN, CFACC.
// ACCOUT is lowered to the acceleration found (ACC2); MOVED = 1 when the leader has already
// moved in this step; DTOUT gets the step fraction; IOD names the caller in the diagnostic of
// a vehicle found ahead of its leader.
void CARFOL(EngineState &st, float &ACCOUT, float &ACC2, int MOVED, float &DTOUT, int IOD);

// Power-limited acceleration AM (ft/s2) of a heavy vehicle at speed VS (ft/s) on grade GRDV.
void MAXACC(EngineState &st, float VS, float &AM);

// Lowers ACC to stop at position P, and to follow the vehicle ahead when it stands short of P.
void ACCSTP(EngineState &st, float P);

} // namespace drovik
