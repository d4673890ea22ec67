#include "control/signals.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "control/real_math.h"

#include <cmath>

namespace drovik {

namespace {

constexpr double kEndsWithin = 1.5;       // an interval with no more left ends in this step
constexpr double kSwitchTolerance = 0.2f; // a green start this near the switch time switches
constexpr int kPlainSwitchLead = 60;      // s before a plan's end: schedule a plain switch
constexpr int kTransitionLead = 100;      // s before a plan's end: plan a transition
constexpr int kAllMovements = 8;

int phaseCount(const EngineState &st, int node, int plan) {
  return pack::planPhases(st.SIGPLN(node, plan));
}

double phaseTime(const EngineState &st, int node, int phase, int plan) {
  return double(st.TGRN(node, phase, plan)) + st.TYEL(node, phase, plan) +
         st.TRED(node, phase, plan);
}

// Start state when the green of the starting phase begins `offset` s after time 0: walks back
// through the phases before it until time 0 falls inside one of their intervals.
void walkBack(EngineState &st, int node, int start, double offset) {
  const int plan = 1;
  const int phases = phaseCount(st, node, plan);
  double x = offset;
  for (int ph = start;;) {
    ph = ph > 1 ? ph - 1 : phases;
    const double g = st.TGRN(node, ph, plan), y = st.TYEL(node, ph, plan),
                 r = st.TRED(node, ph, plan);
    st.IPHCUR(node) = ph;
    st.TGSTRT(node) = float(x - r - y - g);
    if (x - r <= 0) {
      st.ISTATE(node) = kAllRed;
      st.TREM(node) = float(x);
      return;
    }
    if (x - r - y <= 0) {
      st.ISTATE(node) = kYellow;
      st.TREM(node) = float(x - r);
      st.TYSTRT(node) = float(x - r - y);
      return;
    }
    if (x - r - y - g <= 0) {
      st.ISTATE(node) = kGreen;
      st.TREM(node) = float(x - r - y);
      return;
    }
    x -= r + y + g;
  }
}

void startSignal(EngineState &st, int node) {
  const int word = st.SIGPLN(node, 1);
  st.TREM(node) = 9999.0f;
  st.TGSTRT(node) = -9999.0f;
  for (int leg = 1; leg <= 5; ++leg)
    for (int k = 1; k <= 2; ++k)
      for (int m = 1; m <= 7; ++m)
        st.GRNFLG(node, leg, k, m) = 0;
  const int start = pack::planStartPhase(word) != 0 ? pack::planStartPhase(word) : 1;
  // The signal cards keep the offset within 0..999 s and refuse a plan without time, so the
  // walk back always ends.
  const int offset = pack::planOffset(word);
  if (offset > 0) {
    walkBack(st, node, start, offset);
  } else {
    st.ISTATE(node) = kGreen;
    st.IPHCUR(node) = start;
    st.TREM(node) = st.TGRN(node, start, 1);
    st.TGSTRT(node) = 0.0f;
  }
  LIGHT(st, node);
}

// The next phase's green starts at time `t`.
void startGreen(EngineState &st, int node, double t) {
  st.ISTATE(node) = kGreen;
  st.IPHCUR(node) =
      st.IPHCUR(node) < phaseCount(st, node, st.IPLAN(node)) ? st.IPHCUR(node) + 1 : 1;
  st.TGSTRT(node) = float(t);
  // The plan switch comes first, so the first green of a new plan shows its own movements.
  PLNEND(st, node);
  LIGHT(st, node);
  st.TREM(node) = float(double(st.TGSTRT(node)) + st.TGRN(node, st.IPHCUR(node), st.IPLAN(node)) -
                        st.ISIM - 1.0);
}

void stepSignal(EngineState &st, int node) {
  const double t = st.TREM(node);
  if (t > kEndsWithin) {
    st.TREM(node) = float(t - 1.0);
    return;
  }
  const int plan = st.IPLAN(node), ph = st.IPHCUR(node);
  if (st.ISTATE(node) == kGreen) {
    st.ISTATE(node) = kYellow;
    st.TYSTRT(node) = float(st.ISIM + t);
    st.TREM(node) = float(t + st.TYEL(node, ph, plan) - 1.0);
  } else if (st.ISTATE(node) == kYellow) {
    const double r = st.TRED(node, ph, plan);
    if (r == 0) {
      if (node == 1)
        writeLine(st, To::report, FreeLine("ALLREAD=0 CALL LIGHT").str());
      startGreen(st, node, st.ISIM + t);
    } else if (r + t >= kEndsWithin) {
      st.ISTATE(node) = kAllRed;
      st.TREM(node) = float(r + t - 1.0);
    } else {
      startGreen(st, node, st.ISIM + t + r);
    }
  } else {
    startGreen(st, node, st.ISIM + t);
  }
}

void scheduleSwitch(EngineState &st, int node, double at) {
  st.PLNSWF(node) = 1;
  st.PLNSWT(node) = float(at);
}

// Plans the switch of `node` from plan p to p + 1 at the green start of phase 1 of the new plan
// that meets its offset, and spreads the time until then over the adjustable greens of the
// running cycles of plan p. `cycle` is the node's cycle under plan p, `nextCycle` under p + 1.
void planTransition(EngineState &st, int node, int p, double cycle, double nextCycle) {
  const int np = p + 1;
  const int fixed = pack::planFixedPhase(st.SIGPLN(node, p));
  double fixedTime = 0.0, adjustableGreen = 0.0;
  int adjustable = 0;
  for (int k = 1; k <= phaseCount(st, node, p); ++k) {
    const double g = st.TGRN(node, k, p), y = st.TYEL(node, k, p), r = st.TRED(node, k, p);
    if (k == fixed) {
      fixedTime += g + y;
    } else if (st.IPHFLG(node, k, p) == 1) {
      fixedTime += g + y + r;
    } else {
      fixedTime += y + r;
      adjustableGreen += g;
      ++adjustable;
    }
  }
  const double earliestEnd =
      double(st.TGSTRT(node)) + fixedTime + adjustable * double(st.PLNGMN(p));

  const int nextWord = st.SIGPLN(node, np);
  const int nextFixed = pack::planFixedPhase(nextWord);
  double lead = 0.0; // from the new plan's phase-1 green to its starting phase's green
  for (int j = 1; j < pack::planStartPhase(nextWord); ++j)
    lead += phaseTime(st, node, j, np) - (j == nextFixed ? st.TRED(node, j, np) : 0.0f);
  const int offset = pack::planOffset(nextWord);

  int k = truncInt(truncInt(earliestEnd - offset + lead) / nextCycle);
  if (offset - lead + k * nextCycle < earliestEnd)
    ++k;
  const double switchAt = offset - lead + k * nextCycle;
  scheduleSwitch(st, node, switchAt);

  const double x = switchAt - st.TGSTRT(node);
  const int cycles = x <= cycle ? 1 : truncInt(x / cycle);
  const double green = (x - cycles * fixedTime) / cycles;
  int tenths = 0;
  for (int ph = 1; ph <= phaseCount(st, node, p); ++ph) {
    if (ph == fixed || st.IPHFLG(node, ph, p) == 1)
      continue;
    // Adjustable phases of no green at all get none; their share goes to the running phase.
    const int t =
        adjustableGreen > 0.0 ? truncInt(10.0 * green * st.TGRN(node, ph, p) / adjustableGreen) : 0;
    st.TGRN(node, ph, p) = float(t / 10.0);
    tenths += t;
  }
  const int running = st.IPHCUR(node);
  st.TGRN(node, running, p) =
      float(st.TGRN(node, running, p) + (truncInt(10.0 * green) - tenths) / 10.0);
  st.TREM(node) = float(st.TGRN(node, running, p) - (st.ISIM + 1.0 - st.TGSTRT(node)));
}

} // namespace

float CYCLEN(const EngineState &st, int node, int plan) {
  double cycle = 0.0;
  for (int ph = 1; ph <= phaseCount(st, node, plan); ++ph)
    cycle += phaseTime(st, node, ph, plan);
  return float(cycle);
}

void LIGHT(EngineState &st, int node) {
  const int plan = st.IPLAN(node), ph = st.IPHCUR(node);
  for (int leg = 1; leg <= st.NLEG(node); ++leg)
    for (int k = 1; k <= 2; ++k) {
      if (k == 2 && st.IGOIN(node, leg, 2) == 0)
        continue;
      const int code = st.PHMOV(plan, node, ph, leg, k);
      for (int m = 1; m <= 7; ++m)
        st.GRNFLG(node, leg, k, m) = 0;
      if (code / 1000 == kAllMovements) {
        for (int m = 1; m <= 7; ++m)
          st.GRNFLG(node, leg, k, m) = 1;
        continue;
      }
      // Each digit names a movement; digits that are no movement 1..7 give no green.
      for (int c = code; c > 0; c /= 10)
        if (int d = c % 10; d >= 1 && d <= 7)
          st.GRNFLG(node, leg, k, d) = 1;
    }
}

void SIGINI(EngineState &st) {
  for (int n = 1; n <= st.NINT; ++n) {
    if (st.NODUSE(n) == 0)
      continue;
    if (st.SIGNOD(n) != 1) {
      st.ISTATE(n) = kGreen;
      st.IPHCUR(n) = 1;
    } else if (st.SIGPLN(n, 1) != 0) {
      startSignal(st, n);
    }
  }
}

void SIGSTP(EngineState &st) {
  for (int n = 1; n <= st.NNODE; ++n)
    if (st.SIGNOD(n) == 1 && phaseCount(st, n, st.IPLAN(n)) >= 1)
      stepSignal(st, n);
}

void PLNEND(EngineState &st, int node) {
  if (st.PLNSWF(node) == 0 ||
      std::abs(double(st.TGSTRT(node)) - st.PLNSWT(node)) > kSwitchTolerance)
    return;
  st.TGSTRT(node) = st.PLNSWT(node);
  ++st.IPLAN(node);
  st.PLNSWF(node) = 0;
}

void PLNCHG(EngineState &st) {
  for (int n = 1; n <= st.NNODE; ++n) {
    const int p = st.IPLAN(n), np = p + 1;
    // A node without a signal plan in the next timing plan keeps running the one it has.
    if (np > st.NPLAN || st.SIGPLN(n, p) == 0 || st.SIGPLN(n, np) == 0 || st.SIGNOD(n) != 1 ||
        st.PLNSWF(n) == 1 || st.IPHCUR(n) != 1 || st.ISTATE(n) != kGreen)
      continue;
    const double cycle = CYCLEN(st, n, p);
    const double nextStart = double(st.TGSTRT(n)) + cycle;
    if (pack::planStartPhase(st.SIGPLN(n, np)) == 0) {
      if (nextStart >= st.PLNTND(p) - kPlainSwitchLead) {
        scheduleSwitch(st, n, nextStart);
        return; // one plain switch is scheduled per step
      }
    } else if (nextStart >= st.PLNTND(p) - kTransitionLead) {
      planTransition(st, n, p, cycle, CYCLEN(st, n, np));
    }
  }
}

} // namespace drovik
