/*
 * Builds, once per window kind, the table of input rules (one per edit: initial text, up-down
 * range and scale, checks, messages and what each mode recomputes) and judges typed text or an
 * up-down click against a rule without touching any widget. CommitInput dispatches on the rule's
 * kind: checked edits pass empty, character, length, number and range checks and then an optional
 * recommended-range question; phase-count edits must hold their fixed count. A rejected text is
 * replaced by the reset text and recomputed as if accepted. Q60 is also derived from daily
 * traffic, K and D.
 */
#include "analysis/input_rules.h"

#include "analysis/numbers.h"
#include "texts/messages.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace analysis {

namespace {

// Named sets of results to recompute after an input; flags not named stay false.
constexpr Recompute kNothing{};
constexpr Recompute kCapacityReport{.capacity = true, .report = true};
constexpr Recompute kCapacityStatus{.capacity = true, .status = true};
constexpr Recompute kQ60CapacityStatus{
    .q60FromDailyTraffic = true, .capacity = true, .status = true};
constexpr Recompute kQ60CapacityReport{
    .q60FromDailyTraffic = true, .capacity = true, .report = true};

// always gives both members of a ModeRecompute the same set; automaticOnly leaves its second
// member empty.
constexpr ModeRecompute always(Recompute r) { return {r, r}; }
constexpr ModeRecompute automaticOnly(Recompute r) { return {r, kNothing}; }

// A turning percentage: the same rule for the three directions.
InputRule percentRule(AnalysisWindow window, const char *edit, const char *upDown,
                      const char *initialText, int position, const char *emptyMessage,
                      const char *rangeMessage) {
  // Positions are tenths of a percent (scale 10, 0 to 1000), so the initial positions 100, 700 and
  // 200 match the texts 10, 70 and 20. Only the operational window limits the edit to 4
  // characters, while the character-count check of 4 holds in both.
  return {.edit = edit,
          .initialText = initialText,
          .editMaxLength = window == AnalysisWindow::Operational ? 4 : 0,
          .upDown = {.name = upDown, .min = 0, .max = 1000, .position = position, .scale = 10},
          .helpId = 10014,
          .kind = CommitKind::Checked,
          .scan = CharacterScan::Decimal,
          .scanMessage = "請輸入數值",
          .maxLength = 4,
          .min = "0",
          .max = "100",
          .emptyMessage = emptyMessage,
          .rangeMessage = rangeMessage,
          .resetText = initialText,
          .onAccept = automaticOnly(kCapacityReport),
          .clickWritesEdit = true,
          .onClick = automaticOnly(kCapacityReport)};
}

InputRule phaseCountRule(const char *edit, const char *upDown, int helpId, Intersection grid,
                         int count, Beep emptyBeep) {
  // The up-down's minimum and maximum both equal the count, so it cannot step away from it; the
  // initial text is "2" for a count of 2 and "4" for any other.
  return {
      .edit = edit,
      .initialText = count == 2 ? "2" : "4",
      .editMaxLength = 1,
      .upDown = {.name = upDown, .min = count, .max = count, .position = count, .attached = true},
      .helpId = helpId,
      .kind = CommitKind::PhaseCount,
      .onAccept = always({.layoutGrid = true, .report = true}),
      .grid = grid,
      .phaseCount = count,
      .emptyBeep = emptyBeep,
      .onClick = always({.layoutGrid = true, .report = true})};
}

InputRule cycleRule(const char *edit, int editMaxLength) {
  // A cycle edit only shows its value: CommitInput returns a default outcome for it.
  return {.edit = edit,
          .initialText = "20",
          .editMaxLength = editMaxLength,
          .helpId = 10073,
          .kind = CommitKind::ReadOnly};
}

InputRule offsetRule(const char *edit, const char *upDown, const char *emptyMessage,
                     const char *rangeMessage) {
  // Offsets are whole numbers from 0 to 120, digits only. A click marks the edit changed without
  // writing it, and recomputes capacity and report in the first member but only the report in the
  // second.
  return {.edit = edit,
          .initialText = "0",
          .editMaxLength = 3,
          .upDown = {.name = upDown, .min = 0, .max = 120, .position = 0, .attached = true},
          .helpId = 10014,
          .kind = CommitKind::Checked,
          .scan = CharacterScan::Digits,
          .maxLength = 3,
          .min = "0",
          .max = "120",
          .emptyMessage = emptyMessage,
          .rangeMessage = rangeMessage,
          .resetText = "0",
          .onAccept = always(kCapacityStatus),
          .clickSetsChanged = true,
          .onClick = {kCapacityReport, {.report = true}}};
}

// Positions are the value times the scale: the width's 15 to 50 at scale 10 stand for 1.5 to 5.0,
// the grade's -100 to 100 for -10 to 10. Width and grade set no character scan, which lets a minus
// sign through for the grade; the length is digits only.
std::vector<InputRule> geometryRules() {
  return {
      {.edit = "edt_width",
       .initialText = "2.5",
       .editMaxLength = 0,
       .upDown = {.name = "UD_width", .min = 15, .max = 50, .position = 25, .scale = 10},
       .helpId = 10014,
       .kind = CommitKind::Checked,
       .maxLength = 4,
       .min = "1.5",
       .max = "5",
       .emptyMessage = "輸入車道寬",
       .rangeMessage = "車道寬範圍:1.50 ～ 5.00(m)",
       .resetText = "2.50",
       .onAccept = always(kCapacityReport),
       .clickWritesEdit = true,
       .clickSetsChanged = true,
       .onClick = {{.capacity = true, .report = true, .status = true}, {.status = true}}},
      {.edit = "edt_length",
       .initialText = "700",
       .editMaxLength = 4,
       .upDown = {.name = "UD_length", .min = 0, .max = 9999, .position = 700, .attached = true},
       .helpId = 10014,
       .kind = CommitKind::Checked,
       .scan = CharacterScan::Digits,
       .maxLength = 4,
       .min = "0",
       .max = "9999",
       .emptyMessage = "請輸入專用道路段長度",
       .rangeMessage = "專用道路段長度範圍0 ～ 9999",
       .resetText = "700",
       .onAccept = always(kCapacityStatus),
       .clickSetsChanged = true,
       .onClick = automaticOnly(kCapacityReport)},
      {.edit = "edt_grad",
       .initialText = "0",
       .editMaxLength = 0,
       .upDown = {.name = "UD_grad", .min = -100, .max = 100, .position = 0, .scale = 10},
       .helpId = 10014,
       .kind = CommitKind::Checked,
       .maxLength = 5,
       .min = "-10",
       .max = "10",
       .emptyMessage = "輸入坡度",
       .rangeMessage = "坡度範圍:-10 ～ 10(%)(建議範圍:3.0~5.0(%))",
       .resetText = "0",
       .onAccept = automaticOnly(kCapacityReport),
       .clickWritesEdit = true,
       .onClick = automaticOnly(kCapacityReport)},
  };
}

// Daily traffic, K and D: the planning-and-design window derives Q60 from them.
std::vector<InputRule> dailyTrafficRules() {
  // ADT has no up-down and a character-count check of 0, so only the edit's own 5-character limit
  // bounds it; a stray character plays the error sound. K and D ask about their recommended ranges
  // (8 to 12 and 50 to 60 at scale 100) only on clicks, since askedWhenTyped is false; declining
  // goes to position 8 or 55.
  return {
      {.edit = "edt_ADT",
       .initialText = "0",
       .editMaxLength = 5,
       .helpId = 10044,
       .kind = CommitKind::Checked,
       .scan = CharacterScan::Digits,
       .scanBeep = Beep::Stop,
       .maxLength = 0,
       .min = "0",
       .max = "99999",
       .emptyMessage = "輸入設計年平均機車日流量",
       .rangeMessage = "設計年平均機車日流量:0 ～ 99999(vpd)",
       .resetText = "0",
       .resetClearsQ60 = true,
       .onAccept = always(kQ60CapacityStatus)},
      // Accepting K also recomputes the capacity, so that Q15 follows the new Q60 as on every
      // other path that writes Q60.
      {.edit = "edt_K",
       .initialText = "0.08",
       .editMaxLength = 0,
       .upDown = {.name = "UD_K", .min = 8, .max = 15, .position = 8, .scale = 100},
       .helpId = 10068,
       .kind = CommitKind::Checked,
       .scan = CharacterScan::Decimal,
       .maxLength = 4,
       .min = "0.08",
       .max = "0.15",
       .emptyMessage = "輸入設計小時流量係數",
       .rangeMessage = "設計小時流量係數範圍:0.08 ～ 0.15",
       .resetText = "0.08",
       .recommended = RecommendedRange{8, 12, "超過建議值域(0.08~0.12)，是否確定繼續?", 8, false},
       .onAccept = always(kQ60CapacityStatus),
       .clickWritesEdit = true,
       .clickSetsChanged = true,
       .onClick = always(kQ60CapacityStatus)},
      // A declined D goes on with 0.55 like an accepted one, so that Q60 follows the D shown.
      {.edit = "edt_D",
       .initialText = "0.5",
       .editMaxLength = 0,
       .upDown = {.name = "UD_D", .min = 50, .max = 65, .position = 50, .scale = 100},
       .helpId = 10069,
       .kind = CommitKind::Checked,
       .maxLength = 4,
       .min = "0.5",
       .max = "1",
       .emptyMessage = "輸入流量方向分佈係數",
       .rangeMessage = "流量方向分佈係數範圍:0.5 ～ 1.00",
       .resetText = "0.5",
       .recommended = RecommendedRange{50, 60, "超過建議值域(0.5~0.6)，是否確定繼續?", 55, false},
       .onAccept = {kQ60CapacityReport, {.q60FromDailyTraffic = true}},
       .clickWritesEdit = true,
       .onClick = {kQ60CapacityReport, {.q60FromDailyTraffic = true}}},
  };
}

std::vector<InputRule> demandRules(AnalysisWindow window) {
  // The operational window differs only in the phf range message and, through percentRule, in the
  // percent edits' length limit.
  const bool operational = window == AnalysisWindow::Operational;
  // phf is the one rule here whose recommended range (positions 75 to 100) is also asked when
  // typed; Q60 has no up-down and takes 0 to 9999 as digits.
  return {
      {.edit = "edt_Q60",
       .initialText = "0",
       .editMaxLength = 4,
       .helpId = 10040,
       .kind = CommitKind::Checked,
       .scan = CharacterScan::Digits,
       .maxLength = 4,
       .min = "0",
       .max = "9999",
       .emptyMessage = "請輸入機車尖峰小時需求流率",
       .rangeMessage = "機車尖峰小時需求流率範圍:0 ～ 9999(vph)",
       .resetText = "0",
       .onAccept = always(kCapacityStatus)},
      // A declined click goes on with 0.9 and recomputes like an accepted one, so that Q15
      // follows the factor shown.
      {.edit = "edt_phf",
       .initialText = "0.9",
       .editMaxLength = 0,
       .upDown =
           {.name = "UD_phf", .min = 0, .max = 100, .position = 90, .scale = 100, .digits = 4},
       .helpId = 10071,
       .kind = CommitKind::Checked,
       .scan = CharacterScan::Decimal,
       .maxLength = 4,
       .min = "0.25",
       .max = "1",
       .emptyMessage = "輸入尖峰小時係數",
       .rangeMessage = operational ? "尖峰小時係數範圍:0.25 ～ 1.00(建議值域範圍:0.75 ～ 1.00)"
                                   : "尖峰小時係數範圍0.25 ～ 1.00",
       .resetText = "0.90",
       .recommended = RecommendedRange{75, 100, "超過建議值域(0.75~1.00)，是否確定繼續?", 90, true},
       .onAccept = always(kCapacityStatus),
       .clickWritesEdit = true,
       .onClick = automaticOnly(kCapacityReport)},
      percentRule(window, "edt_percent_left", "UD_percent_left", "10", 100,
                  "輸入左轉轉向百分比比例", "左轉轉向百分比比例範圍:0 ～ 100(%)"),
      percentRule(window, "edt_percent_direct", "UD_percent_direct", "70", 700, "輸入直行百分比",
                  "直行百分比範圍:0 ～ 100(%)"),
      percentRule(window, "edt_percent_right", "UD_percent_right", "20", 200, "輸入右轉轉向百分比",
                  "右轉轉向百分比範圍:0 ～ 100(%)"),
  };
}

std::vector<InputRule> signalTimingRules(AnalysisWindow window) {
  const bool operational = window == AnalysisWindow::Operational;
  // Only the operational window caps the upstream and downstream cycle edits at 4 characters; the
  // own cycle never has a cap.
  const int cycleMaxLength = operational ? 4 : 0;
  // The own intersection has 2 phases, upstream and downstream 4; only an empty downstream count
  // beeps.
  return {
      phaseCountRule("edt_phaseN", "UD_phaseN", 10014, Intersection::Own, 2, Beep::None),
      phaseCountRule("edt_upphaseN", "UD_upphaseN", 10074, Intersection::Upstream, 4, Beep::None),
      phaseCountRule("edt_downphaseN", "UD_downphaseN", 10074, Intersection::Downstream, 4,
                     Beep::Exclamation),
      cycleRule("edt_cycle", 0),
      cycleRule("edt_upcycle", cycleMaxLength),
      cycleRule("edt_downcycle", cycleMaxLength),
      offsetRule("edt_uptimedif", "UD_uptimedif", "請輸入上游時差",
                 operational ? "上游時差值域範圍0 ～ 120" : "上游時差值域範圍:0 ～ 120"),
      offsetRule("edt_downtimedif", "UD_downtimedif", "請輸入下游時差",
                 "下游時差值域範圍:0 ～ 120"),
  };
}

std::vector<InputRule> rulesOf(AnalysisWindow window) {
  std::vector<InputRule> rules = geometryRules();
  // Rules go in this order: geometry, daily traffic (planning-and-design only), demand, signal
  // timing; FindInputRule takes the first rule of an edit's name.
  if (window == AnalysisWindow::PlanningDesign) {
    const std::vector<InputRule> daily = dailyTrafficRules();
    rules.insert(rules.end(), daily.begin(), daily.end());
  }
  for (const std::vector<InputRule> &group : {demandRules(window), signalTimingRules(window)})
    rules.insert(rules.end(), group.begin(), group.end());
  return rules;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal allows digits and at most one point, no sign and no blank, so "1.2.3" and "-1" fail;
// None lets any text through to the number check.
bool passesScan(CharacterScan scan, std::string_view text) {
  switch (scan) {
  case CharacterScan::None:
    return true;
  case CharacterScan::Digits:
    return std::all_of(text.begin(), text.end(), isDigit);
  case CharacterScan::Decimal:
    return std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c) || c == '.'; }) &&
           std::count(text.begin(), text.end(), '.') <= 1;
  }
  // Reached only for a value outside the enumerators, which fails.
  return false;
}

// Characters as the user sees them: UTF-8 lead bytes.
std::size_t characterCount(std::string_view text) {
  // Counts every byte that is not a UTF-8 continuation byte, so a three-byte character counts
  // once, as each ASCII character does.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Whether a value, given as its position rounded down and rounded up, lies outside the range.
bool outsideRecommended(const RecommendedRange &range, long long down, long long up) {
  // The low bound is tested with the value rounded down and the high bound with it rounded up, so
  // a value between two positions is outside when either neighbour is: 0.745 at scale 100 gives 74
  // and 75 and is below a low of 75.
  return down < range.low || up > range.high;
}

// The reset text stands for the text turned away, so what follows from the input is computed
// again as after accepting the reset text; else results would stay those of a text no longer
// shown.
InputOutcome rejected(const InputRule &rule, Verdict verdict, Beep beep, std::string warning,
                      bool autoMode) {
  // A rejected text shows its warning, puts the reset text back and recomputes what accepting that
  // text would.
  InputUpdate update{.beep = beep,
                     .warning = std::move(warning),
                     .text = rule.resetText,
                     .recompute = rule.onAccept.in(autoMode)};
  // The up-down goes back to the position of the reset text, which need not be its first one.
  if (rule.upDown.name)
    update.position = PositionFromText(rule.resetText, rule.upDown.scale);
  // Only the ADT rule sets resetClearsQ60, so a rejected ADT also sets the Q60 text to "0".
  if (rule.resetClearsQ60)
    update.q60Text.emplace("0");
  return {.verdict = verdict, .update = update};
}

// A text past the scan that is no number is turned away as a value out of range is, so that it
// never stays to be computed with or saved: its error box takes the place of the warning.
InputOutcome notANumber(const InputRule &rule, std::string_view text, bool autoMode) {
  // No beep and an empty warning, so ApplyInputUpdate shows no box; the error message set below is
  // the window's to show.
  InputOutcome outcome = rejected(rule, Verdict::NotANumber, Beep::None, "", autoMode);
  outcome.error = texts::Message("msg.NotANumber", {text});
  return outcome;
}

std::string declinedText(const InputRule &rule, const RecommendedRange &range) {
  // An explicit declined text wins; otherwise the text is built from the declined position, such
  // as 55 at scale 100.
  if (range.declinedText)
    return range.declinedText;
  return TextFromPosition(range.declinedPosition, rule.upDown.scale, rule.upDown.digits);
}

// Anything but the exact count puts the count's text back with no recompute and no position: an
// empty text beeps as the rule says, a non-digit with the exclamation, a wrong count silently.
InputOutcome commitPhaseCount(const InputRule &rule, std::string_view text, bool autoMode) {
  const std::string count = std::to_string(rule.phaseCount);
  const auto putBack = [&](Verdict verdict, Beep beep) {
    return InputOutcome{.verdict = verdict, .update = {.beep = beep, .text = count}};
  };
  if (text.empty())
    return putBack(Verdict::Empty, rule.emptyBeep);
  if (!passesScan(CharacterScan::Digits, text))
    return putBack(Verdict::StrayCharacter, Beep::Exclamation);
  if (parseWholeNumber(text) != rule.phaseCount)
    return putBack(Verdict::WrongCount, Beep::None);
  return {.verdict = Verdict::Accepted,
          .update = {.position = rule.phaseCount, .recompute = rule.onAccept.in(autoMode)}};
}

InputOutcome commitChecked(const InputRule &rule, std::string_view text, bool autoMode) {
  if (text.empty())
    return rejected(rule, Verdict::Empty, Beep::Exclamation, rule.emptyMessage, autoMode);
  if (!passesScan(rule.scan, text))
    return rejected(rule, Verdict::StrayCharacter, rule.scanBeep, rule.scanMessage, autoMode);
  // A maxLength of 0 skips this check; the length is counted in characters, and an over-long text
  // gets the range message.
  if (rule.maxLength > 0 && characterCount(text) > static_cast<std::size_t>(rule.maxLength))
    return rejected(rule, Verdict::TooLong, Beep::Exclamation, rule.rangeMessage, autoMode);
  const std::optional<long double> value = parseNumber(text);
  if (!value)
    return notANumber(rule, text, autoMode);
  // The bounds are read as the typed text is, so that a bound itself always passes.
  if (*value < *parseNumber(rule.min) || *value > *parseNumber(rule.max))
    return rejected(rule, Verdict::OutOfRange, Beep::Exclamation, rule.rangeMessage, autoMode);

  // down and up are the value rounded down and up at the up-down's scale; a width of "2.55" at
  // scale 10 gives 25 and 26.
  const int scale = rule.upDown.scale;
  const std::optional<long long> down = scaledFloor(text, scale);
  const std::optional<long long> up = PositionFromText(text, scale);
  // A text parseNumber read but the scaled readers reject is turned away as no number.
  if (!down || !up)
    return notANumber(rule, text, autoMode);
  InputUpdate accepted{.recompute = rule.onAccept.in(autoMode)};
  // An attached up-down is put there too: it steps on from the value its edit shows.
  if (rule.upDown.name)
    accepted.position = static_cast<int>(*up);
  const std::optional<RecommendedRange> &range = rule.recommended;
  // Accepted outright when the rule has no recommended range, asks only on clicks, or the value
  // lies inside it.
  if (!range || !range->askedWhenTyped || !outsideRecommended(*range, *down, *up))
    return {.verdict = Verdict::Accepted, .update = accepted};
  // Declining keeps the accepted recompute but writes the declined text and moves the up-down to
  // the declined position.
  InputUpdate declined = accepted;
  declined.text = declinedText(rule, *range);
  declined.position = range->declinedPosition;
  return {
      .verdict = Verdict::Ask, .question = range->question, .onYes = accepted, .onNo = declined};
}

// What a click at `position` does once past its question.
InputUpdate clickUpdate(const InputRule &rule, int position, bool autoMode) {
  // The clicked position is not put in the update; the edit is written only for rules that set
  // clickWritesEdit and marked changed only for those that set clickSetsChanged.
  InputUpdate update{.markChanged = rule.clickSetsChanged, .recompute = rule.onClick.in(autoMode)};
  if (rule.clickWritesEdit)
    update.text = TextFromPosition(position, rule.upDown.scale, rule.upDown.digits);
  return update;
}

} // namespace

std::span<const InputRule> InputRules(AnalysisWindow window) {
  // Each table is built once, on the first call, and lives to the end of the program, so the
  // returned span stays valid; any window other than Operational gets the planning-and-design
  // table.
  static const std::vector<InputRule> operational = rulesOf(AnalysisWindow::Operational);
  static const std::vector<InputRule> planningDesign = rulesOf(AnalysisWindow::PlanningDesign);
  return window == AnalysisWindow::Operational ? operational : planningDesign;
}

const InputRule *FindInputRule(std::span<const InputRule> rules, std::string_view edit) {
  // A linear search; null when no rule has the edit's name.
  const auto it = std::find_if(rules.begin(), rules.end(),
                               [&](const InputRule &rule) { return edit == rule.edit; });
  return it == rules.end() ? nullptr : &*it;
}

InputOutcome CommitInput(const InputRule &rule, std::string_view text, bool autoMode) {
  switch (rule.kind) {
  case CommitKind::Checked:
    return commitChecked(rule, text, autoMode);
  case CommitKind::PhaseCount:
    return commitPhaseCount(rule, text, autoMode);
  case CommitKind::ReadOnly:
    break;
  }
  // Read-only edits get a default outcome.
  return {};
}

InputOutcome ClickUpDown(const InputRule &rule, int position, bool autoMode) {
  // A rule without an up-down name gives a default outcome.
  if (!rule.upDown.name)
    return {};
  const std::optional<RecommendedRange> &range = rule.recommended;
  // A click asks about the recommended range whatever askedWhenTyped says; a click inside the
  // range is accepted.
  if (!range || !outsideRecommended(*range, position, position))
    return {.verdict = Verdict::Accepted, .update = clickUpdate(rule, position, autoMode)};
  // The No update is built as a click at the declined position, so it recomputes what that click
  // would; its text becomes the declined text only when clicks write the edit. Example: a D click
  // at 62 is outside 50 to 60, so the question is asked and No goes back to 55.
  InputUpdate declined = clickUpdate(rule, range->declinedPosition, autoMode);
  if (rule.clickWritesEdit)
    declined.text = declinedText(rule, *range);
  declined.position = range->declinedPosition;
  return {.verdict = Verdict::Ask,
          .question = range->question,
          .onYes = clickUpdate(rule, position, autoMode),
          .onNo = declined};
}

std::optional<int> PositionFromText(std::string_view text, int scale) {
  // Rounds up, so a text between two positions moves the up-down to the upper one; a position
  // outside int gives empty.
  const std::optional<long long> position = scaledCeiling(text, scale);
  if (!position || *position < std::numeric_limits<int>::min() ||
      *position > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*position);
}

std::string TextFromPosition(int position, int scale, int digits) {
  // The position is divided by the scale as a double, 25 at scale 10 giving 2.5, before it is
  // written.
  return generalText(static_cast<double>(position) / scale, digits);
}

Q60Text Q60FromDailyTraffic(std::string_view adt, std::string_view k, std::string_view d) {
  struct Factor {
    const char *captionKey;
    std::string_view text;
  };
  long double product = 1;
  for (const Factor &f :
       {Factor{"msg.InputADT", adt}, Factor{"msg.InputK", k}, Factor{"msg.InputD", d}}) {
    const std::optional<long double> value = parseNumber(f.text);
    // The first factor that is no number ends the product with an error naming that factor and an
    // empty Q60 text.
    if (!value)
      return {"", texts::Message("msg.InputNotANumber", {texts::Message(f.captionKey), f.text})};
    product *= *value;
  }
  return {wholeNumberText(RoundTo(static_cast<double>(product), 0)), ""};
}

namespace {

// The product of decimal texts with at most three decimals each, exactly, rounded up; empty when
// a text has more decimals or the product grows too large to hold.
std::optional<long long> exactCeilingOfProduct(std::initializer_list<std::string_view> texts) {
  // A factor read at scale 1000 is exact only when its floor and ceiling agree, which needs at
  // most three decimals; "0.09" gives 90.
  constexpr long long kScale = 1000;
  constexpr long long kLargest = 1'000'000'000'000; // three factors stay within 128 bits
  // After n factors the divisor is 1000^n; three factors of at most 10^12 keep the product below
  // 10^36.
  __int128 product = 1, divisor = 1;
  for (std::string_view text : texts) {
    const std::optional<long long> down = scaledFloor(text, kScale);
    const std::optional<long long> up = scaledCeiling(text, kScale);
    if (!down || !up || *down != *up || *down > kLargest || *down < -kLargest)
      return std::nullopt;
    product *= *down;
    divisor *= kScale;
  }
  // A positive product rounds up by adding divisor - 1; a negative one divides its magnitude,
  // truncating toward zero. Example: 12345000 x 90 x 550 = 611077500000 over 10^9 gives 612.
  const __int128 ceiling = product >= 0 ? (product + divisor - 1) / divisor : -(-product / divisor);
  if (ceiling > std::numeric_limits<long long>::max() ||
      ceiling < std::numeric_limits<long long>::min())
    return std::nullopt;
  return static_cast<long long>(ceiling);
}

} // namespace

Q60Text Q60CeilingFromDailyTraffic(std::string_view adt, std::string_view k, std::string_view d) {
  // The rounded version runs first only to catch a text that is no number and return its error.
  const Q60Text checked = Q60FromDailyTraffic(adt, k, d);
  if (!checked.ok())
    return checked;
  // Texts of at most three decimals give the exact ceiling: ADT 12345, K 0.09 and D 0.55 make
  // 611.0775 and so 612.
  if (const std::optional<long long> exact = exactCeilingOfProduct({adt, k, d}))
    return {std::to_string(*exact), ""};
  // Texts no edit accepts: the product, with the noise of its arithmetic rounded off first.
  long double product = *parseNumber(adt) * *parseNumber(k) * *parseNumber(d);
  // Rounding to millionths first keeps a product such as 611.0000000001 from being raised to 612.
  product = std::round(product * 1e6L) / 1e6L;
  return {wholeNumberText(static_cast<double>(std::ceil(product))), ""};
}

} // namespace analysis
