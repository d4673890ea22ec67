/*
 * Writes the current vehicle into a lane of its receiving link, or into another lane of its own
 * link. LNKIN first reads the fields it keeps from the source record, which is either a lane
 * record or a box record. It then picks the slot by position, shifts the later records back one
 * place and fills the new record. On a new link UPBOX draws the next movement before VEHCOD is
 * packed, because MOVE2 goes into it. The desired speed is scaled by the ratio of the two links'
 * free-flow speeds. The free-flow arrival is carried over only from a lane record when GONE is not
 * 1, and is recomputed otherwise.
 */
#include "dynamics/receiving_lane_entry.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "control/random.h"
#include "control/real_math.h"
#include "dynamics/bus_routes.h"
#include "dynamics/receiving_lane.h"
#include "dynamics/turn_shares.h"
#include "dynamics/vehicle_lists.h"

#include <algorithm>

namespace drovik {

namespace {

constexpr int kMotorcycle = 1, kBus = 4;
constexpr int kMotorcycleLane = 7;
constexpr int kThrough = 4;
constexpr int kUTurnShare = 8;
constexpr int kFromLane = 1;
constexpr float kMotorcycleSpeedCap = 43.7f; // mph
constexpr double kSlowestDesired = 0.1;      // ft/s, the least speed a travel time is taken at

// The desired speed v0 carried from KLINK (lane LANE) to NEWLNK (lane NEWLAN).
float rescaledDesiredSpeed(const EngineState &st, float v0) {
  // A lane change inside its own link keeps v0, even into or out of lane 7.
  if (st.NEWLNK == st.KLINK)
    return v0;
  double fn = 0.0, fo = 0.0;
  // A vehicle that stays in lane 7 keeps v0 across links. Otherwise the new link's lane-7 speed is
  // set against the old link's speed as this vehicle takes it.
  if (st.NEWLAN == kMotorcycleLane) {
    if (st.LANE == kMotorcycleLane)
      return v0;
    fn = lane7Speed(st.IFFS(st.NEWLNK));
    fo = cappedForKind(st, st.IFFS(st.KLINK));
  } else {
    fn = cappedForKind(st, st.IFFS(st.NEWLNK));
    fo = st.LANE == kMotorcycleLane ? lane7Speed(st.IFFS(st.KLINK))
                                    : cappedForKind(st, st.IFFS(st.KLINK));
  }
  // A link without a free-flow speed gives no ratio.
  return fo > 0.0 && fn > 0.0 ? float(fn * v0 / fo) : v0;
}

// The source record's fields that the new record keeps.
struct Source {
  float vdes0, vsens;
  int id, istopt, itfree, itfarr, instop, flag3, flag4, flag8;
};

// A box record supplies only the desired speed, the sensitivity and the id; every other kept field
// starts at 0.
Source readSource(const EngineState &st, int fromCase) {
  const int k = st.KLINK, lane = st.LANE, i = st.I;
  if (fromCase != kFromLane)
    return {st.BDES0(k, lane, i), st.BSENS(k, lane, i), st.IBID(k, lane, i), 0, 0, 0, 0, 0, 0, 0};
  return {st.VDES0(k, lane, i),  st.VSENS(k, lane, i),  st.IVID(k, lane, i),
          st.ISTOPT(k, lane, i), st.ITFREE(k, lane, i), st.ITFARR(k, lane, i),
          st.INSTOP(k, lane, i), st.IFLG3(k, lane, i),  st.IFLG4(k, lane, i),
          st.IFLG8(k, lane, i)};
}

// Slot of the new record: behind the last vehicle at or ahead of IXNEW.
int entrySlot(const EngineState &st, int link, int lane) {
  // Scans from the tail. Example: positions 300, 200, 100 in slots 1..3 with IXNEW = 150 stop at
  // slot 2 and give slot 3. An empty lane, or an IXNEW ahead of every vehicle, gives slot 1.
  for (int k = vehicleCount(st, link, lane); k >= 1; --k)
    if (st.IVPOS(link, lane, k) >= st.IXNEW)
      return k + 1;
  return 1;
}

void openSlot(EngineState &st, int link, int lane, int slot) {
  const int n = vehicleCount(st, link, lane);
  // Copies from the back so that no record is overwritten before it has moved. Slot n+1 must
  // exist, which requireRoom ensures in LNKIN. Slot 0 of VEHCOD holds the count.
  for (int k = n; k >= slot; --k) {
    auto copy = [&](auto &table) { table(link, lane, k + 1) = table(link, lane, k); };
    copy(st.VEHCOD), copy(st.IVPOS), copy(st.VSPD), copy(st.VDES), copy(st.VDES0);
    copy(st.IVSEN), copy(st.IVLEN), copy(st.IVTIM), copy(st.ISTOPT), copy(st.ITFREE);
    copy(st.ITFARR), copy(st.INSTOP), copy(st.VSENS), copy(st.IVA17), copy(st.IVID);
    copy(st.IVFLG), copy(st.IFLG3), copy(st.IFLG4), copy(st.IFLG8);
  }
  st.VEHCOD(link, lane, 0) = n + 1;
}

// Free-flow arrival at the end of the new link: remaining distance and time.
void setFreeArrival(EngineState &st, int link, int lane, int slot) {
  // ILEN2 is in tenths of a foot. When an entry lies past the link's end, remaining becomes
  // negative and the max lifts dist to 1 ft.
  const double length = st.ILEN2 * 0.1_f;
  const double remaining = double(pack::linkLength(st.LGEO2(link))) - st.IXNEW + length;
  // An entry past the end of a short link still has a distance to time.
  const double dist = std::max(remaining, 1.0);
  // The desired speed is truncated to 0.1 ft/s before it is timed.
  const double vd = truncInt(10.0 * st.VDES0(link, lane, slot)) * 0.1_f;
  const int t = IRND10(dist, vd, st.ILEN2) + st.ISIM;
  // ITFREE packs the truncated distance together with the arrival second; ITFARR keeps only the
  // second.
  st.ITFREE(link, lane, slot) = pack::packItfree(truncInt(dist), t);
  st.ITFARR(link, lane, slot) = t;
}

// Next stop of a bus on its new link (the stops of that link).
void nextStopOnNewLink(EngineState &st, int link, int lane, int slot) {
  // BSTNXT runs with NSTOPK set to the new link's stop count from LGEO3. The caller's value is
  // restored afterwards.
  const int ownStops = st.NSTOPK;
  st.NSTOPK = pack::busStops(st.LGEO3(link));
  BSTNXT(st, 0, link, lane, slot);
  st.NSTOPK = ownStops;
}

// The link after NEWLNK on the route of bus line `line`, 0 when there is none.
int nextRouteLink(const EngineState &st, int line) {
  if (line < 1 || line > 20)
    return 0;
  int pos = 0;
  // If NEWLNK appears more than once on the route, its last position wins.
  for (int k = 1; k <= st.NRTLK(line); ++k)
    if (st.ROUTE(line, k) == st.NEWLNK)
      pos = k;
  if (pos == 0)
    return 0;
  if (pos < st.NRTLK(line))
    return st.ROUTE(line, pos + 1);
  // At the end of the route, a line with BLOPT 1 continues from its first route link; any other
  // line has no next link.
  return st.BLOPT(line) == 1 ? st.ROUTE(line, 1) : 0;
}

int busMovement(EngineState &st) {
  const int next = nextRouteLink(st, st.LINE2);
  if (next == 0)
    return kThrough;
  // Searches movement codes 1..15 for the one whose link is the next route link. When none
  // matches, an error line is written and the bus goes through.
  for (int m = 1; m <= 15; ++m)
    if (st.MOVTBL(st.NEWLNK, m) == next)
      return m;
  writeLine(st, To::console, freeLine("ERROR 5 UPBOX"));
  return kThrough; // a movement the link always has a code for
}

} // namespace

int IRND10(double DIST, double VD, int LEN) {
  // Example: LEN = 150, DIST = 495 and VD = 50 give (15 + 495) / 50 = 10.2, which rounds to 10 s.
  // A VD below 0.1 ft/s is timed at 0.1.
  return roundInt((0.1_f * LEN + DIST) / std::max(VD, kSlowestDesired));
}

void UPBOX(EngineState &st, int &CLASS, int &MOVE) {
  CLASS = 0;
  if (st.KIND2 == kBus) {
    MOVE = busMovement(st);
    return;
  }
  // Each draw is antithetic on stream SDMOV. A turn type of 0 leaves MOVE as it was. The U-turn
  // share is kept as it is, while any other type takes a second draw to choose its variant.
  const int turn = turnType(st, st.NEWLNK, antithetic(st, draw(st.SDMOV)));
  if (turn == 0)
    return;
  MOVE = turn;
  if (turn != kUTurnShare)
    MOVE = turnVariant(st, st.NEWLNK, turn, antithetic(st, draw(st.SDMOV)));
}

void LNKIN(EngineState &st, int CASE) {
  const int link = st.NEWLNK, lane = st.NEWLAN;
  // A link or lane outside the tables stops the run before anything is read.
  if (link < 1 || link > kMaxLinks || lane < 1 || lane > 9)
    refuseWithoutReceivingLink(st);
  requireRoom(st, link, lane);
  // Read before openSlot, since a target equal to the source lane can have its source record
  // shifted by it.
  const Source src = readSource(st, CASE);
  const bool newLink = link != st.KLINK;
  st.JSLOT = entrySlot(st, link, lane);
  // Only on a new link; within the same link MOVE2 is kept.
  if (newLink)
    UPBOX(st, st.ISENL2, st.MOVE2);
  const int j = st.JSLOT;
  openSlot(st, link, lane, j);

  st.IVPOS(link, lane, j) = st.IXNEW;
  st.VEHCOD(link, lane, j) = pack::packVehcod(st.KIND2, st.MOVE2, st.IR2);
  // ISPNEW is in tenths of ft/s; a negative value enters at 0.
  st.VSPD(link, lane, j) = float(std::max(st.ISPNEW, 0) * 0.1_f);
  st.VDES0(link, lane, j) = st.VDES(link, lane, j) = rescaledDesiredSpeed(st, src.vdes0);
  st.VSENS(link, lane, j) = src.vsens;
  st.IVSEN(link, lane, j) = pack::packIvsen(st.ISEN2, st.ISENL2);
  st.IVLEN(link, lane, j) = pack::packIvlen(st.ILEN2, st.ILENS2);
  st.IVFLG(link, lane, j) = st.IFLG3(link, lane, j) = st.IFLG4(link, lane, j) = 0;
  st.IFLG8(link, lane, j) = 0;
  st.IVID(link, lane, j) = src.id;
  // GONE 1 stamps the current second; otherwise the vehicle's own ITIM2 is used.
  const int time = st.GONE == 1 ? st.ISIM : st.ITIM2;
  st.IVTIM(link, lane, j) = pack::movedMark(pack::packIvtim(st.LINE2, st.IDWL2, time));
  // Gives 1 when the new link number is lower than KLINK, and -1 otherwise, including for the same
  // link.
  st.IVA17(link, lane, j) = link < st.KLINK ? 1 : -1;

  // From a lane record the arrival times are kept. The stop time and flags 3, 4 and 8 are kept
  // only when the lane number is unchanged.
  if (st.GONE != 1 && CASE == kFromLane) {
    const bool sameLane = lane == st.LANE;
    st.ITFREE(link, lane, j) = src.itfree;
    st.ITFARR(link, lane, j) = src.itfarr;
    st.ISTOPT(link, lane, j) = sameLane ? src.istopt : 0;
    st.IFLG3(link, lane, j) = sameLane ? src.flag3 : 0;
    st.IFLG4(link, lane, j) = sameLane ? src.flag4 : 0;
    st.IFLG8(link, lane, j) = sameLane ? src.flag8 : 0;
  } else {
    st.ISTOPT(link, lane, j) = 0;
    setFreeArrival(st, link, lane, j);
  }

  // Non-buses get 0. A bus keeps its stop index on the same link and looks up its next stop on a
  // new one.
  st.INSTOP(link, lane, j) = 0;
  if (st.KIND2 == kBus) {
    if (newLink)
      nextStopOnNewLink(st, link, lane, j);
    else
      st.INSTOP(link, lane, j) = src.instop;
  }
}

double lane7Speed(double f) {
  // Example: f = 25 gives k = 40, so the result is 25. f = 35 gives k = 56, so the result is 33.1.
  // f = 40 gives 36.3.
  const double k = 1.6_f * f;
  if (k < 50.0)
    return f;
  if (k < 60.0)
    return f - 1.9_f;
  return 36.3_f;
}

double cappedForKind(const EngineState &st, double f) {
  // Only motorcycles are capped, at 43.7 mph.
  return st.KIND2 == kMotorcycle ? std::min(f, double(kMotorcycleSpeedCap)) : f;
}

} // namespace drovik
