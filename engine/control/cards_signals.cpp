// Cards of the pretimed signals: timing plans (50), node plans (51), phase intervals (52) and
// phase movements (53).
#include "control/cards.h"

#include "control/card_checks.h"
#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "control/real_math.h"
#include "control/units.h"

#include <bit>

namespace drovik {

namespace {

constexpr int kShortPlan = 600;                                  // s
constexpr float kMaxGreen = 2400.0f;                             // s
constexpr int kMinYellow = 20, kMaxYellow = 60, kMaxAllRed = 50; // 0.1 s
constexpr int kShortGreen = 10;                                  // 0.1 s
constexpr int kMaxPhases = 8;
constexpr int kMaxOffset = 999;
constexpr float kFixedYellow = 4.0f; // s

int acceptPlan(EngineState &st) {
  return checkedValue(st, st.IDATA(2), 1, kPlan.hi, "TIMING PLAN");
}
int acceptSignalNode(EngineState &st) {
  // Signal nodes are the internal nodes, 1..NINT.
  return checkedValue(st, st.IDATA(3), 1, st.NINT, "SIGNAL NODE");
}
int acceptPhase(EngineState &st) { return checkedValue(st, st.IDATA(4), 1, kMaxPhases, "PHASE"); }

void refusePhaseTime(EngineState &st, const char *text, int phase, int node) {
  refuse(st, {freeLine(text, phase), freeLine("        DATA TYPE 52 for node=", node)});
}

// The entering link of a type-53 card: its leg at its downstream node, and which of the leg's
// two entering links it is.
struct LegSlot {
  int leg;
  int slot;
};

// Takes the link's leg from the packed NODLEG(link, 0). The link must be one of that leg's two
// entering links in IGOIN, slot 1 or 2; otherwise the lines are written and the card refused.
LegSlot legSlotOf(EngineState &st, int node, int link) {
  const int leg = pack::nodlegLeg(st.NODLEG(link, 0));
  if (leg >= kLeg.lo && leg <= kLeg.hi) {
    if (link == st.IGOIN(node, leg, 1))
      return {leg, 1};
    if (link == st.IGOIN(node, leg, 2))
      return {leg, 2};
  }
  writeLine(st, To::report, freeLine("ERROR: LINK=", link));
  writeLine(st, To::report, freeLine("       Whether this link is an outside link"));
  writeLine(st, To::report, freeLine("       or an inside link cannot be identified"));
  refuse(st, {freeLine("       CHECK INPUT TYPE 53"), freeLine("       or array NODLEG")});
}

} // namespace

// Plans are numbered from 1 consecutively, and a card may repeat the last plan ID. PLNTND holds
// cumulative end times: durations of 900 s and 600 s give 900 and 1500.
void cardType50(EngineState &st) {
  const int plan = st.IDATA(2), duration = st.IDATA(4);
  if (plan == 0)
    refuse(st, {freeLine("ERROR:TYPE 50 Data,ID of TIMING PLan is missing")});
  const bool repeated = st.NPLAN > 0 && plan == st.NPLAN;
  if (!repeated && plan != st.NPLAN + 1)
    refuse(st, {freeLine("ERROR: TIMING PLAN ID is not numbered"),
                freeLine("       CONSECUTIVELY in TYPE 50 data")});
  if (duration < kShortPlan) {
    writeLine(st, To::report, freeLine("CAUTION:DURATION of Timing Plan is only ", duration));
    writeLine(st, To::report, freeLine("        in s for Plan", plan));
    writeLine(st, To::report, freeLine("        check type 50 data"));
  }
  // Checked only after the numbering check, so plan 5 is refused here only when plans 1..4 came
  // first.
  if (plan > kPlan.hi)
    refuse(st,
           {freeLine("ERROR:NUMBER OF SIGNAL PLANS > 4"), freeLine("      CHECK DATA TYPE 50")});
  st.NPLAN = plan;
  st.PLNGMN(plan) = float(st.IDATA(3));
  st.PLNDUR(plan) = duration;
  st.planSum = float(double(st.planSum) + duration); // a repeated plan counts again
  st.PLNTND(plan) = plan == 1 ? duration : duration + st.PLNTND(plan - 1);
}

void cardType51(EngineState &st) {
  // Compares the total simulated time from type 2 with the plan durations read so far, so every
  // type-50 card must precede the type-51 cards.
  if (st.ITSUM > st.planSum)
    refuse(st, {freeLine("ERROR:SUM of DURATION OF TIMING PLAN IS"),
                freeLine("      < simulation period"),
                freeLine("       MODIFY TYPE 2 and/or Type 50 data")});
  const int plan = acceptPlan(st), node = acceptSignalNode(st);
  const int phases = checkedValue(st, st.IDATA(4), 1, kMaxPhases, "NUMBER OF PHASES");
  const int start = checkedValue(st, st.IDATA(5), 0, phases, "STARTING PHASE");
  const int offset = checkedValue(st, st.IDATA(6), 0, kMaxOffset, "OFFSET");
  const int fixed = checkedValue(st, st.IDATA(7), 0, phases, "FIXED PHASE");
  // Kept as a single value, not per plan or node. A type-52 card's phase is compared with the
  // fixed phase of the last type-51 card read.
  st.lastFixedPhase = fixed;
  st.SIGPLN(node, plan) = pack::packSigpln(phases, start, offset, fixed);
}

void cardType52(EngineState &st) {
  const int plan = acceptPlan(st), node = acceptSignalNode(st), phase = acceptPhase(st);
  const int green = st.IDATA(5), yellow = st.IDATA(6), allRed = st.IDATA(7);
  // Sets one bit per phase named for the plan and node. A repeated phase sets the same bit again,
  // and type 53 compares the bit count with the type-51 phase count.
  st.phasesNamed(plan, node) |= 1 << phase;
  // Raw inputs are in tenths of a second: the raw values meet the 0.1 s limits, and the converted
  // ones meet the 2400 s green limit.
  float g = float(tenthsOf(green)), y = float(tenthsOf(yellow)), r = float(tenthsOf(allRed));
  const float a = float(tenthsOf(st.IDATA(8))), b = float(tenthsOf(st.IDATA(9)));
  // A green under 1 s is only reported; the card is still accepted.
  if (green < kShortGreen) {
    writeLine(st, To::report, freeLine(" ERROR: Green interval <1 s for phase=", phase));
    writeLine(st, To::report, freeLine("        DATA TYPE 52 for node=", node));
  }
  if (g > kMaxGreen)
    refusePhaseTime(st, " ERROR: GREEN INTERVAL > 2400 s for phase=", phase, node);
  if (yellow < kMinYellow)
    refusePhaseTime(st, " ERROR: YELLOW interval <2 s for phase=", phase, node);
  if (yellow > kMaxYellow)
    refusePhaseTime(st, " ERROR: YELLOW interval >6 s for phase=", phase, node);
  if (allRed > kMaxAllRed)
    refusePhaseTime(st, " ERROR: ALLRED interval >5 s for phase=", phase, node);
  const double least = double(a) + b;
  // Example: A 20 s and B 10 s, with yellow 4 s and red 1 s, stretch the green to 25 s.
  if (st.IDATA(10) == 1 && double(g) + y + r < least) // stretch the green to last A + B
    g = float(least - y - r);
  // The fixed phase overrides any stretch: green becomes A + B - 4 s, yellow 4 s, and red 0. A
  // fixed phase of 0 matches no phase.
  if (phase == st.lastFixedPhase) {
    g = float(least - kFixedYellow);
    y = kFixedYellow;
    r = 0.0f;
  }
  // A phase without time would leave the signal's start-up search without an end.
  if (double(g) + y + r <= 0.0)
    refusePhaseTime(st, " ERROR: PHASE TIME <=0 s for phase=", phase, node);
  // Truncated to whole seconds on each addition. A repeated card for the same phase adds its time
  // again.
  st.CYCSUM(plan, node) = truncInt(st.CYCSUM(plan, node) + double(g) + y + r);
  st.TGRN(node, phase, plan) = g;
  st.TYEL(node, phase, plan) = y;
  st.TRED(node, phase, plan) = r;
  st.IPHFLG(node, phase, plan) = st.IDATA(10);
}

void cardType53(EngineState &st) {
  const int plan = acceptPlan(st), node = acceptSignalNode(st), phase = acceptPhase(st);
  const int link = acceptLink(st, st.IDATA(5));
  int digit[4];
  digit[0] = checkedValue(st, st.IDATA(6), 0, 9, "MOVEMENT CODE");
  for (int k = 1; k < 4; ++k) // 8 (all movements) stands first only
    digit[k] = checkedValue(st, st.IDATA(k + 6), 0, 7, "MOVEMENT CODE");
  const LegSlot at = legSlotOf(st, node, link);
  // Every type-53 card requires the phases named so far by type 52 to equal the phase count from
  // the type-51 card.
  if (std::popcount(unsigned(st.phasesNamed(plan, node))) !=
      pack::planPhases(st.SIGPLN(node, plan)))
    refuse(st, {freeLine("ERROR:NUMBER OF PHASE specified for data type 51"),
                freeLine("      is different from those for data type 52")});
  const int moves = pack::packDigits(digit[0], digit[1], digit[2], digit[3]);
  if (moves > 9000) {
    writeLine(st, To::console, freeLine("ERROR: ALLOWABLE TURNS ARE MORE THAN 4"));
    writeLine(st, To::console,
              fmtX(3) + "       PLAN NODE IPHASE LEG=" + fmtI(plan, 6) + fmtI(node, 6) +
                  fmtI(phase, 6) + fmtI(at.leg, 6));
  }
  checkedValue(st, digit[0], 0, 8, "MOVEMENT CODE"); // 9 names no movement
  st.PHMOV(plan, node, phase, at.leg, at.slot) = moves;
}

// After all cards are read, each internal node's plan that has phases must have a positive total
// of green, yellow and red.
void checkSignalPlans(EngineState &st) {
  for (int node = 1; node <= st.NINT; ++node)
    for (int plan = kPlan.lo; plan <= kPlan.hi; ++plan) {
      const int phases = pack::planPhases(st.SIGPLN(node, plan));
      double cycle = 0.0;
      for (int k = 1; k <= phases; ++k)
        cycle += double(st.TGRN(node, k, plan)) + st.TYEL(node, k, plan) + st.TRED(node, k, plan);
      if (phases > 0 && cycle <= 0.0)
        refuse(st, {freeLine("ERROR: NO PHASE TIMES for node=", node),
                    freeLine("       in TIMING PLAN=", plan),
                    freeLine("       CHECK TYPE 51 & 52 data")});
    }
}

} // namespace drovik
