/*
 * Lets a vehicle far from the stop line change lanes to pass a slower leader, or step down to make
 * room, by testing the gap in a neighbouring lane. passOrYield is the entry: in the highest lane
 * of the range it tries yielding first, otherwise passing up and then down. Each attempt sets
 * NEBOR, then NEBSR2 fills the LD*, FL* and LL* fields for that lane, which LCGAP and BAYMOV read.
 * BAYMOV must therefore follow NEBSR2 for the same lane, and on success it hands the new position
 * and speed to moveToNeighbour.
 */
#include "dynamics/passing.h"

#include "control/engine_state.h"
#include "control/real_math.h"
#include "dynamics/lane_changes.h"

#include <algorithm>
#include <cmath>

namespace drovik {

namespace {

constexpr int kMotorcycle = 1, kCar = 2;

double logistic(double v, double a, double b, double c, double d) {
  return a - b / (1.0 + std::exp((v - c) / d));
}

// One vehicle of a neighbouring lane: projected and present position and speed.
struct Seen {
  double p, v, pr, vr, len;
};

Seen seen(const EngineState &st, int lane, int j) {
  const double pr = st.IVPOS(st.KLINK, lane, j), vr = st.VSPD(st.KLINK, lane, j);
  Seen s{pr, vr, pr, vr, laneLength(st, lane, j)};
  // Lower lanes have already moved in this step, so their vehicles are taken one unit of time
  // back. With pr = 100, vr = 30 and a = 2, this gives v = 28 and p = 100 - (1 + 28) = 71.
  if (lane < st.LANE) {
    const double a = laneLastAccel(st, lane, j);
    s.v = std::max(0.0, vr - a);
    s.p = pr - (0.5 * a + s.v);
  }
  return s;
}

// --- Yielding ------------------------------------------------------------------------------------

bool wantsToYield(const EngineState &st) {
  const int k = st.KLINK, lane = st.LANE, i = st.I;
  const bool heavy = st.KIND2 > kCar;
  // With nobody behind, only a truck or bus yields, and never from the lowest lane LCLO.
  if (i >= laneCount(st, lane))
    return st.LANE != st.LCLO && heavy;
  const double fs = st.VSPD(k, lane, i + 1), fp = st.IVPOS(k, lane, i + 1);
  const double fd = st.VDES(k, lane, i + 1);
  const double v = st.V;
  const bool pressed =
      (st.X - st.XLENC - fp) / (fs + 1.0) < 2.0 && fs - v > -2.5 && fd - st.VDESC > 14.0;
  if (pressed) {
    // When its own leader is within 2.5 s, the vehicle yields only if the leader is at least 2
    // ft/s faster, or if it is heavy.
    if ((double(st.YLEAD) - st.LDRLEN - st.X) / (v + 1.0) < 2.5)
      return v - st.VLEAD <= -2.0 || heavy;
    return true;
  }
  return heavy;
}

// The lower lane's leader leaves room ahead for the vehicle at its speed.
bool roomToYield(const EngineState &st) {
  const double v = st.V, x = st.X, ld = st.LDPOS, ls = st.LDSPD, ll = st.LDLEN;
  // The lower lane's leader must stay ahead of this vehicle's rear after 2 s and after 4 s at
  // present speeds.
  if (ld + 2.0 * ls < 2.0 * v + x - st.XLENC || ld + 4.0 * ls < 4.0 * v + x - st.XLENC)
    return false;
  if (ls < v) {
    const double g = LCGAP(st, st.LDSPD);
    return (ld - ll + 3.0 * ls) - (3.0 * v + x) - g * ls - 0.5 * (v - ls) * (v - ls) > 0.0;
  }
  const double g = LCGAP(st, st.V);
  return 3.0 * ls + ld - (3.0 * v + x) - g * v - ll - 7.0 > 0.0;
}

// True when the vehicle's step ends here (it moved, or it gave up for this step).
bool yield(EngineState &st, bool lowOk) {
  if (!lowOk)
    return false;
  st.NEBOR = st.LANE - 1;
  if (st.NEBOR < 1) {
    st.LCKIND = 0;
    return false;
  }
  NEBSR2(st, st.NEBOR);
  if (!wantsToYield(st))
    return false;
  // With no room below, the step ends here, so no pass is tried either.
  if (!roomToYield(st))
    return true;
  return BAYMOV(st, st.YLEAD, 1);
}

// --- Passing -------------------------------------------------------------------------------------

bool wishToPass(const EngineState &st) {
  const double sen = st.SEN2, v = st.V, vl = st.VLEAD, vd = st.VDESC;
  // Sensitivity 0.48 or less gives 6 s, and 1.72 or more gives 4 s.
  const double t = std::clamp(6.0 - (sen - 0.48_f) * 1.6129032_f, 4.0, 6.0);
  const double g = double(st.YLEAD) - st.LDRLEN - st.X;
  if (t * v > g)
    return vd <= v ? vd > vl && vl <= v : vl < vd;
  if (!(v > vl))
    return false;
  // A keen driver closes in further before passing; the divisor never reaches zero.
  const double decel = std::max((sen - 0.48_f) * 4.1666665_f + 2.0, 0.1);
  return g - 2.0 * vl - st.XRC <= (v - vl) * (v - vl) * 0.5 / decel;
}

// Courtesy toward the vehicle behind the leader in the highest lane of the range.
bool refrains(const EngineState &st) {
  const int k = st.KLINK, lane = st.NEBOR;
  // LDX 0 means no leader was found, so the first slot is the one behind.
  const int j = st.LDX == 0 ? 1 : st.LDX + 1;
  if (j > laneCount(st, lane))
    return false;
  const double sk = st.VSPD(k, lane, j), pk = st.IVPOS(k, lane, j), dk = st.VDES(k, lane, j);
  const double v = st.V, x = st.X, r = st.RANYY;
  const double tl = (double(st.LDPOS) - st.LDLEN - x) / (v + 1.0);
  const double tf = (x - st.XLENC - pk) / (sk + 1.0);
  // Only a driver of sensitivity 0.95 or more refrains, and only for a closing follower that wants
  // at least this vehicle's speed.
  if (!(st.SEN2 >= 0.95_f && st.VDESC <= dk && tf < 2.0 * r + 4.0 &&
        sk - v >= std::max(5.0 * tf - 13.0, -3.0)))
    return false;
  // For tl = 10 s and tf = 1 s, p = 1.0, so the driver refrains for any RANYY above 0.
  const double p = tf >= 1.5 ? (0.05_f * tl + 0.5) * 1.5 / tf : 0.05_f * tl + 0.5;
  return p > 1.0 - r;
}

bool passBehindLeader(EngineState &st, bool higher) {
  const double ld = st.LDPOS, ls = st.LDSPD, ll = st.LDLEN;
  const double y = st.YLEAD, vl = st.VLEAD, v = st.V, x = st.X;
  bool ok;
  if (ls < vl)
    ok = 5.0 * ls + ld - ll - y - 5.0 * vl > 0.0 &&
         (5.0 * ls + ld - x - 5.0 * v - 37.5) - 2.0 * (v + 15.0) > 0.0;
  else
    ok = 2.0 * vl + y < ld - ll + 2.0 * ls - 2.0 * st.XLENC;
  const double ffs = st.IFFS(st.KLINK);
  const bool keen = st.VDESC > (higher ? 0.147_f : 1.323_f) * ffs;
  return ok && keen && BAYMOV(st, st.YLEAD, 1);
}

bool passAheadOfLeader(EngineState &st) {
  const double y = st.YLEAD, vl = st.VLEAD, xl2 = 2.0 * st.XLENC;
  const double lp = st.LLPOS, ls = st.LLSPD, ll = st.LLLEN;
  if (!(y + 4.0 * vl <= 4.0 * ls + lp - ll - xl2))
    return false;
  const bool room = ls < vl ? ((lp - ll - y) + st.LDRLEN - xl2) / (vl + 1.0) > 5.0
                            : xl2 < (4.0 * ls + lp - ll - y) - 4.0 * vl;
  return room && BAYMOV(st, st.YLEAD, 2);
}

enum class Outcome { moved, refrained, no };

Outcome tryPassIn(EngineState &st, int lane) {
  st.NEBOR = lane;
  NEBSR2(st, lane);
  if (lane == st.LCHI && refrains(st))
    return Outcome::refrained;
  const double ld = st.LDPOS, ls = st.LDSPD, ll = st.LDLEN;
  // If the neighbour leader stays ahead at the desired and present speeds, the vehicle slots in
  // behind it; otherwise it tries to get ahead of it.
  const bool leaderStaysAhead =
      2.0 * st.VDESC + st.X <= ld + 2.0 * ls - ll && 4.0 * st.V + st.X <= 4.0 * ls + ld - ll;
  const bool moved =
      leaderStaysAhead ? passBehindLeader(st, lane > st.LANE) : passAheadOfLeader(st);
  return moved ? Outcome::moved : Outcome::no;
}

void pass(EngineState &st, bool lowOk, bool highOk) {
  if (!wishToPass(st))
    return;
  // A pass refused out of courtesy in the higher lane is not retried in the lower lane.
  if (highOk && tryPassIn(st, st.LANE + 1) != Outcome::no)
    return;
  if (!lowOk)
    return;
  if (st.LANE - 1 < 1) {
    st.LCKIND = 0;
    return;
  }
  tryPassIn(st, st.LANE - 1);
}

} // namespace

void NEBSR2(EngineState &st, int NL) {
  // These far-off values stand in for no leader, no follower or no leader's leader, so the gap
  // formulas pass unhindered.
  st.LDPOS = 99999.0f, st.LDSPD = 999.0f, st.LDLEN = 5.0f;
  st.LDPOSR = 99999.0f, st.LDSPDR = 999.0f, st.LDX = 0;
  st.FLPOS = -99999.0f, st.FLSPD = 0.0f, st.FLPOSR = -99999.0f, st.FLSPDR = 0.0f;
  st.LLPOS = 100999.0f, st.LLSPD = 1014.0f, st.LLLEN = 10.0f;
  st.LLPOSR = 100999.0f, st.LLSPDR = 1014.0f;
  // Slots are scanned from the last one. Each vehicle at or behind X overwrites the follower, so
  // the nearest one behind remains. The first vehicle beyond X becomes the leader and ends the
  // scan.
  for (int j = laneCount(st, NL); j >= 1; --j) {
    const Seen s = seen(st, NL, j);
    if (s.p <= st.X) {
      st.FLPOS = float(s.p), st.FLSPD = float(s.v);
      st.FLPOSR = float(s.pr), st.FLSPDR = float(s.vr);
      continue;
    }
    st.LDPOS = float(s.p), st.LDSPD = float(s.v), st.LDLEN = float(s.len);
    st.LDPOSR = float(s.pr), st.LDSPDR = float(s.vr);
    st.LDX = j;
    if (j > 1) {
      const Seen l = seen(st, NL, j - 1);
      st.LLPOS = float(l.p), st.LLSPD = float(l.v), st.LLLEN = float(l.len);
      st.LLPOSR = float(l.pr), st.LLSPDR = float(l.vr);
    }
    return;
  }
}

float LCGAP(const EngineState &st, float VS) {
  const double s = st.VSENS(st.KLINK, st.LANE, st.I), v = VS;
  const double car = logistic(v, 1.3769_f, 0.296_f, 23.411_f, 7.9567_f);
  switch (st.KIND2) {
  case kMotorcycle:
    return float(1.001_f * s * car);
  case kCar:
    return float(s * car);
  default: // trucks, and buses by the truck curve
    return float(s * logistic(v, 3.4451_f, 1.7555_f, 21.05_f, 8.3729_f));
  }
}

bool BAYMOV(EngineState &st, float Y, int MODE) {
  const double x = st.X, v = st.V, xl = st.XLENC;
  double pos = 0.0, speed = 0.0;
  if (MODE == 1) {
    double p0 = x;
    // A found follower shifts the reference by its own one-step projection. Without one, the
    // reference is x + v.
    if (st.NEBOR < st.LANE)
      p0 = st.FLPOS >= -99990.0f ? x - st.FLPOS + st.FLPOSR : x + v;
    const double lpr = st.LDPOSR, lsr = st.LDSPDR, front = lpr - st.LDLEN - 7.0;
    const double fpr = st.FLPOSR, fsr = st.FLSPDR;
    bool found = false;
    // Target speeds v, v + 5, v + 10 and v + 15 are tried. f is the farthest position allowed
    // behind the leader, and b is the nearest position allowed ahead of the follower.
    for (int n = 0; n < 4 && !found; ++n) {
      const double vt = v + 5.0 * n;
      double f;
      if (lsr < vt)
        f = front - LCGAP(st, st.LDSPDR) * lsr - (vt - lsr) * (vt - lsr) * 0.5 / 3.0;
      else
        f = std::min(front - LCGAP(st, st.V) * vt, front);
      if (f < p0)
        return false;
      f = std::min(f, p0 + 80.0);
      const double b = vt <= fsr ? fpr + xl + 1.5 * vt + (fsr - vt) * (fsr - vt) * 0.5 / 3.5
                                 : fpr + xl + 0.5 * fsr;
      if (b > f)
        continue;
      // A gap more than 40 ft ahead of the reference is refused rather than tried at a higher
      // speed.
      if (b - p0 > 40.0)
        return false;
      pos = std::max(p0, b);
      speed = vt;
      found = true;
    }
    if (!found)
      return false;
    st.JSLOT = st.LDX + 1;
  } else {
    if (double(Y) - st.LDRLEN - st.LDPOS < 2.0 * xl)
      return false;
    // The vehicle is placed one own length plus one step of travel ahead of the neighbour leader,
    // at least 7 ft/s faster than it.
    const double pn = double(st.LDPOSR) + xl + st.LDSPDR * 1.0;
    const double vt = std::max(double(st.LDSPDR) + 7.0, v);
    const double lsr = st.LLSPDR;
    const bool slower = lsr <= vt;
    const double d = slower ? (vt - lsr) * (vt - lsr) * 0.5 / 3.5 : 0.0;
    const double g = LCGAP(st, float(slower ? lsr : vt));
    if (!(d <= (double(st.LLPOSR) - st.LLLEN) - std::min(lsr, vt) * g - pn))
      return false;
    pos = pn;
    speed = vt;
    st.JSLOT = st.LDX == 0 ? 1 : st.LDX;
  }
  st.IXNEW = truncInt(pos);
  // The speed is kept in truncated tenths: 27.46 ft/s becomes 274.
  st.ISPNEW = truncInt(10.0 * speed);
  return moveToNeighbour(st, true);
}

void passOrYield(EngineState &st, bool lowOk, bool highOk) {
  if (st.LANE == st.LCHI && yield(st, lowOk))
    return;
  pass(st, lowOk, highOk);
}

} // namespace drovik
