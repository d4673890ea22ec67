#include "dynamics/conflicts.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "control/real_math.h"
#include "dynamics/vehicle_lists.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace drovik {

namespace {

constexpr int kHoldingLane = 9;
constexpr int kAllMovements = 8;
constexpr int kSignal = 1;
constexpr int kAtStopLine = 2;
constexpr int kBoxList = 1, kLaneList = 2;
constexpr int kAllLanes = 99;
constexpr int kUnknown = -1;
// Answers of the check.
constexpr int kGo = 0, kStop = 1, kMergeBlocked = 2, kOwnLegConflict = 4;
// A vehicle this short standing in a box is a motorcycle waiting there.
constexpr double kShortVehicle = 10.0;
// Lane vehicles of a path that are timed before the rest of the lane is left alone.
constexpr int kVehiclesTimed = 3;

// One record of a lane list or a box list, as the conflict check reads it.
struct Other {
  int move;
  double pos;    // lane: ft from the start of the link; box: ft past the stop line
  double length; // ft
  double speed;  // ft/s
  bool movedNow; // its record was written in this step
};

Other laneVehicle(const EngineState &st, int link, int lane, int slot) {
  return {pack::vehicleMove(st.VEHCOD(link, lane, slot)), double(st.IVPOS(link, lane, slot)),
          pack::lengthTenths(st.IVLEN(link, lane, slot)) * 0.1_f, double(st.VSPD(link, lane, slot)),
          st.IVTIM(link, lane, slot) < 0};
}

Other boxVehicle(const EngineState &st, int link, int lane, int slot) {
  const int code = st.BOXCOD(link, lane, slot);
  const int pos = std::abs(code) % 10000;
  return {pack::vehicleMove(code), double(code < 0 ? -pos : pos),
          pack::lengthTenths(st.IBLEN(link, lane, slot)) * 0.1_f, double(st.BSPD(link, lane, slot)),
          st.IBTIM(link, lane, slot) < 0};
}

int boxCount(const EngineState &st, int link, int lane) {
  return std::clamp(st.BOXCOD(link, lane, 0), 0, 50);
}

int laneCount(const EngineState &st, int link, int lane) {
  return std::clamp(st.VEHCOD(link, lane, 0), 0, 699);
}

// Time to cover `dist` ft from speed v at acceleration a; 0 when it cannot be covered.
double travelTime(double v, double a, double dist) {
  const double q = v * v + 2.0 * a * dist;
  return q > 0.0 ? (std::sqrt(q) - v) / a : 0.0;
}

// The state of one conflict check: the current vehicle's timing and its path.
class Check {
public:
  Check(EngineState &st, int &lastCase) : st_(st), lastCase_(lastCase) {}

  void run();

private:
  // --- The current vehicle -----------------------------------------------------------------

  double ownAcceleration(bool pocketMerge) const {
    double a;
    if (st_.KIND2 <= 2)
      a = st_.V >= 15.0f ? 7.0 - 0.1 * (double(st_.V) - 15.0) : 7.0;
    else
      a = pocketMerge ? 4.5 : 4.0;
    return std::max(a, 1.0);
  }

  double ownTime(double dist, bool pocketMerge) const {
    return travelTime(st_.V, ownAcceleration(pocketMerge), dist);
  }

  // The critical gap of the driver, s; `boxFactor` for box vehicles of the own leg's paths.
  double criticalGap(bool boxFactor = false) const {
    const double f = st_.SEN2 < 0.8f ? (boxFactor ? 0.6_f : 0.65_f) : 1.0;
    return st_.CRTGAP(st_.KLINK) * f;
  }

  bool atStopLine() const { return st_.ACALL == kAtStopLine; }

  // --- Legs ---------------------------------------------------------------------------------

  int legs() const { return std::clamp(st_.NLEG(st_.KNODE), 1, 5); }
  // Place of `leg` going up from the own leg (which is first), wrapping after the last leg.
  int order(int leg) const { return (leg - st_.KLEG + legs()) % legs(); }
  int legAfter(int leg) const { return leg % legs() + 1; }

  bool green(int leg, int entry, int move) const {
    const int m = baseMove(move);
    return m >= 1 && m <= 7 && st_.GRNFLG(st_.KNODE, leg, entry, m) == 1;
  }
  bool greenOnLeg(int leg, int move) const { return green(leg, 1, move) || green(leg, 2, move); }

  int controlOf(int link) const { return pack::controlType(st_.LGEO2(link)); }

  // First and last lane of `link` at its stop line; a divided right-turn pocket is not one.
  std::array<int, 2> stopLineLanes(int link) const {
    int lo = st_.JDB1(link);
    if (pack::pocketLength(st_.LGEO1(link)) >= 1)
      lo = std::min(lo + 1, st_.JDB2(link));
    return {std::max(lo, 1), std::min(st_.JDB2(link), 7)};
  }

  // --- Pocket merge -------------------------------------------------------------------------

  double mergeTime(const Other &o, double xr) const {
    double a;
    if (o.length > 25.0)
      a = o.speed < 20.0 ? 4.0 : 2.0;
    else
      a = std::max(o.speed > 15.0 ? 5.0 - 0.1 * (o.speed - 15.0) : 5.0, 0.0);
    // A vehicle too fast to accelerate further keeps its speed.
    if (a <= 0.0)
      return (xr - o.pos) / std::max(o.speed, 0.1);
    const double q = o.speed * o.speed + 2.0 * a * (xr - o.pos);
    return (std::sqrt(q > 0.0 ? q : 0.1) - o.speed) / a;
  }

  // Whether the vehicles of lanes lf..lt of `r` leave the merge free; `boxes` reads the box
  // lists instead of the lane lists, `backFirst` walks each list from its back.
  bool mergeBlocked(int r, bool boxes, bool backFirst, int lf, int lt) const {
    if (!boxes && lf == 1 && pack::pocketLength(st_.LGEO1(r)) >= 1)
      lf = 2;
    const double xr = boxes ? st_.IXWIN(r) / 2 : st_.IXWIN(r) + 20.0;
    const double g = criticalGap();
    for (int j = std::max(lf, 1); j <= std::min(lt, 7); ++j) {
      const int n = boxes ? boxCount(st_, r, j) : laneCount(st_, r, j);
      for (int k = 1; k <= n; ++k) {
        const int slot = backFirst ? n + 1 - k : k;
        const Other o = boxes ? boxVehicle(st_, r, j, slot) : laneVehicle(st_, r, j, slot);
        const int m = baseMove(o.move);
        if (!(st_.MOVE8 > 3 || (m >= 4 && m <= 6)) || o.pos - o.length > xr)
          continue;
        const double t = o.movedNow ? tts_ - 1.0 : tts_;
        if (o.pos < xr) {
          const double ta = mergeTime(o, xr);
          if (ta - t >= 0.0 && ta - t <= g)
            return true;
          if (ta - t > g)
            break;
        } else {
          const double ta = (xr - o.pos + o.length) / (o.speed + 0.1);
          if (ta >= 0.5 && t <= ta)
            return true;
        }
      }
    }
    return false;
  }

  // --- Timing a pair --------------------------------------------------------------------------

  // Arrival time of the other vehicle at a point `dist` ft ahead of it.
  double arrival(const Other &o, double dist, int ltype, bool &rootFailed) const {
    double b = o.length < 25.0 ? 7.0 : 4.5;
    if (o.speed > 40.0)
      b = 2.0;
    if (o.speed > 50.0)
      b = 1.0;
    if (o.speed > 25.0 && (ltype < 3 || ltype > 5))
      b = 1.0;
    const double q = o.speed * o.speed + 2.0 * b * dist;
    rootFailed = q <= 0.0;
    const double t = rootFailed ? 0.0 : (std::sqrt(q) - o.speed) / b;
    return o.movedNow ? t + 1.0 : t;
  }

  bool tooSoon(double t, double g) const { return tts_ <= t && t - tts_ < g; }

  void conflict() { st_.STPFLG = atStopLine() ? kStop : kOwnLegConflict; }

  // Cases 1 and 2: the vehicles of one lane of `c` heading for the common point XC ft past
  // its stop line. Returns true when a conflict was found.
  bool pathLane(int c, int lane, double xc, int ltype) {
    bool passedFirst = true;
    for (int k = 1; k <= boxCount(st_, c, lane); ++k) {
      const Other o = boxVehicle(st_, c, lane, k);
      if (o.length < kShortVehicle && o.speed == 0.0 && o.pos <= 10.0)
        return false;
      bool failed = false;
      const double t = xc - o.pos <= 0.0 ? 0.0 : arrival(o, xc - o.pos, ltype, failed);
      if (tts_ <= t) {
        passedFirst = false;
        if (t - tts_ < criticalGap(true)) {
          conflict();
          return true;
        }
        break;
      }
    }
    if (!passedFirst || controlOf(c) >= 2)
      return false;
    const int leg = pack::nodlegLeg(st_.NODLEG(c, 0));
    const int entry = st_.IGOIN(st_.KNODE, leg, 2) == c ? 2 : 1;
    const double length = pack::linkLength(st_.LGEO2(c));
    int timed = 0;
    for (int k = 1; k <= laneCount(st_, c, lane) && timed < kVehiclesTimed; ++k) {
      const Other o = laneVehicle(st_, c, lane, k);
      if (o.move < 1 || st_.MOVTBL(c, o.move) != st_.NEWLNK)
        continue;
      if (controlOf(c) == kSignal && !green(leg, entry, o.move))
        continue;
      ++timed;
      bool failed = false;
      const double t = arrival(o, length + xc - o.pos, ltype, failed);
      if (failed)
        writeLine(st_, To::console, freeLine("ERROR: VV<=0 in conf2"));
      if (tts_ <= t) {
        if (t - tts_ < criticalGap()) {
          conflict();
          return true;
        }
        return false;
      }
    }
    return false;
  }

  // Times the current vehicle against vehicles of link `c` for conflict case `kase`.
  void conf2(int c, int kase, int lref, int lmin, int lmax, int slot, int list, int ltype) {
    lastCase_ = kase;
    if (kase == 1 || kase == 2) {
      const double xc = kase == 1 ? st_.IXWIN(c) : st_.IXWIN(c) / 2;
      const int lo = lref == kAllLanes ? lmin : lref, hi = lref == kAllLanes ? lmax : lref;
      for (int lane = lo; lane <= hi; ++lane)
        if (pathLane(c, lane, xc, ltype))
          return;
      return;
    }
    const bool box = list == kBoxList;
    const Other o = box ? boxVehicle(st_, c, lmin, slot) : laneVehicle(st_, c, lmin, slot);
    const double half = st_.IXWIN(c) / 2;
    const double d = box ? half - o.pos : pack::linkLength(st_.LGEO2(c)) + half - o.pos;
    double t;
    bool failed = false;
    if (box && o.pos == 10.0 && o.speed <= 1.0)
      t = 999.0; // a motorcycle waiting in the box
    else if (d < 10.0)
      t = 0.0;
    else
      t = arrival(o, d, ltype, failed);
    st_.STPFLG = tooSoon(t, criticalGap()) ? kStop : kGo;
  }

  // --- Scans ----------------------------------------------------------------------------------

  void ownLeg(int c, int lmin, int lmax) {
    const int local = st_.IGOIN(st_.KNODE, st_.KLEG, 1);
    const int express = st_.IGOIN(st_.KNODE, st_.KLEG, 2);
    const bool twoLeaving = st_.RLEG >= 1 && st_.IGOOUT(st_.KNODE, st_.RLEG, 2) != 0;
    int kase = 0, lref = kAllLanes;
    if (c == st_.KLINK) {
      if (!atStopLine() && ln_ == kHoldingLane) {
        if (st_.MOVE2 == 12) {
          kase = 1;
          lref = lmax;
        } else if (st_.MOVE8 > 4) {
          kase = 2;
        }
      }
    } else if (st_.KLINK == local && c == express) {
      if (st_.MOVE2 == 4 && twoLeaving) {
        kase = 1;
        lref = lmin;
      } else if (st_.MOVE8 < 4) {
        kase = 2;
      }
    } else if (st_.KLINK == express && c == local) {
      if (st_.MOVE2 == 12 && twoLeaving) {
        kase = 1;
        lref = lmax;
      } else if (st_.MOVE8 > 4) {
        kase = 2;
      }
    }
    if (kase != 0)
      conf2(c, kase, lref, lmin, lmax, 1, kLaneList, 4);
  }

  // How the path of movement m from leg `leg` lies to the current vehicle's: 0 into the same
  // receiving link, 1 or 2 by the side of the own path it reaches.
  int relation(int c, int leg, int m) const {
    const int b = baseMove(m);
    const int xl = b == kAllMovements ? leg : b >= 1 ? st_.LEGRCV(st_.KNODE, leg, b) : 0;
    if (xl == st_.RLEG) {
      if (st_.MOVTBL(c, m) == st_.NEWLNK)
        return 0;
      return st_.NEWLNK == st_.IGOOUT(st_.KNODE, st_.RLEG, 1) ? 1 : 2;
    }
    return order(xl) < order(st_.RLEG) ? 1 : 2;
  }

  enum class Timing { time, skip, stopHere, goNow, endLane };

  bool before(int m) const {
    return st_.MVORD(std::clamp(baseMove(m), 1, 8)) < st_.MVORD(std::clamp(st_.MOVE8, 1, 8));
  }

  Timing decide(int c, int leg, const Other &o, bool inBox) const {
    const int ct = controlOf(c);
    if (ct < st_.KCTRL)
      return Timing::time;
    if (ct > st_.KCTRL)
      return Timing::skip;
    if (ct != kSignal)
      return before(o.move) ? Timing::time : Timing::skip;
    if (inBox && o.length < kShortVehicle && o.speed == 0.0)
      return Timing::endLane;
    const bool og = greenOnLeg(leg, o.move);
    const bool mg = green(st_.KLEG, apos_, st_.MOVE8);
    if (og && mg)
      return before(o.move) ? Timing::time : Timing::skip;
    if (og)
      return atStopLine() ? Timing::stopHere : Timing::goNow;
    return inBox ? Timing::time : Timing::skip;
  }

  // Scans one list (box or lane) of lane j of `c`; returns false when the check is over.
  bool scanList(int c, int leg, int j, int list, int rside, int &legCase, std::array<int, 16> &rel,
                bool &laneOver) {
    const bool inBox = list == kBoxList;
    const int n = inBox ? boxCount(st_, c, j) : laneCount(st_, c, j);
    int unrelated = 0;
    int ltype = 4;
    for (int k = 1; k <= n; ++k) {
      const Other o = inBox ? boxVehicle(st_, c, j, k) : laneVehicle(st_, c, j, k);
      if (o.move < 1 || o.move > 15)
        continue;
      if (rel[o.move] == kUnknown)
        rel[o.move] = relation(c, leg, o.move);
      if (rel[o.move] == 0)
        legCase = st_.JDA1(st_.NEWLNK) == st_.JDA2(st_.NEWLNK) ? 3 : 0;
      else if (rel[o.move] != rside)
        legCase = 4;
      if (legCase == 0) {
        if (!inBox && ++unrelated >= kVehiclesTimed)
          return true;
        continue;
      }
      switch (decide(c, leg, o, inBox)) {
      case Timing::skip:
        break;
      case Timing::endLane:
        laneOver = true;
        return true;
      case Timing::stopHere:
        st_.STPFLG = kStop;
        return false;
      case Timing::goNow:
        st_.STPFLG = kGo;
        return false;
      case Timing::time:
        conf2(c, legCase, j, j, j, k, list, ltype);
        if (st_.STPFLG != kGo)
          return false;
        break;
      }
      ltype = baseMove(o.move);
    }
    return true;
  }

  // The approaches of another leg; returns false when the check is over.
  bool otherLeg(int leg, int c, int lmin, int lmax, int &legCase) {
    const int rside = st_.RLEG == st_.KLEG || order(st_.RLEG) < order(leg) ? 2 : 1;
    for (int j = lmin; j <= lmax; ++j) {
      std::array<int, 16> rel;
      rel.fill(kUnknown);
      bool laneOver = false;
      if (!scanList(c, leg, j, kBoxList, rside, legCase, rel, laneOver))
        return false;
      if (!laneOver && !scanList(c, leg, j, kLaneList, rside, legCase, rel, laneOver))
        return false;
    }
    return true;
  }

  bool scanLegs() {
    int leg = st_.KLEG;
    do {
      int legCase = 0;
      for (int e = 1; e <= 2; ++e) {
        const int c = st_.IGOIN(st_.KNODE, leg, e);
        if (c == 0)
          continue;
        const auto [lmin, lmax] = stopLineLanes(c);
        if (leg == st_.KLEG) {
          ownLeg(c, lmin, lmax);
          if (st_.STPFLG != kGo)
            return false;
        } else if (!otherLeg(leg, c, lmin, lmax, legCase)) {
          return false;
        }
      }
      leg = legAfter(leg);
    } while (leg != st_.KLEG);
    return true;
  }

  EngineState &st_;
  int &lastCase_;
  int ln_ = 0;
  int apos_ = 1;
  double tts_ = 0.0;
};

void Check::run() {
  st_.STPFLG = kGo;
  ln_ = st_.LANE == 8 ? st_.KJDB2 : st_.LANE;
  // A U-turn leaves by its own leg.
  st_.RLEG = st_.MOVE8 == kAllMovements
                 ? st_.KLEG
                 : st_.LEGRCV(st_.KNODE, st_.KLEG, std::clamp(st_.MOVE8, 1, 7));
  apos_ = st_.KLINK == st_.IGOIN(st_.KNODE, st_.KLEG, 2) ? 2 : 1;
  const bool pocket = atStopLine() && st_.PKTLEN > 0 && ln_ == 1;
  const int r = st_.NEWLNK;
  if (pocket && r >= 1) {
    tts_ = ownTime(double(st_.XSTOP) - st_.X, true);
    const int lf = st_.JDA1(r);
    const int lt = st_.JDA1(r) == st_.JDA2(r) ? lf : lf + 1;
    if (mergeBlocked(r, false, true, lf, lt)) {
      st_.STPFLG = kMergeBlocked;
      return;
    }
  }
  const int move = st_.MOVE2 >= 1 && st_.MOVE2 <= 15 ? st_.MOVE2 : 0;
  const double d = move == 0 ? 0.0 : std::min(st_.MOVGEO(st_.KLINK, move) / 1000, 25);
  if (pocket)
    tts_ = ownTime(double(st_.XSTOP) - st_.X, false);
  else if (ln_ == kHoldingLane)
    tts_ = 0.0;
  else if (atStopLine())
    tts_ = ownTime(d + st_.XSTOP - st_.X, false);
  else
    tts_ = d - st_.X < 7.0 ? 0.1 : ownTime(d - st_.X, false);
  scanLegs();
}

} // namespace

void CONFCK(EngineState &st, int &CASE) {
  CASE = 0;
  Check(st, CASE).run();
}

} // namespace drovik
