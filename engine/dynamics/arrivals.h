#pragma once
// Arrival schedules of the source nodes: how many vehicles a node releases in the period, and
// the scale that makes the generator's random headways fill the period.

namespace drovik {

struct EngineState;

// Schedules of the period, at its first step: HWSCAL and the kind balances KBAL of every node.
void ARRSCH(EngineState &st);

// Vehicles of `node` in the current period: the rounded cumulative demand up to the period's
// end less the vehicles scheduled in the earlier periods.
int periodVehicles(const EngineState &st, int node);

// Lanes of the node's headway law: 2 with an express entry link, else the full lanes of the local
// entry link, plus one when its motorcycle lane is at least 0.5 ft wide.
int headwayLanes(const EngineState &st, int node);

// A headway in s for the uniform draw u at a flow of q veh/h: on a single lane shifted so that
// vehicles are at least 1 s apart (while the flow allows it), else exponential.
double headway(float u, float q, int lanes);

// The next headway draw of a stream: antithetic, held inside 0.002 .. 0.998.
float headwayDraw(EngineState &st, int &seed);

} // namespace drovik
