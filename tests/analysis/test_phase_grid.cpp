/*
 * Tests the signal-phase grid helpers. These map each of 144 grid controls to its intersection,
 * row and phase, give each control its layout and hint, and check typed green, amber and red
 * times. They also sum cycles over each intersection's grid. SignalTimingTexts holds three row
 * texts per phase per intersection. SumCycle, SumUpCycle and SumDownCycle each read only the first
 * n phases of one grid. CycleOfOpenedGrid chooses between that sum and a saved cycle.
 */
#include "analysis/phase_grid.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>

namespace analysis {
namespace {

// Each intersection takes a block of 48 starting at 0, 48 and 96. Edits come first, in rows of 8:
// green, then amber at +8, then red at +16. Labels start at +24 with the same row offsets. For
// example, downstream red phase 6 is 96 + 16 + 6 = 118.
TEST(PhaseControls, IndexFormula) {
  EXPECT_EQ(PhaseEditIndex(Intersection::Own, TimeRow::Green, 1), 1);
  // The two greens the capacity of analysis type 2 reads.
  EXPECT_EQ(PhaseEditIndex(Intersection::Downstream, TimeRow::Green, 2), 96 + 2);
  EXPECT_EQ(PhaseEditIndex(Intersection::Downstream, TimeRow::Green, 3), 96 + 3);
  EXPECT_EQ(PhaseEditIndex(Intersection::Downstream, TimeRow::Red, 6), 96 + 16 + 6);
  EXPECT_EQ(PhaseEditIndex(Intersection::Upstream, TimeRow::Amber, 0), 48 + 8);
  EXPECT_EQ(PhaseLabelIndex(Intersection::Own, TimeRow::Green, 0), 24);
  EXPECT_EQ(PhaseLabelIndex(Intersection::Upstream, TimeRow::Red, 7), 48 + 40 + 7);
}

// Every entry of the 144 is one control, and its place leads back to it.
TEST(PhaseControls, PlacesCoverEveryEntryOnce) {
  // Every index from 0 to 143 must map back to itself, and 144 distinct results prove the mapping
  // covers each entry exactly once.
  std::set<int> seen;
  for (int i = 0; i < kPhaseControls; ++i) {
    const PhaseControlPlace p = phaseControlPlace(i);
    const int back = p.label ? PhaseLabelIndex(p.intersection, p.row, p.phase)
                             : PhaseEditIndex(p.intersection, p.row, p.phase);
    EXPECT_EQ(back, i);
    seen.insert(back);
  }
  EXPECT_EQ(seen.size(), 144u);
  const PhaseControlPlace redOfPhase7 = phaseControlPlace(96 + 16 + 6);
  EXPECT_EQ(redOfPhase7.intersection, Intersection::Downstream);
  EXPECT_EQ(redOfPhase7.row, TimeRow::Red);
  EXPECT_EQ(redOfPhase7.phase, 6);
  EXPECT_FALSE(redOfPhase7.label);
  // Indices outside 0 to 143 throw out_of_range instead of giving a place.
  EXPECT_THROW(phaseControlPlace(-1), std::out_of_range);
  EXPECT_THROW(phaseControlPlace(144), std::out_of_range);
}

// The first-column label sits at left 10 and a control one column over sits 84 further right;
// edits sit at 84 × column + 30. Red edits allow 2 characters and green edits 3.
TEST(PhaseControls, ControlsOfPhasesOneAndSix) {
  const GridControlSettings g1 = gridLabelSettings(TimeRow::Green, 0);
  EXPECT_EQ(g1.left, 10);
  EXPECT_EQ(g1.top, 65);
  EXPECT_EQ(g1.width, 25);
  EXPECT_EQ(g1.height, 21);
  EXPECT_STREQ(g1.text, " G ");
  EXPECT_EQ(g1.fontHeight, 16);
  EXPECT_FALSE(g1.enabledAtCreation);

  const GridControlSettings y6 = gridLabelSettings(TimeRow::Amber, 5);
  EXPECT_EQ(y6.left, 94);
  EXPECT_EQ(y6.top, 204);
  EXPECT_STREQ(y6.text, " Y ");

  const GridControlSettings r6 = gridEditSettings(TimeRow::Red, 5);
  EXPECT_EQ(r6.left, 114);
  EXPECT_EQ(r6.top, 228);
  EXPECT_EQ(r6.width, 49);
  EXPECT_EQ(r6.height, 21);
  EXPECT_STREQ(r6.text, "0");
  EXPECT_EQ(r6.maxLength, 2);
  EXPECT_STREQ(r6.hint, "紅燈時間長度範圍:0~10秒");
  EXPECT_TRUE(r6.enabledAtCreation); // the red row alone starts enabled
  EXPECT_TRUE(gridLabelSettings(TimeRow::Red, 5).enabledAtCreation);

  const GridControlSettings green4 = gridEditSettings(TimeRow::Green, 3);
  EXPECT_EQ(green4.left, 3 * 84 + 30);
  EXPECT_EQ(green4.maxLength, 3);
  EXPECT_STREQ(green4.hint, "綠燈時間長度範圍:0~120秒");
  EXPECT_FALSE(green4.enabledAtCreation);
  EXPECT_STREQ(gridEditSettings(TimeRow::Amber, 0).hint, "黃燈時間長度範圍:0~10秒");
}

// Each row has its own fixed active background value for its edits.
TEST(PhaseControls, ActiveColours) {
  EXPECT_EQ(activeEditRgb(TimeRow::Green), 0x88FF88u);
  EXPECT_EQ(activeEditRgb(TimeRow::Amber), 0xFFFF80u);
  EXPECT_EQ(activeEditRgb(TimeRow::Red), 0xFFD9D9u);
}

// The reset text and message are empty for accepted entries. A message appears only for an
// out-of-range entry.
struct EntryCase {
  TimeRow row;
  const char *text;
  EntryVerdict verdict;
  const char *reset;   // rejected entries
  const char *message; // shown in the box
};

// The accepted ranges are green 0 to 120, amber 2 to 10 and red 1 to 10. A rejected red resets to
// "2", not to its minimum of 1. Leading zeros pass, and a 20-digit number is out of range rather
// than overflowing. Signs, blanks, a decimal point and full-width digits count as stray
// characters.
const EntryCase kEntries[] = {
    {TimeRow::Green, "0", EntryVerdict::Accepted, "", ""},
    {TimeRow::Green, "120", EntryVerdict::Accepted, "", ""},
    {TimeRow::Green, "007", EntryVerdict::Accepted, "", ""},
    {TimeRow::Green, "121", EntryVerdict::OutOfRange, "0", "綠燈長度範圍0 ～ 120"},
    {TimeRow::Green, "99999999999999999999", EntryVerdict::OutOfRange, "0", "綠燈長度範圍0 ～ 120"},
    {TimeRow::Green, "12a", EntryVerdict::StrayCharacter, "0", ""},
    {TimeRow::Green, " 5", EntryVerdict::StrayCharacter, "0", ""},
    {TimeRow::Green, "-1", EntryVerdict::StrayCharacter, "0", ""},
    {TimeRow::Green, "１", EntryVerdict::StrayCharacter, "0", ""}, // a full-width digit
    {TimeRow::Green, "", EntryVerdict::Empty, "0", ""},
    {TimeRow::Amber, "1", EntryVerdict::OutOfRange, "2", "黃燈長度範圍2 ～ 10"},
    {TimeRow::Amber, "0", EntryVerdict::OutOfRange, "2", "黃燈長度範圍2 ～ 10"},
    {TimeRow::Amber, "2", EntryVerdict::Accepted, "", ""},
    {TimeRow::Amber, "10", EntryVerdict::Accepted, "", ""},
    {TimeRow::Amber, "11", EntryVerdict::OutOfRange, "2", "黃燈長度範圍2 ～ 10"},
    {TimeRow::Amber, "3.", EntryVerdict::StrayCharacter, "2", ""},
    {TimeRow::Amber, "", EntryVerdict::Empty, "2", ""},
    {TimeRow::Red, "0", EntryVerdict::OutOfRange, "2", "紅燈長度範圍1 ～ 10"},
    {TimeRow::Red, "1", EntryVerdict::Accepted, "", ""},
    {TimeRow::Red, "10", EntryVerdict::Accepted, "", ""},
    {TimeRow::Red, "x", EntryVerdict::StrayCharacter, "2", ""},
    {TimeRow::Red, "", EntryVerdict::Empty, "2", ""},
};

// accepted() must agree with the verdict in every case, and rejected entries must carry the reset
// text.
TEST(TimeEntry, ChecksOfEachRow) {
  for (const EntryCase &c : kEntries) {
    SCOPED_TRACE(std::string("row ") + std::to_string(static_cast<int>(c.row)) + " text \"" +
                 c.text + "\"");
    const TimeEntryCheck check = CheckTimeEntry(c.row, c.text);
    EXPECT_EQ(check.verdict, c.verdict);
    EXPECT_EQ(check.accepted(), c.verdict == EntryVerdict::Accepted);
    EXPECT_EQ(check.resetText, c.reset);
    EXPECT_EQ(check.message, c.message);
  }
}

// Own phases 1 and 2 as typed: green 30/25, amber 3, red 2; phase 3 holds values too.
SignalTimingTexts typedOwnGrid() {
  // Each brace lists green, amber and red. Phase 3 is there so that a sum over two phases can be
  // seen to leave it out.
  SignalTimingTexts t;
  t[Intersection::Own][0] = {"30", "3", "2"};
  t[Intersection::Own][1] = {"25", "3", "2"};
  t[Intersection::Own][2] = {"40", "4", "4"};
  return t;
}

// Two phases give 30+3+2+25+3+2 = 65, and three add 40+4+4 to make 113. A count of zero or less
// gives 0. A count of 12 reads only the eight phases, and the default zeros add nothing.
TEST(CycleSums, OverActivePhasesOnly) {
  const SignalTimingTexts t = typedOwnGrid();
  EXPECT_EQ(SumCycle(t, 2).text(), "65");
  EXPECT_EQ(SumCycle(t, 3).text(), "113");
  EXPECT_EQ(SumCycle(t, 0).text(), "0");
  EXPECT_EQ(SumCycle(t, -3).text(), "0");
  EXPECT_EQ(SumCycle(t, 12).text(), "113"); // there are eight phases; the rest are zeros
  // The other grids are untouched by the own intersection's times.
  EXPECT_EQ(SumUpCycle(t, 8).text(), "0");
  EXPECT_EQ(SumDownCycle(t, 8).text(), "0");
}

// Each intersection uses its own row values, so four phases sum to 4, 40 and 400, and no grid
// leaks into another's sum.
TEST(CycleSums, EachIntersectionSumsItsOwnGrid) {
  SignalTimingTexts t;
  for (int phase = 0; phase < kPhases; ++phase) {
    t[Intersection::Own][phase] = {"1", "0", "0"};
    t[Intersection::Upstream][phase] = {"0", "10", "0"};
    t[Intersection::Downstream][phase] = {"0", "0", "100"};
  }
  EXPECT_EQ(SumCycle(t, 4).seconds, 4);
  EXPECT_EQ(SumUpCycle(t, 4).seconds, 40);
  EXPECT_EQ(SumDownCycle(t, 4).seconds, 400);
}

// A new window's grid holds "0" everywhere, amber and red included, so its cycle is 0.
TEST(CycleSums, NewGridIsZero) {
  // A default-constructed grid holds "0" in every cell of every intersection.
  const SignalTimingTexts t;
  EXPECT_EQ(t[Intersection::Upstream][7].amber, "0");
  EXPECT_EQ(SumCycle(t, 2).text(), "0");
}

// Grid texts from a project file are not checked: large sums stay plain integers.
TEST(CycleSums, LargeSumsArePlainIntegers) {
  // The sum is kept wider than int: 1004 + 3 × 2147483647 = 6442451945.
  SignalTimingTexts t;
  t[Intersection::Own][0] = {"999", "3", "2"};
  EXPECT_EQ(SumCycle(t, 1).text(), "1004");
  t[Intersection::Own][1] = {"2147483647", "2147483647", "2147483647"};
  EXPECT_EQ(SumCycle(t, 2).text(), "6442451945");
}

// A non-whole text in a read phase stops the sum with an error naming the row, phase and text.
// Phases past the count are never parsed, so n = 1 still succeeds.
TEST(CycleSums, TextThatIsNoWholeNumberStopsTheSum) {
  SignalTimingTexts t = typedOwnGrid();
  t[Intersection::Own][1].amber = "3.5";
  const CycleSum own = SumCycle(t, 2);
  EXPECT_FALSE(own.ok());
  EXPECT_EQ(own.error, "黃燈長度(時相2)的數值「3.5」不是有效的數字");
  // Phases beyond n are not read.
  EXPECT_TRUE(SumCycle(t, 1).ok());

  // An empty text is not a whole number either, and the error names the upstream intersection.
  t[Intersection::Upstream][3].red = "";
  EXPECT_EQ(SumUpCycle(t, 4).error, "紅燈長度(上游路口時相4)的數值「」不是有效的數字");
}

// The phase count is parsed from text before summing. Downstream with "4" sums its phase 1 (20+3+2
// = 25) plus three default zero phases. A bad count gives an error that names the count.
TEST(CycleSums, AfterAnEntryReadsThePhaseCount) {
  SignalTimingTexts t = typedOwnGrid();
  t[Intersection::Downstream][0] = {"20", "3", "2"};
  EXPECT_EQ(CycleAfterEntry(t, Intersection::Own, "2").text(), "65");
  EXPECT_EQ(CycleAfterEntry(t, Intersection::Downstream, "4").text(), "25");
  EXPECT_EQ(CycleAfterEntry(t, Intersection::Own, "x").error, "時相數的數值「x」不是有效的數字");
  EXPECT_EQ(CycleAfterEntry(t, Intersection::Upstream, "").error,
            "時相數(上游路口)的數值「」不是有效的數字");
}

// An opened window's cycle is the sum of its grid; a grid where no time has been entered keeps
// the whole seconds saved over it, as a new window shows "20" over its zeros.
TEST(CycleSums, AnOpenedGridWithoutEnteredTimesKeepsTheSavedCycle) {
  // With nothing entered in the downstream grid, the saved cycle is shown as a whole number: "020"
  // gives "20", and a negative or non-whole value gives "0". Any downstream entry switches to the
  // sum, even "00" or a time past the count, and then the four zero phases give "0". An upstream
  // entry leaves the downstream value alone.
  const struct {
    const char *name;
    std::optional<Intersection> entered; // where one time was entered, if anywhere
    int phase;
    TimeRow row;
    const char *time;
    const char *saved;
    const char *shown;
  } cases[] = {
      {"new grid", {}, 0, TimeRow::Green, "", "20", "20"},
      {"hand-edited cycle", {}, 0, TimeRow::Green, "", "35", "35"},
      {"leading zero", {}, 0, TimeRow::Green, "", "020", "20"},
      {"negative cycle", {}, 0, TimeRow::Green, "", "-5", "0"},
      {"cycle not whole", {}, 0, TimeRow::Green, "", "-2.5", "0"},
      {"time of another grid", Intersection::Upstream, 0, TimeRow::Green, "30", "20", "20"},
      {"zero typed as 00", Intersection::Downstream, 0, TimeRow::Green, "00", "20", "0"},
      {"time beyond the phase count", Intersection::Downstream, 6, TimeRow::Amber, "3", "20", "0"},
      {"a time", Intersection::Downstream, 2, TimeRow::Green, "40", "20", "40"},
  };
  for (const auto &c : cases) {
    SignalTimingTexts timing;
    // Only the one cell is written. Every other cell keeps its default "0".
    if (c.entered)
      timing[*c.entered][c.phase][c.row] = c.time;
    EXPECT_EQ(CycleOfOpenedGrid(timing, Intersection::Downstream, "4", c.saved).text(), c.shown)
        << c.name;
  }
}

// The phase is given 0-based and shown 1-based. The own intersection's labels leave out the
// intersection name.
TEST(PhaseTimeLabel, NamesTheIntersectionAndPhase) {
  EXPECT_EQ(phaseTimeLabel(Intersection::Own, TimeRow::Green, 0), "綠燈長度(時相1)");
  EXPECT_EQ(phaseTimeLabel(Intersection::Upstream, TimeRow::Amber, 2), "黃燈長度(上游路口時相3)");
  EXPECT_EQ(phaseTimeLabel(Intersection::Downstream, TimeRow::Red, 3), "紅燈長度(下游路口時相4)");
  EXPECT_EQ(phaseCountLabel(Intersection::Downstream), "時相數(下游路口)");
}

} // namespace
} // namespace analysis
