#pragma once
// The engine program around SIMMAIN: the deck in, the report and console out, the exit status.

#include <iosfwd>

namespace drovik {

// Runs the engine over the card deck `cards`, writing kombout.txt to `report` and the console
// lines to `console`. Returns the exit status: 0 after a normal end, 1 after an input error.
int runEngine(std::istream &cards, std::ostream &report, std::ostream &console);

} // namespace drovik
