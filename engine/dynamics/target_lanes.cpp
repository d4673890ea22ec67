#include "dynamics/target_lanes.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/real_math.h"
#include "dynamics/lane_changes.h"
#include "dynamics/passing.h"

#include <algorithm>

namespace drovik {

namespace {

constexpr int kMotorcycleLane = 7;
constexpr int kCar = 2;
constexpr double kBarred = -99999.0, kNotCandidate = -999999.0, kEmpty = 99999.0;
constexpr double kFrontRow = 999999.0, kFrontRowGap = 99999.0;
// Speed below which a vehicle counts as the end of a queue, ft/s.
constexpr float kQueueSpeed = 5.0f;

double braking(const EngineState &st, double entry, double slack) {
  const double v = st.V;
  return v * v * 0.5 / (entry - st.X + slack);
}

void changeByGap(EngineState &st, int lane, int kind) {
  st.NEBOR = lane;
  st.LCKIND = kind;
  NEBSRC(st, lane);
  GAPUSE(st, 0);
}

// --- A. Out of lane 7 ----------------------------------------------------------------------------

// A right-turning motorcycle reaches the pocket at 15 ft/s, or behind the pocket's last vehicle.
void approachPocketFrom7(EngineState &st) {
  const double e = double(st.XSTOP) - st.PKTLEN;
  st.LCXPOS = float(e);
  if (st.X > e) {
    // Too late for the pocket: the motorcycle goes on in its lane.
    writeLine(st, To::report, freeLine("WARNING: Right-Turn Motorcycle fails to"));
    writeLine(st, To::report, freeLine("       ENTER Divided Right-Turn Bay"));
    writeLine(st, To::report, freeLine("       LINK=", st.KLINK));
    return;
  }
  const double v = st.V, x = st.X;
  const bool bay = st.RBAYLEN != 0;
  if (bay && !(x + v + 15.0 > double(st.XSTOP) - st.RBAYLEN))
    return;
  const double limit = bay ? 5.0 : 4.0;
  if (!(e < 3.0 * v + x + 12.0 || braking(st, e, 2.0) > limit))
    return;
  st.NEBOR = 1;
  st.LCKIND = 1;
  const int last = laneCount(st, 1);
  if (last == 0) {
    if (x < e) {
      st.ACC2 = float((225.0 - v * v) * 0.5 / (e - x));
      st.ACC = std::min(st.ACC, st.ACC2);
    } else {
      st.ACC = -st.V;
    }
    return;
  }
  const double rear = double(st.IVPOS(st.KLINK, 1, last)) - laneLength(st, 1, last) - st.XRC;
  if (x <= rear)
    LCACC(st);
  else
    st.ACC = -st.V;
}

void leaveLane7(EngineState &st) {
  if (st.LCLO == 1) {
    if (st.PKTLEN > 0)
      return approachPocketFrom7(st);
    if (st.RBAYLEN >= 1 && double(st.X) + st.V + 25.0 <= st.XSTOP - st.RBAYLEN)
      return;
    return changeByGap(st, 1, 2);
  }
  if (st.LCLO == kMotorcycleLane || st.LCLO < 1)
    return;
  changeByGap(st, st.LCLO, 2);
}

// --- B, C. Up and down toward the range ----------------------------------------------------------

// Adjusts to the bay lane NEBOR and announces the entry at LCXPOS once it is reached in this
// step.
void announceEntry(EngineState &st, int lane, int kind) {
  st.NEBOR = lane;
  LCACC(st);
  st.LCKIND = st.LCXPOS <= double(st.X) + st.V + 0.5 * st.ACC + 4.0 ? kind : 0;
}

void moveUp(EngineState &st) {
  if (st.NLBAY > 0 && st.LANE == st.NLANES - st.NLBAY) {
    const double e = double(st.XSTOP) - st.LBAYLEN;
    st.LCXPOS = float(e);
    if (st.X > e) {
      writeLine(st, To::report, freeLine("ERROR: NEXTTO LEFT-SIDEBAY,NEED to get into"));
      writeLine(st, To::report, freeLine("        bay,but is downstream of entry point"));
      writeLine(
          st, To::report,
          FreeLine("ISIM LINK LANE=").integer(st.ISIM).integer(st.KLINK).integer(st.LANE).str());
      writeLine(st, To::report, freeLine("I=", st.I));
      return;
    }
    if (e < 6.0 * st.V + st.X + 12.0 || braking(st, e, 2.0) > 4.0)
      announceEntry(st, st.LANE + 1, 2);
    return;
  }
  st.LCXPOS = 0.0f;
  changeByGap(st, st.LANE + 1, 2);
}

// The lane next to the pocket (entry e, threshold 5) or to the right-turn bay (threshold 4).
void approachRightBay(EngineState &st, double e, double limit) {
  if (st.X > e) {
    writeLine(st, To::report, freeLine("ERROR: passed the entry point to RT BAY"));
    return;
  }
  st.LCXPOS = float(e);
  // At the entry itself the first test holds, so the braking term never sees a zero distance.
  const double v = st.V;
  const bool near = e < 2.0 * v + st.X + 55.0 || braking(st, e, 0.0) > limit;
  if (near)
    announceEntry(st, st.LANE - 1, 1);
  else
    st.LCXPOS = 0.0f;
}

void moveDown(EngineState &st) {
  const int besidePocket = st.PKTLEN >= 1 ? 2 : -1;
  const int besideBay = st.RBAYLEN >= 1 ? (st.PKTLEN >= 1 ? 3 : 2) : -1;
  if (st.LANE == besidePocket)
    return approachRightBay(st, double(st.XSTOP) - st.PKTLEN, 5.0);
  if (st.LANE == besideBay)
    return approachRightBay(st, double(st.XSTOP) - st.RBAYLEN, 4.0);
  st.NEBOR = st.LANE - 1;
  st.LCXPOS = 0.0f;
  st.LCKIND = 1;
  if (st.NEBOR < 1) {
    st.LCKIND = 0;
    return;
  }
  NEBSRC(st, st.NEBOR);
  GAPUSE(st, 0);
}

// --- D. Within the range -------------------------------------------------------------------------

bool lowerLaneOk(const EngineState &st) {
  const int lane = st.LANE;
  return lane != 1 && st.LCLO <= lane - 1 && st.BUSLNK != lane - 1 &&
         (st.RBAYLEN < 1 || lane > 3 || (lane == 3 && st.X >= st.XSTOP - st.RBAYLEN));
}

// The divided right-turn pocket is walled off from lane 2: a vehicle in it never leaves it.
bool higherLaneOk(const EngineState &st) {
  const int lane = st.LANE;
  if (lane == 1 && st.PKTLEN > 0)
    return false;
  return st.BUSLNK != lane + 1 && st.KJDB2 != lane && lane + 1 <= st.LCHI &&
         (st.LBAYLEN < 1 || lane != st.NLANES - st.NLBAY ||
          3.0 * st.V + st.X + 12.0 >= st.XSTOP - st.LBAYLEN);
}

// The vehicle ahead (slot I - 1) as it was one step back; the front row sees open road.
void stateAhead(EngineState &st) {
  const int i = st.I;
  if (i <= st.NFRONT || i == 1) {
    st.YLEAD = float(st.XSTOP + 25);
    st.VLEAD = float(double(st.V) + 30.0);
    st.LDRLEN = 25.0f;
    return;
  }
  const double a = laneLastAccel(st, st.LANE, i - 1);
  const double v = std::max(0.0, st.VSPD(st.KLINK, st.LANE, i - 1) - a);
  st.YLEAD = float(st.IVPOS(st.KLINK, st.LANE, i - 1) - (0.5 * a + v));
  st.VLEAD = float(v);
  st.LDRLEN = laneLength(st, st.LANE, i - 1);
}

// Sum over the moving vehicles ahead and the distance from the first slow one to the line.
struct QueueWalk {
  double s = 0.0, ds = 0.0;
  bool barred = false;
  // Adds a vehicle at p with speed v; true when the walk ends there.
  bool add(double p, double v, double stop) {
    if (v < kQueueSpeed) {
      ds = stop - p;
      return true;
    }
    s += 1.0 - 0.0125_f * v;
    return false;
  }
  double score(double penalty) const { return -(25.0 * s + ds + penalty); }
};

double ownScore(const EngineState &st, double &d0) {
  const int k = st.KLINK, lane = st.LANE, i = st.I;
  if (i <= st.NFRONT || i == 1) {
    d0 = kFrontRowGap;
    return kFrontRow;
  }
  const double a = laneLastAccel(st, lane, i - 1);
  d0 = st.IVPOS(k, lane, i - 1) - (0.5 * a + st.VSPD(k, lane, i - 1) - a) - st.X -
       laneLength(st, lane, i - 1);
  QueueWalk w;
  int end = 0;
  for (int j = i - 1; j >= 1; --j) {
    const double v = st.VSPD(k, lane, j);
    if (w.add(st.IVPOS(k, lane, j), v, st.XSTOP + v)) {
      end = j;
      break;
    }
  }
  const int mv = laneBaseMove(st, lane, i - 1);
  double penalty = 0.0;
  if (mv <= 2 && end == i - 1 && st.MOVE8 > 2)
    penalty = 60.0; // stuck behind a standing left-turner
  else if (mv >= 6 && st.MOVE8 < 6)
    penalty = 30.0;
  return w.score(penalty);
}

double neighbourScore(const EngineState &st, int lane, double d0) {
  const int k = st.KLINK, nv = laneCount(st, lane);
  if (nv == 0)
    return kEmpty;
  const bool moved = lane < st.LANE;
  const double pl = st.MOVE8 <= 2 ? 0.0 : 70.0, pr = st.MOVE8 >= 6 ? 0.0 : 40.0;
  QueueWalk w;
  double penalty = 0.0;
  bool first = true;
  for (int j = nv; j >= 1; --j) {
    double p = st.IVPOS(k, lane, j), v = st.VSPD(k, lane, j);
    if (moved) {
      const double a = laneLastAccel(st, lane, j);
      v -= a;
      p -= 0.5 * a + v;
    }
    if (p <= st.X)
      continue;
    if (first) {
      const int mv = laneBaseMove(st, lane, j);
      penalty = mv <= 2 ? pl : mv >= 6 ? pr : 0.0;
      first = false;
    }
    if (p - st.X - laneLength(st, lane, j) - st.XLENC < d0)
      return kBarred;
    if (w.add(p, v, st.XSTOP))
      break;
  }
  return w.score(penalty);
}

bool moveByScore(EngineState &st) {
  st.LCKIND = st.NEBOR > st.LANE ? 2 : 1;
  NEBSRC(st, st.NEBOR);
  GAPUSE(st, 1);
  return st.LCDONE == 1;
}

// Into a right-side bay lane only at its entry: adjust to its last vehicle until then.
bool waitForRightBay(EngineState &st) {
  const int lane = st.NEBOR;
  double e = 0.0;
  bool strict = false;
  if (st.PKTLEN < 1 && st.RBAYLEN > 0 && lane == 1) {
    e = double(st.XSTOP) - st.RBAYLEN;
    strict = true;
  } else if (st.PKTLEN >= 1 && lane == 1) {
    e = double(st.XSTOP) - st.PKTLEN;
  } else if (st.PKTLEN >= 1 && st.RBAYLEN > 0 && lane == 2) {
    e = double(st.XSTOP) - st.RBAYLEN;
  } else {
    return false;
  }
  if (strict ? st.X < e : st.X <= e)
    LCACC(st);
  if (double(st.X) + st.V + 0.5 * st.ACC + 4.0 < e) {
    st.LCKIND = 0;
    return true;
  }
  return false;
}

void queueChange(EngineState &st, bool lowOk, bool highOk) {
  const LaneScores sc = queueScores(st, lowOk, highOk);
  if (sc.own + 2.0 * st.XLENC < sc.higher) {
    st.NEBOR = st.LANE + 1;
    bool wait = false;
    if (st.LANE == st.NLANES - st.NLBAY) {
      if (st.NLBAY > 0)
        LCACC(st);
      wait = double(st.X) + st.V + 0.5 * st.ACC < st.XSTOP - st.LBAYLEN;
    }
    if (!wait && moveByScore(st))
      return;
  }
  if (sc.lower > sc.own + 1.5 * st.XLENC) {
    st.NEBOR = st.LANE - 1;
    st.LCKIND = 1;
    if (waitForRightBay(st))
      return;
    moveByScore(st);
  }
}

void changeWithinRange(EngineState &st) {
  if (st.LCLO == st.LCHI)
    return;
  const bool lowOk = lowerLaneOk(st), highOk = higherLaneOk(st);
  if (!lowOk && !highOk)
    return;
  const double left = double(st.XSTOP) - st.X;
  if (left >= 1500.0 && left >= 10.0 * st.V) {
    if (st.X <= 120.0f)
      return;
    stateAhead(st);
    passOrYield(st, lowOk, highOk);
    return;
  }
  if (st.KIND2 <= kCar)
    queueChange(st, lowOk, highOk);
}

} // namespace

LaneScores queueScores(const EngineState &st, bool lowOk, bool highOk) {
  LaneScores sc;
  sc.own = ownScore(st, sc.d0);
  const int low = st.LANE - 1;
  sc.lower = low >= st.LCLO && lowOk ? neighbourScore(st, low, sc.d0) : kNotCandidate;
  sc.higher = highOk ? neighbourScore(st, st.LANE + 1, sc.d0) : kNotCandidate;
  return sc;
}

void BAYENT(EngineState &st) {
  st.LCKIND = 0;
  if (st.LANE == kMotorcycleLane)
    leaveLane7(st);
  else if (st.LANE < st.LCLO)
    moveUp(st);
  else if (st.LANE > st.LCHI)
    moveDown(st);
  else
    changeWithinRange(st);
}

} // namespace drovik
