// Neighbour search and gap acceptance of the lane changes.

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/real_math.h"
#include "dynamics/lane_changes.h"

#include <algorithm>

namespace drovik {

namespace {

constexpr int kMotorcycle = 1, kCar = 2;
// A leader at least this long fills its row alone, ft.
constexpr float kRowFillingLength = 9.0f;

// Vehicles of lane `lane` within `front`-`length` < IVPOS <= `front` around slot `slot`.
int rowCount(const EngineState &st, int lane, int slot, float front, float length) {
  if (length >= kRowFillingLength)
    return st.NABR;
  const int nv = laneCount(st, lane);
  int count = 0;
  for (int j = std::max(1, slot - st.NABR + 1); j <= std::min(nv, slot + st.NABR - 1); ++j) {
    const int p = st.IVPOS(st.KLINK, lane, j);
    if (double(front) - length < p && p <= front)
      ++count;
  }
  return count;
}

// --- Motorcycles ---------------------------------------------------------------------------------

// Behind the follower: the first row behind it with room, else behind the last vehicle.
void squeezeBehindFollower(EngineState &st) {
  const int k = st.KLINK, lane = st.NEBOR, nv = laneCount(st, lane);
  if (st.FLIDX == nv) {
    st.JSLOT = nv + 1;
    st.IXNEW = truncInt(double(st.FLPOS) - st.FLLEN - 3.0);
    return;
  }
  for (int c = st.FLIDX + 1; c <= nv; ++c) {
    const double pc = st.IVPOS(k, lane, c), lc = laneLength(st, lane, c);
    int count = 1, best = c;
    for (int j = std::max(1, c - st.NABR + 1); j <= std::min(nv, c + st.NABR + 2); ++j) {
      const double rear = st.IVPOS(k, lane, j) - double(laneLength(st, lane, j));
      if (rear > pc)
        continue;
      if (st.IVPOS(k, lane, j) < pc - lc)
        break;
      ++count;
      if (rear < st.IVPOS(k, lane, best) - double(laneLength(st, lane, best)))
        best = j;
    }
    if (count < st.NABR) {
      st.JSLOT = best + 1;
      st.IXNEW = st.IVPOS(k, lane, best);
      return;
    }
    if (c == nv) {
      st.JSLOT = nv + 1;
      st.IXNEW = truncInt(pc - lc - 3.0);
      return;
    }
  }
}

// Where a motorcycle goes in lane NEBOR; false when a discretionary move finds no room.
bool placeMotorcycle(EngineState &st, int mode) {
  const bool leader = st.LDIDX != 0, follower = st.FLIDX != 0;
  const double pf = double(st.LDPOS) - st.LDLEN - 3.0;
  st.IXNEW = truncInt(st.XPRJ);
  if (!leader && !follower) {
    st.JSLOT = 1;
  } else if (!follower) {
    st.JSLOT = st.LDIDX + 1;
    const double behind = double(st.LDPOS) - st.LDLEN - 6.0;
    if (st.LDROW >= st.NABR && st.IXNEW > behind)
      st.IXNEW = truncInt(behind);
  } else if (!leader) {
    st.JSLOT = st.FLIDX;
    const double ahead = double(st.FLPOS) + st.XLENC + 6.0;
    if (st.FLROW >= st.NABR && double(st.IXNEW) - st.XLENC - 6.0 < st.FLPOS) {
      // Ahead of the follower's full row only up to the stop line; past it the motorcycle
      // would stand in the lane beyond the line.
      if (ahead <= st.XSTOP)
        st.IXNEW = truncInt(ahead);
      else if (mode == 1)
        return false;
      else
        squeezeBehindFollower(st);
    }
  } else if (pf - st.FLPOS > (mode == 0 ? 1.0 : 2.5) * st.XLENC) {
    st.JSLOT = st.LDIDX + 1;
    if (double(st.IXNEW) - st.XLENC <= st.FLPOS)
      st.IXNEW = truncInt(double(st.FLPOS) + 3.0 + st.XLENC);
    else if (st.IXNEW >= pf)
      st.IXNEW = truncInt(pf);
  } else if (mode == 1) {
    return false;
  } else {
    squeezeBehindFollower(st);
  }
  return true;
}

// --- Cars, trucks and buses ----------------------------------------------------------------------

// The gap of lane NEBOR in the terms of the braking tests.
struct Gap {
  double lp, lv, ll; // leader position, speed, length
  double fp, fv;     // follower position, speed
  int slot;          // insertion index
};

Gap gapAround(const EngineState &st) {
  Gap g{99999.0, 999.0, 15.0, -99999.0, 0.0, 1};
  if (st.LDIDX != 0)
    g = Gap{st.LDPOS, st.LDSPD, st.LDLEN, g.fp, g.fv, st.LDIDX + 1};
  if (st.FLIDX != 0) {
    g.fp = st.FLPOS;
    g.fv = st.FLSPD;
  }
  return g;
}

// Braking distances at 10 ft/s2.
bool backSafe(const EngineState &st, const Gap &g, double p, double s) {
  return p + s * s / 20.0 - st.XLENC - 0.5 * st.XRC - g.fp - g.fv * g.fv / 20.0 > 0.0;
}
bool frontSafe(const EngineState &st, const Gap &g, double p, double s) {
  return g.lv * g.lv / 20.0 + g.lp - g.ll - 0.5 * st.XRC - p - s * s / 20.0 > 0.0;
}

// The position of the first acceptable trial of a mandatory move; false when there is none.
bool mandatoryTrial(const EngineState &st, const Gap &g, double &pos) {
  const double w = st.KIND2 == kCar ? 12.0 : 8.0;
  const double xp = st.XPRJ, vp = st.VPRJ;
  const double plo = xp - w, phi = std::min(xp + w, double(st.XSTOP) - 10.0);
  const double vlo = std::max(0.0, vp - w), vhi = vp + w;
  double pmin = g.fv > 1.0 ? g.fp + st.XLENC + 0.5 * g.fv + 0.5 * st.XRC
                           : g.fp + (st.KIND2 == kCar ? 10.0 : 15.0);
  pmin = std::max(pmin, plo);
  const double pmax = std::min(g.lp - g.ll - 0.5 * st.XRC - 0.5 * std::max(0.0, vp - w), phi);
  if (pmin > pmax)
    return false;
  const bool back = backSafe(st, g, xp, vp), front = frontSafe(st, g, xp, vp);
  if (back && front) {
    pos = xp;
    return true;
  }
  if (!back && !front)
    return false;
  const double step = front ? 2.0 : -2.0;
  for (int i = 1; i <= 6; ++i) {
    const double p = xp + i * step;
    for (int j = 0; j <= 6; ++j) {
      const double s = vp + j * step;
      if (pmin <= p && p <= pmax && vlo <= s && s <= vhi && backSafe(st, g, p, s) &&
          frontSafe(st, g, p, s)) {
        pos = p;
        return true;
      }
    }
  }
  return false;
}

// A refused mandatory move: the vehicle prepares to stop short of the line and shows its wish.
void brakeForRefusedMove(EngineState &st) {
  if (st.NEBOR == st.LANE)
    refuse(st, {freeLine("ERROR: IN GAPUSE LANE=NEBOR")});
  const double v = st.V;
  const double d = (double(st.XSTOP) - 10.0) - st.X;
  st.ACC2 = float(d > 0.0 ? -v * v * 0.5 / d : -16.0);
  st.ACC = std::min(st.ACC, st.ACC2);
  if (double(st.ACC) + v < 0.0)
    st.ACC = -st.V;
  st.IVFLG(st.KLINK, st.LANE, st.I) = st.NEBOR > st.LANE ? 2 : 1;
  st.ACC2 = -5.0f;
  st.ACC = std::min(st.ACC, -5.0f);
  if (v + st.ACC < 0.0)
    st.ACC = -st.V;
}

bool discretionaryTrialAccepted(const EngineState &st, double p, double s) {
  const double ldFront = double(st.LDPOS) - st.LDLEN;
  const double fp = st.FLPOS, fv = st.FLSPD;
  if (!(ldFront - p >= s + 7.0 && p - st.XLENC - fp >= fv + 7.0))
    return false;
  // The times t are negative; s and fv alone stand for one second of headway.
  if (s < fv) {
    const double t = (s - fv) / 3.0;
    if (!(p + s * t - st.XLENC - fv > fp + fv * t - 1.5 * t * t))
      return false;
  }
  if (st.LDSPD >= s)
    return true;
  const double t = (double(st.LDSPD) - s) / 3.0;
  return ldFront + st.LDSPD * t - s > p + s * t - 1.5 * t * t;
}

bool discretionaryTrial(const EngineState &st, double &pos) {
  for (int a = 0; a <= 1; ++a)
    for (int b = 0; b <= 1; ++b) {
      const double s = double(st.VPRJ) + 4.0 * a, p = double(st.XPRJ) + 4.0 * b;
      if (discretionaryTrialAccepted(st, p, s)) {
        pos = p;
        return true;
      }
    }
  return false;
}

} // namespace

void NEBSRC(EngineState &st, int NL) {
  const int k = st.KLINK;
  if (NL < st.LANE) {
    // Lower-numbered lanes are walked first: their vehicles have already moved in this step.
    const double v = st.V;
    const double a = v + st.XLENSC < 0.0 ? -v : double(st.XLENSC);
    double xp = st.X + v + 0.5 * a;
    if (xp >= st.XSTOP)
      xp = v == 0.0 ? st.XSTOP : st.XSTOP - 2.0;
    st.XPRJ = float(xp);
    st.VPRJ = float(v + a);
  } else {
    st.XPRJ = st.X;
    st.VPRJ = st.V;
  }
  st.LDPOS = 99999.0f, st.LDSPD = 999.0f, st.LDLEN = 5.0f, st.LDIDX = 0;
  st.FLPOS = -9999.0f, st.FLSPD = 0.0f, st.FLLEN = 5.0f, st.FLIDX = 0;
  st.LDROW = st.FLROW = 0;
  const int nv = laneCount(st, NL);
  for (int j = 1; j <= nv; ++j) {
    const int p = st.IVPOS(k, NL, j);
    if (p <= st.XPRJ) {
      st.FLPOS = float(p), st.FLSPD = st.VSPD(k, NL, j), st.FLLEN = laneLength(st, NL, j);
      st.FLIDX = j;
      break;
    }
    st.LDPOS = float(p), st.LDSPD = st.VSPD(k, NL, j), st.LDLEN = laneLength(st, NL, j);
    st.LDIDX = j;
  }
  if (st.LDIDX != 0)
    st.LDROW = rowCount(st, NL, st.LDIDX, st.LDPOS, st.LDLEN);
  if (st.FLIDX != 0)
    st.FLROW = rowCount(st, NL, st.FLIDX, st.FLPOS, st.FLLEN);
}

void GAPUSE(EngineState &st, int MODE) {
  if (MODE == 1 && st.I <= st.NFRONT)
    return; // the front row keeps its lane
  if (st.KIND2 == kMotorcycle) {
    if (placeMotorcycle(st, MODE))
      moveToNeighbour(st, false);
    return;
  }
  double pos = 0.0;
  if (MODE == 1) {
    if (discretionaryTrial(st, pos)) {
      st.JSLOT = st.LDIDX + 1;
      st.IXNEW = truncInt(pos);
      moveToNeighbour(st, false);
    }
    return;
  }
  const Gap g = gapAround(st);
  if (!mandatoryTrial(st, g, pos))
    return brakeForRefusedMove(st);
  st.JSLOT = g.slot;
  st.IXNEW = truncInt(pos);
  moveToNeighbour(st, false);
}

} // namespace drovik
