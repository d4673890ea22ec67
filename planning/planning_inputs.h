// The inputs of the planning window: the commit rules of the daily traffic, the peak-hour factor
// and the K and D factors (the analysis windows' rule table, with the planning window's rows),
// and the K and D factors that the area type and the urban road type set.
#pragma once

#include "analysis/input_rules.h"

#include <span>
#include <string>
#include <string_view>

namespace planning {

// edt_aadt, edt_phf, edt_K and edt_D. An accepted value, and a value put back after a refusal,
// recomputes the demand flow and rewrites the report in either mode.
std::span<const analysis::InputRule> PlanningInputRules();
const analysis::InputRule *FindPlanningInputRule(std::string_view edit);

// The K and D factors of an area type (0 urban, 1 suburban, 2 rural) and, for urban areas, road
// type (0 ring, 1 radial): the edit texts (at most 3 significant digits) and the up-down
// positions in hundredths.
struct AreaFactors {
  std::string k;
  std::string d;
  int kPosition;
  int dPosition;
};
AreaFactors FactorsOf(int areaType, int roadType);

// The road type is a choice only in urban areas.
inline bool RoadTypeEnabled(int areaType) { return areaType == 0; }

// The help topic of the design level of service.
inline constexpr int kLevelHelp = 10014;

} // namespace planning
