/*
 * Builds the engine state bound to its console and report streams, on the heap, and puts a reused
 * state back to its program-start values.
 */
#include "control/engine_state.h"

namespace drovik {

EngineState::EngineState(std::ostream &console, std::ostream &report)
    : console(console), report(report) {}

std::unique_ptr<EngineState> makeEngineState(std::ostream &console, std::ostream &report) {
  return std::make_unique<EngineState>(console, report);
}

void resetExecution(EngineState &st) {
  st.noteLink(kMaxLinks);
  st.resetRunTables();
  st.resetExecTables();
  static_cast<RunScalars &>(st) = RunScalars{};
  static_cast<StepScalars &>(st) = StepScalars{};
  // The execution scalars kept across runs sit outside RunScalars and StepScalars, so they are
  // cleared one by one here.
  st.ICASE = st.NCASEX = st.ITYPE1 = st.IUNIT1 = st.IECHO1 = st.MODEL1 = 0;
  st.ISDSV1 = st.ISDSV2 = st.LEGFLG = 0;
  st.HDWY = 0.0f;
  st.deck.clear();
}

} // namespace drovik
