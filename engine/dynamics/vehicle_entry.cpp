/*
 * Creates one vehicle at a source node and appends it to a lane of the node's link LLINK. ENTEXP
 * draws the kind, body, driver and movement in that order, each from its own random stream of
 * source k = NODE - NINT. The kind comes first because the other draws switch on KINDN. The driver
 * comes before the lane because the motorcycle abreast count reads SENSN. The lane is then chosen,
 * room and spillover are checked, and every per-slot array of the new slot is filled.
 */
#include "dynamics/vehicle_entry.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "control/random.h"
#include "control/real_math.h"
#include "dynamics/bus_routes.h"
#include "dynamics/entry_lanes.h"
#include "dynamics/turn_shares.h"
#include "dynamics/vehicle_lists.h"

#include <algorithm>
#include <cmath>

namespace drovik {

namespace {

enum Kind { kMotorcycle = 1, kCar = 2, kTruck = 3, kBus = 4 };

float drawFrom(EngineState &st, int &seed) { return antithetic(st, draw(seed)); }

// Kind of a vehicle entering the node's express link: a car or another vehicle.
int expressKind(EngineState &st, int node, float u) {
  // Only cars and trucks share the express link: car share 0.6 and truck share 0.2 give c = 0.75,
  // so u = 0.8 makes a truck.
  const double cars = st.SHRKND(node, 2), others = st.SHRKND(node, 3);
  if (cars + others == 0.0) {
    writeLine(st, To::console, FreeLine("ERROR: MOTORCYCLES ENTERING EXPRESS LINK").str());
    writeLine(st, To::console, FreeLine("ERROR: LINK INVOLVED is=").integer(st.LLINK).str());
    return kCar; // no share to go by
  }
  const float c = float(cars / (cars + others));
  return u <= c ? kCar : kTruck;
}

// The kind drawn went beyond what the period's demand expects: another kind still short of its
// expectation takes its place.
int balancedKind(EngineState &st, int node, int kind) {
  // A negative KBAL marks a kind over its expectation. The first other kind among 1..3 with a
  // positive balance is taken, and one unit moves between the two: balances {2, -1, 0} with a
  // drawn car give a motorcycle and {1, 0, 0}.
  if (st.KBAL(node, kind) >= 0)
    return kind;
  for (int j = 1; j <= 3; ++j) {
    if (j != kind && st.KBAL(node, j) > 0) {
      ++st.KBAL(node, kind);
      --st.KBAL(node, j);
      return j;
    }
  }
  return kind;
}

int drawKind(EngineState &st, int node, int k) {
  const float u = drawFrom(st, st.SDENT(k, st.IPER));
  if (st.LLINK == st.IGOOUT(node, 1, 2))
    return expressKind(st, node, u);
  const double mc = st.SHRKND(node, 1), cars = st.SHRKND(node, 2);
  // A u up to p1 gives a motorcycle, a u up to p12 gives a car, and any higher u gives a truck.
  float p1 = float(mc), p12 = float(mc + cars);
  if (st.IGOOUT(node, 1, 2) != 0) {
    // The local link of a node with an express link takes every motorcycle.
    const double e = st.SHREXP(node);
    if (e == 1.0)
      refuse(st, {FreeLine("ERROR: According to TYPE 60 data, all vehs").str(),
                  FreeLine("       are supposed to enter express link").str(),
                  FreeLine("       but one veh is trying to enter ").str(),
                  FreeLine("       local link=").integer(st.LLINK).str(),
                  FreeLine("       CHECK DATA TYPE 60").str()});
    // The express link takes the fraction e of cars and trucks, so the local shares are
    // renormalized: motorcycles 0.1, cars 0.6, trucks 0.3 and e = 0.5 give d = 0.55, p1 ≈ 0.18 and
    // p12 ≈ 0.73.
    const double d = 1 - (cars + st.SHRKND(node, 3)) * e;
    p1 = float(mc / d);
    p12 = float(p1 + (1 - e) * cars / d);
  }
  const int kind = u <= p1 ? kMotorcycle : u <= p12 ? kCar : kTruck;
  return balancedKind(st, node, kind);
}

struct Body {
  int lengthTenths; // 0.1 ft
  int gap;          // R, whole ft
};

// Length XLENN and jam gap GAPENT (ft) of the vehicle.
Body drawBody(EngineState &st, int k) {
  // For u from 0 to 1, a car is 13.2 to 16.2 ft long, a truck is 25 to 35 ft (MODEL 1) or 35 to 45
  // ft, a bus is 30 to 40 ft, and a motorcycle is about 4.0 to 7.4 ft.
  const double u = drawFrom(st, st.SDSRC(k, 1));
  switch (st.KINDN) {
  case kMotorcycle:
    st.XLENN = float((0.6f * u + 0.7f) * 5.7f);
    break;
  case kCar:
    st.XLENN = float(3 * u + 13.2f);
    break;
  case kTruck:
    st.XLENN = float(10 * u + (st.MODEL == 1 ? 25 : 35));
    break;
  default:
    st.XLENN = float(10 * u + 30);
    break;
  }
  // The jam gap comes from another stream: cars 4.5 to 8.5 ft, trucks 6 to 10, buses 4 to 12,
  // motorcycles 1.6 to 2.4.
  const double g = drawFrom(st, st.SDSRC(k, 3));
  switch (st.KINDN) {
  case kMotorcycle:
    st.GAPENT = float((0.4f * g + 0.8f) * 2);
    break;
  case kCar:
    st.GAPENT = float(4 * g + 4.5f);
    break;
  case kTruck:
    st.GAPENT = float(4 * g + 6);
    break;
  default:
    st.GAPENT = float(8 * g + 4);
    break;
  }
  return {truncInt(double(st.XLENN) * 10), roundInt(st.GAPENT)};
}

// Sensitivity grows with u along a logarithmic inverse and is held fixed in both tails, where the
// cut points meet the curve. For a car, u = 0.0077 gives about 0.33. A u of 0.5 gives ln(1.09322 /
// 0.48369 - 1) ≈ 0.231, which makes a sensitivity of about 0.88.
float sensitivity(int kind, double u) {
  if (kind == kMotorcycle) {
    if (u <= 0.03f)
      return 0.65f;
    if (u >= 0.98f)
      return 1.6f;
    return float(0.98f + 0.0995f * std::log(-1 + 1.023f / (0.99f - u)));
  }
  if (u <= 0.0077f)
    return 0.33f;
  if (u >= 0.9836f)
    return 2.8f;
  return float(0.82649f + 0.2328f * std::log(-1 + 1.09322f / (0.98369f - u)));
}

// Base speed (mph) of a motorcycle on a link: capped on a narrow motorcycle lane, lowered on a
// wide one at higher link speeds.
float motorcycleBase(const EngineState &st, int link) {
  const int ffs = st.IFFS(link);
  const float w = float(pack::lane7WidthTenths(st.LGEO4(link)) * double(0.1f));
  if (w <= 3.0f)
    return float(std::min(double(ffs), double(43.7f)));
  // Links from about 31 mph get a lower base: 35 mph, or 56 km/h, gives 33.1, and from 60 km/h on
  // every link gives 36.3.
  const double kmh = 1.6f * double(ffs);
  if (kmh < 50)
    return float(ffs);
  if (kmh < 60)
    return float(std::min(ffs - double(1.9f), double(36.3f)));
  return 36.3f;
}

// Driver sensitivity SENSN and desired speed VDESF, ISPDIN from one draw; returns the
// sensitivity in hundredths.
int drawDriver(EngineState &st, int k) {
  const float u = drawFrom(st, st.SDSRC(k, 4));
  st.SENSN = sensitivity(st.KINDN, u);
  const float v = float(1.0 - u);
  const int ffs = st.IFFS(st.LLINK);
  float f, base;
  if (st.KINDN == kMotorcycle) {
    // Using v = 1 - u ties a high sensitivity to a low speed factor. The motorcycle factor runs
    // from 0.7 to about 1.2 up to v = 0.92, where both pieces meet, and then reaches 1.4. Other
    // kinds get a factor of 0.85 to 1.15.
    f = float(v <= 0.92f ? 0.543f * v + 0.7f : 2.5f * v - 1.1f);
    base = motorcycleBase(st, st.LLINK);
  } else {
    f = float(0.3f * v + 0.85f);
    base = float(st.KINDN == kCar ? ffs : 0.9f * double(ffs));
  }
  // The 1.47 turns mph into ft/s: a car on a 30 mph link with u = 0.5 wants 44.1 ft/s, so ISPDIN
  // is 441.
  st.VDESF = float(double(base) * f * 1.47f);
  st.ISPDIN = truncInt(10 * double(st.VDESF));
  return truncInt(100 * double(st.SENSN));
}

int drawMovement(EngineState &st, int k) {
  const int link = st.LLINK;
  int turn = turnType(st, link, drawFrom(st, st.SDSRC(k, 7)));
  if (turn == 0) // a draw of exactly 1 lies on the top of the shares
    turn = lastSharedTurn(st, link);
  // Turn 8 has no variant; turns 1..7 take a second draw from stream 6.
  if (turn != 8)
    turn = turnVariant(st, link, turn, drawFrom(st, st.SDSRC(k, 6)));
  return turn;
}

// Motorcycles that ride abreast in a lane of width w ft (count NABR, capacity XABR).
void abreastCount(EngineState &st, float w) {
  // A 10 ft lane gives s ≈ 1.054 and XABR ≈ 2.89, so NABR is 2, and it rises to 3 when SENSN is
  // below about 1.29.
  const double s = 1.0737f - 0.3774f / (1 + std::exp((w - double(7.5343f)) / 0.84425f));
  st.XABR = float(std::max(w / s / 3.28f, 1.0));
  st.NABR = truncInt(st.XABR);
  if (double(st.SENSN) - 0.65f < double(st.XABR) - st.NABR - 0.25f)
    ++st.NABR;
}

void chooseLane(EngineState &st) {
  const int link = st.LLINK;
  // Variants 9..15 choose lanes as their base turn does.
  const int mv = st.MOVEN > 8 ? st.MOVEN - 8 : st.MOVEN;
  const int lgeo1 = st.LGEO1(link);
  // Right-side bay and pocket lanes come first, so a link with both and three full lanes uses
  // lanes 3..5 for its full lanes.
  const int nrx = (pack::rightBayLength(lgeo1) > 0) + (pack::pocketLength(lgeo1) > 0);
  const int rightmost = nrx + 1, leftmost = nrx + pack::fullLanes(st.LGEO3(link));
  const bool straightish = mv >= 3 && mv <= 5;
  st.KLINK = link;
  switch (st.KINDN) {
  case kMotorcycle: {
    float w = st.WID7(link);
    // A motorcycle lane at least 3 ft wide takes every motorcycle. Otherwise the motorcycle rides
    // in the rightmost or leftmost full lane, and its abreast count comes from that lane's width.
    if (w >= 3.0f) {
      st.LANEN = 7;
    } else {
      const bool right =
          (mv >= 3 && mv <= 7) || st.LNKOP2(link) == 1 || pack::linkLength(st.LGEO2(link)) > 600;
      st.LANEN = right ? rightmost : leftmost;
      w = st.WIDL(link, st.LANEN);
    }
    abreastCount(st, w);
    st.NMCENT = st.NABR;
    ROOMCK(st, link, st.LANEN, st.NMCENT, kMotorcycle);
    break;
  }
  case kCar:
  case kTruck:
    st.NMCENT = 1;
    if (straightish) {
      ENTLAN(st, st.MOVEN);
    } else {
      // Movements 6 and 7 enter the rightmost full lane, and the others outside 3..5 enter the
      // leftmost.
      st.LANEN = mv >= 6 && mv <= 7 ? rightmost : leftmost;
      ROOMCK(st, link, st.LANEN, 1, st.KINDN);
    }
    break;
  default: {
    const int busLane = pack::reservedBusLane(st.LGEO3(link));
    if (busLane == 0) {
      ENTLAN(st, st.MOVEN);
    } else {
      st.LANEN = busLane;
      busLaneEntry(st, link, busLane);
    }
  }
  }
}

void checkRoom(EngineState &st) {
  if (hasRoom(st, st.LLINK, st.LANEN))
    return;
  refuse(st, {FreeLine("NUMBER OF VEHICLES EXCEEDS 700 on LINK=").integer(st.LLINK).str(),
              FreeLine("    Lane=").integer(st.LANEN).str(),
              FreeLine("SIMULATION DISCONTINUED; reduce input flow").str()});
}

void checkSpillover(EngineState &st) {
  if (st.IXENT >= -99999)
    return;
  refuse(st, {FreeLine("ERROR: Excessive Queue spilloveron link= ").integer(st.LLINK).str(),
              FreeLine("      REDUCE INPUT FLOW at SOURCE NODE=").integer(st.NODE).str()});
}

} // namespace

void ENTEXP(EngineState &st) {
  const int node = st.NODE, link = st.LLINK;
  const int k = node - st.NINT;
  const bool bus = st.IBUSGN == kBus;
  st.KINDN = bus ? kBus : drawKind(st, node, k);
  const Body body = drawBody(st, k);
  const int sensHundredths = drawDriver(st, k);
  if (bus) {
    st.KLINK = link;
    BTURN(st, st.MOVEN);
  } else {
    st.MOVEN = drawMovement(st, k);
  }
  chooseLane(st);
  // ISPENT, in tenths of ft/s like ISPDIN, is capped at the desired speed.
  st.ISPENT = std::min(st.ISPENT, st.ISPDIN);
  checkRoom(st);
  const int lane = st.LANEN;
  const int slot = vehicleCount(st, link, lane) + 1;
  const int length = pack::linkLength(st.LGEO2(link));
  // Time to the end of the link at the desired speed; a vehicle without one never gets there.
  const float t0 = float((length + double(st.XLENN)) / st.VDESF);
  checkSpillover(st);
  // The serial number is raised before it is packed into IVID.
  ++st.NSERL;

  st.ISPENT = std::max(st.ISPENT, 0);
  // due is the scheduled entry second of this vehicle, or of the bus line's next bus.
  const int due = roundInt(bus ? st.TNXBUS(st.LINEC) : st.TNXVEH(node));
  const float vdes = float(st.ISPDIN * double(0.1f));
  st.IVPOS(link, lane, slot) = st.IXENT;
  st.IVID(link, lane, slot) = pack::packIvid(st.NSERL, node);
  st.VEHCOD(link, lane, slot) = pack::packVehcod(st.KINDN, st.MOVEN, body.gap);
  st.VDES(link, lane, slot) = st.VDES0(link, lane, slot) = vdes;
  // The initial speed exceeds the desired speed by at most 6 ft/s.
  st.VSPD(link, lane, slot) = float(std::min(st.ISPENT * double(0.1f), vdes + 6.0));
  st.IVSEN(link, lane, slot) = pack::packIvsen(sensHundredths, 0);
  st.VSENS(link, lane, slot) = st.SENSN;
  st.IVLEN(link, lane, slot) = pack::packIvlen(body.lengthTenths, st.ILENS);
  st.IVTIM(link, lane, slot) = pack::packIvtim(bus ? st.LINEC : 0, 0, due);
  st.IFLG3(link, lane, slot) = st.IFLG4(link, lane, slot) = st.IFLG8(link, lane, slot) = 0;
  st.IVA17(link, lane, slot) = 0;
  st.IVFLG(link, lane, slot) = 0; // a new vehicle wants no lane change yet
  // An entry below 2 ft/s counts as a stop.
  st.ISTOPT(link, lane, slot) = st.ISPENT < 20 ? 1 : 0;
  // A zero desired speed makes t0 infinite, so the free-flow arrival falls back to due + 99999.
  const int t0Whole = std::isfinite(t0) && t0 < 99999.0f ? roundInt(t0) : 99999;
  // The departure record later measures the vehicle's delay against this free-flow arrival.
  st.ITFREE(link, lane, slot) = pack::packItfree(length, due + t0Whole);
  st.ITFARR(link, lane, slot) = due + t0Whole;
  st.INSTOP(link, lane, slot) = 0;
  // Slot 0 of VEHCOD holds the lane's vehicle count.
  st.VEHCOD(link, lane, 0) = slot;
  if (bus) {
    st.NSTOPK = pack::busStops(st.LGEO3(link));
    BSTNXT(st, 0, link, lane, slot);
  }
}

} // namespace drovik
