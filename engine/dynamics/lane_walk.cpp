#include "dynamics/lane_walk.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "control/real_math.h"
#include "control/signals.h"
#include "dynamics/bus_routes.h"
#include "dynamics/buses.h"
#include "dynamics/car_following.h"
#include "dynamics/detectors.h"
#include "dynamics/holding_lane.h"
#include "dynamics/lane_changes.h"
#include "dynamics/lane_measurement.h"
#include "dynamics/link_end.h"
#include "dynamics/motorcycle_rows.h"
#include "dynamics/vehicle_advance.h"
#include "dynamics/vehicle_lists.h"

#include <algorithm>
#include <cmath>

namespace drovik {

namespace {

constexpr int kMotorcycle = 1, kBus = 4;
constexpr int kHoldingLane = 9;
constexpr int kAllMovements = 8;
// Signal indications a lane sees.
constexpr int kShowsGreen = 1, kShowsYellow = 2, kShowsRed = 3;
constexpr int kSkipMark = 99999; // a record the walk passes over
constexpr int kMaxIterations = 1000;
constexpr int kNoLimit = 999999;

int vehicles(const EngineState &st) { return st.VEHCOD(st.KLINK, st.LANE, 0); }

float lengthOf(const EngineState &st, int slot) {
  return float(pack::lengthTenths(st.IVLEN(st.KLINK, st.LANE, slot)) * 0.1_f);
}

// Space ahead of the vehicle up to where its leader (slot I - 1) stood one second of travel
// back: its position less its speed and length.
float gapToLeader(const EngineState &st) {
  const int k = st.KLINK, lane = st.LANE, l = st.I - 1;
  return float(double(st.IVPOS(k, lane, l)) - st.VSPD(k, lane, l) - st.X - lengthOf(st, l));
}

// --- Lane steps -------------------------------------------------------------------------------

// Capacity check, the motorcycle tail flag and the marks of the free slots.
void prepareLane(EngineState &st) {
  const int k = st.KLINK, lane = st.LANE, nv = vehicles(st);
  if (nv > kLaneCapacity)
    requireRoom(st, k, lane);
  st.MCTAIL = 0;
  for (int i = std::max(nv - 10, 1); nv > 10 && i <= nv; ++i)
    if (pack::vehicleKind(st.VEHCOD(k, lane, i)) == kMotorcycle)
      st.MCTAIL = 1;
  st.IFLG3.clearAbove(k, lane, nv);
  st.IFLG4.clearAbove(k, lane, nv);
  st.ISTOPT.clearAbove(k, lane, nv);
  st.IFLG8.clearAbove(k, lane, nv);
  st.IVA17.clearAbove(k, lane, nv);
  for (int i = 1; lane <= 7 && i <= nv; ++i)
    st.IVFLG(k, lane, i) = 0;
}

// Yellow ends two seconds into it when the lane's cycle closes.
double yellowEndMark(const EngineState &st) {
  return double(st.TYSTRT(st.KNODE)) + st.TYEL(st.KNODE, st.IPHCUR(st.KNODE), st.IPLAN(st.KNODE)) -
         2.0;
}

bool twoSecondsIntoYellow(const EngineState &st) {
  return st.ISIM == truncInt(st.TYSTRT(st.KNODE) + 2.0);
}

// An empty lane closes its cycle two seconds into a yellow of the usual length; a longer
// yellow only starts a new cycle.
void closeEmptyLane(EngineState &st) {
  if (st.LSIG != kShowsYellow || st.ISIM != truncInt(st.TYSTRT(st.KNODE)) + 2)
    return;
  const double yw = yellowEndMark(st);
  if (yw <= st.ISIM && st.ISIM <= yw + 1.0 && laneMeasuring(st, st.KLINK, st.LANE))
    closeCycle(st, st.LANE, truncInt(yw + 2.0));
  else
    resetCycle(st, st.LANE);
}

// --- Vehicle steps ------------------------------------------------------------------------------

void loadCurrentVehicle(EngineState &st) {
  const int k = st.KLINK, lane = st.LANE, i = st.I;
  st.GONE = st.BUSGONE = st.LCDONE = 0;
  st.LCKIND = 0;
  st.DTF = st.DTF2 = 1.0f;
  st.NN = i;
  VEHGET(st, k, lane);
  takeFetchedVehicle(st);
  st.IXC = st.IPOSG;
  st.XLENSC = float(st.ILENS * 0.1_f);
  st.VDESC = st.VDES(k, lane, i);
  st.IVDES2 = truncInt(10.0 * st.VDESC);
  st.SEN2 = st.VSENS(k, lane, i);
  st.CFPOS = 99999.0f;
  st.CFSPD = 99.0f;
  st.LDRLEN = 15.0f;
}

// Motorcycles abreast in one row of the lane at its width in this step.
void laneRows(EngineState &st) {
  st.XABR = rowCapacity(st, st.WIDL(st.KLINK, st.LANE));
  st.NABR = motorcyclesAbreast(st.XABR, st.SEN2);
}

// The last vehicle of a moving queue near the line drives like an average driver at the
// link's free-flow speed.
void lastOfQueue(EngineState &st) {
  const int nv = vehicles(st);
  if (st.I == nv && st.I != 1 && double(st.XSTOP) - st.X < 1000.0 &&
      st.VSPD(st.KLINK, st.LANE, st.I - 1) > 0.0f && st.SEN2 > 1.0f) {
    st.SEN2 = 1.0f;
    st.VDESC = float(st.IFFS(st.KLINK) * 1.47_f);
  }
}

// Where the leader of a vehicle in lane 1 stood one second earlier.
void traceLeader(EngineState &st) {
  const int k = st.KLINK, i = st.I;
  const int pos = st.IVPOS(k, 1, i);
  if (st.LANE != 1 || pos <= 200 || st.XSTOP - pos <= 200 || i == vehicles(st) || i == 1)
    return;
  const int l = i - 1;
  const double a = pack::lastAccelTenths(st.IVLEN(k, 1, l)) * 0.1_f;
  st.XTGT = float(st.IVPOS(k, 1, l) - (0.5 * a + std::max(0.0, st.VSPD(k, 1, l) - a)));
  st.LDRLEN = lengthOf(st, l);
}

bool queuedBehindLeader(const EngineState &st) {
  const int k = st.KLINK, lane = st.LANE, l = st.I - 1;
  if (st.IFLG4(k, lane, l) != 1 && st.VSPD(k, lane, l) >= 10.0f)
    return false;
  const float g = gapToLeader(st);
  const float v = st.V;
  return (v <= 12.0f && g < 25.0f) || (v <= 12.0f && g < 45.0f && st.XLENSC <= 0.0f) ||
         (g < 50.0f && v <= 17.0f && st.IFLG3(k, lane, l) == 1);
}

void queueState(EngineState &st) {
  const int k = st.KLINK, lane = st.LANE, i = st.I;
  const bool queued =
      i == 1 ? st.V < 10.0f && double(st.X) > st.XSTOP - 10.0 : queuedBehindLeader(st);
  st.IFLG3(k, lane, i) = st.IFLG4(k, lane, i) = queued ? 1 : 0;
  if (queued && laneMeasured(st, k, lane))
    ++st.ISTOPT(k, lane, i);
}

// --- Buses --------------------------------------------------------------------------------------

// A bus dwelling in its lane counts its dwell down; when it ends the bus leaves through the
// passing lane or gets its next stop.
void dwell(EngineState &st) {
  const int k = st.KLINK, lane = st.LANE, i = st.I;
  st.IDWL2 -= 1;
  st.IVTIM(k, lane, i) = -pack::packIvtim(st.LINE2, st.IDWL2, st.ITIM2);
  const int stop = st.INSTOP(k, lane, i);
  if (stop < 1) {
    // Without a stop the dwell has nothing to end at: only the count goes on.
    writeLine(st, To::console, FreeLine("ERROR: at bus stop but there is no stop").str());
    writeLine(st, To::console,
              FreeLine("      IN SIGCON KLINK LANE I=").integer(k).integer(lane).integer(i).str());
  } else if (st.IDWL2 == 0) {
    if (st.BUSLNK == 0 && st.BSBYP(k, stop) != 0) {
      BUSBYP(st, stop);
    } else {
      st.LCDONE = 0;
      st.IVFLG(k, lane, i) = 0;
    }
    if (st.LCDONE == 0)
      BSTNXT(st, stop, k, lane, i);
  }
  if (laneMeasured(st, k, lane) && lane < 7) {
    st.ISPNEW = 0;
    st.IXNEW = truncInt(st.X);
    DETACT(st, st.X, st.IXNEW);
  }
}

void advanceBus(EngineState &st) {
  int code = kBusAdvance;
  ADVVEH(st, code, st.XSTOP, st.LANE);
}

// The lanes a bus may change into by its lane code.
void busLaneRange(EngineState &st) {
  const int k = st.KLINK;
  switch (st.BUSLC) {
  case -1:
    st.LCLO = st.MVLOB(k, st.MOVE2);
    st.LCHI = st.MVHIB(k, st.MOVE2);
    break;
  case 1:
    st.LCLO = st.LCHI = st.LANE - 1;
    break;
  case 2:
    st.LCLO = st.LCHI = st.LANE + 1;
    break;
  default:
    st.LCLO = st.MVLOB(k, st.MOVE2);
    st.LCHI = std::min(st.MVHIB(k, st.MOVE2), st.BUSLNK);
  }
}

// Returns true when the bus's step is over; false sends it on like any other vehicle.
bool busStep(EngineState &st) {
  const int k = st.KLINK, lane = st.LANE, i = st.I;
  if (st.IDWL2 > 0) {
    dwell(st);
    return true;
  }
  const int stop = st.INSTOP(k, lane, i);
  float p = 0.0f;
  if (stop != 0) {
    const int nb = st.BSTOP(k, stop) / 10000; // berths, signed by the kind of stop
    st.LCASE = nb;
    if (nb == 0)
      BUSARR(st, st.LCASE, stop, p);
    else if (nb < 0)
      DWLTIM(st, st.LCASE, stop, nb, p);
    else
      BUSSTP(st, st.LCASE, stop, nb, p);
    if (st.LCASE == 0)
      refuse(st, {FreeLine("ERROR: LCASE for bus treatment ").str(),
                  FreeLine("       should not be 0").str()});
    if (st.LCASE == -1)
      return true;
    ACCSTP(st, p);
    if (st.LCASE == 1) {
      advanceBus(st);
      return true;
    }
    st.BUSLC = st.IXWOUT(k) + 10 < st.X ? 1 : 0;
  } else if (st.IXWOUT(k) + 10 < st.X) {
    BUSLAN(st, p);
  } else {
    st.BUSLC = 0;
  }
  st.LCDONE = 0;
  if (st.BUSLC != 0) {
    busLaneRange(st);
    LCDEC(st);
    if (st.LCDONE != 0)
      return true;
  }
  if (st.INSTOP(k, lane, i) != 0) {
    advanceBus(st);
    return true;
  }
  return false;
}

// --- Cycle queue ------------------------------------------------------------------------------

void markQueueGrowth(EngineState &st) {
  ++st.QCNT2(st.KLINK, st.LANE);
  st.IFLG8(st.KLINK, st.LANE, st.I) = 1;
}

// The cycle's maximum queue: the front vehicle standing at the line, then each queued vehicle
// joining the back of the queue.
void measureQueue(EngineState &st) {
  const int k = st.KLINK, lane = st.LANE, i = st.I;
  if (st.QNEW(k, lane) != 1)
    return;
  if (i == 1) {
    if (st.V < 3.0f && st.XSTOP - st.IVPOS(k, lane, 1) < 5) {
      st.QNOW(k, lane) = truncInt(double(st.XSTOP) - st.IVPOS(k, lane, 1) + st.XLENC);
      if (st.QNOW(k, lane) > st.QMAXC(k, lane)) {
        st.QMAXC(k, lane) = st.QNOW(k, lane);
        markQueueGrowth(st);
      }
    }
    return;
  }
  if (st.IFLG4(k, lane, i - 1) != 1 || st.VSPD(k, lane, i - 1) >= 10.0f)
    return;
  if (st.V >= 10.0f || gapToLeader(st) >= 20.0f)
    return;
  const double q = double(st.XSTOP) - st.IVPOS(k, lane, i) + st.XLENC;
  const int growth = truncInt(q - st.QMAXC(k, lane));
  // A vehicle more than its length + 25 ft behind the queue's end does not extend it.
  if (growth > 0 && growth < double(st.XLENC) + 25.0) {
    st.QMAXC(k, lane) = st.QNOW(k, lane) = truncInt(q);
    markQueueGrowth(st);
  }
}

void countQueued(EngineState &st) {
  const int k = st.KLINK, lane = st.LANE, i = st.I;
  if (st.ISIM < st.TCOUNT(k, lane))
    return;
  if (st.IFLG4(k, lane, i) == 1) {
    st.CNT4(k, lane) += 1.0f;
    st.LDONE(k, lane) = 1;
  }
  if (st.IFLG8(k, lane, i) == 1)
    st.CNT8(k, lane) += 1.0f;
}

// Two seconds into the yellow the queue seen now counts, and the last vehicle closes the cycle.
void queueAtYellow(EngineState &st) {
  const int k = st.KLINK, lane = st.LANE;
  if (st.LSIG != kShowsYellow || !twoSecondsIntoYellow(st))
    return;
  if (!laneMeasuring(st, k, lane)) {
    resetCycle(st, lane);
    return;
  }
  if (st.QNOW(k, lane) >= st.QMAXC(k, lane)) {
    st.QMAXC(k, lane) = st.QNOW(k, lane);
    markQueueGrowth(st);
  }
  if (st.I == vehicles(st))
    closeCycle(st, lane, truncInt(yellowEndMark(st) + 3.0));
}

void moveVehicle(EngineState &st) {
  loadCurrentVehicle(st);
  laneRows(st);
  st.RANYY = currentDriverRank(st);
  lastOfQueue(st);
  traceLeader(st);
  queueState(st);
  st.NEWLNK = st.MOVE2 >= 1 ? st.MOVTBL(st.KLINK, st.MOVE2) : 0;
  st.ACALL = 2;
  st.GRDV = gradeAt(st, st.X);
  accelerationCapability(st);
  if (st.KIND2 == kBus && busStep(st))
    return;
  measureQueue(st);
  countQueued(st);
  queueAtYellow(st);
  st.LIMPOS = kNoLimit;
  if (st.movementDecision)
    st.movementDecision(st, st.LIMPOS);
  else
    MOVDEC(st, st.LIMPOS);
}

bool passedOver(EngineState &st) {
  const int k = st.KLINK, lane = st.LANE, i = st.I;
  if (st.IVA17(k, lane, i) != kSkipMark && st.IVTIM(k, lane, i) != kSkipMark)
    return false;
  if (st.IVA17(k, lane, i) < 0)
    st.IVA17(k, lane, i) = 0;
  return true;
}

[[noreturn]] void overcongested(EngineState &st) {
  refuse(st,
         {FreeLine(" SIGCON KLINK LANE I=").integer(st.KLINK).integer(st.LANE).integer(st.I).str(),
          FreeLine("  KTIME > 1000 at ISIM=").integer(st.ISIM).str(),
          FreeLine("  OVERCONGESTED").str()});
}

// Front to back; a record that left the lane leaves the next vehicle in its slot.
void walkVehicles(EngineState &st) {
  MCROWS(st, st.NABR);
  st.KTIME = 1;
  st.I = 1;
  while (st.I <= vehicles(st)) {
    if (passedOver(st)) {
      ++st.I;
      continue;
    }
    moveVehicle(st);
    if (st.GONE != 1 && st.LCDONE != 1 && st.BUSGONE != 1)
      ++st.I;
    if (st.I > vehicles(st))
      return;
    if (++st.KTIME > kMaxIterations)
      overcongested(st);
  }
}

} // namespace

float gradeAt(const EngineState &st, float x) {
  const int k = st.KLINK;
  for (int j = 1; j <= std::min(st.NGRAD(k), 6); ++j)
    if (st.GRDBEG(k, j) < x && x <= st.GRDEND(k, j))
      return st.GRADE(k, j);
  return 0.0f;
}

int laneSignal(EngineState &st) {
  const int node = st.KNODE;
  if (node < 1 || node > st.NINT || st.KCTRL != 1)
    return 0;
  if (st.IPHCUR(node) == st.D7PH)
    return kShowsRed;
  // The lane's base movements; 8 in front (and lane 7) stands for all of them.
  int codes[4] = {kAllMovements, 0, 0, 0};
  if (st.LANE != 7)
    for (int j = 1; j <= 4; ++j) {
      const int c = pack::movementCode(st.LANMOV(st.KLINK, st.LANE), j);
      codes[j - 1] = baseMove(c);
    }
  const bool all = codes[0] == kAllMovements;
  const int e = st.KLINK == st.KIN2 ? 2 : 1;
  const int state = st.ISTATE(node);
  int lsig = kShowsRed;
  for (int n = 0; n < (all ? 7 : 4); ++n) {
    const int m = all ? n + 1 : codes[n];
    if (m < 1 || m > 7 || st.GRNFLG(node, st.KLEG, e, m) != 1)
      continue;
    if (state == kGreen)
      return kShowsGreen;
    lsig = std::min(lsig, state == kYellow ? kShowsYellow : kShowsRed);
  }
  return lsig;
}

void SIGCON(EngineState &st) {
  BUSOUT(st);
  const int k = st.KLINK;
  for (int lane = 1; lane <= 9; ++lane) {
    st.LANE = lane;
    prepareLane(st);
    if (lane == 8)
      continue;
    if (lane == kHoldingLane) {
      HOLDIN(st);
      continue;
    }
    st.QNOW(k, lane) = 0;
    st.LSIG = laneSignal(st);
    if (st.LSIG == kShowsYellow) {
      st.YELSTP(k, lane) = 1;
      st.STRFLG(k) = 0;
    }
    if (vehicles(st) == 0)
      closeEmptyLane(st);
    else
      walkVehicles(st);
  }
}

} // namespace drovik
