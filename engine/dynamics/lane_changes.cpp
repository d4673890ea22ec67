/*
 * Decides lane changes for the current vehicle of KLINK, using lane 7 for motorcycles. LCDEC first
 * skips vehicles near the stop line on movements 3 to 5, and some vehicles far from it. It then
 * presets ACC2 by vehicle kind and picks a target range LCLO..LCHI by kind and movement, narrowed
 * around the bays and the pocket. It hands a lane-7 target to LCHANG and any other target to
 * BAYENT. LCACC, reached through watch with NEBOR set, lowers ACC to what the last vehicle of the
 * neighbour lane allows. moveToNeighbour places the vehicle in NEBOR.
 */
#include "dynamics/lane_changes.h"

#include "control/engine_state.h"
#include "control/packing.h"
#include "control/real_math.h"
#include "dynamics/car_following.h"
#include "dynamics/target_lanes.h"
#include "dynamics/vehicle_lists.h"

#include <algorithm>
#include <optional>

namespace drovik {

namespace {

constexpr int kMotorcycle = 1, kCar = 2, kTruck = 3, kBus = 4;
constexpr int kMotorcycleLane = 7;
constexpr int kAllMovements = 8;
// Lane 7 narrower than this is no motorcycle lane, ft.
constexpr float kMotorcycleLaneWidth = 3.0f;

enum class Target { movement, set, none };

// Near means less than two car lengths or three seconds of travel are left. For example, 50 ft
// left at V = 20 gives 50 < 60, so the vehicle is near.
bool nearStopLine(const EngineState &st) {
  const double left = double(st.XSTOP) - st.X;
  return left < 2.0 * st.XLENC || left < 3.0 * st.V;
}

// Away from the stop line these vehicles keep their lane: lane 8, lane 1 of a link with a pocket,
// and lane BUSLNK of a link with BUSLOP 1. The last case applies while the vehicle is more than
// 120 ft per lane of KJDB1..KJDB2 upstream, or when the receiving link has BUSLN set.
bool farReturns(const EngineState &st) {
  const int k = st.KLINK;
  if (st.LANE == 8 || (st.LANE == 1 && st.PKTLEN > 0))
    return true;
  if (st.LANE != st.BUSLNK || st.BUSLOP(k) != 1)
    return false;
  if (st.X < st.XSTOP - 120 * (st.KJDB2 - st.KJDB1))
    return true;
  const int r = st.MOVTBL(k, st.MOVE2);
  return r >= 1 && st.BUSLN(r) != 0;
}

// Kinds up to 2 get 11 - 0.09 V, so V = 40 gives 7.4. Trucks get 3 and other kinds get 5.
void presetAcc2(EngineState &st) {
  if (st.KIND2 <= kCar)
    st.ACC2 = float(11.0 - 0.09_f * st.V);
  else
    st.ACC2 = st.KIND2 == kTruck ? 3.0f : 5.0f;
}

Target only(EngineState &st, int lane) {
  st.LCLO = st.LCHI = lane;
  return Target::set;
}

Target toLane7(EngineState &st) {
  return st.LANE == kMotorcycleLane ? Target::none : only(st, kMotorcycleLane);
}

// A right-turning motorcycle: lane 7, or the divided pocket (lane 1) once close to its entry.
Target rightTurnMotorcycle(EngineState &st) {
  const double entry = double(st.XSTOP) - st.PKTLEN;
  if (st.PKTLEN == 0 || st.X > entry)
    return toLane7(st);
  const double v = st.V;
  // The reach is the larger of V + 10 and V²/10 + 10. At V = 20 that is max(30, 50) = 50 ft.
  const double sd = std::max(v + 10.0, v * v / 10.0 + 10.0);
  if (st.MOVTBL(st.KLINK, 14) != 0 && st.MOVE2 <= kAllMovements)
    return st.LANE == 1 ? Target::none : toLane7(st);
  // The motorcycle heads for lane 7 while it can still reach the pocket entry. Once the entry
  // falls within its reach, it takes lane 1.
  return st.X + sd <= entry ? toLane7(st) : only(st, 1);
}

Target motorcycleTarget(EngineState &st) {
  // A lane 7 this narrow is treated like any other lane, so the motorcycle uses its movement's
  // lanes.
  if (st.WID7K < kMotorcycleLaneWidth)
    return Target::movement;
  switch (st.MOVE8) {
  case 2: {
    // A left turner that already rides in the left bay stays with its movement's lanes: the
    // gap it took there may lie further back than r, and lane 7 would lead it out of the bay
    // again, past the bay entry.
    const int r = st.MCLFLK > 0 ? 30 : 150;
    const bool inLeftBay = st.NLBAY > 0 && st.LANE > st.NLANES - st.NLBAY && st.LANE <= st.NLANES;
    if (st.TWOSTG(st.KLINK, 2) == 0 && (st.X >= st.XSTOP - r || inLeftBay))
      return Target::movement;
    return toLane7(st);
  }
  case 6:
    return rightTurnMotorcycle(st);
  default:
    return toLane7(st);
  }
}

Target chooseTarget(EngineState &st) {
  switch (st.KIND2) {
  case kMotorcycle:
    return motorcycleTarget(st);
  case kBus:
    // BUSLC 1 and 2 send the bus one lane down or up. Any other value keeps LCLO and LCHI as they
    // stand.
    if (st.BUSLC == 1)
      return only(st, st.LANE - 1);
    if (st.BUSLC == 2)
      return only(st, st.LANE + 1);
    return Target::set;
  default:
    return Target::movement;
  }
}

// LCHI is lifted so that the range never becomes empty.
void raiseLow(EngineState &st, int lane) {
  st.LCLO = lane;
  st.LCHI = std::max(st.LCHI, st.LCLO);
}

void watch(EngineState &st, int lane) {
  st.NEBOR = lane;
  LCACC(st);
}

// True when the entry lies ahead of x and within the three-second reach.
bool between(double x, double e, double sd3) { return x < e && e < sd3; }

// Right turns: the lanes beside the right-turn bay and the divided pocket.
void rightTurnRange(EngineState &st, double sd2, double sd3) {
  const double x = st.X;
  const double bayEntry = double(st.XSTOP) - st.RBAYLEN;
  const double pocketEntry = double(st.XSTOP) - st.PKTLEN;
  if (st.PKTLEN <= 0) {
    if (st.RBAYLEN > 0) {
      // While the bay entry still lies beyond the stopping reach, lane 1 is not yet open, so the
      // range starts at lane 2.
      if (sd2 < bayEntry)
        raiseLow(st, 2);
      if (between(x, bayEntry, sd3))
        watch(st, 1);
    }
    return;
  }
  // The pocket takes this vehicle when the pocket variant of its movement (MOVE8 + 8) has a
  // receiving link and MOVE2 is below 14.
  const bool pocketReceives = st.MOVE2 < 14 && st.MOVTBL(st.KLINK, st.MOVE8 + kAllMovements) >= 1;
  if (st.RBAYLEN < 1) {
    if (pocketReceives) {
      raiseLow(st, 2);
    } else if (sd2 < pocketEntry) {
      raiseLow(st, 2);
      if (between(x, pocketEntry, sd3))
        watch(st, 1);
    }
    return;
  }
  // With both a pocket and a bay, lanes 1 and 2 are closed until the bay entry is within reach.
  // After that, only lane 1 stays closed, and only if the pocket receives the vehicle or its entry
  // is still beyond reach.
  if (sd2 < bayEntry)
    raiseLow(st, 3);
  else if (pocketReceives || pocketEntry > sd2)
    raiseLow(st, 2);
  if (between(x, bayEntry, sd3))
    watch(st, 2);
}

// Left turns: kept below the left bay until near its entry, and off the right-side lanes.
void leftTurnRange(EngineState &st, double sd2, double sd3) {
  const int k = st.KLINK;
  if (st.LBAYLEN > 0) {
    const double entry = double(st.XSTOP) - st.LBAYLEN;
    // While the bay entry lies at or beyond sd2 or sd3, the range is capped at JDA2, which keeps
    // the vehicle out of the bay.
    if (entry >= sd3 || sd2 <= entry) {
      st.LCHI = std::min(st.LCHI, st.JDA2(k));
      st.LCLO = std::min(st.LCLO, st.LCHI);
    }
    if (between(st.X, entry, sd3))
      watch(st, st.LCLO);
  }
  const double bayEntry = double(st.XSTOP) - st.RBAYLEN;
  if (st.PKTLEN < 1) {
    if (st.RBAYLEN > 0 && bayEntry > sd2)
      st.LCLO = std::max(st.LCLO, 2);
  } else if (st.RBAYLEN > 0) {
    st.LCLO = std::max(st.LCLO, bayEntry <= sd2 ? 2 : 3);
  }
  st.LCHI = std::max(st.LCHI, st.LCLO);
}

void movementRange(EngineState &st) {
  const int k = st.KLINK;
  st.LCLO = st.MVLOB(k, st.MOVE2);
  st.LCHI = st.MVHIB(k, st.MOVE2);
  const double v = st.V, x = st.X;
  // For example, V = 20 and X = 100 give sd2 = 40 + 110 = 150 and sd3 = 60 + 110 = 170.
  const double sd2 = v * v / 10.0 + x + 10.0;
  const double sd3 = 3.0 * v + x + 10.0;
  if (st.MOVE8 == 6 || st.MOVE8 == 7)
    rightTurnRange(st, sd2, sd3);
  else if (st.MOVE8 <= 2)
    leftTurnRange(st, sd2, sd3);
}

// A motorcycle turning left in two stages first goes where the right-hand movements go.
void twoStageRange(EngineState &st) {
  const int k = st.KLINK;
  if (st.KIND2 != kMotorcycle || st.MOVE8 > 2 || st.TWOSTG(k, st.MOVE8) == 0)
    return;
  // The first of movements 5 and 6 (MOVE8 1), or 6 and 7 (MOVE8 2), that has a receiving link
  // supplies the range. Lane 1 is then moved to lane 2 when a pocket exists.
  const int first = st.MOVE8 == 1 ? 5 : 6;
  for (int m : {first, first + 1}) {
    if (st.MOVTBL(k, m) != 0) {
      st.LCLO = st.MVLOB(k, m);
      st.LCHI = st.MVHIB(k, m);
      break;
    }
  }
  if (st.LCLO == 0)
    st.LCLO = 1;
  if (st.LCLO == 1 && st.PKTLEN > 0) {
    st.LCLO = 2;
    st.LCHI = std::max(st.LCHI, 2);
  }
}

// Where a lane of the current link begins, ft: the entry of the pocket or of a bay; lanes that
// run the whole link give none.
std::optional<int> bayEntry(const EngineState &st, int lane) {
  if (st.PKTLEN > 0 && lane == 1)
    return st.XSTOP - st.PKTLEN;
  if (st.RBAYLEN > 0 && lane == (st.PKTLEN > 0 ? 2 : 1))
    return st.XSTOP - st.RBAYLEN;
  if (st.NLBAY > 0 && lane > st.NLANES - st.NLBAY && lane <= st.NLANES)
    return st.XSTOP - st.LBAYLEN;
  return std::nullopt;
}

} // namespace

int laneCount(const EngineState &st, int lane) { return vehicleCount(st, st.KLINK, lane); }

float laneLength(const EngineState &st, int lane, int slot) {
  return float(pack::lengthTenths(st.IVLEN(st.KLINK, lane, slot)) * 0.1_f);
}

float laneLastAccel(const EngineState &st, int lane, int slot) {
  return float(pack::lastAccelTenths(st.IVLEN(st.KLINK, lane, slot)) * 0.1_f);
}

// Movements above 8 fold back onto their base movement, so 12 becomes 4.
int laneBaseMove(const EngineState &st, int lane, int slot) {
  const int m = pack::vehicleMove(st.VEHCOD(st.KLINK, lane, slot));
  return m > kAllMovements ? m - kAllMovements : m;
}

bool moveToNeighbour(EngineState &st, bool newSpeed) {
  // A bay or pocket does not exist short of its entry: nobody is placed there.
  if (const auto entry = bayEntry(st, st.NEBOR); entry && st.IXNEW < *entry)
    return false;
  st.ILENS2 = 0;
  // newSpeed selects OPNSL2 over OPNSLT. The slot is closed only when it opened.
  const bool opened = newSpeed ? OPNSL2(st, st.KLINK, st.NEBOR) : OPNSLT(st, st.KLINK, st.NEBOR);
  if (opened)
    CLSSLT(st);
  return opened;
}

void LCDEC(EngineState &st) {
  const bool near = nearStopLine(st);
  if (near && st.MOVE8 >= 3 && st.MOVE8 <= 5)
    return;
  if (!near && farReturns(st))
    return;
  st.LCDONE = st.NEBOR = st.LCKIND = 0;
  st.LCXPOS = 0.0f;
  presetAcc2(st);
  // A bus with dwell time left stays in its lane.
  if (st.KIND2 == kBus && pack::dwellLeft(st.IVTIM(st.KLINK, st.LANE, st.I)) != 0)
    return;
  switch (chooseTarget(st)) {
  case Target::none:
    return;
  case Target::movement:
    movementRange(st);
    break;
  case Target::set:
    break;
  }
  twoStageRange(st);
  // A target of lane 7 takes the motorcycle path, with LCKIND 1.
  if (st.LCLO == kMotorcycleLane) {
    st.LCKIND = 1;
    LCHANG(st);
  } else {
    BAYENT(st);
  }
}

void LCHANG(EngineState &st) {
  if (st.LANE == kMotorcycleLane)
    return;
  // Lane 7 lies beside lane 2 when there is a pocket, else beside lane 1. With a right bay,
  // upstream of the pocket entry it lies beside lane NBAYS + 1. From any other lane the vehicle
  // moves one lane lower.
  const int beside = st.PKTLEN > 0 ? 2 : 1;
  const bool beforePocket = st.X <= st.XSTOP - st.PKTLEN;
  const bool nextTo7 = st.RBAYLEN == 0
                           ? st.LANE == beside
                           : (beforePocket ? st.LANE == st.NBAYS + 1 : st.LANE == beside);
  st.NEBOR = nextTo7 ? kMotorcycleLane : st.LANE - 1;
  // Lane 7 is reached from the low-numbered side; below lane 1 there is nothing.
  if (st.NEBOR < 1)
    return;
  st.LCXPOS = 0.0f;
  NEBSRC(st, st.NEBOR);
  GAPUSE(st, 0);
}

void LCACC(EngineState &st) {
  const int k = st.KLINK, lane = st.NEBOR;
  if (lane < 1 || lane > 9)
    return;
  const int last = laneCount(st, lane);
  if (last == 0)
    return;
  st.CFPOS = float(st.IVPOS(k, lane, last));
  st.CFSPD = st.VSPD(k, lane, last);
  st.LDRLEN = laneLength(st, lane, last);
  st.CFACC = laneLastAccel(st, lane, last);
  // CARFOL treats the leader as moved when its lane is lower-numbered or its IVTIM is negative.
  const int moved = lane < st.LANE || st.IVTIM(k, lane, last) < 0 ? 1 : 0;
  float f = 0.0f;
  // The neighbour's last vehicle leads only when its rear, less XRC, is ahead of X. Otherwise the
  // vehicle brakes by its speed, up to 10 ft/s2.
  const bool following = double(st.CFPOS) - st.LDRLEN - st.XRC > st.X;
  if (following)
    CARFOL(st, st.ACC, st.ACC2, moved, f, 4);
  else
    st.ACC2 = -std::min(st.V, 10.0f);
  // The lower of the own and neighbour accelerations wins. DTF is taken only from a car-following
  // result.
  if (st.ACC2 < st.ACC) {
    st.ACC = st.ACC2;
    if (following)
      st.DTF = st.DTF2 = f;
  }
}

} // namespace drovik
