#pragma once
// Measurement of the lanes for the report: when a lane starts and ends measuring, its green
// phases, its signal cycles (maximum queue per cycle) and the flow, speed and queue values the
// report reads.

namespace drovik {

struct EngineState;

// The lane has started measuring (LUSTRT set) and the clock is past its start.
bool laneMeasured(const EngineState &st, int link, int lane);
// The lane has started measuring and the clock has reached its start.
bool laneMeasuring(const EngineState &st, int link, int lane);

// Bookkeeping of lane `lane` of KLINK for this step: green phases (at ISIM = 0), start of
// measurement, report values of an unsignalized lane, cycle-end values of a signalized lane.
void laneBookkeeping(EngineState &st, int lane);

// Ends the signal cycle of lane `lane` of KLINK: the cycle's maximum queue joins QSUM, TCOUNT
// becomes `tcount`, and while the input periods last the snapshots and the lane's mean values
// are updated. Then the next cycle starts.
void closeCycle(EngineState &st, int lane, int tcount);
// Starts a new cycle of lane `lane` of KLINK.
void resetCycle(EngineState &st, int lane);

} // namespace drovik
