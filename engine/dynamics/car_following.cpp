#include "dynamics/car_following.h"

#include "control/acceleration_model.h"
#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "control/real_math.h"

#include <algorithm>
#include <cmath>

namespace drovik {

namespace {

constexpr int kMotorcycle = 1, kCar = 2, kBus = 4;
constexpr float kHardestBraking = -16.0f; // ft/s2, also the braking of the safe acceleration
constexpr float kCapDeceleration = -3.0f; // the most a speed cap asks to brake, ft/s2

double logistic(double x, double mid, double scale) {
  return 1.0 / (1.0 + std::exp((x - mid) / scale));
}

// The driver's percentile in the acceleration capability, from the sensitivity.
float capabilityPercentile(float sen) {
  if (sen <= 0.33f)
    return 0.003f;
  if (sen > 2.758f)
    return 0.999f;
  return float(0.98369_f - 1.09322_f * logistic(sen, 0.82649_f, 0.2328_f));
}

void drawCapabilityPercentile(EngineState &st) {
  st.URAND = st.capabilityPercentiles(
      st.SEN2, [](float sen) { return float(1.0 - capabilityPercentile(sen)); });
}

bool isThrough(int move8) { return move8 >= 3 && move8 <= 5; }
bool isHeavy(int kind) { return kind >= 3; }

// The driver's factor on the capability of its kind, from the percentile drawn.
float motorcycleFactor(double u) {
  return u < 0.005_f    ? 0.7f
         : u >= 0.989_f ? 1.4f
                        : float(0.0993_f * std::log(1.073_f / (1.007_f - u) - 1.0) + 0.994_f);
}

float carFactor(double u) {
  return u < 0.0137_f   ? 0.6f
         : u >= 0.996_f ? 1.8f
                        : float(0.16617_f * std::log(1.1264_f / (1.0056_f - u) - 1.0) + 0.99302_f);
}

float motorcycleCapability(EngineState &st) {
  const float f = st.motorcycleFactors(st.URAND, motorcycleFactor);
  return float((11.449_f * logistic(st.V, 26.0, 7.345_f) + 0.3362_f) * f);
}

float carCapability(EngineState &st) {
  const float f = st.carFactors(st.URAND, carFactor);
  const float k = float(1.6_f * st.IFFS(st.KLINK)); // free-flow speed, km/h
  const float a = float(0.00716_f * k + 0.03228_f);
  const float b = float(0.06443_f * k + 2.1448_f);
  const float c = float(0.017_f * k + 27.871_f);
  return float((a + b * std::exp(-double(st.V) / c)) * f);
}

// Motorcycles and cars climbing a grade: less capability, and a lower speed they can hold.
void applyGrade(EngineState &st) {
  if (st.GRDV <= 0.0f)
    return;
  const float g = float(0.007_f * st.GRDV);
  const float vg = float(std::max(double(st.VDESC) - 1.5_f * st.GRDV, 15.0));
  if (st.V <= vg)
    st.ACCMAX = float(std::max(double(st.ACCMAX) - g, 0.0));
  else if (double(st.V) - g >= vg)
    st.ACCMAX = -g;
  else
    st.ACCMAX = float(double(vg) - st.V);
}

// Factor of a turning movement from its discharge rate; near the stop line at low speed a
// factor below 1 is softened.
double turnFactor(const EngineState &st, double r) {
  const bool started = st.V >= 18.0f || double(st.XSTOP) - st.X >= 85.0;
  if (started || r > 1.0)
    return r;
  return 0.3_f * r + 0.7_f;
}

void applyMovementFactors(EngineState &st) {
  const int m = st.MOVE8;
  const int l = st.KLINK;
  double acc = st.ACCMAX;
  if (isThrough(m)) {
    acc *= accel::throughStartFactor(st.DRATE(l, 1));
  } else if (m <= 2) {
    acc *= turnFactor(st, double(st.DRATE(l, 2)) * 0.1_f * 30.0 / 3600.0 - 0.3_f);
  } else if (m == 6 || m == 7) {
    acc *= turnFactor(st, (double(st.DRATE(l, 3)) * 40.0 / 3600.0 - 4.8_f) * 0.1_f - 0.3_f);
  }
  st.ACCMAX = float(acc);
  if (m == 1)
    st.ACCMAX = float(st.ACCMAX * 0.9_f);
  if (st.KIND2 == kMotorcycle && m == 6)
    st.ACCMAX = float(st.ACCMAX * 0.9_f);
  if (st.KIND2 == kMotorcycle && m == 7)
    st.ACCMAX = float(st.ACCMAX * 0.7_f);
  if (st.KIND2 != kMotorcycle && m == 7)
    st.ACCMAX = float(st.ACCMAX * 0.8_f);
  if (m == 8)
    st.ACCMAX = float(st.ACCMAX * 0.6_f);
}

// Slowing to 95 % of the desired speed before the stop line of an intersection.
void limitApproach(EngineState &st) {
  if (st.IDNN(st.KLINK) > st.NINT || st.IFFS(st.KLINK) <= 0)
    return;
  const double v = st.V;
  const float vt = float(0.95_f * st.VDESC);
  if (v <= vt)
    return;
  const float d = float((v - vt) / 3.0);
  const float s = float(v * d - 1.5_f * d * d);
  const float g = float(double(st.XSTOP) - st.X);
  if (g >= s)
    return;
  if (g > v) {
    const float a = float((double(vt) * vt - v * v) / (2.0 * g));
    if (a <= -3.0f)
      st.ACC = std::min(st.ACC, a);
  } else {
    st.ACC = std::min(st.ACC, float(vt - v));
  }
}

// Leaving an intersection above the desired speed.
void limitExit(EngineState &st) {
  if (double(st.X) < 0.5_f * st.XSTOP && st.IUPN(st.KLINK) <= st.NINT && st.V > st.VDESC)
    st.ACC = std::min({st.ACC, kCapDeceleration, float(double(st.VDESC) - st.V)});
}

// Never planned above the desired speed, and never braking harder than 3 ft/s2 for it.
float cappedAtDesiredSpeed(const EngineState &st, float acc) {
  if (double(st.V) + acc > st.VDESC)
    return float(std::max(double(st.VDESC) - st.V, double(kCapDeceleration)));
  return acc;
}

// --- Car following ----------------------------------------------------------------------------

// Headway factor, s, at speed s by kind, movement and place on the link. A link with no count
// of left-turn lanes takes the factor of two or more lanes.
float headwayFactor(const EngineState &st, float s) {
  const bool heavy = isHeavy(st.KIND2);
  const float heavyThrough = st.MODEL == 1 ? 0.9f : st.MODEL == 0 ? 1.3f : 0.0f;
  const float heavyTurnNear = st.MODEL == 1 ? 1.1f : st.MODEL == 0 ? 1.6f : 0.0f;
  if (st.KIND2 == kMotorcycle)
    return float(std::max(2.1303_f * logistic(s, 19.132_f, 4.7383_f) + 0.2226_f, 0.25_f));
  float h = float(0.517_f * logistic(s, 31.38_f, 6.9595_f) + 0.951_f);
  if (heavy)
    h = float(h + double(heavyThrough));
  if (isThrough(st.MOVE8))
    return h;
  const double toStop = double(st.XSTOP) - st.X;
  if (toStop >= 150.0 && st.X >= 100.0f)
    return float(h - 0.13_f);
  h = float(0.444_f * logistic(s, 22.016_f, 2.0322_f) + 0.831_f);
  if (st.NLTLN(st.KLINK) == 1)
    h = float(h - 0.1_f);
  if (toStop < 150.0 && heavy)
    h = float(h + double(heavyTurnNear));
  return float(h - 0.13_f);
}

// Coefficient added to the headway factor by movement; none for motorcycles.
float movementCoefficient(const EngineState &st) {
  if (st.KIND2 == kMotorcycle)
    return 0.0f;
  const int m = st.MOVE8;
  if (isThrough(m))
    return st.CFTHR(st.KLINK);
  if (m <= 2)
    return st.CFLFT(st.KLINK);
  if (m == 6 || m == 7)
    return st.CFRGT(st.KLINK);
  return float(1.2_f * st.CFRGT(st.KLINK));
}

[[noreturn]] void refuseAheadOfLeader(EngineState &st, int iod) {
  writeLine(st, To::console, "ERROR:X2 > X1 =" + fmtF(st.X, 10) + fmtF(st.CFPOS, 10));
  writeLine(st, To::console, FreeLine("  I ISIM=").integer(st.I).integer(st.ISIM).str());
  writeLine(st, To::console, FreeLine("  KLINK,LANE=").integer(st.KLINK).integer(st.LANE).str());
  writeLine(st, To::console, FreeLine("   V1 V2=").real(st.CFSPD).real(st.V).str());
  refuse(st, To::report, {FreeLine("IOD=").integer(iod).str()});
}

// The most the vehicle may accelerate for one second so that, braking at 16 ft/s2 afterwards,
// it stops behind the point where its leader stops braking as hard.
float safeAcceleration(const EngineState &st, float xl, float vl, float vn) {
  const double v = st.V;
  const float t =
      float(double(xl) + vl + 0.5 * st.CFACC + double(vn) * vn / 32.0 - st.XRC - st.LDRLEN - st.X);
  const float q = float((2.0 * v + 16.0) * (2.0 * v + 16.0) + 128.0 * (t - v - v * v / 32.0));
  if (q > 0.0f)
    return float((std::sqrt(double(q)) - 16.0 - 2.0 * v) / 2.0);
  if (q == 0.0f)
    return float((-16.0 - 2.0 * v) / 2.0);
  return kHardestBraking;
}

// Acceleration from the desired-gap surplus `des`, towards the leader's end speed vn.
float gapAcceleration(EngineState &st, float des, float vl, float vn, float c) {
  const double v = st.V;
  if (des <= 0.0f)
    return v < vn ? float((vn - v) + des / 3.0) : float((vn - 3.0 - v) / 3.0);
  if (st.V <= st.CFSPD) {
    const double k = st.ACCMAX > 0.0f ? std::max(1.0, (st.CFSPD - v) / st.ACCMAX) : 1.0;
    return float((des + st.CFSPD - v) / k);
  }
  // Faster than the leader: the gap left at the end of the step at the leader's end speed.
  if (double(vl) + st.CFACC < 0.0)
    st.CFACC = -vl;
  st.HDWY = headwayFactor(st, vn);
  const float z = float((double(st.HDWY) + c) * st.SEN2);
  const float g = float(double(st.CFPOS) + st.CFSPD - st.LDRLEN - st.XRC - double(z) * vn - st.X);
  if (g <= 0.0f)
    return float(std::max(-v, -10.0));
  const double closing = double(st.CFSPD) * st.CFSPD - v * v;
  const float d = float(closing / (2.0 * g));
  const float g2 = float(double(g) - (v - st.CFSPD));
  if (d >= -7.0f && g2 > 0.0f && closing / (2.0 * g2) >= -5.0)
    return 0.0f;
  return d;
}

} // namespace

float driverRank(float sen) {
  if (sen <= 0.33f)
    return 0.003f;
  if (sen > 2.758f)
    return 0.999f;
  return float(0.99017_f - 1.11058_f * logistic(sen, 0.82437_f, 0.2379_f));
}

float currentDriverRank(EngineState &st) { return st.driverRanks(st.SEN2, driverRank); }

void capabilityOfKind(EngineState &st) {
  drawCapabilityPercentile(st);
  if (st.KIND2 == kMotorcycle || st.KIND2 == kCar) {
    st.ACCMAX = st.KIND2 == kMotorcycle ? motorcycleCapability(st) : carCapability(st);
    applyGrade(st);
  } else {
    MAXACC(st, st.V, st.ACCMAX);
    st.ACCMAX = float((0.3_f * st.URAND + 0.85_f) * st.ACCMAX * 0.8_f);
    if (st.KIND2 == kBus)
      st.ACCMAX = float(st.ACCMAX * 1.1_f);
  }
}

void accelerationCapability(EngineState &st) {
  capabilityOfKind(st);
  applyMovementFactors(st);
  st.ACC = st.ACCMAX;
  limitApproach(st);
  limitExit(st);
  st.ACC = cappedAtDesiredSpeed(st, st.ACC);
}

void MAXACC(EngineState &st, float VS, float &AM) {
  using namespace accel;
  const double weight = st.TRKWGT;
  if (weight <= 0.0) {
    AM = 0.0f;
    return;
  }
  const float u = float(double(VS) / 3.28_f * 3.6_f); // km/h
  const float e = float(1.0029_f - 0.6932_f * logistic(u, 1.0799_f, 3.5461_f));
  const float force = float(
      std::min(double(kEfficiency) * 3600.0 * e * st.TRKPOW / (u + 0.1_f), double(st.TRKFMX)));
  const float air = float((1.0 - double(kAltitude) * 8.5_f / 100000.0) * kAirConstant *
                          kDragCoefficient * kFrontalArea * u * u);
  const float rolling = float(double(kRollingFactor) * kGravity *
                              (double(kRollingPerSpeed) * u + kRollingConstant) * weight / 1000.0);
  const float grade = float(weight * kGravity * st.GRDV / 100.0);
  AM = float((double(force) - air - rolling - grade) / weight * 3.28_f);
  if (u < 14.0f)
    AM = float(AM * 0.6_f);
}

void CARFOL(EngineState &st, float &ACCOUT, float &ACC2, int MOVED, float &DTOUT, int IOD) {
  DTOUT = st.DTF2;
  st.DTF = 1.0f;
  // The leader as it stood at the start of the step.
  float vl = st.CFSPD, xl = st.CFPOS;
  if (MOVED == 1) {
    vl = float(std::max(0.0, double(st.CFSPD) - st.CFACC));
    xl = float(double(st.CFPOS) - vl - 0.5 * st.CFACC);
  }

  // Start-up hold: a standing vehicle close behind a leader that has only just started waits.
  if (st.KIND2 == kMotorcycle) {
    if (st.LDRLEN > 10.0f)
      st.XRC = 6.5f;
    if (st.CFSPD > 1.0f && st.V < 0.3f && vl < 2.0f &&
        double(xl) - st.LDRLEN - st.X < double(st.XRC) + 1.5) {
      st.V = 0.0f;
      ACC2 = 0.0f;
      return;
    }
  } else if (st.CFSPD > 1.0f && st.V <= 0.3f && vl < 1.0f &&
             double(xl) - st.LDRLEN - st.XRC - st.X < 1.5) {
    st.V = 0.0f;
    ACC2 = 0.0f;
    return;
  }

  // Standing leader.
  if (st.CFSPD < 1.0f) {
    const float gap = float(double(st.CFPOS) - st.LDRLEN - st.XRC - st.X);
    if (gap <= 0.0f) {
      ACCOUT = -st.V;
      return;
    }
    if (st.V <= 0.0f) {
      ACCOUT = float(std::min(0.5 * gap, 4.0));
      return;
    }
    const float a = float(-double(st.V) * st.V / (2.0 * gap));
    ACC2 = a;
    if (a < -4.0f || -double(st.V) / a < 3.0) {
      ACCOUT = std::min(ACCOUT, a);
      return;
    }
  }

  // Catching up with a much faster leader.
  if (double(st.CFSPD) - st.V > 25.0 && double(st.V) < double(st.VDESC) - 20.0) {
    drawCapabilityPercentile(st);
    st.ACCMAX = float((0.4_f * st.URAND + 1.0) * st.ACCMAX / (0.707_f * st.URAND + 0.6965_f));
  }

  // Free road.
  const double space = double(st.CFPOS) - st.LDRLEN - st.X;
  if (space > 200.0 && 9.0 * st.V < space) {
    drawCapabilityPercentile(st);
    ACC2 = std::min(float(std::max(double(st.VDESC) - st.V, double(kCapDeceleration))), st.ACCMAX);
    return;
  }

  if (st.X > st.CFPOS)
    refuseAheadOfLeader(st, IOD);

  xl = std::min(xl, st.CFPOS);
  st.URAND = float(1.0 - currentDriverRank(st));
  if (double(vl) + st.CFACC < 0.0)
    st.CFACC = -vl;
  const float vn = float(double(vl) + st.CFACC); // the leader's speed at the end of the step

  const float as = safeAcceleration(st, xl, vl, vn);
  const float s = std::min(st.V, vl);
  const float c = movementCoefficient(st);
  st.HDWY = headwayFactor(st, s);
  const float z = float((double(st.HDWY) + c) * st.SEN2);
  float des = float(double(xl) - st.LDRLEN - st.XRC - double(z) * s - st.X);
  if (st.KIND2 == kMotorcycle)
    des = float(des + 0.1_f * st.CFSPD);

  float a = std::min(gapAcceleration(st, des, vl, vn, c), as);
  if (st.GRDV > 0.0f && a > 0.0f)
    a = float(a - 0.006_f * st.GRDV);
  a = std::min(a, st.ACCMAX);
  a = std::max(a, kHardestBraking);
  ACC2 = a;

  // No reverse motion: a vehicle that would stop within the step moves only until it stops.
  if (double(st.V) + ACC2 < 0.0) {
    if (st.V <= 0.05f) {
      ACC2 = ACCOUT = 0.0f;
      return;
    }
    st.DTF = float(-double(st.V) / ACC2);
  }
  ACC2 = cappedAtDesiredSpeed(st, ACC2);
  ACCOUT = std::min(ACCOUT, ACC2);
}

void ACCSTP(EngineState &st, float P) {
  float dt = 0.0f;
  st.CFACC = st.CFSPD = st.CFSPD0 = 0.0f;
  st.LDRLEN = 8.0f;
  st.CFPOS = st.X0 = float(double(P) + 8.0 + st.XRC);
  // CARFOL may answer through ACC alone; a candidate left from another vehicle never counts.
  st.ACC2 = st.ACC;
  CARFOL(st, st.ACC, st.ACC2, 1, dt, 20);
  if (st.ACC2 < st.ACC) {
    st.ACC = st.ACC2;
    st.DTF = st.DTF2 = dt;
  }
  if (st.I <= 1)
    return;
  const int k = st.KLINK, lane = st.LANE, ahead = st.I - 1;
  const float lh = float(pack::lengthTenths(st.IVLEN(k, lane, ahead)) * 0.1_f);
  if (double(st.IVPOS(k, lane, ahead)) - lh - st.XRC > P)
    return;
  st.CFSPD = st.CFSPD0 = st.VSPD(k, lane, ahead);
  st.LDRLEN = lh;
  st.CFACC = float(pack::lastAccelTenths(st.IVLEN(k, lane, ahead)) * 0.1_f);
  st.CFPOS = st.X0 = float(st.IVPOS(k, lane, ahead));
  st.ACC2 = st.ACC;
  CARFOL(st, st.ACC, st.ACC2, st.IVTIM(k, lane, ahead) < 0 ? 1 : 0, dt, 21);
  if (st.ACC2 < st.ACC) {
    st.ACC = st.ACC2;
    st.DTF = st.DTF2 = dt;
  }
}

} // namespace drovik
