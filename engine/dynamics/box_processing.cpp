#include "dynamics/box_processing.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "control/random.h"
#include "control/real_math.h"
#include "dynamics/box_lists.h"
#include "dynamics/car_following.h"
#include "dynamics/conflicts.h"
#include "dynamics/detectors.h"
#include "dynamics/lane_walk.h"
#include "dynamics/link_end.h"
#include "dynamics/motorcycle_rows.h"
#include "dynamics/receiving_lane.h"
#include "dynamics/receiving_lane_entry.h"
#include "dynamics/vehicle_advance.h"
#include "dynamics/vehicle_lists.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace drovik {

namespace {

constexpr int kMotorcycle = 1;
constexpr int kSignal = 1;
constexpr int kGreen = 1, kYellow = 2;
// LUSTRT holds this value while a lane is not measured.
constexpr int kNotMeasured = -999999;
// A record whose IBTIM or IBA17 holds this value is skipped for the step.
constexpr int kSkipMark = 99999;
constexpr int kCrossingLanes = 8, kUTurnLane = 9, kBayLane = 8, kLane7 = 7;
constexpr int kReleaseLanes = 6; // box lanes whose front groups go at the start of green
constexpr int kWaitingLine = 10; // ft past the stop line where motorcycles wait
constexpr int kUTurn = 8;
constexpr int kLeave = 99;
constexpr int kReftGrace = 3;

// kFree means unsignalised or green. kNoGreen means no green. kWaitingMotorcycle is a motorcycle
// standing at the waiting line without green. In move, turns run a conflict check unless the value
// is kNoGreen.
enum Protection { kWaitingMotorcycle = 0, kNoGreen = 1, kFree = 2 };

bool isThrough(int m8) { return m8 >= 3 && m8 <= 5; }
// True for X in [10, 11).
bool atWaitingLine(const EngineState &st) { return truncInt(st.X) == kWaitingLine; }

int &record(EngineState &st, Table<int, kLink, kLane, kBoxSlot> &t) {
  return t(st.KLINK, st.LANE, st.I);
}

// Entering-link slot of KLINK on its leg: 2 for the second entering link, else 1.
int legSlot(const EngineState &st) { return st.KIN2 != 0 && st.KLINK == st.KIN2 ? 2 : 1; }

// The signal flag of the current vehicle's movement; a U-turn goes with the left turn.
int signalFor(const EngineState &st, int j) {
  return st.GRNFLG(st.KNODE, st.KLEG, j, st.MOVE8 == kUTurn ? 2 : st.MOVE8);
}

// Low three digits give the receiving link's position where the box path ends. BOXMOV adds the
// overshoot past the path to this value.
int receivingEntry(const EngineState &st) { return st.MOVGEO(st.KLINK, st.MOVE2) % 1000; }

// --- Start of green and of yellow -------------------------------------------------------------

// At the start of green the front group of each box lane may be released without a conflict
// check: about three cars or ten motorcycles. Yellow takes every release back.
void releaseAtGreen(EngineState &st, int j) {
  if (st.KCTRL != kSignal)
    return;
  const int leftTurn = st.GRNFLG(st.KNODE, st.KLEG, j, 2);
  const double green = st.TGSTRT(st.KNODE), yellow = st.TYSTRT(st.KNODE);
  const int now = st.ISIM, k = st.KLINK;
  // The window spans green starts from one second before this step to two seconds after it. Every
  // call inside it makes a fresh draw.
  if (leftTurn == kGreen && now - 1 <= green && green < now + 2) {
    const float u = antithetic(st, draw(st.SDBOX));
    st.URAND = u;
    // Each call releases nothing when u >= 0.6.
    if (u >= 0.6f)
      return;
    for (int lane = 1; lane <= kReleaseLanes; ++lane) {
      float sum = 0.0f;
      // Cars weigh 1 and motorcycles 0.3, so the marking stops once the sum reaches 3. For
      // example, car, car and four motorcycles reach 3.2 and mark six records.
      for (int s = 1; s <= boxCount(st, k, lane) && sum < 3.0f; ++s) {
        st.IBGO(k, lane, s) = 1;
        sum += pack::vehicleKind(st.BOXCOD(k, lane, s)) == kMotorcycle ? 0.3f : 1.0f;
      }
    }
  } else if (leftTurn == kYellow && now <= yellow && yellow < now + 1) {
    // At the onset of yellow, every slot of lanes 1..6 loses its release.
    for (int lane = 1; lane <= kReleaseLanes; ++lane)
      for (int s = 1; s <= kBoxCapacity; ++s)
        st.IBGO(k, lane, s) = 0;
  }
}

// --- The current vehicle ----------------------------------------------------------------------

float boxLaneWidth(const EngineState &st, int lane) {
  if (lane == kLane7)
    return float(pack::lane7WidthTenths(st.LGEO4(st.KLINK)) * 0.1_f);
  // The bay lane is taken as 12 ft wide, without a geometry lookup.
  if (lane == kBayLane)
    return 12.0f;
  return float(pack::laneWidthTenths(st.LANWID(st.KLINK)) * 0.1_f);
}

void loadBoxVehicle(EngineState &st) {
  const int k = st.KLINK, lane = st.LANE, i = st.I;
  BOXGET(st, k, lane, i);
  takeFetchedVehicle(st);
  st.SEN2 = st.BSENS(k, lane, i);
  st.VDESC = st.BDES0(k, lane, i);
  // The desired speed is kept in truncated tenths, so 44.07 becomes 440.
  st.IVDES2 = truncInt(10.0 * st.VDESC);
}

int protection(const EngineState &st, int j) {
  if (st.KCTRL != kSignal || signalFor(st, j) == kGreen)
    return kFree;
  return st.KIND2 == kMotorcycle && atWaitingLine(st) ? kWaitingMotorcycle : kNoGreen;
}

// The receiving lane of the current vehicle: NEWLAN = NGET, LGET = NEWLNK.
void chooseReceivingLane(EngineState &st) {
  const int k = st.KLINK, lane = st.LANE;
  st.LGET = st.NEWLNK;
  if (st.NEWLNK == 0) {
    st.NEWLAN = st.NGET = 0;
    return;
  }
  int &entry = st.RCVLAN(k, st.MOVE2, lane, st.KIND2);
  // In the bay lane the lane always comes from JDA2 of the receiving link, overwriting the cached
  // choice.
  if (lane == kBayLane)
    entry = st.JDA2(st.NEWLNK);
  // A zero entry means no lane has been cached yet. ASSIGN fills the entry, so it is read again
  // below.
  if (entry == 0)
    ASSIGN(st);
  int &chosen = st.RCVLAN(k, st.MOVE2, lane, st.KIND2);
  // While the bay lane holds vehicles, turns from the other lanes are pushed to at least JDA1.
  if (lane < kBayLane && st.MOVE8 <= 2 && boxCount(st, k, kBayLane) > 0)
    chosen = std::max(chosen, st.JDA1(st.NEWLNK));
  st.NEWLAN = st.NGET = chosen;
}

void countStoppedTime(EngineState &st) {
  const int measuredLane = st.LANE == kBayLane ? st.KJDB2 : st.LANE;
  const int start = st.LUSTRT(st.KLINK, measuredLane);
  // Each step a measured vehicle spends at or below 3 ft/s adds one to IBSTOP.
  if (start != kNotMeasured && std::abs(start) <= st.ISIM && st.V <= 3.0f)
    ++record(st, st.IBSTOP);
}

// --- Acceleration -----------------------------------------------------------------------------

// Factor of a turning movement from its discharge rate; below 18 ft/s a factor under 1 is
// softened.
double turnFactor(const EngineState &st, double r) {
  // For example, r = 0.8 at 10 ft/s becomes 0.3 x 0.8 + 0.7 = 0.94.
  if (st.V >= 18.0f || r > 1.0)
    return r;
  return 0.3_f * r + 0.7_f;
}

void applyMovementFactors(EngineState &st) {
  const int m = st.MOVE8, k = st.KLINK;
  double acc = st.ACCMAX;
  if (isThrough(m)) {
    // A discharge rate of 1800 gives 1800 x 0.138 x 40 / 3600 - 1.71 = 1.05.
    acc *= double(st.DRATE(k, 1)) * 0.138_f * 40.0 / 3600.0 - 1.71_f;
  } else if (m <= 2) {
    // A rate of 1600 gives (13.33 + 0.5) x 0.1 - 0.3 = 1.08, which is kept because it exceeds 1.
    acc *= turnFactor(st, (double(st.DRATE(k, 2)) * 30.0 / 3600.0 + 0.5_f) * 0.1_f - 0.3_f);
    if (m == 1)
      acc = float(acc) * 0.9_f;
  } else if (m == 6 || m == 7) {
    // A rate of 1500 gives (16.67 - 4.8) x 0.1 - 0.3 = 0.887, which becomes 0.966 below 18 ft/s.
    acc *= turnFactor(st, (double(st.DRATE(k, 3)) * 40.0 / 3600.0 - 4.8_f) * 0.1_f - 0.3_f);
    if (st.KIND2 == kMotorcycle)
      acc = float(acc) * (m == 6 ? 0.9_f : 0.7_f);
    else if (m == 7)
      acc = float(acc) * 0.8_f;
  } else if (m == kUTurn) {
    acc *= 0.6_f;
  }
  st.ACCMAX = float(acc);
}

// Leaving a link that starts at an intersection: the speed held for the crossing.
void limitCrossingSpeed(EngineState &st) {
  // This applies only to links whose upstream node is an intersection and whose IFFS is positive.
  if (st.IUPN(st.KLINK) > st.NINT || st.IFFS(st.KLINK) <= 0)
    return;
  const double k = 1.6_f * st.IFFS(st.KLINK);
  const double vc = std::min(75.75_f - 49.692_f / (1.0 + std::exp((k - 61.863_f) / 8.6554_f)), k);
  // The desired speed is scaled by vc / k. For IFFS 40, k = 64 and vc = 53.96, so vm is 0.843 of
  // VDESC. A vehicle above vm is slowed to reach it within one second.
  const double vm = vc * st.VDESC / k;
  if (st.V > vm)
    st.ACC = float(std::min(double(st.ACC), vm - st.V));
}

void planAcceleration(EngineState &st) {
  capabilityOfKind(st);
  applyMovementFactors(st);
  st.ACC = st.ACCMAX;
  limitCrossingSpeed(st);
  // Right turns and U-turns drop the crossing-speed limit and return to full capability.
  if (st.MOVE8 >= 6)
    st.ACC = st.ACCMAX;
  if (double(st.V) + st.ACC > st.VDESC)
    st.ACC = float(std::max(double(st.VDESC) - st.V, -3.0));
  st.XTGT = float(st.MVDST1(st.MOVE2) + 20);
  if (!isThrough(st.MOVE8)) {
    TRNSPD(st, st.MOVE8, st.ACC2);
    st.ACC = std::min(st.ACC, st.ACC2);
  } else if (st.I > st.NFRONT) {
    const int ahead = st.I - 1;
    const bool turnerAhead =
        baseMove(pack::vehicleMove(st.BOXCOD(st.KLINK, st.LANE, ahead))) <= 2 &&
        st.BSPD(st.KLINK, st.LANE, ahead) <= 50.0f;
    if (!turnerAhead) {
      int found = 0;
      MCROW(st, 2, st.ACC2, found, 1);
      st.ACC = std::min(st.ACC, st.ACC2);
    }
  }
}

// --- Decisions --------------------------------------------------------------------------------

void nextRecord(EngineState &st) {
  // GONE is 1 after a deletion, and the following record already sits in slot I.
  if (st.GONE != 1)
    ++st.I;
}

// The vehicle follows the leader in its receiving lane and moves.
void followReceivingLane(EngineState &st) {
  st.IXREC = receivingEntry(st);
  float acc2 = 0.0f;
  int found = 0;
  if (st.NEWLNK != 0)
    GETBOX(st, 2, acc2, found);
  BOXMOV(st, 1);
  nextRecord(st);
}

// The vehicle waits in place for one step.
void wait(EngineState &st) {
  const int start = st.LUSTRT(st.KLINK, st.LANE);
  if (st.LANE <= kReleaseLanes && start != kNotMeasured && std::abs(start) < st.ISIM) {
    st.IXNEW = truncInt(st.X);
    st.ISPNEW = truncInt(10.0 * st.V);
    const double front = double(st.XSTOP) + st.X;
    // Lanes 1..6 that are being measured feed the detectors the stationary front and its projected
    // position.
    DETACT(st, float(front), truncInt(front + st.V + 0.5 * st.ACC));
  }
  record(st, st.IBTIM) = pack::movedMark(record(st, st.IBTIM));
  ++st.I;
}

// The motorcycle stops at the waiting line.
void stopAtWaitingLine(EngineState &st) {
  st.X = float(kWaitingLine);
  st.V = st.ACC = 0.0f;
  BOXMOV(st, 2);
  nextRecord(st);
}

bool mayTurnRightOnRed(const EngineState &st) {
  if (st.V > 0.0f || !atWaitingLine(st) || st.MOVE8 < 6)
    return false;
  if (st.IPHCUR(st.KNODE) == st.D7PH || st.LNKOP1(st.KLINK) == 0 || st.KLINK != st.KIN1)
    return false;
  const int rightLeg = st.LEGRCV(st.KNODE, st.KLEG, 6);
  // The turn is allowed either for MOVE2 of 14 or more, or when the right leg has no second
  // outgoing link.
  return st.MOVE2 >= 14 || (rightLeg >= 1 && st.IGOOUT(st.KNODE, rightLeg, 2) == 0);
}

void motorcycleWithoutGreen(EngineState &st) {
  // STPFLG starts at 1, so only a conflict check that clears it lets the turn proceed.
  st.STPFLG = 1;
  if (st.V <= 0.0f && atWaitingLine(st) && st.MOVE8 >= 6) {
    const bool turns = mayTurnRightOnRed(st);
    int conflictCase = 0;
    if (turns)
      CONFCK(st, conflictCase);
    if (!turns || st.STPFLG != 0 || st.NEWLNK == 0)
      return wait(st);
    st.LGET = st.MOVTBL(st.KLINK, st.MOVE2);
    if (st.RCVLAN(st.KLINK, st.MOVE2, st.LANE, st.KIND2) == 0)
      ASSIGN(st);
    st.NEWLAN = st.NGET = st.RCVLAN(st.KLINK, st.MOVE2, st.LANE, st.KIND2);
    st.IXREC = receivingEntry(st);
    float acc2 = 0.0f;
    int found = 0;
    GETBOX(st, 3, acc2, found);
    BOXMOV(st, 1);
    return nextRecord(st);
  }
  if (atWaitingLine(st)) {
    if (st.V == 0.0f)
      return wait(st);
    return followReceivingLane(st);
  }
  // The motorcycle stops if reaching the line needs at most 10 ft/s^2. For example, V = 10 at X =
  // 4 needs 100 / 2 / 6 = 8.3. The front record never stops here.
  if (truncInt(st.X) < kWaitingLine && st.I > 1 &&
      double(st.V) * st.V / 2.0 / (kWaitingLine - double(st.X)) <= 10.0)
    return stopAtWaitingLine(st);
  followReceivingLane(st);
}

// Cost of joining a box lane of a waiting area: the records whose rear is within 10 ft of the
// line, weighted by their length.
int joiningCost(const EngineState &st, int link, int lane) {
  int cost = 0;
  for (int s = boxCount(st, link, lane); s >= 1; --s) {
    const double length = pack::lengthTenths(st.IBLEN(link, lane, s)) * 0.1_f;
    // The walk runs from the back. It ends at the first record whose rear is more than 10 ft past
    // the line.
    if (boxPosition(st, link, lane, s) - length > 10.0)
      break;
    cost += length < 9.0 ? 1 : length < 35.0 ? 5 : 15;
  }
  return cost;
}

// The least crowded box lane of the waiting area of `link`; 0 when none is usable.
int waitingLane(const EngineState &st, int link) {
  constexpr int kNever = 999;
  int best = 0, bestCost = kNever;
  for (int b = 1; b <= kReleaseLanes; ++b) {
    // Lanes without waiting length, and full lanes, are skipped. An empty lane wins at once, and
    // cost ties keep the lower lane.
    if (st.MVLEN1(link, b) == 0.0f || boxCount(st, link, b) >= kBoxCapacity)
      continue;
    if (boxCount(st, link, b) == 0)
      return b;
    const int cost = joiningCost(st, link, b);
    if (cost < bestCost) {
      best = b;
      bestCost = cost;
    }
  }
  return best;
}

// A left-turning motorcycle at green goes to the waiting area of its two-stage turn.
void toWaitingArea(EngineState &st, int waitingLink) {
  st.NEWLNK = waitingLink;
  const int lane = waitingAreaFull(st, waitingLink) ? 0 : waitingLane(st, waitingLink);
  // NEWLNK already names the waiting link when the motorcycle waits instead.
  if (lane == 0)
    return wait(st);
  st.ACC = 4.0f;
  st.NEWLAN = lane;
  // The second stage goes through the cross street (through when the set-up gave none).
  st.MOVE2 = st.TSMOV(st.KLINK, st.MOVE2) != 0 ? st.TSMOV(st.KLINK, st.MOVE2) : 4;
  st.IXNEW = kWaitingLine;
  st.ISPNEW = st.ILENS2 = 0;
  moveToWaitingArea(st, st.ISIM + 5);
}

void move(EngineState &st, int c);

// A waiting motorcycle starts at green, the first ones staggered around the start of green.
void motorcycleAtGreen(EngineState &st, int c) {
  st.STPFLG = 0;
  const int k = st.KLINK, lane = st.LANE;
  // A left-turning motorcycle released at green goes harder in the first second of green (ACC 9,
  // DTF 1.8) than later (ACC 7, DTF 1.0).
  if (st.MOVE8 == 2 && record(st, st.IBGO) == 1) {
    const double green = st.TGSTRT(st.KNODE);
    const bool greenNow = st.ISIM <= green && green < st.ISIM + 1;
    st.DTF = st.DTF2 = greenNow ? 1.8f : 1.0f;
    st.ACC = greenNow ? 9.0f : 7.0f;
    ++st.NSTART(lane);
    return move(st, c);
  }
  if (!atWaitingLine(st) || st.V > 1.0f)
    return move(st, c);
  // NSTART counts this step's starts in the lane. A lane lets at most NABR + 1 motorcycles go.
  if (st.NSTART(lane) > st.NABR)
    return wait(st);
  // t0 lies within 0.8 s of green. For example, BSTRT 0.25 gives -0.4 s, so green at 100 starts
  // the motorcycle at 99.6.
  const double t0 = st.BSTRT(k, lane, st.I) * 1.6_f - 0.8_f + st.TGSTRT(st.KNODE);
  if (t0 >= st.ISIM + 1) {
    st.DTF = st.DTF2 = 0.0f;
    st.STPFLG = 1;
    return wait(st);
  }
  const double d = st.ISIM + 1 - t0;
  // The step time is what remains of the second. ISIM 100 and t0 100.3 give DTF 0.7. Anything of 2
  // s or more falls back to 1.
  st.DTF = st.DTF2 = d < 2.0 ? float(d) : 1.0f;
  ++st.NSTART(lane);
  move(st, c);
}

// A motorcycle that stands behind a turner waiting at the front of its box lane passes it.
bool passesWaitingTurner(const EngineState &st) {
  if (st.KIND2 != kMotorcycle || st.V >= 10.0f || !isThrough(st.MOVE8) || st.I < 2)
    return false;
  const int front = baseMove(pack::vehicleMove(st.BOXCOD(st.KLINK, st.LANE, 1)));
  return (front <= 2 || front == 6 || front == 7) && st.BSPD(st.KLINK, st.LANE, 1) <= 1.0f;
}

// Stop at the end of the path: the conflicting stream goes first.
void yieldAtPathEnd(EngineState &st) {
  // A standing 8 ft leader placed 8 + XRC past the path end makes car following stop the vehicle
  // at the end of its path.
  st.CFPOS = st.X0 = float(st.MVDST1(st.MOVE2) + 8.0 + st.XRC);
  st.CFSPD = st.CFSPD0 = st.CFACC = 0.0f;
  st.LDRLEN = 8.0f;
  float dt = 0.0f;
  CARFOL(st, st.ACC, st.ACC2, 1, dt, 24);
  if (st.ACC2 < st.ACC) {
    st.ACC = st.ACC2;
    st.DTF = st.DTF2 = dt;
  }
  // Case 2 keeps the vehicle in the box even if it is close to the path end.
  BOXMOV(st, 2);
}

void move(EngineState &st, int c) {
  if (passesWaitingTurner(st)) {
    st.LGET = st.NEWLNK;
    st.NGET = st.NEWLAN;
    return BOXMOV(st, kLeave);
  }
  st.STPFLG = 0;
  const int limit = st.KIND2 == kMotorcycle ? st.NABR : st.NFRONT;
  // Records more than two behind the front group move as case 4 without any conflict check.
  if (st.I > limit + 2) {
    BOXMOV(st, 4);
    return nextRecord(st);
  }
  // Turns whose green protection is something other than kNoGreen, and that were not released at
  // green, check conflicts. The check can set STPFLG.
  if (st.MOVE8 <= 2 && c != kNoGreen && record(st, st.IBGO) != 1) {
    int conflictCase = 0;
    CONFCK(st, conflictCase);
  }
  // The stop test uses V^2 / 20, a braking distance at 10 ft/s^2.
  if (st.STPFLG == 1 && double(st.V) * st.V / 20.0 > st.MVDST1(st.MOVE2) - double(st.X))
    st.STPFLG = 0; // too close to stop before the end of its path
  switch (st.STPFLG) {
  case 0: {
    st.LGET = st.NEWLNK;
    st.NGET = st.NEWLAN;
    return followReceivingLane(st);
  }
  case 1:
    yieldAtPathEnd(st);
    break;
  case 3:
    writeLine(st, To::console, freeLine("ERROR IN PROBOX:GO TO LANE 9"));
    BOXMOV(st, 3);
    break;
  // Any other flag leaves the record unmoved for the step.
  default:
    break;
  }
  nextRecord(st);
}

void decide(EngineState &st, int j, int c) {
  if (st.KIND2 != kMotorcycle || st.KCTRL != kSignal)
    return move(st, c);
  const int ph = signalFor(st, j);
  if (ph == 0)
    return motorcycleWithoutGreen(st);
  if (ph != kGreen)
    return move(st, c);
  // Only movements up to 3 can have a two-stage waiting link.
  const int waitingLink = st.MOVE8 <= 3 ? st.TWOSTG(st.KLINK, st.MOVE8) : 0;
  if (waitingLink != 0)
    return toWaitingArea(st, waitingLink);
  motorcycleAtGreen(st, c);
}

// One pass over record I of the current box lane.
void processRecord(EngineState &st, int j, float width) {
  st.DTF = st.DTF2 = 1.0f;
  st.STPFLG = 0;
  // Skipped records still have a negative IBA17 reset to 0.
  if (record(st, st.IBTIM) == kSkipMark || record(st, st.IBA17) == kSkipMark) {
    if (record(st, st.IBA17) < 0)
      record(st, st.IBA17) = 0;
    ++st.I;
    return;
  }
  st.GONE = 0;
  st.LCDONE = 0;
  // Loading comes first, because abreast count, protection and lane choice all read the loaded
  // fields.
  loadBoxVehicle(st);
  st.WIDD = width;
  motorcyclesAbreast(st);
  st.NEWLNK = st.MOVTBL(st.KLINK, st.MOVE2);
  const int c = protection(st, j);
  chooseReceivingLane(st);
  countStoppedTime(st);
  st.GRDV = gradeAt(st, st.X);
  planAcceleration(st);
  decide(st, j, c);
}

[[noreturn]] void refuseCrowdedBox(EngineState &st) {
  refuse(st, {freeLine("ERROR: NUMBER OF VEHICLES inside intersection > 50"),
              freeLine("       in Lane=", st.LANE), freeLine("       of link=", st.KLINK)});
}

void moveBoxLane(EngineState &st, int j) {
  const int k = st.KLINK, lane = st.LANE;
  const int n = boxCount(st, k, lane);
  if (n > kBoxCapacity)
    refuseCrowdedBox(st);
  // Slots past the last record have their stop count, departure and release zeroed.
  for (int s = n + 1; s <= kBoxCapacity; ++s)
    st.IBSTOP(k, lane, s) = st.IBFREE(k, lane, s) = st.IBGO(k, lane, s) = 0;
  const float width = boxLaneWidth(st, lane);
  st.WIDD = width;
  st.NSTART(lane) = 0;
  if (n == 0)
    return;
  BOXABR(st, st.NABR);
  st.I = 1;
  st.KTIME = 0;
  // Every pass moves on to the next record or removes one, so a lane of 50 records takes at
  // most 50 passes.
  while (st.I <= boxCount(st, k, lane)) {
    processRecord(st, j, width);
    // KTIME counts passes that leave records still to process. Fifty such passes stop the run.
    if (st.I <= boxCount(st, k, lane) && ++st.KTIME >= kBoxCapacity)
      refuse(st, {FreeLine(" PROBOX KLINK LANE I=").integer(k).integer(lane).integer(st.I).str(),
                  freeLine(" KTIME > 50 in PROBOX at ISIM=", st.ISIM)});
  }
}

// --- U-turns ----------------------------------------------------------------------------------

// The U-turns of box lane 9 leave in their order at their expected departure into the
// receiving link of movement 8, or out of the network when there is none.
void releaseUTurns(EngineState &st) {
  const int k = st.KLINK;
  st.LANE = kUTurnLane;
  st.I = 1;
  // Slot 1 is always the next U-turn, because every release deletes it. The low four digits of
  // IBFREE give its expected departure second.
  while (boxCount(st, k, kUTurnLane) > 0 && st.IBFREE(k, kUTurnLane, 1) % 10000 <= st.ISIM) {
    loadBoxVehicle(st);
    st.NEWLNK = st.MOVTBL(k, kUTurn);
    st.IXNEW = receivingEntry(st);
    st.ISPNEW = st.ILENS2 = 0;
    st.ACC = 0.0f;
    st.GONE = 1;
    if (st.NEWLNK == 0) {
      BOXDEL(st);
      ++st.vehiclesLeft;
      continue;
    }
    st.NEWLAN = outermostLane(st, st.NEWLNK);
    LNKIN(st, 2);
    BOXDEL(st);
  }
}

// --- BOXMOV -----------------------------------------------------------------------------------

bool departuresCounted(const EngineState &st) {
  const int k = st.KLINK, lane = st.LANE;
  const int start = st.LUSTRT(k, lane);
  if (start == kNotMeasured || std::abs(start) >= st.ISIM)
    return false;
  const int measured = lane >= kBayLane ? st.KJDB2 : lane;
  const int end = st.REFT(k, measured);
  // More than three seconds past REFT, departures are counted only until NDEP reaches NDEPQ. REFT
  // 200 at ISIM 204 checks the counts, while ISIM 203 still counts.
  if (st.ISIM - end > kReftGrace && end < st.ISIM)
    return st.NDEP(k, measured) < st.NDEPQ(k, measured);
  return true;
}

void addBoxDelay(EngineState &st, double delay) {
  // Negative delays count as zero. The record's stopped steps go to STOPDB together with the
  // delay.
  st.TDELB(st.KLINK, st.LANE) = float(st.TDELB(st.KLINK, st.LANE) + std::max(0.0, delay));
  st.STOPDB(st.KLINK, st.LANE) =
      float(double(st.STOPDB(st.KLINK, st.LANE)) + record(st, st.IBSTOP));
}

void enterReceivingLane(EngineState &st) {
  st.GONE = 1;
  if (st.NEWLNK == 0) {
    BOXDEL(st);
    ++st.vehiclesLeft;
    return;
  }
  LNKIN(st, 2);
  BOXDEL(st);
}

} // namespace

void BOXMOV(EngineState &st, int CASE) {
  st.IXREC = receivingEntry(st);
  const bool measured = departuresCounted(st);
  const double v = st.V, acc = st.ACC;
  // When the speed would go below zero within the step, DTF becomes the time to stop. For example,
  // V = 4 and ACC = -8 give 0.5 s.
  if (v + acc < 0.0)
    st.DTF = float(-v / acc);
  const double dt = st.DTF;
  const double xn = st.X + v * dt + 0.5 * acc * dt * dt;
  st.IXNEW = roundInt(xn);
  const double vn = std::min(std::max(0.0, v + acc * st.DTF2), double(st.VDESC));
  st.ISPNEW = truncInt(10.0 * vn);
  st.ILENS2 = truncInt(10.0 * acc);
  if (st.LANE < kLane7 && measured)
    DETACT(st, float(truncInt(double(st.XSTOP) + st.X)), st.IXNEW + st.XSTOP);

  const int path = st.MVDST1(st.MOVE2);
  const int departure = record(st, st.IBFREE) % 10000;
  if (CASE == kLeave) {
    st.IXNEW = st.IXREC + 1;
    st.ISPNEW = st.ILENS2 = 0;
    if (measured)
      addBoxDelay(st, st.ISIM + (path - double(st.X)) / 5.0 - departure - 0.5);
    return enterReceivingLane(st);
  }
  if (CASE == 1 && st.IXNEW > path) {
    if (measured)
      addBoxDelay(st, double(st.ISIM) - departure);
    // The overshoot carries into the receiving link. For example, IXNEW 85 on an 80 ft path with
    // IXREC 12 gives 17.
    st.IXNEW = st.IXNEW - path + st.IXREC;
    return enterReceivingLane(st);
  }
  // A non-case-1 vehicle below 5 ft/s exactly at the path end is set to stand.
  if (CASE != 1 && st.ISPNEW < 50 && st.IXNEW == path)
    st.ISPNEW = st.ILENS2 = 0;
  BOXFND(st);
}

void PROBOX(EngineState &st) {
  st.ACALL = 1;
  const int j = legSlot(st);
  releaseAtGreen(st, j);
  for (st.LANE = 1; st.LANE <= kCrossingLanes; ++st.LANE)
    moveBoxLane(st, j);
  // U-turns go last and leave LANE at 9.
  releaseUTurns(st);
}

} // namespace drovik
