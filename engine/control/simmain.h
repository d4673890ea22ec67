#pragma once
#include <iosfwd>

namespace drovik {

// Runs the whole simulation: reads the card deck from `cards`, writes the report to `report`
// and progress lines to `console`. Returns the process exit status.
int SIMMAIN(std::istream &cards, std::ostream &report, std::ostream &console);

} // namespace drovik
