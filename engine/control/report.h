#pragma once
// The report file kombout.txt: lane statistics of each run and the summary over the runs.

namespace drovik {

struct EngineState;

// Called every step; writes the run's report at ISIM = IRPT only.
void RPTOUT(EngineState &st);

} // namespace drovik
