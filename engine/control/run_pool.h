#pragma once
// The runs of an execution at once: each on a thread and a state of its own, their console lines
// and report written in run order, byte for byte what the runs one after another write.

#include <functional>

namespace drovik {

struct EngineState;

// Makes runs 1..lead.NCASEX of the execution that startExecution began on `lead`, up to
// `threads` of them at once, and writes what they write to the lead's console and report in
// run order. An input error in run k ends the output with run k's lines up to its ERROR and the
// runs after k are dropped. Returns the exit status. `prepare` is called on every new state.
int runAtOnce(EngineState &lead, int threads, const std::function<void(EngineState &)> &prepare);

} // namespace drovik
