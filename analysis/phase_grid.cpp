/*
 * Holds the phase grids' control settings and time arithmetic. Each time row has one table entry
 * with its label, edit length, hint, active colour and entry rule, and the layout functions place
 * a label and its edit from the row and phase alone. CheckTimeEntry judges a typed time against
 * its row's rule. sumCycle adds the whole-number times of the first n phases of one intersection;
 * it is reached through the per-intersection wrappers, through CycleAfterEntry, which reads n from
 * the phase-count text, and through CycleOfOpenedGrid, which prefers a saved cycle. Failures come
 * back as message text.
 */
#include "analysis/phase_grid.h"

#include "analysis/numbers.h"
#include "texts/messages.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace analysis {

namespace {

int rowOf(TimeRow row) { return static_cast<int>(row); }

struct RowSettings {
  const char *labelText;
  int maxLength;
  const char *hint;
  std::uint32_t rgb;
  TimeRule rule;
};

// Indexed by the row's value, so the entries follow TimeRow's order. The rule gives minimum,
// maximum, reset text and range message; amber, for example, takes 2 to 10 and resets to "2".
const RowSettings &settingsOf(TimeRow row) {
  static const RowSettings kRows[] = {
      {" G ", 3, "綠燈時間長度範圍:0~120秒", 0x88FF88, {0, 120, "0", "綠燈長度範圍0 ～ 120"}},
      {" Y ", 2, "黃燈時間長度範圍:0~10秒", 0xFFFF80, {2, 10, "2", "黃燈長度範圍2 ～ 10"}},
      {" R ", 2, "紅燈時間長度範圍:0~10秒", 0xFFD9D9, {1, 10, "2", "紅燈長度範圍1 ～ 10"}},
  };
  return kRows[rowOf(row)];
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

CycleSum notAWholeNumber(const std::string &caption, const std::string &text) {
  return {0, texts::Message("msg.InputNotANumber", {caption, text})};
}

// An n of zero or less sums nothing and gives 0 seconds. The first time that is not a whole number
// gives 0 seconds and a message naming that time's label and text. With n 2 and times 30/3/2 and
// 25/3/2 the cycle is 65.
CycleSum sumCycle(const SignalTimingTexts &timing, Intersection at, int n) {
  CycleSum sum;
  const PhaseGridTexts &grid = timing[at];
  for (int phase = 0; phase < std::min(n, kPhases); ++phase) {
    for (TimeRow row : kTimeRows) {
      const std::string &text = grid[phase][row];
      const std::optional<int> value = parseWholeNumber(text);
      if (!value)
        return notAWholeNumber(phaseTimeLabel(at, row, phase), text);
      sum.seconds += *value;
    }
  }
  return sum;
}

// Checks every phase, not only the counted ones, against its edit's creation text "0", so a change
// in an unused phase counts as entered time.
bool holdsEnteredTime(const PhaseGridTexts &grid) {
  for (int phase = 0; phase < kPhases; ++phase)
    for (TimeRow row : kTimeRows)
      if (grid[phase][row] != gridEditSettings(row, phase).text)
        return true;
  return false;
}

} // namespace

// Within a grid the index runs by phase fastest, in rows of kPhases. The row modulo 3 gives the
// time row, and rows from 3 on set the last flag.
PhaseControlPlace phaseControlPlace(int index) {
  if (index < 0 || index >= kPhaseControls)
    throw std::out_of_range("PhaseControls has no entry " + std::to_string(index));
  const int row = index % kControlsPerGrid / kPhases;
  return {static_cast<Intersection>(index / kControlsPerGrid), static_cast<TimeRow>(row % 3),
          index % kPhases, row >= 3};
}

GridControlSettings gridLabelSettings(TimeRow row, int phase) {
  const int left = phase % 4 * 84 + 10;
  // Phases 0 to 3 sit in an upper band and the rest in a lower one, four columns 84 apart. Phase 5
  // amber is at left 1 x 84 + 10 = 94 and top 180 + 24 = 204.
  const int top = (phase < 4 ? 65 : 180) + rowOf(row) * 24;
  return {left, top, 25, 21, settingsOf(row).labelText, 16, 0, "", row == TimeRow::Red};
}

GridControlSettings gridEditSettings(TimeRow row, int phase) {
  const GridControlSettings label = gridLabelSettings(row, phase);
  const RowSettings &settings = settingsOf(row);
  return {label.left + 20,        label.top, 49, 21, "0", 0, settings.maxLength, settings.hint,
          label.enabledAtCreation};
}

std::uint32_t activeEditRgb(TimeRow row) { return settingsOf(row).rgb; }

const TimeRule &timeRule(TimeRow row) { return settingsOf(row).rule; }

// Only digits pass, so a sign, blank or point counts as a stray character. Leading zeros are fine,
// so green "007" is 7. Empty and stray texts get the reset text with no message, while amber "1"
// resets to "2" with the range message.
TimeEntryCheck CheckTimeEntry(TimeRow row, std::string_view text) {
  const TimeRule &rule = timeRule(row);
  if (text.empty())
    return {EntryVerdict::Empty, rule.resetText, ""};
  if (!std::all_of(text.begin(), text.end(), isDigit))
    return {EntryVerdict::StrayCharacter, rule.resetText, ""};
  // Digits only: a value too long for the integer is out of range as well.
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < rule.min || value > rule.max)
    return {EntryVerdict::OutOfRange, rule.resetText, rule.rangeMessage};
  return {EntryVerdict::Accepted, "", ""};
}

std::string &PhaseTimeTexts::operator[](TimeRow row) {
  return row == TimeRow::Green ? green : row == TimeRow::Amber ? amber : red;
}

const std::string &PhaseTimeTexts::operator[](TimeRow row) const {
  return row == TimeRow::Green ? green : row == TimeRow::Amber ? amber : red;
}

std::string phaseTimeLabel(Intersection at, TimeRow row, int phase) {
  static const char *const kRows[] = {"msg.GridGreen", "msg.GridAmber", "msg.GridRed"};
  static const char *const kPhases[] = {"msg.GridPhase", "msg.GridUpPhase", "msg.GridDownPhase"};
  return texts::Message(kRows[rowOf(row)]) +
         texts::Message(kPhases[static_cast<int>(at)], {std::to_string(phase + 1)});
}

std::string phaseCountLabel(Intersection at) {
  static const char *const kKeys[] = {"msg.GridPhaseCount", "msg.GridUpPhaseCount",
                                      "msg.GridDownPhaseCount"};
  return texts::Message(kKeys[static_cast<int>(at)]);
}

CycleSum SumCycle(const SignalTimingTexts &timing, int n) {
  return sumCycle(timing, Intersection::Own, n);
}

CycleSum SumUpCycle(const SignalTimingTexts &timing, int n) {
  return sumCycle(timing, Intersection::Upstream, n);
}

CycleSum SumDownCycle(const SignalTimingTexts &timing, int n) {
  return sumCycle(timing, Intersection::Downstream, n);
}

CycleSum CycleAfterEntry(const SignalTimingTexts &timing, Intersection at,
                         std::string_view phaseCountText) {
  const std::optional<int> n = parseWholeNumber(phaseCountText);
  if (!n)
    return notAWholeNumber(phaseCountLabel(at), std::string(phaseCountText));
  return sumCycle(timing, at, *n);
}

// The saved cycle wins only when it is a whole number of 0 or more and the grid is untouched:
// saved "90" with every edit at "0" gives 90. A changed edit, or an empty or negative saved text,
// falls back to the sum.
CycleSum CycleOfOpenedGrid(const SignalTimingTexts &timing, Intersection at,
                           std::string_view phaseCountText, std::string_view savedCycle) {
  const std::optional<int> saved = parseWholeNumber(savedCycle);
  if (saved && *saved >= 0 && !holdsEnteredTime(timing[at]))
    return {*saved, ""};
  return CycleAfterEntry(timing, at, phaseCountText);
}

} // namespace analysis
