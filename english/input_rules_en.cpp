/*
 * Builds the English input rules from copies of each window's base rows, changing the two offset
 * edits, the D up-down maximum and the help ids. Each window's list is built once, on first use,
 * and kept for the rest of the run.
 */
#include "english/input_rules_en.h"

#include <string_view>
#include <vector>

namespace english {

using analysis::AnalysisWindow;
using analysis::InputRule;

namespace {

struct HelpTopic {
  std::string_view edit;
  int topic;
};

constexpr HelpTopic kHelpTopics[] = {
    {"edt_width", 10006},         {"edt_grad", 10006},
    {"edt_percent_left", 10006},  {"edt_percent_direct", 10006},
    {"edt_percent_right", 10006}, {"edt_length", 10012},
    {"edt_Q60", 10012},           {"edt_cycle", 10012},
    {"edt_upcycle", 10012},       {"edt_downcycle", 10012},
    {"edt_uptimedif", 10012},     {"edt_downtimedif", 10012},
    {"edt_phaseN", 10074},
};

// An offset edit starts and resets at 2, takes up to four characters and ranges from 0 to 10 in
// both the text check and the up-down.
void useEnglishOffset(InputRule &rule, const char *rangeMessage) {
  rule.initialText = "2";
  rule.editMaxLength = 4;
  rule.upDown.min = 0;
  rule.upDown.max = 10;
  rule.upDown.position = 2;
  rule.maxLength = 4;
  rule.min = "0";
  rule.max = "10";
  rule.rangeMessage = rangeMessage;
  rule.resetText = "2";
}

std::vector<InputRule> rulesOf(AnalysisWindow window) {
  const std::span<const InputRule> chinese = analysis::InputRules(window);
  std::vector<InputRule> rules(chinese.begin(), chinese.end());
  for (InputRule &rule : rules) {
    const std::string_view edit = rule.edit;
    if (edit == "edt_uptimedif")
      useEnglishOffset(rule, "上游時差值域範圍0 ～ 10");
    else if (edit == "edt_downtimedif")
      useEnglishOffset(rule, "下游時差值域範圍0 ～ 10");
    else if (edit == "edt_D")
      rule.upDown.max = 100;
    // Edits listed in the table get its help id; all other edits keep the base row's id.
    for (const HelpTopic &help : kHelpTopics)
      if (edit == help.edit)
        rule.helpId = help.topic;
  }
  return rules;
}

} // namespace

std::span<const InputRule> InputRules(AnalysisWindow window) {
  // These function-local statics are built on the first call, so the span returned stays valid for
  // the rest of the run.
  static const std::vector<InputRule> operational = rulesOf(AnalysisWindow::Operational);
  static const std::vector<InputRule> planningDesign = rulesOf(AnalysisWindow::PlanningDesign);
  return window == AnalysisWindow::Operational ? operational : planningDesign;
}

} // namespace english
