#pragma once
// Stop-line decision of a vehicle near the stop line of its approach: it stops at the line,
// holds until its start-up time, enters the intersection box, waits inside the intersection,
// or sets off on a two-stage left turn. Ends the vehicle's step with one advance.

namespace drovik {

struct EngineState;

// Decides at the stop line and advances the current vehicle; CODE is set to 3, LIMPOS is the
// position the vehicle may not pass.
void STOPLN(EngineState &st, int &CODE, int &LIMPOS);

// The discharge case of the advance that the stop-line decision gives the current vehicle, with
// LIMPOS and its ACC set; 0 when the vehicle has already been advanced (a waiting motorcycle).
int stopLineCase(EngineState &st, int &LIMPOS);

// The slot of the vehicle that the current vehicle follows in a queue at red (0: it heads the
// queue): a motorcycle looks past the motorcycles abreast with it to the first other vehicle or
// the NABR-th motorcycle ahead.
int redQueueLeader(const EngineState &st);

// Right turn on red: RTBLK = 1 when it is not allowed now, 0 when it is (and the leader in
// the box and the receiving lane are followed).
void RELANE(EngineState &st);

// Leader variables for a vehicle of movement 8: a stopped leader behind the movement-8 queue
// of box lane 9 (two columns).
void MOV8SP(EngineState &st);

// Lowers ACC so that the current vehicle stops at the stop line.
void refineStop(EngineState &st);

// The box lane of waiting link W in which a two-stage left turn waits: among the lanes with a
// waiting length, the first empty one, else the least loaded near the line (lowest on a tie).
// 0 when the waiting area is full: more records in box lanes 1..6 than the link's limit, or
// the chosen lane holds its 50 records.
int twoStageWaitingLane(const EngineState &st, int W);

} // namespace drovik
