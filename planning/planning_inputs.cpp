/*
 * Builds the planning window's commit rules once and serves them by edit name. It also gives the K
 * and D defaults for an area type and road type. The factor edits share one template that pairs
 * each edit with an up-down counting in hundredths. Each rule is then given its own bounds,
 * messages and, for PHF and D, a recommended range.
 */
#include "planning/planning_inputs.h"

#include "analysis/numbers.h"

#include <algorithm>
#include <vector>

namespace planning {

namespace {

using analysis::CharacterScan;
using analysis::CommitKind;
using analysis::InputRule;
using analysis::ModeRecompute;
using analysis::RecommendedRange;
using analysis::Recompute;

// Every rule asks for the capacity and the report to be recomputed, with the same request for both
// members of the mode pair.
constexpr Recompute kFlowReport{.capacity = true, .report = true};
constexpr ModeRecompute kAlways{kFlowReport, kFlowReport};

// A factor edit with its up-down in hundredths; a click writes the position with at most four
// significant digits and sets the edit's changed flag.
InputRule factorRule(const char *edit, const char *upDown, const char *text, int min, int max,
                     int position, int helpId) {
  // With scale 100, up-down position 90 stands for 0.90. The edit and the scan both stop at four
  // characters, which is enough for texts like "0.90".
  return {
      .edit = edit,
      .initialText = text,
      .editMaxLength = 4,
      .upDown =
          {.name = upDown, .min = min, .max = max, .position = position, .scale = 100, .digits = 4},
      .helpId = helpId,
      .kind = CommitKind::Checked,
      .scan = CharacterScan::Decimal,
      .maxLength = 4,
      .resetText = text,
      .onAccept = kAlways,
      .clickWritesEdit = true,
      .clickSetsChanged = true,
      .onClick = kAlways};
}

std::vector<InputRule> rules() {
  // AADT has no up-down. It accepts digits only, up to six characters, within 0 to 280000.
  InputRule aadt{.edit = "edt_aadt",
                 .initialText = "0",
                 .editMaxLength = 6,
                 .helpId = 10044,
                 .kind = CommitKind::Checked,
                 .scan = CharacterScan::Digits,
                 .maxLength = 6,
                 .min = "0",
                 .max = "280000",
                 .emptyMessage = "輸入設計年平均交通量",
                 .rangeMessage = "設計年平均交通量範圍：0 ～ 280000(vpd)",
                 .resetText = "0",
                 .onAccept = kAlways};

  // The up-down positions 25 to 100 cover the same span as the text bounds 0.25 to 1.
  InputRule phf = factorRule("edt_phf", "UD_phf", "0.90", 25, 100, 90, 10071);
  phf.min = "0.25";
  phf.max = "1";
  phf.emptyMessage = "輸入尖峰小時係數";
  phf.rangeMessage = "尖峰小時係數範圍0.25 ～ 1.00(建議範圍：0.75~1.00)";
  // The recommended positions 75 to 100 match the 0.75–1.00 named in the message.
  phf.recommended =
      RecommendedRange{75, 100, "超過建議值域(0.75~1.00)，是否確定繼續?", 90, true, "0.90"};

  // The lower bounds are those of the form: .009 and .495 pass, the two-decimal texts below
  // 0.01 and 0.50 do not.
  InputRule k = factorRule("edt_K", "UD_K", "0.10", 1, 50, 10, 10068);
  k.min = "0.009";
  k.max = "0.5";
  k.emptyMessage = "輸入尖峰小時流量因素(K)";
  k.rangeMessage = "尖峰小時流量因素範圍:0.01 ～ 0.50";

  // The up-down starts at 50 beside "0.55"; the two agree from the first change on.
  InputRule d = factorRule("edt_D", "UD_D", "0.55", 50, 100, 50, 10069);
  d.min = "0.495";
  d.max = "1";
  d.emptyMessage = "輸入流量方向分布係數";
  d.rangeMessage = "流量方向分布係數範圍:0.50 ～ 1.00(建議:0.50~0.65)";
  // The recommended upper bound 65 matches the 0.65 named in the message.
  d.recommended =
      RecommendedRange{0, 65, "超過建議值域(0.50~0.65)，是否確定繼續?", 55, true, "0.55"};
  // The table keeps this order: AADT, PHF, K, D.
  return {aadt, phf, k, d};
}

} // namespace

std::span<const analysis::InputRule> PlanningInputRules() {
  // The static is built on the first call only. The span returned points into it and stays valid
  // for the rest of the program.
  static const std::vector<InputRule> table = rules();
  return table;
}

// Searches linearly for an exact name match and returns nullptr for an unknown edit.
const analysis::InputRule *FindPlanningInputRule(std::string_view edit) {
  const std::span<const InputRule> table = PlanningInputRules();
  const auto it = std::find_if(table.begin(), table.end(),
                               [&](const InputRule &rule) { return edit == rule.edit; });
  return it == table.end() ? nullptr : &*it;
}

AreaFactors FactorsOf(int areaType, int roadType) {
  struct Row {
    float k, d;
    int kPosition, dPosition;
  };
  // The starting row holds the urban values: K 0.09, and D 0.50 for road type 1 or 0.55 otherwise.
  // Any area type other than 1 or 2 keeps these values. The road type matters only here.
  Row row{0.09f, roadType == 1 ? 0.50f : 0.55f, 9, roadType == 1 ? 50 : 55};
  if (areaType == 1)
    row = {0.10f, 0.60f, 10, 60};
  else if (areaType == 2)
    row = {0.15f, 0.65f, 15, 65};
  // Three significant digits keep float rounding out of the texts; 0.15f, for example, is written
  // as 0.15.
  return {analysis::generalText(row.k, 3), analysis::generalText(row.d, 3), row.kPosition,
          row.dPosition};
}

} // namespace planning
