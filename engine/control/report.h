#pragma once
// The report file kombout.txt: lane statistics of each run and the summary over the runs.

namespace drovik {

struct EngineState;

// Called every step; writes the run's report at ISIM = IRPT only: the legend (first report of
// the execution), the run's lane rows, the link chains of a single-run execution, and after the
// last of two or more runs the summary over the runs.
void RPTOUT(EngineState &st);

// Level of service of a lane from its stopped delay, s/veh (LOS1).
char delayLevel(float stoppedDelay);
// Level of service from the free-flow speed minus the mean speed, km/h (LOS2, and the chains).
char speedLevel(float difference);
// Free-flow speed of lane `lane` of a link with free-flow speed `iffs` mph, in mph: the
// motorcycle lane 7 is held to a lower speed on fast links.
float laneFreeFlowMph(int iffs, int lane);

} // namespace drovik
