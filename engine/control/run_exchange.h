#pragma once
// What the runs of one execution pass to each other when each run has a state of its own. The
// runs are independent replications: only the saved seeds, which the card reader of each run
// derives from those of the run before, and the report tables of every run, which the summary
// after the last run reads, go from one run to another.

namespace drovik {

struct EngineState;

class RunExchange {
public:
  virtual ~RunExchange() = default;
  // Before the cards of run st.ICASE are read: the seeds the runs before it saved.
  virtual void takeSavedSeeds(EngineState &st) = 0;
  // After they are read: the seeds this run saved, for the run after it.
  virtual void passSavedSeeds(const EngineState &st) = 0;
  // After they are read too, before the first step: the run's network is known.
  virtual void networkRead(EngineState &st) = 0;
  // Before the summary of the last run: the report tables of the runs before it.
  virtual void gatherReports(EngineState &st) = 0;
  // Called at every step: ends the run when the execution has stopped at an earlier run.
  virtual void checkpoint(const EngineState &st) = 0;
};

} // namespace drovik
