/*
 * Decides what the current vehicle does at the stop line of its approach and hands the chosen
 * discharge case to ADVVEH. stopLineCase derives MOVE8 and NEWLNK from MOVE2. decide then branches
 * by situation: past the last intersection, a divided right-turn pocket, movement 8, red, yellow
 * or green. At green, start-up departure times are set once per green and a conflicting vehicle
 * may yield inside the box. Leaders come either from loadLeader with CARFOL, which lowers ACC and
 * the step fractions, or from GETBOX. Several paths leave NEWLAN, NEWLNK, STPFLG, IXREC and LIMPOS
 * in EngineState for the advance. RCVLAN entries are filled by ASSIGN the first time they are read
 * as 0.
 */
#include "dynamics/stop_line.h"

#include "control/engine_state.h"
#include "control/legs.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "control/random.h"
#include "control/real_math.h"
#include "dynamics/box_lists.h"
#include "dynamics/car_following.h"
#include "dynamics/conflicts.h"
#include "dynamics/link_end.h"
#include "dynamics/motorcycle_rows.h"
#include "dynamics/receiving_lane.h"
#include "dynamics/vehicle_advance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace drovik {

namespace {

constexpr int kMotorcycle = 1, kCar = 2;
constexpr int kRight = 6, kAllMovements = 8, kRightExpress = 14, kLeftExpress = 12;
constexpr int kShowsGreen = 1, kShowsYellow = 2, kShowsRed = 3;
constexpr int kMotorcycleLane = 7, kBoxLane9 = 9;
// The decision has advanced the vehicle itself.
constexpr int kAdvanced = 0;

// Movements above 8 map to their base. Example: 14 maps to 6 and 12 maps to 4.
int baseMove(int m) { return m > kAllMovements ? m - kAllMovements : m; }

float boxLength(const EngineState &st, int link, int lane, int slot) {
  return float(pack::lengthTenths(st.IBLEN(link, lane, slot)) * 0.1_f);
}

// Returned as a reference so that callers can both test and read the stored lane.
int &receivingLane(EngineState &st) { return st.RCVLAN(st.KLINK, st.MOVE2, st.LANE, st.KIND2); }

// An entry of 0 means the lane is not yet assigned. ASSIGN fills it, and may change MOVE2 for a
// pocket vehicle.
void ensureReceivingLane(EngineState &st) {
  if (receivingLane(st) == 0)
    ASSIGN(st);
}

// --- Leaders ----------------------------------------------------------------------------------

// Car following behind the leader words already loaded; the general rule lowers ACC and takes
// the step fractions with it.
void followLoaded(EngineState &st, int moved, int code) {
  // dt receives CARFOL's step fraction and is used only when ACC2 is the lower acceleration.
  float dt = 0.0f;
  CARFOL(st, st.ACC, st.ACC2, moved, dt, code);
  if (st.ACC2 < st.ACC) {
    st.ACC = st.ACC2;
    st.DTF = st.DTF2 = dt;
  }
}

void followStoppedPoint(EngineState &st, double p, int code) {
  // A stopped leader 8 ft long is placed at p + 8 + XRC.
  loadLeader(st, float(p + 8.0 + st.XRC), 0.0f, 8.0f, 0.0f);
  followLoaded(st, 1, code);
}

// The last record of box lane `lane` of the link, in the frame of the lane.
void followLastBoxRecord(EngineState &st, int lane, int code) {
  const int k = st.KLINK, n = boxCount(st, k, lane);
  // The box position is shifted by XSTOP into the lane's frame. A negative IBTIM marks the leader
  // as moved.
  loadLeader(st, float(st.XSTOP + boxPosition(st, k, lane, n)), st.BSPD(k, lane, n),
             boxLength(st, k, lane, n), float(pack::lastAccelTenths(st.IBLEN(k, lane, n)) * 0.1_f));
  followLoaded(st, st.IBTIM(k, lane, n) < 0 ? 1 : 0, code);
}

void followBoxLane(EngineState &st, int lane, int &found) {
  st.LGET = st.KLINK;
  st.NGET = lane;
  // Mode 5 searches box lane `lane` from position 0.
  st.IXREC = 0;
  GETBOX(st, 5, st.ACC2, found);
}

void followReceivingLane(EngineState &st, int entry) {
  st.LGET = st.NEWLNK;
  // Also sets NEWLAN to the receiving lane; IXREC is the entry position used in the search.
  st.NGET = st.NEWLAN = receivingLane(st);
  st.IXREC = entry;
  int found = 0;
  GETBOX(st, 3, st.ACC2, found);
}

// Takes the last three decimal digits. Example: 12345 gives 345.
int entryPosition(const EngineState &st) { return st.MOVGEO(st.KLINK, st.MOVE2) % 1000; }

// --- Queues at red --------------------------------------------------------------------------

void followLaneVehicle(EngineState &st, int j, int code) {
  const int k = st.KLINK, lane = st.LANE;
  const int ivlen = st.IVLEN(k, lane, j);
  loadLeader(st, float(st.IVPOS(k, lane, j)), st.VSPD(k, lane, j),
             float(pack::lengthTenths(ivlen) * 0.1_f), float(pack::lastAccelTenths(ivlen) * 0.1_f));
  float dt = 0.0f;
  CARFOL(st, st.ACC, st.ACC2, st.IVTIM(k, lane, j) < 0 ? 1 : 0, dt, code);
  // Keeps the stricter of the planned acceleration and the car-following one.
  st.ACC = std::min(st.ACC, st.ACC2);
}

bool waitsInFront(const EngineState &st) {
  // Such a motorcycle may filter forward through LANSEL instead of queueing.
  return st.KIND2 == kMotorcycle && (st.I <= st.NFRONT || st.LANE == kMotorcycleLane);
}

// --- Pocket vehicles ----------------------------------------------------------------------------

bool isPocketVehicle(EngineState &st) {
  // RLEG is set as a side effect for later steps. When the right leg exists and its IGOOUT(…, 2)
  // is nonzero, the pocket movement is 14 rather than 6.
  st.RLEG = st.LEGRCV(st.KNODE, st.KLEG, kRight);
  const bool express = st.RLEG != 0 && st.IGOOUT(st.KNODE, st.RLEG, 2) != 0;
  return st.MOVE2 == (express ? kRightExpress : kRight);
}

bool conflict(EngineState &st) {
  // STPFLG is cleared before CONFCK, so the result reflects only this check. Any earlier STPFLG
  // value is lost.
  st.STPFLG = 0;
  int c = 0;
  CONFCK(st, c);
  return st.STPFLG != 0;
}

void stopHere(EngineState &st) {
  st.X = float(st.XSTOP);
  st.V = st.ACC = 0.0f;
}

// A vehicle heading for the divided right-turn pocket ignores the signal.
int pocketVehicle(EngineState &st) {
  // A lane-1 vehicle ignores the signal (LSIG 0). On a conflict it stands at the line; otherwise
  // it follows the receiving lane from the entry position plus PKTLEN.
  if (st.LANE == 1) {
    st.LSIG = 0;
    if (conflict(st)) {
      stopHere(st);
      return kStopAtLine;
    }
    followReceivingLane(st, entryPosition(st) + st.PKTLEN);
    return kPocketCross;
  }
  // Slot 0 of VEHCOD is the lane's count. When lane 1 holds vehicles, its record near XSTOP -
  // PKTLEN is searched as a leader.
  if (st.VEHCOD(st.KLINK, 1, 0) > 0) {
    st.LGET = st.KLINK;
    st.NGET = 1;
    st.IXREC = st.XSTOP - st.PKTLEN;
    int found = 0;
    GETBOX(st, 1, st.ACC2, found);
  }
  // Example: X = 90, V = 8, ACC = 2 give 99, which is at most XSTOP = 100, so the vehicle keeps
  // heading for the pocket.
  if (double(st.X) + st.V + 0.5 * st.ACC <= st.XSTOP)
    return kToPocketOrBay;
  if (conflict(st)) {
    followStoppedPoint(st, st.XSTOP, 6);
    return kPocketLane;
  }
  followReceivingLane(st, entryPosition(st));
  return kPocketPass;
}

// --- Red ---------------------------------------------------------------------------------------

bool showsRed(const EngineState &st) {
  if (st.LSIG == kShowsRed)
    return true;
  if (st.LANE != kMotorcycleLane)
    return false;
  // A lane-7 vehicle reads GRNFLG for its own entry (2 on KIN2, 1 otherwise); a value of 0 counts
  // as red even when LSIG is not red.
  const int e = st.KLINK == st.KIN2 ? 2 : 1;
  return st.GRNFLG(st.KNODE, st.KLEG, e, st.MOVE8) == 0;
}

bool mayTurnOnRed(const EngineState &st) {
  const int k = st.KLINK;
  // Requires turning on red to be enabled, movement 6 or 7, a current phase other than D7PH, and
  // the vehicle nearly stopped within 1 ft of the line.
  return st.LNKOP1(k) != 0 && (st.MOVE8 == 6 || st.MOVE8 == 7) && st.D7PH != st.IPHCUR(st.KNODE) &&
         st.V < 1.0f && double(st.X) >= st.XSTOP - 1.0;
}

// A vehicle that cannot stop any more runs the red into the box or its receiving link.
int runsTheRed(EngineState &st) {
  st.IXREC = entryPosition(st);
  return kYieldPoint;
}

// Whether the advance at the planned acceleration takes the vehicle over the line faster than
// the advance's stop at a limit catches (10 ft/s).
bool passesTheLine(const EngineState &st) {
  const double v = st.V, acc = st.ACC;
  // When the vehicle would stop within the step, dt is the time until v reaches 0. Example: V =
  // 12, ACC = -3, DTF = 1 give dt = 1 and an end speed of 9, which is not above 10, so the result
  // is false.
  const double dt = v + acc < 0.0 ? -v / acc : double(st.DTF);
  return v + acc * dt > 10.0 && roundInt(st.X + v * dt + 0.5 * acc * dt * dt) > st.XSTOP;
}

int headOfQueueAtRed(EngineState &st, int &LIMPOS) {
  const int k = st.KLINK;
  if (st.V >= 1.0f || double(st.X) < st.XSTOP - 1.0) {
    const double v = st.V;
    // need is the deceleration required to stop at the line. Example: V = 20 with 10 ft left gives
    // 400 / 20.2, about 19.8, which exceeds 16, so the vehicle runs the red.
    const double need = 0.5 * v * v / std::max(double(st.XSTOP) - st.X + 0.1, 0.1);
    if (need > 16.0 && v >= 10.0)
      return runsTheRed(st);
    // Non-motorcycles in the first two slots also follow the last box record of their lane.
    if (st.KIND2 != kMotorcycle && st.I < 3 && boxCount(st, k, st.LANE) > 0)
      followLastBoxRecord(st, st.LANE, 11);
    followStoppedPoint(st, st.XSTOP, 10);
    refineStop(st);
    return kStopAtLine;
  }
  // A vehicle already standing at the line is pinned there. A motorcycle allowed in front tries
  // LANSEL, which advances it itself.
  stopHere(st);
  LIMPOS = st.XSTOP;
  if (waitsInFront(st)) {
    LANSEL(st, LIMPOS, st.LANE, 1);
    return kAdvanced;
  }
  return kStopAtLine;
}

int atRed(EngineState &st, int &LIMPOS) {
  if (mayTurnOnRed(st)) {
    // An LNKOP1 of 1 lets RELANE decide; any other nonzero value blocks the turn.
    if (st.LNKOP1(st.KLINK) == 1)
      RELANE(st);
    else
      st.RTBLK = 1;
    if (st.RTBLK == 0)
      return kToBoxLane;
    stopHere(st);
    return kStopAtLine;
  }
  applyRowRule(st, st.KLINK, st.LANE);
  const int j = redQueueLeader(st);
  // A leader slot of 0 or below means the vehicle heads the queue.
  if (j <= 0)
    return headOfQueueAtRed(st, LIMPOS);
  // A follower never stands past the line at red: a motorcycle that came up beside its leader
  // keeps no gap to it and either stops at the line or, too fast for that, runs the red.
  if (st.KIND2 == kMotorcycle) {
    followLaneVehicle(st, j, 99);
    if (st.V <= 7.0f && waitsInFront(st)) {
      LIMPOS = st.XSTOP;
      LANSEL(st, LIMPOS, st.LANE, 1);
      return kAdvanced;
    }
  }
  if (passesTheLine(st))
    return runsTheRed(st);
  // A follower that does not run the red is limited to the stop line.
  LIMPOS = st.XSTOP;
  return kAdvance;
}

// --- Green --------------------------------------------------------------------------------------

// Departure time of the vehicle in queue slot `slot` at a green starting at `start`.
float departureTime(EngineState &st, int slot, float start) {
  const int k = st.KLINK, lane = st.LANE;
  // Only a vehicle standing (under 0.2 ft/s) within 2 ft of the line gets a start-up time; any
  // other slot gets ISIM.
  if (slot > st.VEHCOD(k, lane, 0) || st.VSPD(k, lane, slot) >= 0.2f ||
      st.XSTOP - st.IVPOS(k, lane, slot) > 2)
    return float(st.ISIM);
  if (st.MOVE8 <= 2 && st.JUMGUN(k) == 1)
    return float(double(start) - 0.5);
  const double u = draw(st.SDMOV);
  const bool noLag = pack::vehicleKind(st.VEHCOD(k, lane, slot)) == kMotorcycle || st.MOVE8 == 2;
  const double lag = noLag ? 0.0 : st.T27VAL(k);
  // Example: start 100, lag 2 and u 0.7 give 102.2. Each eligible slot consumes one SDMOV draw, in
  // slot order.
  return float(double(start) + lag + (u - 0.5));
}

void startOfGreen(EngineState &st, int lastGreen) {
  const int k = st.KLINK, lane = st.LANE;
  const float start = st.TGSTRT(st.KNODE);
  // Runs only in the second in which the green starts.
  if (!(st.ISIM <= start && double(start) < st.ISIM + 1.0))
    return;
  if (st.ISIM == lastGreen) {
    st.URAND = draw(st.SDSTRT);
    st.STRFLG(k) = 1;
  }
  // Departure times are set only when YELSTP is 1 and it is then cleared, so this happens at most
  // once per lane and green.
  if (st.YELSTP(k, lane) != 1)
    return;
  st.YELSTP(k, lane) = 0;
  for (int slot = 1; slot <= 5; ++slot)
    st.DEPTIM(k, lane, slot) = departureTime(st, slot, start);
}

// Returns true when the vehicle stands at the line until its departure time.
bool holdsForDeparture(EngineState &st) {
  const int k = st.KLINK, lane = st.LANE, i = st.I;
  // Only the first five slots have departure times; DEPTIM values below -9 are skipped.
  if (i > 5 || st.VSPD(k, lane, i) >= 0.2f || st.XSTOP - st.IVPOS(k, lane, i) > 2 ||
      st.DEPTIM(k, lane, i) < -9.0f)
    return false;
  const double dep = st.DEPTIM(k, lane, i);
  if (dep >= st.ISIM + 1.0) {
    st.ACC = st.DTF = st.DTF2 = 0.0f;
    return true;
  }
  // Example: ISIM = 100 and dep = 100.4 give a step fraction of 0.6. An early dep such as 97 is
  // capped at 1.8.
  st.DTF = st.DTF2 = float(std::min(st.ISIM + 1.0 - dep, 1.8));
  return false;
}

int twoStageTurn(EngineState &st, int w) {
  // NEWLNK becomes the waiting link W. When W has no room, the vehicle stops at its own line.
  st.NEWLNK = w;
  const int lane = twoStageWaitingLane(st, w);
  if (lane == 0) {
    followStoppedPoint(st, st.XSTOP, 13);
    return kStopAtLine;
  }
  applyRowRule(st, st.KLINK, st.LANE);
  LEGCOD(st, st.KNODE, st.TSLEG(st.KLINK, st.MOVE8));
  int width = 0;
  for (int j = 1; j <= 8; ++j)
    width += st.LEGWD(j);
  // LEGCOD loads LEGWD; the vehicle is held at the line plus the summed widths 1..8 of the
  // two-stage leg.
  followStoppedPoint(st, double(st.XSTOP) + width, 14);
  st.NEWLAN = lane;
  st.TSNEXT = st.TSMOV(st.KLINK, st.MOVE2);
  return kTwoStageTurn;
}

float summedBoxLengths(const EngineState &st, int lane) {
  float sum = 0.0f;
  for (int s = 1; s <= boxCount(st, st.KLINK, lane); ++s)
    sum = float(double(sum) + boxLength(st, st.KLINK, lane, s));
  return sum;
}

// Box lane 9 for a left turn from the last lane, when the own box lane is occupied.
bool leftTurnTakesLane9(const EngineState &st) {
  const int k = st.KLINK;
  // Needs LEGLOK of at least 3 for a motorcycle and 7 for any other kind, and an occupied own box
  // lane. An empty lane 9 takes only motorcycles and cars with SEN2 below 1.7; otherwise lane 9 is
  // taken when the own lane's records are longer in total.
  const int needed = st.KIND2 == kMotorcycle ? 3 : 7;
  if (st.LEGLOK < needed || boxCount(st, k, st.LANE) == 0)
    return false;
  if (boxCount(st, k, kBoxLane9) == 0)
    return st.KIND2 == kMotorcycle || (st.KIND2 == kCar && st.SEN2 < 1.7f);
  return summedBoxLengths(st, st.LANE) > summedBoxLengths(st, kBoxLane9);
}

// Left turns need a lane with a movement code among the link's downstream lanes.
void checkLeftTurnLanes(EngineState &st) {
  for (int lane = st.KJDB1; lane <= st.KJDB2; ++lane) {
    // Bus lane and nonpositive lanes are skipped. The first lane with no movement code writes the
    // error and ends the check; the run goes on.
    if (lane == st.BUSLNK || lane < 1)
      continue;
    if (st.LANMOV(st.KLINK, lane) == 0) {
      writeLine(st, To::console, freeLine("ERROR 2="));
      writeLine(st, To::console,
                FreeLine("NO LANE TO GO TO,LINK MOVE2=").integer(st.KLINK).integer(st.MOVE2).str());
      return;
    }
  }
}

// Box lane of a vehicle that waits inside the intersection; STPFLG becomes 3 when it waits in
// the holding lane instead.
int waitingBoxLane(EngineState &st) {
  ensureReceivingLane(st);
  // Left movements from the last lane KJDB2 may wait in lane 9. Other movements on KIN2 wait in
  // holding lane 9 when they are 5 or above, or the left express, and LEGLO1 is at least 8.
  if (st.MOVE8 <= 2) {
    checkLeftTurnLanes(st);
    if (st.LANE == st.KJDB2 && leftTurnTakesLane9(st)) {
      st.STPFLG = 3;
      return kBoxLane9;
    }
    return st.LANE;
  }
  st.NEWLAN = st.LANE;
  if (st.KLINK == st.KIN2 && (st.MOVE8 >= 5 || st.MOVE2 == kLeftExpress) && st.LEGLO1 >= 8) {
    st.STPFLG = 3;
    st.NEWLAN = kBoxLane9;
    return kBoxLane9;
  }
  return st.LANE;
}

int atGreen(EngineState &st, int &LIMPOS, int lastGreen) {
  const int k = st.KLINK;
  const int w = st.MOVE8 <= 3 ? st.TWOSTG(k, st.MOVE8) : 0;
  // A motorcycle on movements 1..3 that has a two-stage link W and is within V + 15 ft of the line
  // turns in two stages.
  if (st.KIND2 == kMotorcycle && st.MOVE8 <= 3 && double(st.XSTOP) <= double(st.X) + st.V + 15.0 &&
      w != 0)
    return twoStageTurn(st, w);
  st.STPFLG = 0;
  // Only the first vehicle of the link in the green's start second draws URAND; on link 1 the draw
  // is also reported.
  if (st.ISIM == lastGreen && st.STRFLG(k) == 0) {
    st.URAND = draw(st.SDSTRT);
    st.STRFLG(k) = 1;
    if (k == 1)
      writeLine(st, To::report,
                FreeLine(" I JUMGUN LASTGG=")
                    .integer(st.I)
                    .integer(st.JUMGUN(k))
                    .integer(lastGreen)
                    .str());
  }
  // Only the first 2*NABR+2 slots check for conflict, and only for movements 1..2 or a lane-1
  // pocket. Yellow passes lastGreen -99999 so that the pocket case applies.
  if (st.I <= 2 * st.NABR + 2 &&
      (st.MOVE8 <= 2 || (st.LANE == 1 && st.PKTLEN > 0 && lastGreen < 0)) && conflict(st))
    st.STPFLG = 1;
  if (st.STPFLG == 1) {
    const int b = waitingBoxLane(st);
    // STPFLG 3 comes from waitingBoxLane and sends the vehicle to the holding lane of KIN1.
    if (st.STPFLG == 3) {
      st.NEWLNK = st.KIN1;
      return kToHoldingLane;
    }
    int found = 0;
    followBoxLane(st, b, found);
    st.ACC = std::min(st.ACC, st.ACC2);
    // The vehicle follows the box lane, then stops at XSTOP plus the movement's MVDST1 distance,
    // which also becomes LIMPOS.
    const int path = st.MVDST1(st.MOVE2);
    followStoppedPoint(st, double(st.XSTOP) + path, 15);
    st.NEWLAN = b;
    LIMPOS = st.XSTOP + path;
    return kYieldPoint;
  }
  int found = 0;
  followBoxLane(st, st.LANE, found);
  // With no box leader, the leader is searched in the receiving lane instead.
  if (found == 0)
    followReceivingLane(st, entryPosition(st));
  return kToBoxLane;
}

// --- Yellow -------------------------------------------------------------------------------------

int atYellow(EngineState &st, int &LIMPOS) {
  // Only the first 2*NABR+NFRONT slots decide at yellow; the rest simply advance.
  if (st.I > 2 * st.NABR + st.NFRONT)
    return kAdvance;
  STPDEC(st);
  // Example: X = 98, V = 10 and XSTOP = 100 give 104 > 100, so the vehicle is too close to stop
  // and proceeds as at green.
  if (double(st.X) + st.V - 4.0 > st.XSTOP)
    st.STPFLG = 0;
  if (st.STPFLG != 1)
    return atGreen(st, LIMPOS, -99999);
  // A motorcycle is allowed to stop 2 ft further.
  followStoppedPoint(st, st.KIND2 == kMotorcycle ? st.XSTOP + 2 : st.XSTOP, 12);
  if (st.I == 1 && boxCount(st, st.KLINK, st.LANE) > 0) {
    int found = 0;
    followBoxLane(st, st.LANE, found);
  }
  if (st.KIND2 == kMotorcycle)
    return kMotorcycleBox;
  refineStop(st);
  // A stop that still moves within the step takes the whole step.
  if (double(st.ACC) + st.V > 0.0)
    st.DTF = 1.0f;
  return kStopAtLine;
}

int decide(EngineState &st, int &LIMPOS) {
  if (st.KNODE > st.NINT)
    return kExitNetwork;
  // Movement 8 keeps its own leg.
  st.RLEG = st.MOVE8 == kAllMovements ? st.KLEG : st.LEGRCV(st.KNODE, st.KLEG, st.MOVE8);
  ensureReceivingLane(st);
  st.NEWLAN = receivingLane(st);
  if (st.PKTLEN > 0 && isPocketVehicle(st))
    return pocketVehicle(st);
  if (st.MOVE8 == kAllMovements) {
    // Movement-8 vehicles within the first NFRONT slots queue behind the lane-9 movement-8
    // columns.
    if (st.I <= st.NFRONT) {
      MOV8SP(st);
      followLoaded(st, 1, 7);
    }
    return kToBoxLane9;
  }
  if (showsRed(st))
    return atRed(st, LIMPOS);
  if (st.LSIG == kShowsYellow)
    return atYellow(st, LIMPOS);
  const int lastGreen = truncInt(st.TGSTRT(st.KNODE));
  startOfGreen(st, lastGreen);
  if (holdsForDeparture(st))
    return kStopAtLine;
  return atGreen(st, LIMPOS, lastGreen);
}

} // namespace

void STOPLN(EngineState &st, int &CODE, int &LIMPOS) {
  // CODE is always 3. A case of kAdvanced skips ADVVEH because LANSEL has already advanced the
  // vehicle.
  CODE = 3;
  int dcase = stopLineCase(st, LIMPOS);
  if (dcase != kAdvanced)
    ADVVEH(st, dcase, LIMPOS, st.LANE);
}

int stopLineCase(EngineState &st, int &LIMPOS) {
  st.ACALL = 2;
  st.MOVE8 = baseMove(st.MOVE2);
  st.NEWLNK = st.MOVTBL(st.KLINK, st.MOVE2);
  const int dcase = decide(st, LIMPOS);
  if (dcase == kStopAtLine) // never past the line
    LIMPOS = st.XSTOP;
  return dcase;
}

int redQueueLeader(const EngineState &st) {
  if (st.I == 1)
    return 0;
  if (st.KIND2 != kMotorcycle || st.NABR < 2)
    return st.I - 1;
  int motorcycles = 0;
  // Example: with NABR = 2 and I = 5, motorcycles in slots 4 and 3 give slot 3.
  for (int j = st.I - 1; j >= 1; --j) {
    if (pack::vehicleKind(st.VEHCOD(st.KLINK, st.LANE, j)) != kMotorcycle)
      return j;
    if (++motorcycles == st.NABR)
      return j;
  }
  // When every slot ahead is a motorcycle and there are fewer than NABR of them, the result can be
  // 0 or negative. Example: I = 2 and NABR = 3 give -1, which atRed treats as the head of the
  // queue.
  return st.I - st.NABR;
}

void RELANE(EngineState &st) {
  // Starts blocked and clears only when every condition holds. Those conditions are: kind below 3,
  // movement 6 or 7, turning enabled, a phase other than D7PH, link KIN1, no ordinary right turn
  // where an express right leg exists, and no conflict.
  st.RTBLK = 1;
  const int k = st.KLINK;
  const int rightLeg = st.LEGRCV(st.KNODE, st.KLEG, kRight);
  const bool rightExpress = rightLeg != 0 && st.IGOOUT(st.KNODE, rightLeg, 2) != 0;
  if (st.KIND2 >= 3 || (st.MOVE8 != 6 && st.MOVE8 != 7) || st.LNKOP1(k) == 0 ||
      st.IPHCUR(st.KNODE) == st.D7PH || k != st.KIN1 || (rightExpress && st.MOVE2 < kRightExpress))
    return;
  if (conflict(st))
    return;
  st.RTBLK = 0;
  if (boxCount(st, k, st.LANE) > 0) {
    int found = 0;
    followBoxLane(st, st.LANE, found);
  }
  ensureReceivingLane(st);
  followReceivingLane(st, entryPosition(st));
}

void MOV8SP(EngineState &st) {
  const int k = st.KLINK, n = boxCount(st, k, kBoxLane9);
  int total[2] = {0, 0}, kind[2] = {0, 0}, rows[2] = {0, 0};
  for (int s = 1; s <= n; ++s) {
    const int code = st.BOXCOD(k, kBoxLane9, s);
    if (pack::vehicleMove(code) != kAllMovements)
      continue;
    // Record lengths are converted to whole feet.
    const int w = pack::lengthTenths(st.IBLEN(k, kBoxLane9, s)) / 10;
    const int kd = pack::vehicleKind(code);
    int cand[2], candKind[2], candRows[2];
    // Each record is tried in both columns and goes to the one with the smaller total (column 0 on
    // a tie). The first record in a column adds its length; a non-motorcycle adds its length + 5;
    // a motorcycle behind a motorcycle shares its row when that row holds fewer than two; any
    // other motorcycle adds its length + 3.
    for (int c = 0; c < 2; ++c) {
      candKind[c] = kd;
      candRows[c] = 1;
      if (total[c] == 0)
        cand[c] = w;
      else if (kd != kMotorcycle)
        cand[c] = total[c] + w + 5;
      else if (kind[c] == kMotorcycle && rows[c] < 2)
        cand[c] = total[c], candRows[c] = rows[c] + 1;
      else
        cand[c] = total[c] + w + 3;
    }
    const int c = cand[1] < cand[0] ? 1 : 0;
    total[c] = cand[c];
    kind[c] = candKind[c];
    rows[c] = candRows[c];
  }
  // Example: a 15 ft car, a 15 ft car, then a 6 ft motorcycle give columns 24 and 15, so the
  // leader stops at XSTOP + LEGLOK - 24.
  const double stop = double(st.XSTOP) + st.LEGLOK - std::max(total[0], total[1]);
  loadLeader(st, float(stop + 8.0 + st.XRC), 0.0f, 8.0f, 0.0f);
}

void refineStop(EngineState &st) {
  const double v = st.V;
  const double gap = double(st.XSTOP) - st.X;
  // rest is the room left after one step at V and a stop at 10 ft/s² (v²/20).
  const double rest = gap - v - v * v / 20.0;
  double a;
  if (rest <= 0.0) {
    // Example: V = 20 with 30 ft left gives rest = -10, so a = -400 / 60, about -6.67.
    a = -0.5 * v * v / std::max(gap, 0.1);
  } else if (st.ACC <= 0.0f) {
    a = st.ACC;
  } else {
    const double b = 2.0 * v + 10.0;
    // This a solves a² + (2v + 10)a = 20·rest. Example: V = 10 with 30 ft left gives rest = 15, so
    // a is about 7.9.
    a = 0.5 * std::sqrt(b * b + 80.0 * rest) - 0.5 * b;
  }
  st.ACC = float(std::min(double(st.ACC), a));
}

int twoStageWaitingLane(const EngineState &st, int W) {
  int records = 0;
  for (int lane = 1; lane <= 6; ++lane)
    records += boxCount(st, W, lane);
  // MVLEN1(W, 0) holds the record limit for box lanes 1..6.
  if (records > st.MVLEN1(W, 0))
    return 0;
  int best = 0, bestLoad = 0;
  for (int lane = 1; lane <= 6; ++lane) {
    // Lanes with no waiting length are skipped, and an empty lane is taken at once.
    if (st.MVLEN1(W, lane) == 0.0f)
      continue;
    const int n = boxCount(st, W, lane);
    if (n == 0)
      return lane;
    int load = 0;
    // Walks back from the last record while its rear lies within 10 ft. Records under 9 ft weigh
    // 1, under 35 ft weigh 5, and longer ones 15.
    for (int s = n; s >= 1; --s) {
      const float len = boxLength(st, W, lane, s);
      if (double(boxPosition(st, W, lane, s)) - len > 10.0)
        break;
      load += len < 9.0f ? 1 : len < 35.0f ? 5 : 15;
    }
    if (best == 0 || load < bestLoad)
      best = lane, bestLoad = load;
  }
  // The chosen lane must also have room below kBoxCapacity.
  return best != 0 && boxCount(st, W, best) < kBoxCapacity ? best : 0;
}

} // namespace drovik
