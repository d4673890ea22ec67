#include "dynamics/holding_lane.h"

#include "control/engine_state.h"
#include "control/packing.h"
#include "control/real_math.h"
#include "dynamics/bus_routes.h"
#include "dynamics/conflicts.h"
#include "dynamics/receiving_lane_entry.h"
#include "dynamics/vehicle_lists.h"

#include <algorithm>

namespace drovik {

namespace {

constexpr int kHoldingLane = 9;
constexpr int kMotorcycleLane = 7;
constexpr int kMotorcycle = 1, kBus = 4;
constexpr int kThrough = 4, kThroughVariant = 12;
constexpr int kGo = 0, kOwnLegConflict = 4;
constexpr float kEntrySpeed = 10.0f; // ft/s into an empty receiving lane
constexpr int kEntrySpeedCap = 100;  // 0.1 ft/s behind a vehicle
// Released per movement and call: motorcycles while fewer than 2 others went, others while
// no motorcycle went.
constexpr int kOthersBeforeMotorcycles = 2, kMotorcyclesBeforeOthers = 1;

// Where a released vehicle enters its receiving lane.
struct Entry {
  int pos;
  float speed;
  int slot;
};

// The held vehicle of slot I becomes the current vehicle.
void loadHeld(EngineState &st) {
  const int k = st.KLINK, i = st.I;
  st.NN = i;
  st.STPFLG = kGo;
  VEHGET(st, k, kHoldingLane);
  takeFetchedVehicle(st);
  st.IXC = st.IPOSG;
  st.SEN2 = st.VSENS(k, kHoldingLane, i);
  st.IVDES2 = truncInt(10.0 * st.VDES(k, kHoldingLane, i));
}

bool capReached(const EngineState &st) {
  if (st.KIND2 == kMotorcycle)
    return st.NRELO(st.MOVE2) == kOthersBeforeMotorcycles;
  return st.NRELM(st.MOVE2) == kMotorcyclesBeforeOthers;
}

// The receiving lane of the held vehicle's movement: the near or far lane at the start of the
// receiving link, by whether the leg it reaches also has an express leaving link.
int receivingLane(const EngineState &st) {
  const int a1 = st.JDA1(st.NEWLNK), a2 = st.JDA2(st.NEWLNK);
  const int leg = st.LEGRCV(st.KNODE, st.KLEG, std::clamp(st.MOVE8, 1, 7));
  if (leg < 1 || st.IGOOUT(st.KNODE, leg, 2) == 0)
    return st.MOVE8 == kThrough ? a2 : a1;
  if (st.MOVE2 == kThrough)
    return a1;
  if (st.MOVE2 == kThroughVariant)
    return a2;
  return st.MOVE8 < 5 ? a2 : a1;
}

// The last vehicle of the receiving lane becomes the leader; false when its rear is still
// within the crossing of the holding lane's link.
bool receivingLaneClear(EngineState &st) {
  const int n = vehicleCount(st, st.NEWLNK, st.NEWLAN);
  if (n == 0)
    return true;
  const int len = st.IVLEN(st.NEWLNK, st.NEWLAN, n);
  st.NN = n;
  st.CFPOS = float(st.IVPOS(st.NEWLNK, st.NEWLAN, n));
  st.CFSPD = st.VSPD(st.NEWLNK, st.NEWLAN, n);
  st.LDRLEN = float(pack::lengthTenths(len) * 0.1_f);
  st.CFACC = float(pack::lastAccelTenths(len) * 0.1_f);
  return double(st.CFPOS) - st.LDRLEN >= st.IXWOUT(st.KLINK);
}

// Into an empty lane at the crossing's end (straight on) or its middle, at 10 ft/s; else
// behind the last vehicle at its speed, at most 10 ft/s.
Entry entryPlace(const EngineState &st) {
  const int n = vehicleCount(st, st.NEWLNK, st.NEWLAN);
  if (n == 0) {
    const int width = st.IXWIN(st.NEWLNK);
    const bool straight = st.MOVE2 == kThrough || st.MOVE2 == kThroughVariant;
    return {straight ? width : truncInt(0.5 * width), kEntrySpeed, 1};
  }
  const double behind = double(st.CFPOS) - st.LDRLEN - st.XRC - st.CFSPD - 0.5;
  // A fast leader near the link start leaves the entry at the start, still behind its rear.
  const int pos = std::max(truncInt(behind), 0);
  const int speed = std::min(truncInt(10.0 * st.CFSPD), kEntrySpeedCap);
  return {pos, float(speed * 0.1_f), n + 1};
}

// Desired speed v of the held vehicle carried onto lane `lane` of `link`.
float rescaled(const EngineState &st, int link, int lane, float v) {
  if (link == st.KLINK)
    return v;
  const double fn =
      lane == kMotorcycleLane ? lane7Speed(st.IFFS(link)) : cappedForKind(st, st.IFFS(link));
  const double fo = cappedForKind(st, st.IFFS(st.KLINK));
  // A link without a free-flow speed gives no ratio.
  return fn > 0.0 && fo > 0.0 ? float(fn * v / fo) : v;
}

// Writes the held record I of lane 9 of KLINK into slot `e.slot` of (link, lane) and removes
// it from the holding lane.
void HOLDPL(EngineState &st, int link, int lane, const Entry &e) {
  const int k = st.KLINK, i = st.I, j = e.slot;
  st.NEWLNK = link;
  UPBOX(st, st.ISENL2, st.MOVE2);
  st.VEHCOD(link, lane, 0) = j;
  st.IVPOS(link, lane, j) = e.pos;
  st.VEHCOD(link, lane, j) = pack::packVehcod(st.KIND2, st.MOVE2, st.IR2);
  st.VSPD(link, lane, j) = e.speed;
  st.VDES(link, lane, j) = rescaled(st, link, lane, st.VDES(k, kHoldingLane, i));
  st.VDES0(link, lane, j) = rescaled(st, link, lane, st.VDES0(k, kHoldingLane, i));
  st.IVSEN(link, lane, j) = pack::packIvsen(st.ISEN2, st.ISENL2);
  st.IVLEN(link, lane, j) = pack::packIvlen(st.ILEN2, 0);
  st.ISTOPT(link, lane, j) = st.ISTOPT(k, kHoldingLane, i);
  st.VSENS(link, lane, j) = st.VSENS(k, kHoldingLane, i);
  st.IVID(link, lane, j) = st.IVID(k, kHoldingLane, i);
  st.IVTIM(link, lane, j) = pack::movedMark(pack::packIvtim(st.LINE2, st.IDWL2, st.ISIM));
  st.IVA17(link, lane, j) = link > k ? -1 : 0;
  // A released vehicle starts without queue marks or a stop of its former link.
  st.IVFLG(link, lane, j) = st.IFLG3(link, lane, j) = st.IFLG4(link, lane, j) = 0;
  st.IFLG8(link, lane, j) = st.INSTOP(link, lane, j) = 0;

  const int length = pack::linkLength(st.LGEO2(link));
  const double dist = length + st.ILEN2 * 0.1_f - e.pos;
  const double vd = truncInt(10.0 * st.VDES(link, lane, j)) * 0.1_f;
  const int arrival = IRND10(dist, vd, st.ILEN2) + st.ISIM;
  st.ITFREE(link, lane, j) = pack::packItfree(length, arrival);
  st.ITFARR(link, lane, j) = arrival;
  if (st.KIND2 == kBus) {
    const int ownStops = st.NSTOPK;
    st.NSTOPK = pack::busStops(st.LGEO3(link));
    BSTNXT(st, 0, link, lane, j);
    st.NSTOPK = ownStops;
  }

  VEHDEL(st);
  for (int s = i; s <= vehicleCount(st, k, kHoldingLane); ++s)
    st.IVFLG(k, kHoldingLane, s) = 0;
}

} // namespace

void HOLDIN(EngineState &st) {
  st.ACALL = 1;
  st.LANE = kHoldingLane;
  if (vehicleCount(st, st.KLINK, kHoldingLane) == 0)
    return;
  st.NRELM.fill(0);
  st.NRELO.fill(0);
  st.I = 1;
  while (st.I <= vehicleCount(st, st.KLINK, kHoldingLane)) {
    loadHeld(st);
    if (st.MOVE2 < 1 || st.MOVE2 > 15 || st.MOVTBL(st.KLINK, st.MOVE2) == 0) {
      ++st.I; // no receiving link to release it into
      continue;
    }
    if (capReached(st))
      return;
    st.NEWLNK = st.MOVTBL(st.KLINK, st.MOVE2);
    st.NEWLAN = receivingLane(st);
    st.RCVLAN(st.KLINK, st.MOVE2, kHoldingLane, st.KIND2) = st.NEWLAN;
    if (!receivingLaneClear(st)) {
      st.STPFLG = kOwnLegConflict;
      return;
    }
    const Entry entry = entryPlace(st);
    int kase = 0;
    CONFCK(st, kase);
    if (st.STPFLG != kGo) {
      ++st.I;
      continue;
    }
    if (st.KIND2 == kMotorcycle)
      ++st.NRELM(st.MOVE2);
    else
      ++st.NRELO(st.MOVE2);
    const int link = st.NEWLNK, lane = st.NEWLAN;
    requireRoom(st, link, lane);
    HOLDPL(st, link, lane, entry);
  }
}

} // namespace drovik
