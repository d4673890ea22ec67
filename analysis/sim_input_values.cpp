#include "analysis/sim_input_values.h"

#include "analysis/numbers.h"

namespace analysis {
namespace {

std::optional<long long> wholeNumber(const std::string &text) {
  const std::optional<int> value = parseWholeNumber(text);
  return value ? std::optional<long long>(*value) : std::nullopt;
}

struct Range {
  long long low, high;
};

// Converts the inputs one by one and keeps the first that fails.
class Converter {
public:
  explicit Converter(SimInputConversion &out) : out_(out) {}

  // A whole number, as the windows' integer conversion reads it.
  int integer(const std::string &text, Range range, SimInputRefusal where) {
    return check(wholeNumber(text), text, range, where);
  }
  // A decimal number times multiplier / 10^shift, truncated toward zero.
  int scaled(const std::string &text, int multiplier, int shift, Range range,
             SimInputRefusal where) {
    return check(scaledTruncated(text, multiplier, shift), text, range, where);
  }

private:
  int check(std::optional<long long> value, const std::string &text, Range range,
            SimInputRefusal where) {
    if (value && *value >= range.low && *value <= range.high)
      return static_cast<int>(*value);
    if (!out_.refusal) {
      where.text = text;
      out_.refusal = where;
    }
    return 0;
  }
  SimInputConversion &out_;
};

SimInputRefusal at(SimInputField field) { return {field, {}, Intersection::Own, 0}; }

// Ranges the windows accept, in card units unless marked.
constexpr Range kLength{0, 9999};
constexpr Range kLaneWidth{15, 50};
constexpr Range kW90{0, 99};
constexpr Range kPercent{0, 100};
constexpr Range kGrade{-100, 100};
constexpr Range kPhaseCount{1, kPhases};
constexpr Range kOffset{0, 120};
constexpr Range kGreen{0, 120};     // whole seconds
constexpr Range kAmberOrRed{0, 10}; // whole seconds
constexpr Range kDemand{0, 99999};

void convertGrid(Converter &c, const PhaseGridTexts &texts, int phases, bool withRed,
                 Intersection intersection, std::array<PhaseTimes, kPhases> &times) {
  for (int p = 0; p < phases; ++p) {
    auto where = [&](SimInputField field) {
      return SimInputRefusal{field, {}, intersection, p + 1};
    };
    times[p].green = c.integer(texts[p].green, kGreen, where(SimInputField::Green)) * 10;
    times[p].amber = c.integer(texts[p].amber, kAmberOrRed, where(SimInputField::Amber)) * 10;
    if (withRed)
      times[p].red = c.integer(texts[p].red, kAmberOrRed, where(SimInputField::Red)) * 10;
  }
}

std::string intersectionName(Intersection intersection) {
  switch (intersection) {
  case Intersection::Upstream:
    return "上游路口 ";
  case Intersection::Downstream:
    return "下游路口 ";
  case Intersection::Own:
    break;
  }
  return "";
}

std::string fieldName(const SimInputRefusal &r) {
  const std::string phase =
      "(" + intersectionName(r.intersection) + "時相" + std::to_string(r.phase) + ")";
  switch (r.field) {
  case SimInputField::SegmentLength:
    return "專用道路段長度";
  case SimInputField::LaneWidth:
    return "車道寬";
  case SimInputField::W90:
    return "使用率佔90%之路面寬(W90)";
  case SimInputField::PercentLeft:
    return "左轉百分比";
  case SimInputField::PercentDirect:
    return "直行百分比";
  case SimInputField::PercentRight:
    return "右轉百分比";
  case SimInputField::Grade:
    return "坡度";
  case SimInputField::PhaseCount:
    return "時相數";
  case SimInputField::UpPhaseCount:
    return "上游時相數";
  case SimInputField::DownPhaseCount:
    return "下游時相數";
  case SimInputField::UpOffset:
    return "上游時差";
  case SimInputField::DownOffset:
    return "下游時差";
  case SimInputField::Green:
    return "綠燈時間" + phase;
  case SimInputField::Amber:
    return "黃燈時間" + phase;
  case SimInputField::Red:
    return "紅燈時間" + phase;
  case SimInputField::Demand:
    return "機車尖峰小時需求流率";
  }
  return "";
}

} // namespace

SimInputConversion convertSimInputs(const SimInputTexts &t, SimCase simCase) {
  SimInputConversion out;
  SimInputValues &v = out.values;
  Converter c(out);
  using F = SimInputField;
  v.segmentLength = c.integer(t.segmentLength, kLength, at(F::SegmentLength));
  v.laneWidth = c.scaled(t.laneWidth, 10, 0, kLaneWidth, at(F::LaneWidth));
  v.w90 = c.scaled(t.w90, 10, 0, kW90, at(F::W90));
  v.left = c.scaled(t.percentLeft, 1, 0, kPercent, at(F::PercentLeft));
  v.through = c.scaled(t.percentDirect, 1, 0, kPercent, at(F::PercentDirect));
  v.right = c.scaled(t.percentRight, 1, 0, kPercent, at(F::PercentRight));
  if (simCase == SimCase::Isolated) {
    v.grade = c.scaled(t.grade, 10, 0, kGrade, at(F::Grade));
    v.phaseCount = c.integer(t.phaseCount, kPhaseCount, at(F::PhaseCount));
    convertGrid(c, t.timing[Intersection::Own], v.phaseCount, false, Intersection::Own, v.own);
  } else {
    v.upPhaseCount = c.integer(t.upPhaseCount, kPhaseCount, at(F::UpPhaseCount));
    v.downPhaseCount = c.integer(t.downPhaseCount, kPhaseCount, at(F::DownPhaseCount));
    v.upOffset = c.integer(t.upOffset, kOffset, at(F::UpOffset));
    v.downOffset = c.integer(t.downOffset, kOffset, at(F::DownOffset));
    convertGrid(c, t.timing[Intersection::Upstream], v.upPhaseCount, true, Intersection::Upstream,
                v.up);
    convertGrid(c, t.timing[Intersection::Downstream], v.downPhaseCount, true,
                Intersection::Downstream, v.down);
  }
  v.demand = c.scaled(t.demand, 1, 0, kDemand, at(F::Demand));
  v.reducedDemand = c.scaled(t.demand, 8, 1, kDemand, at(F::Demand));
  return out;
}

std::string refusalMessage(const SimInputRefusal &refusal) {
  return "輸入值不正確：" + fieldName(refusal) + "「" + refusal.text + "」，無法執行模擬!";
}

} // namespace analysis
