#pragma once
// The engine files of the English edition: komb.txt written for komb.exe by its own card rules,
// from the English templates in its data folder.

#include "analysis/sim_input.h"

namespace english {

// The English card rules. Analysis type 1 puts the segment on links 5 and 7 and writes the
// demand as four fixed cards per period; type 2 takes only the geometry and the signal timing of
// the window, its turning, grade and demand cards are the template's.
std::unique_ptr<analysis::CardRules> MakeCardRules(analysis::SimCase simCase,
                                                   const analysis::SimInputValues &values);

// komb.exe in the data folder, CR LF line ends, no lane marked.
inline constexpr analysis::EngineFiles kEngineFiles{"komb.exe", MakeCardRules, "\r\n", false};

// A type-23 card of a rewritten link: the template line up to column 29 (blanks added when
// shorter), then W90 x 10 from column 30 and nothing after it.
std::string withLaneSevenWidth(const std::string &line, int w90);

} // namespace english
