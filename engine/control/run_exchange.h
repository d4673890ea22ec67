#pragma once
// What the runs of one execution pass to each other when each run has a state of its own. The
// runs are independent replications: the seeds a run saves for the next follow from the deck
// alone (a run in a state of its own works out those of the runs before it), so only the report
// tables of every run, which the summary after the last run reads, go from one run to another.

namespace drovik {

struct EngineState;

class RunExchange {
public:
  virtual ~RunExchange() = default;
  // Before the summary of the last run: the report tables of the runs before it.
  virtual void gatherReports(EngineState &st) = 0;
  // Called at every step: ends the run when the execution has stopped at an earlier run.
  virtual void checkpoint(const EngineState &st) = 0;
};

} // namespace drovik
