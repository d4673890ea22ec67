#include "dynamics/link_end.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "control/real_math.h"
#include "dynamics/buses.h"
#include "dynamics/car_following.h"
#include "dynamics/lane_changes.h"
#include "dynamics/motorcycle_rows.h"
#include "dynamics/stop_line.h"
#include "dynamics/vehicle_advance.h"
#include "dynamics/vehicle_lists.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace drovik {

namespace {

constexpr int kMotorcycle = 1, kCar = 2, kBus = 4;
constexpr int kThrough = 4, kRight = 6, kAllMovements = 8, kRightExpress = 14;
constexpr int kShowsRed = 3;
constexpr int kMotorcycleLane = 7;

// The current vehicle's record takes its (possibly corrected) movement.
void rewriteRecord(EngineState &st) {
  st.VEHCOD(st.KLINK, st.LANE, st.I) = pack::packVehcod(st.KIND2, st.MOVE2, st.IR2);
  st.IVPOS(st.KLINK, st.LANE, st.I) = truncInt(st.X);
}

// Receiving leg of base movement m at KNODE; movement 8 turns back into the own leg.
int receivingLeg(const EngineState &st, int m) {
  return m == kAllMovements ? st.KLEG : st.LEGRCV(st.KNODE, st.KLEG, m);
}

bool hasExpressLink(const EngineState &st, int leg) {
  return leg != 0 && st.IGOOUT(st.KNODE, leg, 2) != 0;
}

// --- Movement checks (lanes 1..6 of a link ending at an internal node) -----------------------

bool movementHasLane(const EngineState &st) {
  const int k = st.KLINK, m = st.MOVE2;
  const bool bus = st.KIND2 == kBus;
  const int lo = bus ? st.MVLOB(k, m) : st.MVLO(k, m);
  const int hi = bus ? st.MVHIB(k, m) : st.MVHI(k, m);
  return lo != 0 && !(lo == hi && lo == st.BUSLNK && !bus);
}

// The movement of the first lane searched that is not the bus lane; left turns search from
// the last lane down, the others from the first lane up (past a right-turn pocket).
void movementOfFirstOpenLane(EngineState &st) {
  const int first = st.PKTLEN > 0 ? 2 : 1;
  const bool down = st.MOVE8 <= 3;
  const int from = down ? std::min(st.KJDB2, st.NLANES) : first;
  const int to = down ? first : st.KJDB2;
  const int step = down ? -1 : 1;
  for (int lane = from; down ? lane >= to : lane <= to; lane += step) {
    if (lane == st.BUSLNK)
      continue;
    const int word = st.LANMOV(st.KLINK, lane);
    if (pack::movementCode(word, 1) == kAllMovements) {
      st.MOVE2 = kThrough;
      return;
    }
    for (int j = 1; j <= 4; ++j) {
      const int c = pack::movementCode(word, j);
      if (c != 0) {
        st.MOVE2 = c;
        return;
      }
    }
    refuse(st,
           {freeLine("ERROR="),
            FreeLine("NO LANE TO GO TO,LINK MOVE2=").integer(st.KLINK).integer(st.MOVE2).str()});
  }
}

void checkLanes(EngineState &st) {
  if (movementHasLane(st))
    return;
  movementOfFirstOpenLane(st);
  rewriteRecord(st);
}

// A motorcycle turning into a leg that also has an express link takes the leg's local link,
// confined to the first lane of its movement.
void motorcycleToLocalLink(EngineState &st) {
  if (st.KIND2 != kMotorcycle || st.MOVE2 >= kAllMovements)
    return;
  if (!hasExpressLink(st, st.LEGRCV(st.KNODE, st.KLEG, st.MOVE2)))
    return;
  const int k = st.KLINK, firstLane = st.MVLO(k, st.MOVE2);
  st.MOVE2 += kAllMovements;
  st.MVLO(k, st.MOVE2) = st.MVHI(k, st.MOVE2) = firstLane;
  st.NEWLNK = st.MOVTBL(k, st.MOVE2);
  rewriteRecord(st);
}

bool bothRightTurnsReceived(const EngineState &st) {
  return st.MOVTBL(st.KLINK, kRightExpress) > 0 && st.MOVTBL(st.KLINK, kRight) > 0;
}

// Lane 1 of a link with a divided right-turn pocket turns right only.
void pocketRule(EngineState &st) {
  if (st.LANE == 1 && st.PKTLEN > 0) {
    const int m = bothRightTurnsReceived(st) ? kRightExpress : kRight;
    if (m != st.MOVE2) {
      st.MOVE2 = m;
      rewriteRecord(st);
    }
  } else if (st.MOVE2 == kRightExpress && !bothRightTurnsReceived(st)) {
    st.MOVE2 = kRight;
    rewriteRecord(st);
  }
}

// The receiving leg decides between the local and the express link.
void receivingLegRule(EngineState &st) {
  st.RLEG = receivingLeg(st, st.MOVE8);
  if (!hasExpressLink(st, st.RLEG)) {
    if (st.MOVE2 > kAllMovements)
      st.MOVE2 -= kAllMovements;
    return;
  }
  if (st.KLINK == st.KIN1)
    return;
  if (st.MOVE2 == kRight && st.LEGLOK < 6)
    st.MOVE2 = kThrough;
  else if (st.MOVE2 == kRight + kAllMovements &&
           pack::lcodeLo(st.LCODE(st.IGOOUT(st.KNODE, st.RLEG, 2))) < 6)
    st.MOVE2 = kThrough;
}

// A movement that has no receiving link (or that the pocket rules out) is chosen again.
void rechooseMovement(EngineState &st) {
  const int k = st.KLINK;
  int c = st.MOVE2 == kAllMovements && st.XLANE8(k) == 0 ? 1 : 0;
  if (st.MOVTBL(k, st.MOVE2) == 0)
    c = st.MOVE8 <= 3 ? 1 : 2;
  if (st.PKTLEN > 0 && st.LANE != 1 && double(st.X) > st.XSTOP - st.PKTLEN) {
    if (st.MOVTBL(k, kRight) <= 0 || st.MOVTBL(k, kRightExpress) <= 0) {
      if (st.MOVE2 == kRight)
        c = 4;
    } else if (st.MOVE2 == kRightExpress) {
      c = 3;
    }
  }
  if (c == 3) {
    st.MOVE2 = kRight;
  } else if (c != 0) {
    const int from = c == 1 ? 1 : c == 2 ? 3 : 5;
    const int to = c == 4 ? 1 : 7;
    const int step = c == 4 ? -1 : 1;
    for (int m = from; step > 0 ? m <= to : m >= to; m += step) {
      if (st.MOVTBL(k, m) != 0 || st.MOVTBL(k, m + kAllMovements) != 0) {
        st.MOVE2 = st.MOVTBL(k, m) != 0 ? m : m + kAllMovements;
        break;
      }
    }
  }
  rewriteRecord(st);
}

void correctMovement(EngineState &st) {
  if (st.KNODE > st.NINT) {
    st.MOVE2 = kThrough; // leaves the network: through for this step only
    return;
  }
  checkLanes(st);
  motorcycleToLocalLink(st);
  pocketRule(st);
  receivingLegRule(st);
  rechooseMovement(st);
}

// --- Lane change and the bus anomaly ----------------------------------------------------------

// Returns true when the vehicle changed lanes (its step is over).
bool changedLane(EngineState &st) {
  st.MOVE8 = baseMove(st.MOVE2);
  st.LCDONE = 0;
  if (double(st.X) > st.IXWOUT(st.KLINK) + 10.0 && st.KIND2 != kBus) {
    LCDEC(st);
  } else {
    st.NEBOR = st.LCKIND = 0;
    st.LCXPOS = 0.0f;
  }
  return st.LCDONE == 1;
}

// A bus that reaches the link end with dwell time left is stopped for the step.
bool busWithDwellLeft(EngineState &st, int &LIMPOS) {
  int &ivtim = st.IVTIM(st.KLINK, st.LANE, st.I);
  if (st.KIND2 != kBus || pack::dwellLeft(ivtim) < 1)
    return false;
  ivtim = 100000 - std::abs(ivtim);
  writeLine(st, To::console, freeLine("***ERROR: NOT SUPPOSE TO REACH THIS POINT"));
  st.V = st.ACC = 0.0f;
  int code = kBusAtStop;
  ADVVEH(st, code, LIMPOS, st.LANE);
  return true;
}

void followRow(EngineState &st) {
  if (!(st.LANE == 1 && st.PKTLEN > 0) && st.KIND2 <= kCar)
    BUSBLK(st, 2);
  if (st.I > st.NFRONT) {
    int found = 0;
    MCROW(st, 1, st.ACC2, found, 4);
    st.ACC = std::min(st.ACC, st.ACC2);
  }
}

// --- Near or far ------------------------------------------------------------------------------

bool nearStopLine(const EngineState &st) {
  const double v = st.V;
  double d = double(st.XSTOP) - st.X - v;
  if (d <= 0.0)
    d = 0.5;
  const double needed = -0.5 * v * v / d;
  const double look = std::max(5.0 * v, 200.0);
  return needed < -5.0 || double(st.XSTOP) - st.X < look;
}

void advance(EngineState &st, int LIMPOS) {
  int code = kAdvance;
  ADVVEH(st, code, LIMPOS, st.LANE);
}

void farFromLine(EngineState &st, int &LIMPOS) {
  const bool slowAtRed = st.KIND2 == kMotorcycle && st.LSIG == kShowsRed && st.V <= 7.0f;
  if (slowAtRed && (st.I <= st.NFRONT || st.LANE == kMotorcycleLane)) {
    LIMPOS = st.XSTOP;
    LANSEL(st, LIMPOS, st.LANE, 1); // advances the motorcycle itself
    return;
  }
  advance(st, LIMPOS);
}

void nearLine(EngineState &st, int &LIMPOS) {
  st.XTGT = float(st.XSTOP + std::max(20, st.MVDST1(st.MOVE2)));
  if (st.MOVE8 < 3 || st.MOVE8 > 5) {
    TRNSPD(st, st.MOVE8, st.ACC2);
    st.ACC = std::min(st.ACC, st.ACC2);
  }
  int code = 3;
  STOPLN(st, code, LIMPOS);
}

// --- LANSEL -----------------------------------------------------------------------------------

// Box lanes a waiting motorcycle may jump into: first and last lane, empty when last < first.
struct LaneRange {
  int first, last;
};

LaneRange boxLaneCandidates(const EngineState &st) {
  const int k = st.KLINK;
  int lo = st.MVLAN1(st.MOVE2), hi = st.MVLAN2(st.MOVE2);
  const int rl = st.MOVTBL(k, st.MOVE2);
  // More lanes than the receiving link takes: the movement's lanes start further left.
  const int excess = rl > 0 ? (hi - lo) - (st.JDA2(rl) - st.JDA1(rl)) : 0;
  if (excess > 0)
    lo -= excess;
  if (st.MOVE2 == kAllMovements)
    lo = hi = st.KJDB2;
  const int afterPocket = st.PKTLEN > 0 ? 2 : 1;
  LaneRange r{lo, hi};
  if (st.MOVE8 == kAllMovements || st.MOVE8 <= 3) {
    if (st.LNKOP2(k) == 1)
      r = {afterPocket, std::min(st.LANE, afterPocket + 1)};
  } else if (st.MOVE8 >= 5) {
    r.first = st.PKTLEN > 0 ? 2 : lo;
  }
  r.first = std::max(r.first, 1);
  r.last = std::min(r.last, 9);
  return r;
}

void jumpIntoBox(EngineState &st, int &LIMPOS, int boxLane) {
  st.X0 = st.X;
  st.X = float(st.XSTOP + 10);
  st.V = st.ACC = 0.0f;
  st.NEWLNK = st.KLINK;
  st.NEWLAN = boxLane;
  LIMPOS = st.XSTOP + 10;
  int code = kMotorcycleWait;
  ADVVEH(st, code, LIMPOS, st.LANE);
}

} // namespace

int motorcycleJumpLane(const EngineState &st) {
  const LaneRange r = boxLaneCandidates(st);
  int best = 0;
  for (int lane = r.first; lane <= r.last; ++lane) {
    const int n = st.BOXCOD(st.KLINK, lane, 0);
    if (n < 2 * st.NABR && (best == 0 || n < st.BOXCOD(st.KLINK, best, 0)))
      best = lane;
  }
  return best;
}

void MOVDEC(EngineState &st, int &LIMPOS) {
  LIMPOS = st.XSTOP + 999;
  if (st.LANE <= 6)
    correctMovement(st);
  if (changedLane(st))
    return;
  if (busWithDwellLeft(st, LIMPOS))
    return;
  followRow(st);
  if (nearStopLine(st))
    nearLine(st, LIMPOS);
  else
    farFromLine(st, LIMPOS);
}

void LANSEL(EngineState &st, int &LIMPOS, int, int) {
  const int k = st.KLINK;
  const float widd = float(0.1_f * pack::laneWidthTenths(st.LANWID(k)));
  st.WIDD = widd;
  const bool eligible = st.LANE != kMotorcycleLane && double(st.XSTOP) - st.X >= 5.0 &&
                        (st.I <= st.NFRONT || st.VSPD(k, st.LANE, 1) < 3.0f);
  if (!eligible)
    return advance(st, LIMPOS);
  const bool rightOnRed = st.KIND2 < 3 && st.LNKOP1(k) == 1 && st.MOVE8 >= 6;
  int c;
  if (st.I <= st.NFRONT && st.I <= 2 * st.NABR)
    c = rightOnRed ? 0 : 1;
  else
    c = widd < 8.0f ? 0 : rightOnRed ? 2 : 3;
  if (c == 0)
    return advance(st, LIMPOS);
  if (c != 2) {
    // Reach of the motorcycle within the running signal interval.
    const double reach = st.X + (10.0 + 0.1_f * (double(widd) - 11.0)) * st.TREM(st.KNODE);
    const int boxLane = st.XSTOP > reach ? 0 : motorcycleJumpLane(st);
    if (boxLane != 0)
      return jumpIntoBox(st, LIMPOS, boxLane);
  }
  if (c != 1) {
    int found = 0, xnew = 0;
    MOVEUP(st, found, xnew);
    if (found == 1) {
      st.X = float(xnew);
      st.V = st.ACC = 0.0f;
    }
  }
  advance(st, LIMPOS);
}

void TRNSPD(EngineState &st, int M, float &A) {
  if (M <= 2)
    st.XTGT = float(double(st.XTGT) - 17.0);
  if (M >= 6)
    st.XTGT = float(double(st.XTGT) - 5.0);
  if (st.X >= st.XTGT) {
    A = 16.0f;
    return;
  }
  // Driver factor: keen drivers (high rank) turn slower.
  const double q = 1.0 - double(currentDriverRank(st));
  double c;
  if (q < 0.005_f)
    c = 0.815_f;
  else if (q < 0.98_f)
    c = 0.9668_f + 0.0757_f * std::log(1.138_f / (1.007_f - q) - 1.0);
  else
    c = 1.25_f;
  const bool light = st.KIND2 <= kCar;
  double vt;
  switch (baseMove(M)) {
  case 1:
    vt = (light ? 18.0 : 10.0) * c;
    break;
  case 2:
    vt = light ? c * st.TLEFT(st.KLINK) : 18.0 * c;
    break;
  case 3:
  case 4:
  case 5:
    vt = st.VDESC;
    break;
  case 6:
    vt = light ? c * st.TRIGHT(st.KLINK) : 8.0 * c;
    break;
  case 7:
    vt = (light ? 15.0 : 6.0) * c;
    break;
  default:
    vt = 10.0 * c;
  }
  const double d = double(st.XTGT) - st.X, v = st.V;
  if (d < 10.0 || 2.0 * v >= d) {
    A = float(vt - v);
    return;
  }
  const double s = vt * vt + 10.0 * (d - v);
  A = float(std::sqrt(s > 0.0 ? s : 0.01) - v);
}

void STPDEC(EngineState &st) {
  const double e = double(st.ISIM) - st.TYSTRT(st.KNODE);
  const double d = double(st.XSTOP) - st.X, v = st.V;
  if (v <= 15.0) {
    if (d <= 10.0)
      st.STPFLG = e > 3.0 ? 1 : 0;
    else
      st.STPFLG = e >= 3.0 || v <= 5.0 || d / (v + 1.0) >= 3.0 ? 1 : 0;
    return;
  }
  double t;
  if (v < 35.0) {
    const double s = v * v + 12.0 * d;
    t = (std::sqrt(s > 0.0 ? s : 0.01) - v) / 6.0;
  } else if (v < 45.0) {
    t = d / (v + 5.0);
  } else {
    t = d / v;
  }
  const double reached = e + t;
  if (reached <= 3.0) {
    st.STPFLG = 0;
    return;
  }
  const double willingness = 0.7_f - 1.4_f * (reached - 3.0);
  st.STPFLG = currentDriverRank(st) <= willingness ? 0 : 1;
}

} // namespace drovik
