#pragma once
// The engine program around SIMMAIN: the deck in, the report and console out, the exit status.

#include <functional>
#include <iosfwd>

namespace drovik {

struct EngineState;

// How many runs go at once: as many as the machine has processors, or one after another.
inline constexpr int kAllProcessors = 0;
inline constexpr int kOneRunAtATime = 1;

// Runs the engine over the card deck `cards`, writing kombout.txt to `report` and the console
// lines to `console`. Returns the exit status: 0 after a normal end, 1 after an input error.
// `prepare`, when given, is called on each new state before it is used (tests install their
// hooks); with runs at once there is a state per thread, so the hooks must be thread-safe.
// The runs are independent: up to `threads` of them go at once (kAllProcessors: one per
// processor), and the output is the same bytes whatever the number.
int runEngine(std::istream &cards, std::ostream &report, std::ostream &console,
              const std::function<void(EngineState &)> &prepare = {}, int threads = kAllProcessors);

// The number of runs at once that DROVIK_RUNS_AT_ONCE asks for (1 = one after another), or
// kAllProcessors when it is not set or not a number from 1 on.
int runsAtOnceFromEnvironment();

} // namespace drovik
