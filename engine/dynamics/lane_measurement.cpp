#include "dynamics/lane_measurement.h"

#include "control/engine_state.h"
#include "control/packing.h"
#include "control/real_math.h"
#include "control/signals.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace drovik {

namespace {

constexpr int kNotStarted = -999999;
constexpr int kOpenEnd = 99999; // REFT until the measurement end is fixed
constexpr int kAllMovements = 8;
constexpr int kHoldingLane = 9;
// Departures still count for the flow for this many seconds after REFT.
constexpr int kReftGrace = 3;
// The measurement end is fixed at the cycle end within this many seconds of the window's end.
constexpr int kEndWindow = 30;
constexpr float kStandingSpeed = 2.0f; // ft/s: below it a vehicle counts as stopped

// The node's current phase and its yellow and all-red, whole s.
struct Phase {
  int p = 0, yellow = 0, allRed = 0;
};

Phase currentPhase(const EngineState &st) {
  Phase ph;
  ph.p = st.IPHCUR(st.KNODE);
  if (ph.p >= 1) {
    ph.yellow = truncInt(st.TYEL(st.KNODE, ph.p, st.IPLAN(st.KNODE)));
    ph.allRed = truncInt(st.TRED(st.KNODE, ph.p, st.IPLAN(st.KNODE)));
  }
  return ph;
}

bool signalized(const EngineState &st, int lane) {
  return st.KNODE >= 1 && st.KNODE <= st.NINT && st.KCTRL == 1 && !(lane == 1 && st.PKTLEN > 0);
}

// The lane whose movement codes decide the green phases of `lane`.
int phaseLane(const EngineState &st, int lane) {
  if (lane == 7)
    return st.PKTLEN > 0 ? 2 : 1;
  if (lane == kHoldingLane)
    return st.NLANES;
  return lane;
}

bool laneMovesIn(const EngineState &st, int lp, int movement) {
  for (int j = 1; j <= 4; ++j) {
    int code = st.LMOV(lp, j);
    if (code > kAllMovements)
      code -= kAllMovements;
    if (code == movement)
      return true;
  }
  return false;
}

// First green phase x 10 + last green phase of lane lp under the plan in force.
int greenPhases(const EngineState &st, int lp) {
  const int e = st.KLINK == st.KIN2 ? 2 : 1;
  const int plan = st.IPLAN(st.KNODE);
  const int phases = pack::planPhases(st.SIGPLN(st.KNODE, plan));
  int first = 0, last = 0;
  for (int q = 1; q <= phases; ++q) {
    const int word = st.PHMOV(plan, st.KNODE, q, st.KLEG, e);
    if (word == 0)
      continue;
    bool green = pack::phaseMoveDigit(word, 1) == kAllMovements;
    for (int k = 1; k <= 4 && !green; ++k) {
      const int d = pack::phaseMoveDigit(word, k);
      green = d != 0 && laneMovesIn(st, lp, d);
    }
    if (green) {
      if (first == 0)
        first = q;
      last = q;
    }
  }
  return 10 * first + last;
}

// A signalized lane starts measuring one second after the all-red that follows its last green
// phase, the first time that phase ends after the warm-up and after a vehicle reached the line.
void startSignalized(EngineState &st, int lane, const Phase &ph) {
  const int k = st.KLINK;
  if (ph.p != st.LPHASE(k, lane) % 10 || st.ISTATE(st.KNODE) != kYellow ||
      st.ISIM < st.TFIRST(k, lane))
    return;
  const int t = truncInt(-(ph.allRed + (ph.yellow + double(st.TYSTRT(st.KNODE)))));
  st.LUSTRT(k, lane) = std::min(-st.ISIM, t) - 1;
  st.TCOUNT(k, lane) = std::abs(st.LUSTRT(k, lane));
}

void zeroReportValues(EngineState &st, int lane) {
  const int k = st.KLINK;
  st.FLOWL(k, lane) = st.SDMEAN(k, lane) = st.QUEUE(k, lane) = st.MSPEED(k, lane) = 0.0f;
}

float meanSpeed(const EngineState &st, int lane) {
  const int k = st.KLINK;
  return st.SUMINV(k, lane) > 0.0f ? float(st.NDEP4(k, lane) / double(st.SUMINV(k, lane))) : 0.0f;
}

// Measurement time from the start S, flow and space-mean speed.
void flowAndSpeed(EngineState &st, int lane, int start) {
  const int k = st.KLINK;
  const int end = st.ISIM > st.REFT(k, lane) + kReftGrace ? st.REFT(k, lane) : st.ISIM;
  st.TMEAS(k, lane) = float(end - start);
  st.FLOWL(k, lane) =
      st.TMEAS(k, lane) > 0.0f ? float(st.NDEP4(k, lane) * 3600.0 / st.TMEAS(k, lane)) : 0.0f;
  st.MSPEED(k, lane) = meanSpeed(st, lane);
}

// Mean of the per-cycle maximum queues and of the second queue count.
void queueMeans(EngineState &st, int lane) {
  const int k = st.KLINK;
  const int qsum = st.QSUM(k, lane);
  const int cycles = qsum % 1000;
  st.QUEUE(k, lane) = cycles != 0 ? float(double(qsum / 1000) / cycles) : 0.0f;
  st.QVEH(k, lane) = cycles != 0 ? float(double(st.QSUM2(k, lane)) / cycles) : 0.0f;
}

void unsignalizedReport(EngineState &st, int lane) {
  const int k = st.KLINK;
  const int start = std::abs(st.LUSTRT(k, lane));
  if (st.ISIM == st.IRPT && st.NDEP(k, lane) > 0 && st.ISIM != start) {
    flowAndSpeed(st, lane, start);
    st.QUEUE(k, lane) = float(st.QSUM(k, lane));
  } else {
    zeroReportValues(st, lane);
  }
}

// The measurement end: the end of the yellow closing the lane's window (ITEND - IDUR1 s from
// its start). NDEPQ adds the vehicles queued at that moment.
void fixMeasurementEnd(EngineState &st, int lane, const Phase &ph, int start) {
  const int k = st.KLINK;
  const int d = st.ITEND + start - st.IDUR1;
  if (d > st.ISIM && d - st.ISIM >= kEndWindow)
    return;
  st.REFT(k, lane) = truncInt(ph.yellow + double(st.TYSTRT(st.KNODE)));
  const int nv = st.VEHCOD(k, lane, 0);
  if (nv == 0) {
    st.NDEPQ(k, lane) = st.NDEP(k, lane);
    return;
  }
  int queued = 0; // the last queued vehicle from the back
  for (int i = nv; i >= 1 && queued == 0; --i)
    if (st.IFLG3(k, lane, i) != 0)
      queued = i;
  st.NDEPQ(k, lane) = st.NDEP(k, lane) + queued;
  const int ndepq = st.NDEPQ(k, lane);
  st.NDEPG(k, lane) =
      ndepq > 0 ? truncInt(st.NDEP(k, lane) * (double(st.NDEPG(k, lane)) / ndepq)) : 0;
}

bool anyStopped(const EngineState &st, int lane) {
  const int k = st.KLINK;
  for (int i = 1; i <= st.VEHCOD(k, lane, 0); ++i)
    if (st.ISTOPT(k, lane, i) > 0)
      return true;
  for (int j = 1; j <= std::min(st.BOXCOD(k, lane, 0), 50); ++j)
    if (st.BSPD(k, lane, j) < kStandingSpeed)
      return true;
  if (lane != st.NLANES)
    return false;
  for (int j = 1; j <= std::min(st.BOXCOD(k, 9, 0), 50); ++j) {
    int m = pack::vehicleMove(st.BOXCOD(k, 9, j));
    if (m > kAllMovements)
      m -= kAllMovements;
    if (m < 4 && st.BSPD(k, 9, j) < kStandingSpeed)
      return true;
  }
  return false;
}

void countCycle(EngineState &st, int lane) {
  const int k = st.KLINK;
  const int failed = anyStopped(st, lane) ? 1 : 0;
  const int word = st.CYCFAIL(k, lane);
  st.CYCFAIL(k, lane) = (word / 10000 + failed) * 10000 + word % 10000 + 1;
}

// The last second of the yellow of the lane's last green phase.
void cycleEnd(EngineState &st, int lane, const Phase &ph) {
  const int k = st.KLINK;
  const float tystrt = st.TYSTRT(st.KNODE);
  if (st.ISTATE(st.KNODE) != kYellow || ph.p != st.LPHASE(k, lane) % 10 ||
      ph.yellow + truncInt(tystrt) - 1 != st.ISIM)
    return;
  const int start = std::abs(st.LUSTRT(k, lane));
  if (st.REFT(k, lane) == kOpenEnd)
    fixMeasurementEnd(st, lane, ph, start);
  const double cycle = st.CYCSUM(st.IPLAN(st.KNODE), st.KNODE);
  if (st.ISIM == start || st.NDEP(k, lane) < 1 ||
      st.IRPT - st.ISIM > ph.yellow + double(tystrt) - 1 + cycle) {
    zeroReportValues(st, lane);
  } else {
    flowAndSpeed(st, lane, start);
    queueMeans(st, lane);
  }
  countCycle(st, lane);
}

} // namespace

bool laneMeasured(const EngineState &st, int link, int lane) {
  const int start = st.LUSTRT(link, lane);
  return start != kNotStarted && st.ISIM > std::abs(start);
}

bool laneMeasuring(const EngineState &st, int link, int lane) {
  const int start = st.LUSTRT(link, lane);
  return start != kNotStarted && st.ISIM >= std::abs(start);
}

void laneBookkeeping(EngineState &st, int lane) {
  const int k = st.KLINK;
  if (lane == 8)
    return;
  if (lane == kHoldingLane) {
    if (st.NLANES < 1 || st.NLANES > 7)
      return;
    st.LUSTRT(k, lane) = st.LUSTRT(k, st.NLANES);
    st.TCOUNT(k, lane) = std::abs(st.LUSTRT(k, lane));
  }
  const bool signal = signalized(st, lane);
  Phase ph;
  if (signal && (st.ISIM == 0 || st.ISIM >= st.IDUR1)) {
    ph = currentPhase(st);
    if (st.ISIM == 0)
      st.LPHASE(k, lane) = greenPhases(st, phaseLane(st, lane));
  }
  if (st.LUSTRT(k, lane) == kNotStarted) {
    if (!signal) {
      if (st.ISIM >= st.IDUR1 && st.ISIM >= st.TFIRST(k, lane))
        st.LUSTRT(k, lane) = -st.ISIM;
      st.TCOUNT(k, lane) = std::abs(st.LUSTRT(k, lane));
    } else if (st.ISIM >= st.IDUR1) {
      startSignalized(st, lane, ph);
    }
  }
  if (!laneMeasuring(st, k, lane))
    return;
  if (!signal)
    unsignalizedReport(st, lane);
  else
    cycleEnd(st, lane, ph);
}

void resetCycle(EngineState &st, int lane) {
  const int k = st.KLINK;
  st.QNEW(k, lane) = 1;
  st.QMAXC(k, lane) = 0;
  st.QCNT2(k, lane) = 0;
}

void closeCycle(EngineState &st, int lane, int tcount) {
  const int k = st.KLINK;
  const bool inPeriods = st.ISIM <= st.ITSUM;
  auto snapshot = [&] {
    st.TDELS(k, lane) = st.TDELAY(k, lane);
    st.STOPDS(k, lane) = st.STOPD(k, lane);
    st.TMEAS(k, lane) = float(st.ISIM - std::abs(st.LUSTRT(k, lane)));
    st.CNT4S(k, lane) = st.CNT4(k, lane);
    st.NDEPS(k, lane) = st.NDEP(k, lane);
  };
  const int qsum = st.QSUM(k, lane);
  if (qsum < 0) {
    st.QSUM(k, lane) = st.QMAXC(k, lane) * 1000 + 1;
    st.QSUM2(k, lane) = st.QCNT2(k, lane);
    if (inPeriods)
      snapshot();
  } else if (inPeriods) {
    const long long next = (qsum / 1000 + (long long)st.QMAXC(k, lane)) * 1000 + qsum % 1000 + 1;
    st.QSUM(k, lane) = int(std::min<long long>(next, INT_MAX));
    st.QSUM2(k, lane) += st.QCNT2(k, lane);
    snapshot();
  }
  st.TCOUNT(k, lane) = tcount;
  if (inPeriods) {
    const int ndep = st.NDEP(k, lane);
    st.SDMEAN(k, lane) = ndep != 0 ? float(st.STOPD(k, lane) / double(ndep)) : 0.0f;
    st.MSPEED(k, lane) = meanSpeed(st, lane);
    queueMeans(st, lane);
  }
  resetCycle(st, lane);
}

} // namespace drovik
