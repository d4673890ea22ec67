// Help topics of the analysis windows that belong to no input rule.
#pragma once

namespace analysis {

// The project description, the analysis date and the two separation types.
inline constexpr int kBasicDataHelpId = 10014;

} // namespace analysis
