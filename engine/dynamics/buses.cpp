#include "dynamics/buses.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "control/random.h"
#include "control/real_math.h"
#include "dynamics/bus_routes.h"
#include "dynamics/car_following.h"
#include "dynamics/detectors.h"
#include "dynamics/lane_measurement.h"
#include "dynamics/vehicle_lists.h"

#include <algorithm>
#include <cstdlib>

namespace drovik {

namespace {

constexpr int kBus = 4;
constexpr int kMaxBerths = 5;
constexpr int kMaxLines = 20;
constexpr int kMinDwell = 2, kMaxDwell = 99;
constexpr float kNoLimit = 99999.0f;

// A stop of the current link: NB berths (negative: a curb zone of -NB berth lengths; 0: a zone
// stop) and XST, the upstream end of its zone.
struct Stop {
  int nb = 0;
  int xst = 0;
};

Stop stopOf(const EngineState &st, int s) {
  const int word = st.BSTOP(st.KLINK, s);
  return {word / 10000, pack::stopPosition(word)};
}

// Front of berth b of a stop: berth 1 is the downstream-most.
int berthFront(const Stop &stop, int b) { return stop.xst + kBerthLength * (stop.nb - b + 1); }

bool occupied(const EngineState &st, int s, int b) { return st.BRCOD(st.KLINK, s, b) != 0; }

// --- Lane records -----------------------------------------------------------------------------

int count(const EngineState &st, int lane) { return st.VEHCOD(st.KLINK, lane, 0); }
int position(const EngineState &st, int lane, int slot) { return st.IVPOS(st.KLINK, lane, slot); }
float speedOf(const EngineState &st, int lane, int slot) { return st.VSPD(st.KLINK, lane, slot); }
double lengthOf(const EngineState &st, int lane, int slot) {
  return pack::lengthTenths(st.IVLEN(st.KLINK, lane, slot)) * 0.1_f;
}
double rearOf(const EngineState &st, int lane, int slot) {
  return position(st, lane, slot) - lengthOf(st, lane, slot);
}
// A bus heading for stop s of the link.
bool busFor(const EngineState &st, int lane, int slot, int s) {
  return pack::vehicleKind(st.VEHCOD(st.KLINK, lane, slot)) == kBus &&
         st.INSTOP(st.KLINK, lane, slot) == s;
}

// --- Car following against one target -----------------------------------------------------------

// The acceleration CARFOL finds against the leader words, from a neutral start, so that
// neither the planned acceleration nor a former candidate stands in for its answer.
float followingValue(EngineState &st, int moved, int code, float &dt) {
  float out = 99.0f;
  st.ACC2 = 99.0f;
  CARFOL(st, out, st.ACC2, moved, dt, code);
  return std::min(out, st.ACC2);
}

void loadStopTarget(EngineState &st, double p) {
  st.CFPOS = st.X0 = float(p + 8.0 + st.XRC);
  st.CFSPD = st.CFSPD0 = st.CFACC = 0.0f;
  st.LDRLEN = 8.0f;
}

void loadLeader(EngineState &st, int lane, int slot, bool ownAcceleration) {
  st.CFPOS = st.X0 = float(position(st, lane, slot));
  st.CFSPD = st.CFSPD0 = speedOf(st, lane, slot);
  st.LDRLEN = float(lengthOf(st, lane, slot));
  st.CFACC =
      ownAcceleration ? float(pack::lastAccelTenths(st.IVLEN(st.KLINK, lane, slot)) * 0.1_f) : 0.0f;
}

void lowerTo(EngineState &st, float a) { st.ACC = std::min(st.ACC, a); }

// --- Stopping ---------------------------------------------------------------------------------

void seeDetectors(EngineState &st, float from, int to, int newSpeedTenths) {
  if (st.LANE < 7 && laneMeasured(st, st.KLINK, st.LANE)) {
    st.ISPNEW = newSpeedTenths;
    DETACT(st, from, to);
  }
}

// The bus stops in its slot for w seconds of dwell.
void stopInLane(EngineState &st, int w) {
  const int k = st.KLINK, lane = st.LANE, i = st.I;
  st.ACC = -st.V;
  int pos = truncInt(double(st.X) + st.V);
  // A bus creeping up to a standing leader never ends ahead of it.
  if (i > 1)
    pos = std::min(pos, position(st, lane, i - 1));
  st.IVTIM(k, lane, i) = -pack::packIvtim(st.LINE2, w, st.ITIM2);
  st.IVA17(k, lane, i) = 0;
  st.VSPD(k, lane, i) = 0.0f;
  st.IVPOS(k, lane, i) = pos;
  st.VEHCOD(k, lane, i) = pack::packVehcod(st.KIND2, st.MOVE2, st.IR2);
  st.IVLEN(k, lane, i) = pack::packIvlen(st.ILEN2, 0);
  seeDetectors(st, st.X, pos, 0);
  st.LCASE = -1;
}

void pullIntoBerth(EngineState &st, int s, const Stop &stop, int b) {
  const int k = st.KLINK, lane = st.LANE, i = st.I;
  st.BRPOS(k, s, b) = berthFront(stop, b);
  st.BRCOD(k, s, b) = pack::packVehcod(st.KIND2, st.MOVE2, st.IR2);
  st.BRLEN(k, s, b) = pack::packIvlen(st.ILEN2, 0);
  st.BRSEN(k, s, b) = pack::packIvsen(st.ISEN2, st.ISENL2);
  st.BRTIM(k, s, b) = pack::packIvtim(st.LINE2, 0, st.ITIM2);
  st.BRSTT(k, s, b) = st.ISTOPT(k, lane, i);
  st.BRFREE(k, s, b) = st.ITFREE(k, lane, i);
  st.BRFARR(k, s, b) = st.ITFARR(k, lane, i);
  st.BRID(k, s, b) = st.IVID(k, lane, i);
  st.BRFLG(k, s, b) = 0;
  st.BRDWL(k, s, b) = drawDwell(st, s);
  const int standing = truncInt(st.X);
  seeDetectors(st, st.X, standing, 0);
  const double a = std::max(-double(st.V), -8.0);
  seeDetectors(st, st.X, truncInt(st.X + st.V + a / 2.0), truncInt(10.0 * st.V));
  VEHDEL(st);
  st.BUSGONE = 1;
  st.LCASE = -1;
}

// --- Berth choice
// ---------------------------------------------------------------------------------

// Buses for stop s between the current bus and the end of the zone, in its lane and the
// passing lane; each lane's count ends at the first such bus outside that stretch.
int busesAhead(const EngineState &st, int s, int zoneEnd) {
  auto inStretch = [&](int lane, int slot) {
    const int p = position(st, lane, slot);
    return st.X < p && p <= zoneEnd;
  };
  int a = 0;
  for (int j = st.I - 1; j >= 1; --j) {
    if (!busFor(st, st.LANE, j, s))
      continue;
    if (!inStretch(st.LANE, j))
      break;
    ++a;
  }
  const int bypass = st.BSBYP(st.KLINK, s);
  for (int j = 1; bypass != 0 && j <= count(st, bypass); ++j) {
    if (!busFor(st, bypass, j, s))
      continue;
    if (!inStretch(bypass, j))
      break;
    ++a;
  }
  return a;
}

// The (n+1)-th free berth in berth order, 0 when there are n or fewer.
int freeBerthAfter(const EngineState &st, int s, int nb, int n) {
  for (int b = 1; b <= nb; ++b)
    if (!occupied(st, s, b) && n-- == 0)
      return b;
  return 0;
}

// The rear of the first slow vehicle ahead when it stands within the berths, else no limit.
float slowVehicleLimit(const EngineState &st, const Stop &stop) {
  for (int j = st.I - 1; j >= 1; --j) {
    if (speedOf(st, st.LANE, j) >= 2.0f)
      continue;
    const double rear = rearOf(st, st.LANE, j);
    return rear - 7.0 < stop.xst + kBerthLength * (stop.nb - 1) + 10 ? float(rear) : kNoLimit;
  }
  return kNoLimit;
}

// Every berth upstream of b whose front is still ahead of the bus is free.
bool clearUpstreamOf(const EngineState &st, int s, const Stop &stop, int b) {
  for (int c = b + 1; c <= stop.nb; ++c) {
    if (berthFront(stop, c) < st.X)
      break;
    if (occupied(st, s, c))
      return false;
  }
  return true;
}

// From berth b0 toward the upstream end of the zone: pull in, or set the point to stop at.
void approachBerths(EngineState &st, int s, const Stop &stop, int b0, float &P) {
  const float limit = st.I > 1 ? slowVehicleLimit(st, stop) : kNoLimit;
  P = float(berthFront(stop, b0));
  for (int b = b0; b <= stop.nb; ++b) {
    if (occupied(st, s, b))
      continue;
    const int fb = std::min(berthFront(stop, b), st.XSTOP - 5);
    if (fb < st.X)
      return;
    if (st.X >= fb - 36)
      return pullIntoBerth(st, s, stop, b);
    if (fb - 29 <= limit) {
      P = float(berthFront(stop, b));
      return;
    }
    if (b < stop.nb && clearUpstreamOf(st, s, stop, b))
      return pullIntoBerth(st, s, stop, b);
  }
}

// A bus driving on toward P keeps behind the vehicle ahead and short of P.
void keepShortOf(EngineState &st, float P) {
  float dt = 0.0f;
  if (st.I > 1) {
    loadLeader(st, st.LANE, st.I - 1, true);
    lowerTo(st, followingValue(st, 1, 22, dt));
  }
  loadStopTarget(st, P);
  lowerTo(st, followingValue(st, 1, 23, dt));
}

// --- Pulling out --------------------------------------------------------------------------------

// Lane a bus pulls out into from a berth of stop s.
int pullOutLane(const EngineState &st, int s, const Stop &stop) {
  const int busLane = pack::reservedBusLane(st.LGEO3(st.KLINK));
  // A stop of the bus lane on a link without one uses the bays' rule.
  if (st.BSKIND(st.KLINK, s) != 0 && busLane != 0)
    return busLane;
  if (st.NBAYS == 0)
    return 1;
  if (st.RBAYLEN <= 0)
    return 2;
  if (stop.xst < st.XSTOP - st.RBAYLEN)
    return st.NBAYS == 2 ? 3 : 2;
  return st.NBAYS == 1 ? 1 : 2;
}

// Whether a bus standing over the stretch rear..front beside `lane` may enter the lane, and
// the slot it takes (behind the last vehicle ahead of the front).
struct Entry {
  bool free = false;
  int slot = 1;
};

Entry entryInto(const EngineState &st, int lane, double front, double rear, int s) {
  const int nv = count(st, lane);
  int leader = 0;
  while (leader < nv && position(st, lane, leader + 1) > front)
    ++leader;
  Entry e{true, leader + 1};
  if (leader > 0 && rearOf(st, lane, leader) < front - 12.0) {
    e.free = busFor(st, lane, leader, s);
    return e;
  }
  const int f = leader + 1;
  if (f > nv)
    return e;
  const double pf = position(st, lane, f);
  const double vf = speedOf(st, lane, f);
  if (pf < rear)
    e.free = vf * vf / 2.0 / (rear - pf) < 7.0;
  else if (pf < rear + 12.0)
    e.free = vf == 0.0 || (lengthOf(st, lane, f) <= 10.0 && vf < 15.0);
  else
    e.free = busFor(st, lane, f, s) && vf <= 3.0;
  return e;
}

void serveBerth(EngineState &st, int s, const Stop &stop, int b) {
  const int k = st.KLINK;
  st.BRFLG(k, s, b) = 0;
  if (!occupied(st, s, b))
    return;
  if (st.BRDWL(k, s, b)-- > 0)
    return;
  const int lane = pullOutLane(st, s, stop);
  if (laneMeasuring(st, k, lane))
    ++st.BRSTT(k, s, b);
  // A bus close behind the bus of the berth ahead waits for it.
  const bool tight = pack::vehicleGap(st.BRCOD(k, s, b)) < 4;
  if (b > 1 && occupied(st, s, b - 1) && tight) {
    --st.BRDWL(k, s, b);
    st.BRFLG(k, s, b) = 2;
    return;
  }
  const int front = berthFront(stop, b);
  const Entry e = entryInto(st, lane, front, front - kBerthLength, s);
  if (!e.free) {
    st.BRFLG(k, s, b) = 2;
    return;
  }
  st.BRDWL(k, s, b) = 0;
  VEHINS(st, e.slot, lane, s, b);
}

// --- Zone stops ---------------------------------------------------------------------------------

struct Zone {
  int start = 0, end = 0, limit = 0; // ZS, ZE and B
};

void checkZoneRoom(EngineState &st, int s, int xst, int a, int b) {
  if ((b - a) / kBerthLength < 1)
    refuse(st, {freeLine("ERROR:LINK LENGTH IS TOO SHORT TO "),
                freeLine("      ACCOMMODATE BUS STOP on LINK=", st.KLINK)});
  const auto metres = [](int feet) { return truncInt(feet / 3.28_f) + 1; };
  if (xst - kBerthLength < a)
    refuse(st,
           {freeLine("ERROR: BUS STOP is too close to upstream"), freeLine("       intersection"),
            freeLine("       LINK is ", st.KLINK), freeLine("       BUS STOP ID is ", s),
            freeLine("MOVE THIS STOP DOWNSTREAM BY (in m)", metres(a - xst + kBerthLength))});
  if (xst > b)
    refuse(st,
           {freeLine("ERROR: BUS STOP is too close to downstream"), freeLine("       intersection"),
            freeLine("       LINK is ", st.KLINK), freeLine("       BUS STOP ID is ", s),
            freeLine("MOVE THIS STOP upSTREAM BY (in m)", metres(xst - b))});
}

Zone zoneOf(EngineState &st, int s, int xst) {
  const int a = st.IXWOUT(st.KLINK) + 60;
  const int b = st.XSTOP - 10;
  checkZoneRoom(st, s, xst, a, b);
  const int n = std::min((st.BSNLIN(st.KLINK, s) + 1) / 2 + 1, (b - a) / kBerthLength);
  const int z = kBerthLength * n;
  Zone zone{xst - z / 2, xst + z / 2, b};
  if (zone.start < a) {
    zone.start = a;
    zone.end = std::min(a + z, b);
  }
  if (zone.end > b) {
    zone.end = b;
    zone.start = std::max(b - z, a);
  }
  if (zone.end < xst)
    zone.end = xst + 2;
  if (zone.start > xst)
    zone.start = xst - 2;
  if (zone.end - zone.start < kBerthLength)
    refuse(st, {freeLine("ERROR: BUS STOP LOCATION CANNOT ACCOMMODATE"),
                freeLine("       EVEN ONE BUS,MOVE IT UPSTREAM OR DOWN"),
                freeLine("       LINK is=", st.KLINK), freeLine("       BUSE STOP IS ", s)});
  return zone;
}

// A bus past the end of its zone has missed the place to stop: it serves the stop where it
// stands, and the report says so.
void warnBeyondZone(EngineState &st) {
  for (const std::string &line :
       {freeLine("WARNING: BUS WENT BEYOND BUS ZONE"), freeLine("       WITHOUT UNLOADING"),
        FreeLine("       LINK LANE=").integer(st.KLINK).integer(st.LANE).str(),
        freeLine("       VEHICLE ID=", st.I), freeLine("       TIME(SEC)=", st.ISIM)})
    writeLine(st, To::report, line);
}

// The slot of the dwelling bus ahead in the zone, 0 when there is none.
int dwellingBusAhead(const EngineState &st, const Zone &zone) {
  for (int j = st.I - 1; j >= 1; --j) {
    const double rear = rearOf(st, st.LANE, j);
    if (rear > zone.end)
      return 0;
    const int code = st.VEHCOD(st.KLINK, st.LANE, j);
    if (pack::vehicleKind(code) == kBus && pack::dwellLeft(st.IVTIM(st.KLINK, st.LANE, j)) > 0 &&
        rear < zone.start + 29)
      return j;
  }
  return 0;
}

// A gap of one berth length ahead of the dwelling bus in slot d: the new front position of a
// bus moving into it, or a negative value when there is none.
double gapAhead(const EngineState &st, const Zone &zone, int d) {
  double q = position(st, st.LANE, d);
  double gap = 0.0, front = -1.0;
  if (d == 1) {
    gap = zone.end - q;
    front = zone.end;
  }
  for (int k = d - 1; k >= 1; --k) {
    const double rear = rearOf(st, st.LANE, k);
    if (rear > zone.end) {
      gap = zone.end - q;
      front = zone.end;
      break;
    }
    if (rear - q >= kBerthLength) {
      gap = rear - q;
      front = rear - st.XRC;
      break;
    }
    // A gap behind a moving vehicle does not count.
    q = speedOf(st, st.LANE, k) <= 1.0f ? position(st, st.LANE, k) : 99999.0;
  }
  return gap < kBerthLength ? -1.0 : front;
}

// A slow vehicle in the passing lane alongside the stretch up to `front` blocks the move.
bool passingLaneBlocks(const EngineState &st, int lane, double front) {
  for (int j = 1; j <= count(st, lane) && position(st, lane, j) >= st.X; ++j)
    if (rearOf(st, lane, j) <= front && speedOf(st, lane, j) < 20.0f)
      return true;
  return false;
}

// The slot VEHSRT gives the current vehicle at IXNEW: behind the first vehicle ahead that it
// does not pass.
int sortedSlot(const EngineState &st) {
  for (int k = st.I - 1; k >= 1; --k)
    if (st.IXNEW <= position(st, st.LANE, k))
      return k + 1;
  return 1;
}

// Moves the bus past the bus dwelling at the stop into the gap ahead of it, to dwell there.
bool passDwellingBus(EngineState &st, int s, const Zone &zone) {
  const int bypass = st.BSBYP(st.KLINK, s);
  if (!(zone.start - 20 < st.X && st.X < zone.start + 1 && bypass >= 1 && st.I > 1))
    return false;
  const int d = dwellingBusAhead(st, zone);
  if (d == 0)
    return false;
  const double front = gapAhead(st, zone, d);
  if (front < 0.0 || passingLaneBlocks(st, bypass, front))
    return false;
  st.IXNEW = truncInt(front);
  st.ISPNEW = st.ILENS2 = 0;
  st.IDWL2 = drawDwell(st, s);
  const int slot = sortedSlot(st);
  VEHSRT(st);
  st.IVA17(st.KLINK, st.LANE, slot) = 0;
  st.LCASE = -1;
  return true;
}

// --- Lane codes beyond the last stop -------------------------------------------------------------

enum class Turn { left, through, right };

Turn turnOf(int move) {
  const int m = move > 8 ? move - 8 : move;
  return m <= 2 ? Turn::left : m <= 5 ? Turn::through : Turn::right;
}

// --- Vehicles held up by buses ----------------------------------------------------------------

// The berths of the stops ahead whose bus is held: the current vehicle stops short of them.
void slowForHeldBerths(EngineState &st) {
  const int k = st.KLINK;
  for (int s = 1; s <= std::min(st.NSTOPK, 4); ++s) {
    const Stop stop = stopOf(st, s);
    const int nb = std::min(stop.nb, kMaxBerths);
    if (nb <= 0 || stop.xst + kBerthLength * nb < st.X)
      continue;
    for (int b = nb; b >= 1; --b) {
      const int edge = stop.xst + kBerthLength * (nb - b);
      const bool held = st.BRFLG(k, s, b) == 2;
      if (st.X > edge + 23 || !held)
        continue;
      if (st.X > edge) {
        if (st.V <= 10.0f)
          st.ACC = -st.V;
        continue;
      }
      float dt = 0.0f;
      loadStopTarget(st, edge);
      const float a = followingValue(st, 1, 18, dt);
      if (a < -10.0f)
        continue;
      if (a <= -2.0f)
        lowerTo(st, a);
      break;
    }
  }
}

// Lanes beside the current one, each with the IVFLG value of a vehicle that wants to move
// into the current lane from it.
struct Neighbour {
  int lane = 0;
  int flag = 0;
};

int neighbours(const EngineState &st, Neighbour (&out)[3]) {
  int n = 0;
  const int lane = st.LANE;
  const bool pocket = st.PKTLEN >= 1, bay = st.RBAYLEN >= 1;
  const bool wideLane7 = st.WID7K > 3.0f;
  if (lane == 1) {
    if (st.KJDB2 >= 2)
      out[n++] = {2, 1};
    if (wideLane7)
      out[n++] = {7, 2};
  } else if (lane == 2) {
    if (!pocket)
      out[n++] = {1, 2};
    if (st.KJDB2 >= (bay && !pocket ? 4 : 3))
      out[n++] = {3, 1};
    if (wideLane7 && (pocket || (bay && st.X < st.XSTOP - st.RBAYLEN)))
      out[n++] = {7, 2};
  } else if (lane <= 6) {
    out[n++] = {lane - 1, 2};
    if (st.KJDB2 >= lane + 1)
      out[n++] = {lane + 1, 1};
  }
  return n;
}

// The current vehicle slows for the nearest vehicle ahead beside it that wants its lane.
void slowForMergingNeighbour(EngineState &st) {
  Neighbour lanes[3];
  const int n = neighbours(st, lanes);
  int bestLane = 0, bestSlot = 0;
  const EngineState &seen = st; // only read here: no lane list widens its next clearing
  for (int c = 0; c < n; ++c) {
    const int lane = lanes[c].lane;
    for (int j = 1; j <= count(seen, lane) && position(seen, lane, j) >= seen.X; ++j)
      if (seen.IVFLG(seen.KLINK, lane, j) == lanes[c].flag &&
          (bestLane == 0 || position(seen, lane, j) < position(seen, bestLane, bestSlot)))
        bestLane = lane, bestSlot = j;
  }
  if (bestLane == 0 || speedOf(st, bestLane, bestSlot) >= st.V - 15.0f)
    return;
  // A vehicle of a lane walked before this one, or marked as moved, has had its step.
  const int moved = bestLane < st.LANE || st.IVTIM(st.KLINK, bestLane, bestSlot) < 0 ? 1 : 0;
  loadLeader(st, bestLane, bestSlot, false);
  float dt = 0.0f;
  const float a = followingValue(st, moved, 19, dt);
  if (a >= -10.0f && a <= -2.0f)
    lowerTo(st, a);
}

} // namespace

double dwellFactor(double u) { return u <= 0.83_f ? 1.385_f * u + 0.25_f : 9.412_f * u - 6.412_f; }

int drawDwell(EngineState &st, int S) {
  const float u = antithetic(st, draw(st.SDBUS));
  const int line = st.LINE2;
  const double mean = line >= 1 && line <= kMaxLines ? double(st.DWMEAN(st.KLINK, S, line)) : 0.0;
  const int w = truncInt(dwellFactor(u) * mean);
  if (w < kMinDwell)
    return kMinDwell;
  if (w > kMaxDwell) {
    writeLine(st, To::console, freeLine("ERROR:DWELL TIME EXCEEDS 99 s"));
    writeLine(st, To::console, freeLine("REDUCE INPUT AVE. DWELL TIME to<=30 s"));
    return kMaxDwell;
  }
  return w;
}

void BUSOUT(EngineState &st) {
  for (int s = 1; s <= std::min(st.NSTOPK, 4); ++s) {
    const Stop stop = stopOf(st, s);
    st.XST = stop.xst;
    for (int b = 1; b <= std::min(stop.nb, kMaxBerths); ++b)
      serveBerth(st, s, stop, b);
  }
}

void DWLTIM(EngineState &st, int &LCASE, int S, int NB, float &P) {
  const Stop stop{std::abs(NB), stopOf(st, S).xst};
  st.XST = stop.xst;
  const int zoneEnd = stop.xst + kBerthLength * stop.nb;
  if (st.V < 2.0f && stop.xst <= st.X - st.XLENC && st.X <= zoneEnd + 2) {
    stopInLane(st, drawDwell(st, S));
  } else {
    st.LCASE = 1;
    P = float(zoneEnd > st.XSTOP ? st.XSTOP - 5 : zoneEnd);
  }
  LCASE = st.LCASE;
}

void BUSSTP(EngineState &st, int &LCASE, int S, int NB, float &P) {
  const Stop stop{std::min(NB, kMaxBerths), stopOf(st, S).xst};
  st.XST = stop.xst;
  if (st.LANE != st.BSLANE(st.KLINK, S)) {
    LCASE = st.LCASE = 2;
    P = float(stop.xst);
    return;
  }
  int freeBerths = 0;
  for (int b = 1; b <= stop.nb; ++b)
    freeBerths += occupied(st, S, b) ? 0 : 1;
  const int ahead = busesAhead(st, S, stop.xst + kBerthLength * stop.nb);
  const int b0 = ahead < freeBerths ? freeBerthAfter(st, S, stop.nb, ahead) : 0;
  st.LCASE = 1;
  if (b0 == 0)
    P = float(stop.xst);
  else if (st.X < stop.xst + 10)
    P = float(berthFront(stop, b0));
  else
    approachBerths(st, S, stop, b0, P);
  if (st.LCASE == 1)
    keepShortOf(st, P);
  LCASE = st.LCASE;
}

void BUSARR(EngineState &st, int &LCASE, int S, float &P) {
  const int xst = stopOf(st, S).xst;
  st.XST = xst;
  const Zone zone = zoneOf(st, S, xst);
  LCASE = st.LCASE = 1;
  if (st.LANE != st.BSLANE(st.KLINK, S)) {
    LCASE = st.LCASE = 2;
    P = float(zone.start);
    return;
  }
  if (st.V > 3.0f) {
    P = float(zone.end - 2);
    return;
  }
  if (st.X > zone.end)
    warnBeyondZone(st);
  if (st.X > zone.end || st.X >= zone.start + 24) {
    stopInLane(st, drawDwell(st, S));
  } else if (!passDwellingBus(st, S, zone)) {
    P = float(zone.limit);
  }
  LCASE = st.LCASE;
}

void BUSBYP(EngineState &st, int S) {
  const int k = st.KLINK, lane = st.LANE, i = st.I;
  const int bypass = st.BSBYP(k, S);
  if (stopOf(st, S).nb < 0 || bypass == 0 || i == 1)
    return;
  if (rearOf(st, lane, i - 1) - st.X >= 5.0 || speedOf(st, lane, i - 1) >= 10.0f) {
    st.IVFLG(k, lane, i) = 0;
    return;
  }
  const float u = antithetic(st, draw(st.SDBYP));
  const Entry e = u < 0.05f ? Entry{} : entryInto(st, bypass, st.X, double(st.X) - st.XLENC, S);
  if (!e.free || !hasRoom(st, k, bypass)) {
    st.IVFLG(k, lane, i) = 2;
    return;
  }
  st.IVTIM(k, lane, i) = -pack::packIvtim(st.LINE2, 0, st.ITIM2);
  st.IVA17(k, lane, i) = 0;
  st.JSLOT = e.slot;
  st.IXNEW = truncInt(st.X);
  st.ISPNEW = st.ILENS2 = 0;
  OPNSL2(st, k, bypass);
  st.IVA17(k, bypass, e.slot) = 0;
  if (e.slot == 1)
    st.IFLG3(k, bypass, 1) = st.IFLG4(k, bypass, 1) = 0;
  BSTNXT(st, S, k, bypass, e.slot);
  CLSSLT(st);
}

void NXTSTP(EngineState &st, float &P) {
  P = 0.0f;
  int passed = 0;
  while (passed < std::min(st.NSTOPK, 4) && stopOf(st, passed + 1).xst <= st.X)
    ++passed;
  if (passed == 0)
    return;
  // The end of the zone of the last stop passed, however many stops lie ahead.
  const Stop stop = stopOf(st, passed);
  P = float(std::min(stop.xst + kBerthLength * std::abs(stop.nb) + 20, st.XSTOP - 40));
}

void BUSLAN(EngineState &st, float &P) {
  const int bl = st.BUSLNK;
  if (bl == 0 || st.LANE != bl) {
    // Outside a bus lane a bus keeps to its movement's lanes.
    st.BUSLC = -1;
    return;
  }
  if (st.KJDB1 == st.KJDB2) {
    st.BUSLC = 0;
    return;
  }
  NXTSTP(st, P);
  const double x = st.X;
  const int highest = st.KJDB2;
  const int leftAtOnce = bl == highest ? 0 : 2;
  const int leftWhenPast =
      x > std::max(double(st.XSTOP - 45 * (highest - bl) - 180), double(P)) ? leftAtOnce : 0;
  const int rightWhenPast = x > std::max(double(st.XSTOP - 45 * bl - 180), double(P)) ? 1 : 0;
  const bool pocket = st.PKTLEN >= 1, bay = st.RBAYLEN >= 1;
  int left = leftAtOnce, right = rightWhenPast;
  if (!pocket && !bay && bl == 1)
    left = leftWhenPast, right = 0;
  else if (!pocket && bay && bl <= 2)
    left = leftWhenPast, right = bl == 1 ? 0 : 1;
  else if (pocket && !bay && bl <= 2)
    left = leftWhenPast, right = 3;
  else if (pocket && bay && (bl == 2 || bl == 3))
    left = leftWhenPast, right = bl == 2 ? 3 : 1;
  switch (turnOf(st.MOVE2)) {
  case Turn::left:
    st.BUSLC = left;
    break;
  case Turn::through:
    st.BUSLC = 0;
    break;
  case Turn::right:
    st.BUSLC = right;
    break;
  }
}

void BUSBLK(EngineState &st, int) {
  slowForHeldBerths(st);
  slowForMergingNeighbour(st);
}

} // namespace drovik
