#pragma once
// The input rules of the English edition: the Chinese rows with the English offsets (0 to 10,
// reset to 2), the D up-down up to 1.00 and the English help topics.

#include "analysis/input_rules.h"

namespace english {

std::span<const analysis::InputRule> InputRules(analysis::AnalysisWindow window);

// Help topic of every signal-timing grid edit (F1).
inline constexpr int kGridHelpId = 10009;

// Q60 from daily traffic in the planning-and-design window: rounded up to a whole number.
inline constexpr analysis::Q60Rule Q60FromDailyTraffic = analysis::Q60CeilingFromDailyTraffic;

} // namespace english
