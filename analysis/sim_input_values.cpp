/*
 * Turns the window's control texts into card values. Each text is read either as a whole number or
 * as a decimal scaled into card units, then checked against the range its window accepts. One
 * Converter runs through every field in a fixed order and records only the first text that fails;
 * later fields are still converted, and a failed field reads as 0. A refusal keeps the field and,
 * for grid times, the intersection and phase, so refusalMessage can name the input from message
 * keys.
 */
#include "analysis/sim_input_values.h"

#include "analysis/numbers.h"
#include "texts/messages.h"

namespace analysis {
namespace {

// Widens the int result so that whole and scaled inputs share one range check.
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
  // Writes into the caller's conversion; once a refusal is stored there, it is never replaced.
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
    // An unreadable text and an out-of-range number are refused alike.
    if (value && *value >= range.low && *value <= range.high)
      return static_cast<int>(*value);
    if (!out_.refusal) {
      where.text = text;
      out_.refusal = where;
    }
    // A refused value reads as 0 so conversion can go on; writeSimInput discards all values when a
    // refusal is set.
    return 0;
  }
  SimInputConversion &out_;
};

// For inputs outside the grids: intersection Own and phase 0, which fieldName does not use for
// these fields.
SimInputRefusal at(SimInputField field) { return {field, {}, Intersection::Own, 0}; }

// Ranges the windows accept, in card units unless marked.
constexpr Range kLength{0, 9999};
// In 0.1 m: 1.5 m to 5.0 m.
constexpr Range kLaneWidth{15, 50};
// In 0.1 m: 0 to 9.9 m.
constexpr Range kW90{0, 99};
constexpr Range kPercent{0, 100};
// In 0.1 %: -10.0 % to 10.0 %.
constexpr Range kGrade{-100, 100};
// At least one phase and no more than the grid holds, so every phase index used below stays inside
// the arrays.
constexpr Range kPhaseCount{1, kPhases};
constexpr Range kOffset{0, 120};
// Checked in seconds and multiplied by 10 afterwards, so a green of 120 s becomes 1200 on the
// card.
constexpr Range kGreen{0, 120};     // whole seconds
constexpr Range kAmberOrRed{0, 10}; // whole seconds
constexpr Range kDemand{0, 99999};

void convertGrid(Converter &c, const PhaseGridTexts &texts, int phases, bool withRed,
                 Intersection intersection, std::array<PhaseTimes, kPhases> &times) {
  // Only the first phases rows are read. If the phase count itself was refused, it is 0 and no row
  // is read.
  for (int p = 0; p < phases; ++p) {
    auto where = [&](SimInputField field) {
      return SimInputRefusal{field, {}, intersection, p + 1};
    };
    times[p].green = c.integer(texts[p].green, kGreen, where(SimInputField::Green)) * 10;
    times[p].amber = c.integer(texts[p].amber, kAmberOrRed, where(SimInputField::Amber)) * 10;
    // Red is read only where the case uses it; otherwise the row's red keeps 0.
    if (withRed)
      times[p].red = c.integer(texts[p].red, kAmberOrRed, where(SimInputField::Red)) * 10;
  }
}

// The message key of the phase a grid time belongs to.
const char *phaseKey(Intersection intersection) {
  switch (intersection) {
  case Intersection::Upstream:
    return "msg.FieldUpPhase";
  case Intersection::Downstream:
    return "msg.FieldDownPhase";
  case Intersection::Own:
    break;
  }
  // Times of the own intersection use the plain phase key.
  return "msg.FieldPhase";
}

const char *fieldKey(SimInputField field) {
  switch (field) {
  case SimInputField::SegmentLength:
    return "msg.FieldSegmentLength";
  case SimInputField::LaneWidth:
    return "msg.FieldLaneWidth";
  case SimInputField::W90:
    return "msg.FieldW90";
  case SimInputField::PercentLeft:
    return "msg.FieldPercentLeft";
  case SimInputField::PercentDirect:
    return "msg.FieldPercentDirect";
  case SimInputField::PercentRight:
    return "msg.FieldPercentRight";
  case SimInputField::Grade:
    return "msg.InputGrade";
  case SimInputField::PhaseCount:
    return "msg.FieldPhaseCount";
  case SimInputField::UpPhaseCount:
    return "msg.FieldUpPhaseCount";
  case SimInputField::DownPhaseCount:
    return "msg.FieldDownPhaseCount";
  case SimInputField::UpOffset:
    return "msg.FieldUpOffset";
  case SimInputField::DownOffset:
    return "msg.FieldDownOffset";
  case SimInputField::Green:
    return "msg.FieldGreen";
  case SimInputField::Amber:
    return "msg.FieldAmber";
  case SimInputField::Red:
    return "msg.FieldRed";
  case SimInputField::Demand:
    return "msg.InputQ60";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

std::string fieldName(const SimInputRefusal &r) {
  std::string name = texts::Message(fieldKey(r.field));
  // Only grid times get the intersection's phase text, with the 1-based phase number, appended to
  // the field name.
  if (r.field == SimInputField::Green || r.field == SimInputField::Amber ||
      r.field == SimInputField::Red)
    name += texts::Message(phaseKey(r.intersection), {std::to_string(r.phase)});
  return name;
}

} // namespace

SimInputConversion convertSimInputs(const SimInputTexts &t, SimCase simCase) {
  SimInputConversion out;
  SimInputValues &v = out.values;
  Converter c(out);
  using F = SimInputField;
  // The order of these calls decides which refusal is shown when several texts are bad: the first
  // failure in this order wins.
  v.segmentLength = c.integer(t.segmentLength, kLength, at(F::SegmentLength));
  // Decimal metres times 10 into 0.1 m units: "3.5" gives 35.
  v.laneWidth = c.scaled(t.laneWidth, 10, 0, kLaneWidth, at(F::LaneWidth));
  v.w90 = c.scaled(t.w90, 10, 0, kW90, at(F::W90));
  // Whole percent, truncated: "33.9" gives 33.
  v.left = c.scaled(t.percentLeft, 1, 0, kPercent, at(F::PercentLeft));
  v.through = c.scaled(t.percentDirect, 1, 0, kPercent, at(F::PercentDirect));
  v.right = c.scaled(t.percentRight, 1, 0, kPercent, at(F::PercentRight));
  // Only the isolated case reads the grade, the single phase count and the own grid. Only the
  // affected case reads the offsets and the two grids with red times.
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
  // Q8 is Q × 8 / 10, truncated: "1234" gives 1234 and 987. Both conversions report a bad demand
  // under the same field, and only the first failure is kept.
  v.reducedDemand = c.scaled(t.demand, 8, 1, kDemand, at(F::Demand));
  return out;
}

std::string refusalMessage(const SimInputRefusal &refusal) {
  return texts::Message("msg.InputRefused", {fieldName(refusal), refusal.text});
}

} // namespace analysis
