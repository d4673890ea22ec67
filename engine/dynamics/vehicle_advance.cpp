#include "dynamics/vehicle_advance.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "control/real_math.h"
#include "dynamics/box_lists.h"
#include "dynamics/detectors.h"
#include "dynamics/lane_measurement.h"
#include "dynamics/receiving_lane_entry.h"
#include "dynamics/vehicle_lists.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace drovik {

namespace {

constexpr int kHoldingLane = 9;
// Lanes 1..6 run along the street; 7 is the motorcycle lane.
constexpr int kLastStreetLane = 6;
constexpr int kBoxLane9 = 9;
constexpr int kNoTime = 999999;
// After the lane's measurement end REFT, departures count for the flow for three more seconds.
constexpr int kReftGrace = 3;
// The lane (link 18, lane 1) whose pocket departures are traced in kombout.txt.
constexpr int kTracedLink = 18;

// --- A. Common update ----------------------------------------------------------------------------

double stepFraction(EngineState &st) {
  if (std::abs(st.ITIM2 - st.ISIM) < 2 && std::abs(st.X) < 0.2f)
    st.DTF = 0.5f; // entered the link in this or the last step and stands at its start
  if (double(st.V) + st.ACC < 0.0)
    st.DTF = float(-double(st.V) / st.ACC); // stops within the step
  return st.DTF;
}

// A stopped vehicle within 2 ft of the place behind its leader moves up to it.
void closeUp(EngineState &st) {
  if (st.I <= 1 || st.VADV != 0.0f)
    return;
  const int ahead = st.I - 1;
  const float lh = float(pack::lengthTenths(st.IVLEN(st.KLINK, st.LANE, ahead)) * 0.1_f);
  st.LDRLEN = lh;
  const float r = float(double(st.IVPOS(st.KLINK, st.LANE, ahead)) - lh - st.XRC);
  if (r > st.XADV && double(r) - st.XADV <= 2.0)
    st.XADV = r;
}

void commonUpdate(EngineState &st, int limpos) {
  if (double(st.V) + st.ACC > st.VDESC)
    st.ACC = float(std::max(double(st.VDESC) - st.V, -3.0));
  const double dt = stepFraction(st);
  const double v = st.V, x = st.X;
  st.XADV = float(std::max(x, x + v * dt + 0.5 * st.ACC * dt * dt));
  st.VADV = float(std::max(0.0, v + st.ACC * dt));
  closeUp(st);
  st.IXNEW = roundInt(st.XADV);
  if (st.VADV <= 10.0f && (st.IXNEW >= limpos || limpos - st.IXNEW < 3)) {
    st.VADV = 0.0f;
    st.ACC = 0.0f;
    st.IXNEW = limpos;
  }
  st.ISPNEW = truncInt(10.0 * st.VADV);
  st.ILENS2 = truncInt(10.0 * st.ACC);
  st.VSPD(st.KLINK, st.LANE, st.I) = st.VADV;
  if (double(st.XSTOP) - st.XADV < 15.0 && st.TFIRST(st.KLINK, st.LANE) == kNoTime)
    st.TFIRST(st.KLINK, st.LANE) = st.ISIM;
  if (st.LANE <= 6 && laneMeasured(st, st.KLINK, st.LANE))
    DETACT(st, st.X, st.IXNEW);
}

// --- Moves out of the lane -----------------------------------------------------------------------

// Into another lane of the same link; the walk finds the next vehicle in the same slot.
void shiftWithinLink(EngineState &st, int lane) {
  st.NEWLNK = st.KLINK;
  st.NEWLAN = lane;
  LNKIN(st, 1);
  VEHDEL(st);
  st.BUSGONE = 1;
}

// A lane change under way completes once the vehicle passes its completion point.
bool completesBayEntry(EngineState &st, int icode) {
  if (st.NEBOR == 0 || st.LCKIND == 0 || st.LCXPOS == 0.0f || st.IXNEW <= st.LCXPOS)
    return false;
  if (icode != kToPocketOrBay)
    shiftWithinLink(st, st.NEBOR);
  else if (st.IXNEW > st.XSTOP - st.PKTLEN)
    shiftWithinLink(st, 1);
  else if (st.IXNEW > st.XSTOP - st.RBAYLEN)
    shiftWithinLink(st, 2);
  else
    VEHSRT(st);
  return true;
}

// --- C, D. Crossing time and departure record ----------------------------------------------------

// When the vehicle's rear crosses the stop line, s after the start of the step. A vehicle that
// cannot reach it at its acceleration is given `far` or `near` s by the distance.
float crossingTime(const EngineState &st, float far, float near) {
  double d = double(st.XSTOP) - (double(st.X) - st.XLENC);
  if (d <= 0.0)
    d = 0.01;
  const double v = st.V, acc = st.ACC;
  if (std::abs(acc) >= 1.0) {
    const double q = v * v + 2.0 * acc * d;
    if (q > 0.0)
      return float((std::sqrt(q) - v) / acc);
    return d > 10.0 ? far : near;
  }
  if (v != 0.0)
    return float(d / v);
  return float(std::sqrt(2.0 * d) / (st.KIND2 <= 2 ? 7.0 : 4.0));
}

void recordDeparture(EngineState &st, int icode) {
  const int k = st.KLINK, lane = st.LANE, i = st.I;
  if (!laneMeasured(st, k, lane))
    return;
  const double t = st.ISIM + double(st.TCROSS);
  const int length = pack::freeLinkLength(st.ITFREE(k, lane, i));
  const int freeArrival = st.ITFARR(k, lane, i);
  const bool beforeEnd = st.ISIM - st.REFT(k, lane) <= kReftGrace;
  ++st.NDEP(k, lane);
  if (st.LSIG == 1 && st.IFLG3(k, lane, i) != 1 && beforeEnd)
    ++st.NDEPG(k, lane);
  const double delay = t - freeArrival - 0.5;
  if (icode == kPocketCross && k == kTracedLink && lane == 1)
    writeLine(st, To::report,
              FreeLine("I ED APP=").integer(i).integer(freeArrival).real(delay).str());
  st.TDELAY(k, lane) = float(st.TDELAY(k, lane) + std::max(0.0, delay));
  st.STOPD(k, lane) = float(double(st.STOPD(k, lane)) + st.ISTOPT(k, lane, i));
  if (length == 0)
    writeLine(
        st, To::console,
        FreeLine(icode == kExitNetwork ? "ERROR DT=0 KLINK Lane=" : "ERROR 2 DT=0 KLINK,LANE=")
            .integer(k)
            .integer(lane)
            .str());
  if (!beforeEnd)
    return;
  ++st.NDEP4(k, lane);
  // A record without its link length is timed over the current link.
  const int over = length != 0 ? length : st.XSTOP;
  if (over > 0)
    st.SUMINV(k, lane) = float(st.SUMINV(k, lane) + (t - st.ITIM2) / over);
}

// The vehicle leaves its lane over the stop line in this step.
void cross(EngineState &st, int icode, float tcross) {
  st.GONE = 1;
  st.TCROSS = tcross;
  recordDeparture(st, icode);
}
void cross(EngineState &st, int icode) { cross(st, icode, crossingTime(st, 2.0f, 1.0f)); }

// --- E. Discharge cases --------------------------------------------------------------------------

void exitNetwork(EngineState &st) {
  if (st.IXNEW <= st.XSTOP)
    return VEHSRT(st);
  cross(st, kExitNetwork, crossingTime(st, 2.5f, 1.5f));
  VEHDEL(st);
  ++st.vehiclesLeft;
}

void stopAtLine(EngineState &st) {
  if (st.ISPNEW < 10)
    st.ISPNEW = st.ILENS2 = 0;
  VEHSRT(st);
}

void pocketCross(EngineState &st) {
  if (st.IXNEW <= st.XSTOP)
    return VEHSRT(st);
  st.IXREC = st.MOVGEO(st.KLINK, st.MOVE2) % 1000 + st.PKTLEN;
  st.IXNEW = st.IXNEW - st.XSTOP + st.IXREC;
  cross(st, kPocketCross);
  LNKIN(st, 1);
  VEHDEL(st);
}

// Past the bay's entry a lane of the street steps down one lane toward the bay. The bay lane
// waits for the pocket, and so does the motorcycle lane: it runs along the right-hand side, and
// lane 6 is no neighbour of it.
void toPocketOrBay(EngineState &st) {
  const bool streetLane = st.LANE > 2 && st.LANE <= kLastStreetLane;
  if (st.IXNEW > st.XSTOP - st.PKTLEN)
    shiftWithinLink(st, 1);
  else if (st.IXNEW > st.XSTOP - st.RBAYLEN && streetLane)
    shiftWithinLink(st, st.LANE - 1);
  else
    VEHSRT(st);
}

void toBoxLane9(EngineState &st) {
  if (st.IXNEW <= st.XSTOP)
    return VEHSRT(st);
  st.IXNEW = st.LEGLOK;
  st.ISPNEW = st.ILENS2 = 0;
  st.NEWLNK = st.KLINK;
  st.NEWLAN = kBoxLane9;
  cross(st, kToBoxLane9, 2.5f);
  BOXIN(st, st.ISIM);
  VEHDEL(st);
}

// Into box lane `lane` (case 8) or the lane the caller set (case 7) while the vehicle is on
// the path of its movement; past the path's end case 8 goes on into the receiving link.
void intoBox(EngineState &st, int &icode, int boxLane) {
  if (st.IXNEW <= st.XSTOP)
    return VEHSRT(st);
  const int path = st.MVDST1(st.MOVE2);
  if (st.IXNEW > st.XSTOP + path) {
    icode = kToBoxLane;
    cross(st, icode);
    st.IXNEW = st.IXNEW - st.XSTOP - path + st.IXREC;
    st.NEWLAN = st.RCVLAN(st.KLINK, st.MOVE2, st.LANE, st.KIND2);
    LNKIN(st, 1);
    VEHDEL(st);
    return;
  }
  cross(st, icode);
  if (icode == kToBoxLane)
    st.NEWLAN = boxLane;
  st.IXNEW -= st.XSTOP;
  st.NEWLNK = st.KLINK;
  BOXIN(st, st.ISIM);
  VEHDEL(st);
}

// Box lane of a motorcycle: its own approach's, or the least filled waiting lane of the
// two-stage turn's waiting link.
void chooseMotorcycleBox(EngineState &st) {
  st.NEWLNK = st.TWOSTG(st.KLINK, st.MOVE8);
  if (st.NEWLNK == 0) {
    st.NEWLNK = st.KLINK;
    st.NEWLAN = st.LANE;
    return;
  }
  st.NEWLAN = st.MCBOX(st.NEWLNK) / 10;
  int fewest = 99999;
  for (int j = 1; j <= 6; ++j) {
    if (st.MVLEN1(st.NEWLNK, j) != 0.0f && st.BOXCOD(st.NEWLNK, j, 0) < fewest) {
      fewest = st.BOXCOD(st.NEWLNK, j, 0);
      st.NEWLAN = j;
    }
  }
  st.TSNEXT = st.TSMOV(st.KLINK, st.MOVE2);
}

void motorcycleBox(EngineState &st, int icode) {
  if (st.IXNEW <= st.XSTOP)
    return VEHSRT(st);
  chooseMotorcycleBox(st);
  const float tcross = icode == kMotorcycleWait
                           ? float((double(st.XSTOP) - st.X0 + st.XLENC) / 10.0)
                           : crossingTime(st, 2.0f, 1.0f);
  cross(st, icode, tcross);
  // In the waiting area of a two-stage left turn the motorcycle goes on with the movement of
  // the second stage, as it does when it reaches the area through the stop line.
  if (st.NEWLNK != st.KLINK && st.TSNEXT != 0)
    st.MOVE2 = st.TSNEXT;
  st.IXNEW = 10;
  st.ISPNEW = st.ILENS2 = 0;
  BOXIN(st, st.ISIM);
  VEHDEL(st);
}

void twoStageTurn(EngineState &st) {
  if (st.IXNEW <= st.XSTOP)
    return VEHSRT(st);
  st.NEWLNK = st.TWOSTG(st.KLINK, st.MOVE8);
  cross(st, kTwoStageTurn, 0.5f);
  st.MOVE2 = st.TSNEXT;
  st.IXNEW = 10;
  st.ISPNEW = st.ILENS2 = 0;
  BOXIN(st, st.ISIM + 5);
  VEHDEL(st);
}

// The vehicle waits in the holding lane of NEWLNK at the end of the crossing width.
void toHoldingLane(EngineState &st) {
  if (st.IXNEW <= st.XSTOP)
    return VEHSRT(st);
  const int k = st.KLINK, lane = st.LANE, i = st.I, link = st.NEWLNK;
  requireRoom(st, link, kHoldingLane);
  cross(st, kToHoldingLane, 1.5f);
  const int n = ++st.VEHCOD(link, kHoldingLane, 0);
  st.IXNEW = st.IXWOUT(link);
  st.ISPNEW = st.ILENS2 = 0;
  st.IVPOS(link, kHoldingLane, n) = st.IXNEW;
  st.VEHCOD(link, kHoldingLane, n) = pack::packVehcod(st.KIND2, st.MOVE2, st.IR2);
  st.VSPD(link, kHoldingLane, n) = st.VSPD(k, lane, i);
  st.VDES(link, kHoldingLane, n) = st.VDES(k, lane, i);
  st.VDES0(link, kHoldingLane, n) = st.VDES0(k, lane, i);
  st.VSENS(link, kHoldingLane, n) = st.VSENS(k, lane, i);
  st.IVSEN(link, kHoldingLane, n) = pack::packIvsen(st.ISEN2, st.ISENL2);
  st.IVLEN(link, kHoldingLane, n) = pack::packIvlen(st.ILEN2, 0);
  st.IVTIM(link, kHoldingLane, n) = pack::movedMark(st.IVTIM(k, lane, i));
  st.ITFREE(link, kHoldingLane, n) = 1;
  st.ITFARR(link, kHoldingLane, n) = 1;
  st.IVA17(link, kHoldingLane, n) = -1;
  // The vehicle keeps its identity and stop; the held record starts without queue or
  // lane-change marks.
  st.IVID(link, kHoldingLane, n) = st.IVID(k, lane, i);
  st.ISTOPT(link, kHoldingLane, n) = st.ISTOPT(k, lane, i);
  st.INSTOP(link, kHoldingLane, n) = st.INSTOP(k, lane, i);
  st.IVFLG(link, kHoldingLane, n) = 0;
  st.IFLG3(link, kHoldingLane, n) = st.IFLG4(link, kHoldingLane, n) = 0;
  st.IFLG8(link, kHoldingLane, n) = 0;
  VEHDEL(st);
}

void pocketLane(EngineState &st, int icode) {
  if (st.IXNEW > st.XSTOP) {
    cross(st, icode, 1.5f);
    st.IXNEW = st.IXWOUT(st.NEWLNK) + st.PKTLEN + st.IXNEW - st.XSTOP;
    LNKIN(st, 1);
    VEHDEL(st);
  } else if (st.IXNEW > st.XSTOP - st.PKTLEN) {
    shiftWithinLink(st, 1);
  } else {
    VEHSRT(st);
  }
}

void busAtStop(EngineState &st) {
  st.IDWL2 -= 1;
  st.IXNEW = st.XST;
  st.ISPNEW = st.ILENS2 = 0;
  VEHSRT(st);
}

} // namespace

void ADVVEH(EngineState &st, int &ICODE, int LIMPOS, int BLANE) {
  commonUpdate(st, LIMPOS);
  if (completesBayEntry(st, ICODE))
    return;
  switch (ICODE) {
  case kExitNetwork:
    return exitNetwork(st);
  case kStopAtLine:
    return stopAtLine(st);
  case kPocketCross:
    return pocketCross(st);
  case kToPocketOrBay:
    return toPocketOrBay(st);
  case kToBoxLane9:
    return toBoxLane9(st);
  case kYieldPoint:
  case kToBoxLane:
    return intoBox(st, ICODE, BLANE);
  case kMotorcycleBox:
  case kMotorcycleWait:
    return motorcycleBox(st, ICODE);
  case kTwoStageTurn:
    return twoStageTurn(st);
  case kToHoldingLane:
    return toHoldingLane(st);
  case kPocketLane:
  case kPocketPass:
    return pocketLane(st, ICODE);
  case kBusAtStop:
    return busAtStop(st);
  default: // kAdvance, kBusAdvance
    return VEHSRT(st);
  }
}

} // namespace drovik
