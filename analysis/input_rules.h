// The commit rules of the analysis windows' numeric inputs: lane width, segment length, grade,
// demand flow, peak-hour factor, turning percentages, daily traffic with its K and D factors,
// the phase counts, cycles and offsets of the three intersections. Each input is one row of a
// table; CommitInput and ClickUpDown turn a row, the typed text or the new up-down position and
// the window's mode into what the window must do. The window applies the outcome and keeps no
// rule of its own.
#pragma once

#include "analysis/analysis_window.h"
#include "analysis/phase_grid.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace analysis {

// How a typed text is committed (Enter in the edit, or leaving it, while its changed flag is set).
enum class CommitKind {
  Checked,    // empty test, character scan, length, range
  PhaseCount, // only the intersection's fixed count passes; a wrong count is put back silently
  ReadOnly,   // the cycle edits: nothing can be typed, nothing is committed
};

enum class CharacterScan {
  None,    // the text goes straight to the length and range steps
  Digits,  // "0" to "9" only
  Decimal, // digits and at most one "."
};

// The two sounds of the warnings: the exclamation sound (48) and the stop sound (16).
enum class Beep { None, Exclamation, Stop };

// What an accepted change, or the reset of a refused one, recomputes, in this order.
struct Recompute {
  bool q60FromDailyTraffic = false; // edt_Q60 = Q60FromDailyTraffic of ADT, K and D
  bool layoutGrid = false;          // lay out the rule's grid with its fixed phase count
  bool capacity = false;            // the window's computation (planning window: ComputeDemandFlow)
  bool report = false;              // WriteReport
  bool status = false;              // panel 1 of the status line: kComputeRequest
  bool operator==(const Recompute &) const = default;
};

// What an accepted change recomputes in automatic and in manual mode.
struct ModeRecompute {
  Recompute automatic{};
  Recompute manual{};
  const Recompute &in(bool autoMode) const { return autoMode ? automatic : manual; }
};

inline constexpr const char *kComputeRequest = "請按計算鈕進行計算!";
inline constexpr const char *kWarningCaption = "警告訊息視窗"; // OK box, exclamation icon
inline constexpr const char *kQuestionCaption = "Warning";     // Yes/No box, question icon

// An up-down beside an edit. Positions are positions per unit of the edit's value (`scale`).
struct UpDownSettings {
  const char *name = nullptr; // nullptr: the edit has none
  int min = 0;
  int max = 0;
  int position = 0; // at creation
  int scale = 1;
  bool attached = false; // writes its position into the edit itself, as an integer
  int digits = 3;        // significant digits of the text a click writes into a detached edit
};

// A recommended range inside the allowed one, in up-down positions: a value outside
// [low, high] asks the question; any answer but Yes goes on with `declinedPosition`.
struct RecommendedRange {
  int low;
  int high;
  const char *question;
  int declinedPosition;
  bool askedWhenTyped; // also asked by the commit check, not only by the up-down
  // The text a declined value puts back; nullptr: the declined position's text.
  const char *declinedText = nullptr;
};

struct InputRule {
  const char *edit = "";        // the edit's name
  const char *initialText = ""; // at creation
  int editMaxLength = 0;        // the longest text the edit takes; 0: no limit
  UpDownSettings upDown{};
  int helpId = 0; // F1
  CommitKind kind = CommitKind::ReadOnly;

  // CommitKind::Checked
  CharacterScan scan = CharacterScan::None;
  Beep scanBeep = Beep::Exclamation;
  const char *scanMessage = ""; // box shown on a stray character; "" for the beep alone
  int maxLength = 0;            // 0: no length step
  const char *min = "";         // bounds as written, both included
  const char *max = "";
  const char *emptyMessage = "";
  const char *rangeMessage = ""; // too long or out of range
  const char *resetText = "";
  bool resetClearsQ60 = false; // the reset puts "0" into edt_Q60 as well
  std::optional<RecommendedRange> recommended{};
  ModeRecompute onAccept{}; // also after the reset of a refused text

  // CommitKind::PhaseCount: the grid and its fixed count (also the reset text)
  Intersection grid = Intersection::Own;
  int phaseCount = 0;
  Beep emptyBeep = Beep::None;

  // A click on the up-down that moved its position
  bool clickWritesEdit = false;  // position ÷ scale into a detached edit
  bool clickSetsChanged = false; // the edit's changed flag is set afterwards
  ModeRecompute onClick{};
};

// The rows of one window: geometry, daily traffic (planning-and-design window), demand, signal
// timing.
std::span<const InputRule> InputRules(AnalysisWindow window);
// The row of an edit, or nullptr when the window has no such input.
const InputRule *FindInputRule(std::span<const InputRule> rules, std::string_view edit);
inline const InputRule *FindInputRule(AnalysisWindow window, std::string_view edit) {
  return FindInputRule(InputRules(window), edit);
}

// An edition's rows of a window.
using InputRuleSet = std::span<const InputRule> (*)(AnalysisWindow);

enum class Verdict {
  Accepted,
  Empty,
  StrayCharacter,
  TooLong,
  OutOfRange,
  WrongCount, // phase counts
  NotANumber, // got past the scan but is no number: an error box, then the reset
  Ask,        // a recommended-range question comes first
  Nothing,    // read-only edits
};

// What the window does to the input, in this order: beep, show `warning` in the warning box,
// put `text` into the edit (which clears its changed flag), put the up-down at `position`, put
// `q60Text` into edt_Q60, set the edit's changed flag when `markChanged`, then recompute.
struct InputUpdate {
  Beep beep = Beep::None;
  std::string warning{};
  std::optional<std::string> text{};
  std::optional<int> position{};
  std::optional<std::string> q60Text{};
  bool markChanged = false;
  Recompute recompute{};
};

struct InputOutcome {
  Verdict verdict = Verdict::Nothing;
  InputUpdate update{};   // every verdict but Ask
  std::string error{};    // NotANumber: the text of the error box shown before the update
  std::string question{}; // Ask: the Yes/No question, then onYes or onNo
  InputUpdate onYes{};
  InputUpdate onNo{};
};

// The commit check of a typed text (Enter, or leaving the edit, while its changed flag is set).
// The window marks itself modified before, as for every key pressed in a changed edit.
InputOutcome CommitInput(const InputRule &rule, std::string_view text, bool autoMode);

// A click on the rule's up-down that moved it to `position`. The window marks itself modified
// first. An attached up-down has already written its position into the edit.
InputOutcome ClickUpDown(const InputRule &rule, int position, bool autoMode);

// The up-down position of a typed value: value x scale, rounded up when not whole, exactly from
// the decimal text ("0.55" x 100 is 55, "2.55" x 10 is 26, "-2.55" x 10 is -25). Empty when the
// text is no number.
std::optional<int> PositionFromText(std::string_view text, int scale);

// The text a click writes: position ÷ scale in the shortest form with `digits` significant
// digits (705 at scale 10 gives "70.5", 8 at scale 100 "0.08").
std::string TextFromPosition(int position, int scale, int digits);

// Q60 from daily traffic in the planning-and-design window: (ADT x K) x D in extended
// precision, stored as a double, rounded half up to a whole number (ADT 20000, K 0.1, D 0.55
// give "1100"). Either the text for edt_Q60 or the error box's text when a factor is no number.
struct Q60Text {
  std::string text;
  std::string error;
  bool ok() const { return error.empty(); }
};
Q60Text Q60FromDailyTraffic(std::string_view adt, std::string_view k, std::string_view d);

// The same product taken exactly from the decimal texts and rounded up to a whole number
// (20000 x 0.1 x 0.55 is exactly 1100, 12345 x 0.09 x 0.55 = 611.0775 gives 612).
Q60Text Q60CeilingFromDailyTraffic(std::string_view adt, std::string_view k, std::string_view d);

// An edition's rule for Q60 from daily traffic.
using Q60Rule = Q60Text (*)(std::string_view adt, std::string_view k, std::string_view d);

} // namespace analysis
