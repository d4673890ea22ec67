#pragma once
// The engine program around SIMMAIN: the deck in, the report and console out, the exit status.

#include <functional>
#include <iosfwd>

namespace drovik {

struct EngineState;

// Runs the engine over the card deck `cards`, writing kombout.txt to `report` and the console
// lines to `console`. Returns the exit status: 0 after a normal end, 1 after an input error.
// `prepare`, when given, is called on the new state before the run (tests install their hooks).
int runEngine(std::istream &cards, std::ostream &report, std::ostream &console,
              const std::function<void(EngineState &)> &prepare = {});

} // namespace drovik
