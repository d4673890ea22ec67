#include "dynamics/entry_lanes.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "control/real_math.h"
#include "dynamics/vehicle_lists.h"

#include <algorithm>
#include <cmath>

namespace drovik {

namespace {

constexpr int kMotorcycle = 1;

void enterFree(EngineState &st) {
  st.IXENT = 0;
  st.ISPENT = st.ISPDIN;
}

// Behind the vehicle in `slot`: the space behind its rear less the new vehicle's jam gap; with
// room, the speed from which one second of reaction and braking at 16 ft/s2 fill the space.
void enterBehind(EngineState &st, int link, int lane, int slot) {
  st.NN = slot;
  VEHGET(st, link, lane);
  const float d = float(double(st.XPOSG) - st.XLENG - st.GAPENT);
  const float sp = float(d + double(st.VSPDG) * st.VSPDG * 0.03125f);
  if (d < 0.0f) {
    st.IXENT = truncInt(d);
    st.ISPENT = 0;
    return;
  }
  st.IXENT = 0;
  const int v = truncInt((std::sqrt(128 * double(sp) + 1024) * 0.5f - 16) * 10);
  st.ISPENT = std::min(st.ISPDIN, v);
}

// The vehicle a motorcycle enters behind: the last vehicle that is not a motorcycle, or the
// motorcycle that makes NMC counted from the back; 0 when there is neither.
int motorcycleLeader(EngineState &st, int link, int lane, int nmc) {
  int counted = 0;
  for (int k = vehicleCount(st, link, lane); k >= 1; --k) {
    if (pack::vehicleKind(st.VEHCOD(link, lane, k)) != kMotorcycle || ++counted == nmc)
      return k;
  }
  return 0;
}

// Space behind the last vehicle of a lane at the end of its next second, less the new vehicle's
// jam gap.
double spaceBehindLast(EngineState &st, int link, int lane) {
  st.NN = vehicleCount(st, link, lane);
  VEHGET(st, link, lane);
  return double(st.XPOSG) + st.VSPDG + 0.5f * double(st.XLENS) - st.XLENG - st.GAPENT;
}

} // namespace

void ROOMCK(EngineState &st, int LNK, int LAN, int NMC, int MODE) {
  st.ILENS = 0;
  const int nv = vehicleCount(st, LNK, LAN);
  const int leader = nv == 0 ? 0 : MODE == kMotorcycle ? motorcycleLeader(st, LNK, LAN, NMC) : nv;
  if (leader == 0) {
    enterFree(st);
    return;
  }
  const int xlast = st.IVPOS(LNK, LAN, nv);
  enterBehind(st, LNK, LAN, leader);
  if (st.IXENT > xlast)
    st.IXENT = xlast - 1;
  st.ILENS = 0;
}

void ENTLAN(EngineState &st, int MOVE) {
  const int link = st.LLINK;
  const int mv = MOVE > 8 ? MOVE - 8 : MOVE == 8 ? 0 : MOVE;
  int j1 = st.JDA1(link), j2 = st.JDA2(link);
  if (mv <= 2 && j1 < j2 - 1)
    j1 = j2 - 1; // the two leftmost lanes
  else if (mv >= 6)
    j2 = std::min(j2, j1 + 1); // the two rightmost lanes
  const int busLane = pack::reservedBusLane(st.LGEO3(link));

  float best = -999999.0f;
  st.LANEN = 0;
  for (int j = j1; j <= j2; ++j) {
    if (j == busLane)
      continue;
    if (vehicleCount(st, link, j) == 0) {
      st.LANEN = j;
      enterFree(st);
      st.ILENS = 0;
      return;
    }
    const float space = float(spaceBehindLast(st, link, j));
    if (space > best) {
      best = space;
      st.LANEN = j;
    }
  }
  if (st.LANEN == 0)
    st.LANEN = j1;
  if (st.LANEN < 1 || st.LANEN > 7 || link == 0) // no lane to enter: a fault of the link's data
    refuse(st, To::report, {FreeLine("LLINK LANE=").integer(link).integer(st.LANEN).str()});

  const int nv = vehicleCount(st, link, st.LANEN);
  if (nv == 0)
    enterFree(st);
  else
    enterBehind(st, link, st.LANEN, nv);
  st.ILENS = 0;
}

void busLaneEntry(EngineState &st, int LNK, int LAN) {
  st.ILENS = 0;
  if (vehicleCount(st, LNK, LAN) == 0) {
    enterFree(st);
    return;
  }
  const double space = spaceBehindLast(st, LNK, LAN);
  const double v = st.VSPDG;
  // Time headway the new bus keeps, rising with the leader's speed.
  const float g = float(3.4451f - 1.7555f / (std::exp((v - 21.05f) / 8.3729f) + 1));
  const float d = float(space - g * double(st.SENSN) * v);
  if (d > 0.0f) {
    st.IXENT = 0;
    st.ISPENT = truncInt(10 * std::sqrt(14 * double(d) + v * v));
  } else {
    st.IXENT = truncInt(d);
    st.ISPENT = truncInt(10 * v);
  }
  st.ILENS = 0;
}

} // namespace drovik
