// The commit check of every typed input, one table per group of inputs: for each input an
// accepted value, its range message, a stray character and an empty text, with what the window
// is told to do in automatic and in manual mode. A refused text put back recomputes as accepting
// the text put back does.
#include "english/input_rules_en.h"
#include "input_cases.h"
#include "planning/planning_inputs.h"

#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace analysis {
namespace {

// One row of the Commit suite: the input, the text typed into it and every part of the outcome
// expected. Fields left at their defaults mean no beep, no box, no text put back, no position, no
// Q60 text and nothing recomputed in either mode.
struct CommitCase {
  In in;
  const char *edit;
  std::string typed;
  Verdict verdict;
  Beep beep = Beep::None;
  std::string box{};                    // warning box; "" none
  std::optional<std::string> putBack{}; // text the edit gets back
  std::optional<int> position{};        // up-down position set
  Recompute automatic = kNone;
  Recompute manual = kNone;
  std::optional<std::string> q60Text = std::nullopt; // edt_Q60 set too
  bool recomputesAsPutBack = false;                  // instead of automatic and manual
};

// googletest finds this overload by argument-dependent lookup and uses it to print a parameter.
// Failures and traces then show only the edit and the typed text, not every field.
void PrintTo(const CommitCase &c, std::ostream *os) { *os << c.edit << " \"" << c.typed << '"'; }

// A rejected text: beep, box, the edit's reset text and position, and what accepting the reset
// text recomputes.
CommitCase rejectedCase(In in, const char *edit, std::string typed, Verdict verdict, Beep beep,
                        std::string box, std::string putBack, std::optional<int> position) {
  // The values fill the fields in declaration order, from in through position. automatic and
  // manual keep kNone because the flag below makes the test ignore them.
  CommitCase c{in,   edit,           std::move(typed),   verdict,
               beep, std::move(box), std::move(putBack), position};
  // With this flag the test works out the expected recompute by committing putBack under the same
  // rule and mode. The row never spells out its own recompute, and it stays right if the reset
  // text of the rule changes.
  c.recomputesAsPutBack = true;
  return c;
}

// An accepted text leaves putBack empty, so the test expects the edit to keep what was typed. The
// position is the up-down value the text gives. For edt_width, "2.55" gives 26 and "5" gives 50.
CommitCase acceptedCase(In in, const char *edit, std::string typed, std::optional<int> position,
                        Recompute automatic, Recompute manual) {
  return {in, edit,         std::move(typed), Verdict::Accepted, Beep::None,
          "", std::nullopt, position,         automatic,         manual};
}

// A text past the scan that is no number: the error box instead of beep and warning, then the
// reset.
CommitCase notANumberCase(In in, const char *edit, std::string typed, std::string putBack,
                          std::optional<int> position) {
  return rejectedCase(in, edit, std::move(typed), Verdict::NotANumber, Beep::None, "",
                      std::move(putBack), position);
}

// The fixture is empty; each row arrives only through GetParam.
class Commit : public testing::TestWithParam<CommitCase> {};

TEST_P(Commit, TellsTheWindowWhatToShowPutBackAndRecompute) {
  const CommitCase &c = GetParam();
  // A row runs in each window that windowsOf yields for its In value, in both automatic and manual
  // mode. An In::Both row is therefore checked up to four times.
  for (AnalysisWindow window : windowsOf(c.in)) {
    for (bool autoMode : {true, false}) {
      SCOPED_TRACE(std::string(nameOf(window)) + (autoMode ? " automatic" : " manual"));
      // The typed text is committed under that window's own rule for the edit. The same edit name
      // can carry a different message or range in each window, as edt_phf and edt_uptimedif do.
      const InputOutcome outcome = CommitInput(ruleOf(window, c.edit), c.typed, autoMode);
      EXPECT_EQ(outcome.verdict, c.verdict);
      EXPECT_EQ(outcome.update.beep, c.beep);
      EXPECT_EQ(outcome.update.warning, c.box);
      EXPECT_EQ(outcome.update.text, c.putBack);
      EXPECT_EQ(outcome.update.position, c.position);
      EXPECT_EQ(outcome.update.q60Text, c.q60Text);
      // No row in these suites expects a commit to mark the input changed.
      EXPECT_FALSE(outcome.update.markChanged);
      Recompute expected = autoMode ? c.automatic : c.manual;
      // Dereferencing putBack is sound here because rejectedCase always sets it. phaseCountCase
      // also sets putBack but not the flag, so its rows expect kNone in both modes.
      if (c.recomputesAsPutBack)
        expected = CommitInput(ruleOf(window, c.edit), *c.putBack, autoMode).update.recompute;
      EXPECT_EQ(outcome.update.recompute, expected);
      // Only a NotANumber verdict carries an error text. Every other verdict, refusals included,
      // must leave it empty.
      EXPECT_EQ(outcome.error.empty(), c.verdict != Verdict::NotANumber);
      EXPECT_TRUE(outcome.question.empty());
    }
  }
}

// This is a short name for the beep most refusals expect.
constexpr Beep kExcl = Beep::Exclamation;

// "5.000" equals the maximum of edt_width yet is refused as TooLong, so the length limit applies
// even to values inside the range. "1.49" has an allowed length and fails on the range instead.
// Grade in manual mode recomputes nothing.
INSTANTIATE_TEST_SUITE_P(
    Geometry, Commit,
    testing::Values(
        acceptedCase(In::Both, "edt_width", "1.5", 15, kCapacityReport, kCapacityReport),
        acceptedCase(In::Both, "edt_width", "5", 50, kCapacityReport, kCapacityReport),
        acceptedCase(In::Both, "edt_width", "2.55", 26, kCapacityReport, kCapacityReport),
        rejectedCase(In::Both, "edt_width", "1.49", Verdict::OutOfRange, kExcl,
                     "車道寬範圍:1.50 ～ 5.00(m)", "2.50", 25),
        rejectedCase(In::Both, "edt_width", "5.01", Verdict::OutOfRange, kExcl,
                     "車道寬範圍:1.50 ～ 5.00(m)", "2.50", 25),
        rejectedCase(In::Both, "edt_width", "5.000", Verdict::TooLong, kExcl,
                     "車道寬範圍:1.50 ～ 5.00(m)", "2.50", 25),
        rejectedCase(In::Both, "edt_width", "", Verdict::Empty, kExcl, "輸入車道寬", "2.50", 25),
        notANumberCase(In::Both, "edt_width", "abc", "2.50", 25),
        notANumberCase(In::Both, "edt_width", "2,5", "2.50", 25),

        acceptedCase(In::Both, "edt_length", "9999", 9999, kCapacityStatus, kCapacityStatus),
        acceptedCase(In::Both, "edt_length", "0", 0, kCapacityStatus, kCapacityStatus),
        rejectedCase(In::Both, "edt_length", "10000", Verdict::TooLong, kExcl,
                     "專用道路段長度範圍0 ～ 9999", "700", 700),
        rejectedCase(In::Both, "edt_length", "12a", Verdict::StrayCharacter, kExcl, "", "700", 700),
        rejectedCase(In::Both, "edt_length", "-5", Verdict::StrayCharacter, kExcl, "", "700", 700),
        rejectedCase(In::Both, "edt_length", "7.5", Verdict::StrayCharacter, kExcl, "", "700", 700),
        rejectedCase(In::Both, "edt_length", "", Verdict::Empty, kExcl, "請輸入專用道路段長度",
                     "700", 700),

        acceptedCase(In::Both, "edt_grad", "-10", -100, kCapacityReport, kNone),
        acceptedCase(In::Both, "edt_grad", "10", 100, kCapacityReport, kNone),
        acceptedCase(In::Both, "edt_grad", "-2.55", -25, kCapacityReport, kNone),
        rejectedCase(In::Both, "edt_grad", "-10.5", Verdict::OutOfRange, kExcl,
                     "坡度範圍:-10 ～ 10(%)(建議範圍:3.0~5.0(%))", "0", 0),
        rejectedCase(In::Both, "edt_grad", "-10.25", Verdict::TooLong, kExcl,
                     "坡度範圍:-10 ～ 10(%)(建議範圍:3.0~5.0(%))", "0", 0),
        rejectedCase(In::Both, "edt_grad", "", Verdict::Empty, kExcl, "輸入坡度", "0", 0),
        notANumberCase(In::Both, "edt_grad", "x", "0", 0)));

// edt_Q60 rows have no position because the case gives none. "1.0.0" is a stray character because
// of its second point, while a lone "." passes the scan and fails as NotANumber. The two windows
// word the edt_phf range message differently, so those rows are split by In.
INSTANTIATE_TEST_SUITE_P(
    Demand, Commit,
    testing::Values(
        acceptedCase(In::Both, "edt_Q60", "9999", std::nullopt, kCapacityStatus, kCapacityStatus),
        rejectedCase(In::Both, "edt_Q60", "10000", Verdict::TooLong, kExcl,
                     "機車尖峰小時需求流率範圍:0 ～ 9999(vph)", "0", std::nullopt),
        rejectedCase(In::Both, "edt_Q60", "12a", Verdict::StrayCharacter, kExcl, "", "0",
                     std::nullopt),
        rejectedCase(In::Both, "edt_Q60", "", Verdict::Empty, kExcl, "請輸入機車尖峰小時需求流率",
                     "0", std::nullopt),

        acceptedCase(In::Both, "edt_phf", "0.75", 75, kCapacityStatus, kCapacityStatus),
        acceptedCase(In::Both, "edt_phf", "1", 100, kCapacityStatus, kCapacityStatus),
        rejectedCase(In::Operational, "edt_phf", "0.2", Verdict::OutOfRange, kExcl,
                     "尖峰小時係數範圍:0.25 ～ 1.00(建議值域範圍:0.75 ～ 1.00)", "0.90", 90),
        rejectedCase(In::PlanningDesign, "edt_phf", "0.2", Verdict::OutOfRange, kExcl,
                     "尖峰小時係數範圍0.25 ～ 1.00", "0.90", 90),
        rejectedCase(In::Operational, "edt_phf", "0.755", Verdict::TooLong, kExcl,
                     "尖峰小時係數範圍:0.25 ～ 1.00(建議值域範圍:0.75 ～ 1.00)", "0.90", 90),
        rejectedCase(In::Both, "edt_phf", "1.0.0", Verdict::StrayCharacter, kExcl, "", "0.90", 90),
        rejectedCase(In::Both, "edt_phf", "", Verdict::Empty, kExcl, "輸入尖峰小時係數", "0.90",
                     90),
        notANumberCase(In::Both, "edt_phf", ".", "0.90", 90),

        acceptedCase(In::Both, "edt_percent_left", "100", 1000, kCapacityReport, kNone),
        acceptedCase(In::Both, "edt_percent_direct", "70.5", 705, kCapacityReport, kNone),
        acceptedCase(In::Both, "edt_percent_right", "0", 0, kCapacityReport, kNone),
        rejectedCase(In::Both, "edt_percent_left", "101", Verdict::OutOfRange, kExcl,
                     "左轉轉向百分比比例範圍:0 ～ 100(%)", "10", 100),
        rejectedCase(In::Both, "edt_percent_direct", "100.0", Verdict::TooLong, kExcl,
                     "直行百分比範圍:0 ～ 100(%)", "70", 700),
        rejectedCase(In::Both, "edt_percent_right", "5a", Verdict::StrayCharacter, kExcl,
                     "請輸入數值", "20", 200),
        rejectedCase(In::Both, "edt_percent_left", "", Verdict::Empty, kExcl,
                     "輸入左轉轉向百分比比例", "10", 100),
        rejectedCase(In::Both, "edt_percent_direct", "", Verdict::Empty, kExcl, "輸入直行百分比",
                     "70", 700),
        rejectedCase(In::Both, "edt_percent_right", "", Verdict::Empty, kExcl, "輸入右轉轉向百分比",
                     "20", 200)));

// Daily traffic, K and D of the planning-and-design window. A failed ADT puts "0" into Q60 too.
CommitCase rejectedAdt(std::string typed, Verdict verdict, Beep beep, std::string box) {
  // The ADT rows exist only in the planning-and-design window. Each puts back "0" with no up-down
  // position.
  CommitCase c = rejectedCase(In::PlanningDesign, "edt_ADT", std::move(typed), verdict, beep,
                              std::move(box), "0", std::nullopt);
  // A refused ADT also sets edt_Q60 to "0", so the Commit test checks this field on every ADT
  // refusal.
  c.q60Text = "0";
  return c;
}

// These recompute sets add Q60 from daily traffic ahead of capacity and either the status or the
// report. They match the way the planning inputs feed Q60.
constexpr Recompute kQ60CapacityStatus{
    .q60FromDailyTraffic = true, .capacity = true, .status = true};
constexpr Recompute kQ60CapacityReport{
    .q60FromDailyTraffic = true, .capacity = true, .report = true};
// Only Q60 is recomputed. An accepted edt_D in manual mode expects this, while automatic mode also
// recomputes capacity and the report.
constexpr Recompute kQ60{.q60FromDailyTraffic = true};

// Unlike the other stray-character rows, "12a" in edt_ADT expects Beep::Stop rather than the
// exclamation. edt_K accepts ".085" with position 9 (8.5 rounded up) but refuses "0.085" as
// TooLong, because the leading zero pushes it past the length limit.
INSTANTIATE_TEST_SUITE_P(
    DailyTraffic, Commit,
    testing::Values(acceptedCase(In::PlanningDesign, "edt_ADT", "99999", std::nullopt,
                                 kQ60CapacityStatus, kQ60CapacityStatus),
                    rejectedAdt("100000", Verdict::OutOfRange, kExcl,
                                "設計年平均機車日流量:0 ～ 99999(vpd)"),
                    rejectedAdt("12a", Verdict::StrayCharacter, Beep::Stop, ""),
                    rejectedAdt("", Verdict::Empty, kExcl, "輸入設計年平均機車日流量"),

                    acceptedCase(In::PlanningDesign, "edt_K", "0.08", 8, kQ60CapacityStatus,
                                 kQ60CapacityStatus),
                    acceptedCase(In::PlanningDesign, "edt_K", "0.15", 15, kQ60CapacityStatus,
                                 kQ60CapacityStatus),
                    acceptedCase(In::PlanningDesign, "edt_K", ".085", 9, kQ60CapacityStatus,
                                 kQ60CapacityStatus),
                    rejectedCase(In::PlanningDesign, "edt_K", "0.16", Verdict::OutOfRange, kExcl,
                                 "設計小時流量係數範圍:0.08 ～ 0.15", "0.08", 8),
                    rejectedCase(In::PlanningDesign, "edt_K", "0.085", Verdict::TooLong, kExcl,
                                 "設計小時流量係數範圍:0.08 ～ 0.15", "0.08", 8),
                    rejectedCase(In::PlanningDesign, "edt_K", "0,1", Verdict::StrayCharacter, kExcl,
                                 "", "0.08", 8),
                    rejectedCase(In::PlanningDesign, "edt_K", "", Verdict::Empty, kExcl,
                                 "輸入設計小時流量係數", "0.08", 8),

                    acceptedCase(In::PlanningDesign, "edt_D", "0.55", 55, kQ60CapacityReport, kQ60),
                    acceptedCase(In::PlanningDesign, "edt_D", "1", 100, kQ60CapacityReport, kQ60),
                    rejectedCase(In::PlanningDesign, "edt_D", "0.49", Verdict::OutOfRange, kExcl,
                                 "流量方向分佈係數範圍:0.5 ～ 1.00", "0.5", 50),
                    rejectedCase(In::PlanningDesign, "edt_D", "1.001", Verdict::TooLong, kExcl,
                                 "流量方向分佈係數範圍:0.5 ～ 1.00", "0.5", 50),
                    rejectedCase(In::PlanningDesign, "edt_D", "", Verdict::Empty, kExcl,
                                 "輸入流量方向分佈係數", "0.5", 50),
                    notANumberCase(In::PlanningDesign, "edt_D", "0.6a", "0.5", 50)));

// The phase counts take only their fixed count; a wrong one goes back without a sound, and the
// count put back being the one shown, nothing follows.
CommitCase phaseCountCase(const char *edit, std::string typed, Verdict verdict, Beep beep,
                          std::string putBack) {
  // position, recompute and recomputesAsPutBack stay at their defaults. A phase-count refusal
  // therefore sets no up-down position and recomputes nothing in either mode.
  return {In::Both, edit, std::move(typed), verdict, beep, "", std::move(putBack)};
}

// An accepted phase count rebuilds the layout grid and the report in both modes.
constexpr Recompute kLayoutReport{.layoutGrid = true, .report = true};

// A wrong phase count beeps in only two rows: a stray character, and an empty edt_downphaseN. The
// cycle rows use every default, so committing "30", an empty text or "x" yields Verdict::Nothing
// and no beep, box, text put back or recompute.
INSTANTIATE_TEST_SUITE_P(
    SignalTiming, Commit,
    testing::Values(
        acceptedCase(In::Both, "edt_phaseN", "2", 2, kLayoutReport, kLayoutReport),
        phaseCountCase("edt_phaseN", "3", Verdict::WrongCount, Beep::None, "2"),
        phaseCountCase("edt_phaseN", "a", Verdict::StrayCharacter, kExcl, "2"),
        phaseCountCase("edt_phaseN", "", Verdict::Empty, Beep::None, "2"),
        acceptedCase(In::Both, "edt_upphaseN", "4", 4, kLayoutReport, kLayoutReport),
        phaseCountCase("edt_upphaseN", "8", Verdict::WrongCount, Beep::None, "4"),
        phaseCountCase("edt_upphaseN", "-", Verdict::StrayCharacter, kExcl, "4"),
        phaseCountCase("edt_upphaseN", "", Verdict::Empty, Beep::None, "4"),
        acceptedCase(In::Both, "edt_downphaseN", "4", 4, kLayoutReport, kLayoutReport),
        phaseCountCase("edt_downphaseN", "0", Verdict::WrongCount, Beep::None, "4"),
        phaseCountCase("edt_downphaseN", "x", Verdict::StrayCharacter, kExcl, "4"),
        phaseCountCase("edt_downphaseN", "", Verdict::Empty, kExcl, "4"),

        CommitCase{In::Both, "edt_cycle", "30", Verdict::Nothing},
        CommitCase{In::Both, "edt_upcycle", "", Verdict::Nothing},
        CommitCase{In::Both, "edt_downcycle", "x", Verdict::Nothing},

        acceptedCase(In::Both, "edt_uptimedif", "120", 120, kCapacityStatus, kCapacityStatus),
        acceptedCase(In::Both, "edt_downtimedif", "0", 0, kCapacityStatus, kCapacityStatus),
        rejectedCase(In::Operational, "edt_uptimedif", "121", Verdict::OutOfRange, kExcl,
                     "上游時差值域範圍0 ～ 120", "0", 0),
        rejectedCase(In::PlanningDesign, "edt_uptimedif", "121", Verdict::OutOfRange, kExcl,
                     "上游時差值域範圍:0 ～ 120", "0", 0),
        rejectedCase(In::Both, "edt_downtimedif", "121", Verdict::OutOfRange, kExcl,
                     "下游時差值域範圍:0 ～ 120", "0", 0),
        rejectedCase(In::Both, "edt_downtimedif", "0120", Verdict::TooLong, kExcl,
                     "下游時差值域範圍:0 ～ 120", "0", 0),
        rejectedCase(In::Both, "edt_uptimedif", "12a", Verdict::StrayCharacter, kExcl, "", "0", 0),
        rejectedCase(In::Both, "edt_uptimedif", "", Verdict::Empty, kExcl, "請輸入上游時差", "0",
                     0),
        rejectedCase(In::Both, "edt_downtimedif", "", Verdict::Empty, kExcl, "請輸入下游時差", "0",
                     0)));

// Texts a user may type that pass a missing scan and the length step but are no number: a
// decimal comma, a doubled point, an exponent without digits, letters, signs or a blank alone, a
// sign after the digits, words the conversion might know, full-width digits.
constexpr const char *kNonNumbers[] = {"3,5", "2..5", "1e",  "abc", "-",   "+.",  " ",
                                       "1-",  "e5",   "inf", "nan", "0x1", "1 2", "２.５"};

// name serves only to label traces.
struct RuleSet {
  const char *name;
  std::span<const InputRule> rules;
};

// Every rule set that commits typed texts: both editions' analysis windows and the planning
// window.
std::vector<RuleSet> ruleSets() {
  // These five sets cover the operational and design windows of both editions plus the planning
  // window.
  return {{"TChiForm", InputRules(AnalysisWindow::Operational)},
          {"TChiForm1", InputRules(AnalysisWindow::PlanningDesign)},
          {"English TChiForm", english::InputRules(AnalysisWindow::Operational)},
          {"English TChiForm1", english::InputRules(AnalysisWindow::PlanningDesign)},
          {"TChiForm2", planning::PlanningInputRules()}};
}

// A text that is no number never stays in an input: it is put back as an empty text is, reset
// text, up-down position and Q60 alike, recomputing what accepting the reset text recomputes.
// Where it gets past the scan (every text without a scan, a lone point in a decimal one) the
// error box is the one box.
TEST(NonNumbers, AreTurnedAwayWithTheInputsResetInBothEditions) {
  // Every text in kNonNumbers, plus a lone point, is committed to each checked rule of each set,
  // in both modes.
  for (const RuleSet &set : ruleSets()) {
    for (const InputRule &rule : set.rules) {
      // Rules of any other commit kind are skipped, since they do not go through this check.
      if (rule.kind != CommitKind::Checked)
        continue;
      // The lone point is added because it is the one text that gets past a decimal scan.
      std::vector<std::string> texts(std::begin(kNonNumbers), std::end(kNonNumbers));
      texts.push_back(".");
      for (bool autoMode : {true, false}) {
        // Committing an empty text supplies the expected position and Q60 text. A non-number must
        // put both back exactly as an empty text does.
        const InputUpdate reset = CommitInput(rule, "", autoMode).update;
        // The expected recompute is what accepting the reset text recomputes in the same mode.
        const Recompute accepted = CommitInput(rule, rule.resetText, autoMode).update.recompute;
        for (const std::string &text : texts) {
          SCOPED_TRACE(std::string(set.name) + " " + rule.edit + " \"" + text + "\"" +
                       (autoMode ? " automatic" : " manual"));
          const InputOutcome outcome = CommitInput(rule, text, autoMode);
          EXPECT_EQ(outcome.update.text, rule.resetText);
          EXPECT_EQ(outcome.update.position, reset.position);
          EXPECT_EQ(outcome.update.q60Text, reset.q60Text);
          EXPECT_FALSE(outcome.update.markChanged);
          EXPECT_EQ(outcome.update.recompute, accepted);
          // A rule with no scan lets every text through to the conversion, and a decimal scan lets
          // through only ".". Every other text may be refused earlier, as a stray character for
          // example, so for those only the reset checked above is required.
          const bool pastTheScan = rule.scan == CharacterScan::None ||
                                   (rule.scan == CharacterScan::Decimal && text == ".");
          if (!pastTheScan)
            continue;
          EXPECT_EQ(outcome.verdict, Verdict::NotANumber);
          // The error text embeds the typed text unchanged, so " " and "２.５" appear inside it as
          // typed.
          EXPECT_EQ(outcome.error, "「" + text + "」不是有效的數字");
          EXPECT_EQ(outcome.update.beep, Beep::None);
          EXPECT_EQ(outcome.update.warning, "");
        }
      }
    }
  }
}

// A refused text recomputes, in the window's mode, what accepting the text put back recomputes:
// for the grade, the percentages and D that differs between the modes.
TEST(Resets, RecomputeInTheWindowsModeAsTheTextPutBack) {
  // This set covers the planning window, whose refusals recompute capacity and the report in both
  // modes.
  constexpr Recompute kFlowReport{.capacity = true, .report = true};
  const std::span<const InputRule> operational = InputRules(AnalysisWindow::Operational);
  const std::span<const InputRule> planningDesign = InputRules(AnalysisWindow::PlanningDesign);
  // Each row gives a rule set, an edit, a text that must be refused, and the recompute expected in
  // each mode. The rows write out the recompute directly rather than deriving it from the reset
  // text. For example, edt_grad "11" recomputes nothing in manual mode, and edt_D "abc" recomputes
  // only Q60 there.
  const struct {
    std::span<const InputRule> rules;
    const char *edit, *typed;
    Recompute automatic, manual;
  } cases[] = {
      {operational, "edt_Q60", "", kCapacityStatus, kCapacityStatus},
      {operational, "edt_Q60", "12a", kCapacityStatus, kCapacityStatus},
      {operational, "edt_grad", "11", kCapacityReport, kNone},
      {operational, "edt_percent_left", "x", kCapacityReport, kNone},
      {operational, "edt_uptimedif", "121", kCapacityStatus, kCapacityStatus},
      {planningDesign, "edt_ADT", "100000", kQ60CapacityStatus, kQ60CapacityStatus},
      {planningDesign, "edt_K", "0.16", kQ60CapacityStatus, kQ60CapacityStatus},
      {planningDesign, "edt_D", "abc", kQ60CapacityReport, kQ60},
      {english::InputRules(AnalysisWindow::Operational), "edt_downtimedif", "11", kCapacityStatus,
       kCapacityStatus},
      {english::InputRules(AnalysisWindow::PlanningDesign), "edt_Q60", "", kCapacityStatus,
       kCapacityStatus},
      {planning::PlanningInputRules(), "edt_aadt", "12a", kFlowReport, kFlowReport},
      {planning::PlanningInputRules(), "edt_D", ".", kFlowReport, kFlowReport},
  };
  for (const auto &c : cases) {
    for (bool autoMode : {true, false}) {
      SCOPED_TRACE(std::string(c.edit) + " \"" + c.typed + "\"" +
                   (autoMode ? " automatic" : " manual"));
      // If the edit is missing from its set, the assertion ends this case, so the dereferences
      // below never see a null rule.
      const InputRule *rule = FindInputRule(c.rules, c.edit);
      ASSERT_TRUE(rule);
      const InputOutcome outcome = CommitInput(*rule, c.typed, autoMode);
      // Any verdict other than Accepted is allowed here. The test checks only that the reset text
      // is put back and which recompute follows.
      EXPECT_NE(outcome.verdict, Verdict::Accepted);
      EXPECT_EQ(outcome.update.text, rule->resetText);
      EXPECT_EQ(outcome.update.recompute, autoMode ? c.automatic : c.manual);
    }
  }
}

} // namespace
} // namespace analysis
