// What the input-rule tests share: finding a window's rule and printing outcomes readably.
#pragma once

#include "analysis/input_rules.h"

#include <gtest/gtest.h>
#include <ostream>

namespace analysis {

// Prints all five recompute flags in one brace group, so a failed expectation shows exactly which
// flag differs.
inline std::ostream &operator<<(std::ostream &os, const Recompute &r) {
  return os << "{q60 " << r.q60FromDailyTraffic << ", layout " << r.layoutGrid << ", capacity "
            << r.capacity << ", report " << r.report << ", status " << r.status << "}";
}

// kNames is indexed by the enumerator's value, so its order must follow the Verdict declaration
// entry for entry.
inline std::ostream &operator<<(std::ostream &os, Verdict v) {
  static const char *const kNames[] = {"Accepted",   "Empty",      "StrayCharacter",
                                       "TooLong",    "OutOfRange", "WrongCount",
                                       "NotANumber", "Ask",        "Nothing"};
  return os << kNames[static_cast<int>(v)];
}

// Indexed by value like the Verdict printer, over the three Beep names.
inline std::ostream &operator<<(std::ostream &os, Beep b) {
  static const char *const kNames[] = {"none", "exclamation", "stop"};
  return os << kNames[static_cast<int>(b)];
}

// Which windows a case holds for.
enum class In { Both, Operational, PlanningDesign };

// In::Both leaves the switch and gets both windows, the operational one first.
inline std::vector<AnalysisWindow> windowsOf(In in) {
  switch (in) {
  case In::Operational:
    return {AnalysisWindow::Operational};
  case In::PlanningDesign:
    return {AnalysisWindow::PlanningDesign};
  case In::Both:
    break;
  }
  return {AnalysisWindow::Operational, AnalysisWindow::PlanningDesign};
}

inline const char *nameOf(AnalysisWindow window) {
  return window == AnalysisWindow::Operational ? "TChiForm" : "TChiForm1";
}

// FindInputRule gives null for an unknown edit. This throws a logic_error naming the window class
// and the edit, so a misspelled name fails loudly.
inline const InputRule &ruleOf(AnalysisWindow window, const char *edit) {
  const InputRule *rule = FindInputRule(window, edit);
  if (!rule)
    throw std::logic_error(std::string(nameOf(window)) + " has no " + edit);
  return *rule;
}

// What the two modes recompute.
inline constexpr Recompute kNone{};
// Designated initializers set only the named flags. The rest keep their member defaults.
inline constexpr Recompute kCapacityReport{.capacity = true, .report = true};
inline constexpr Recompute kCapacityStatus{.capacity = true, .status = true};

} // namespace analysis
