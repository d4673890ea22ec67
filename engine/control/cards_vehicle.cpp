// Cards of discharge, turning, start-up, detectors, grades and vehicle data.
#include "control/acceleration_model.h"
#include "control/card_checks.h"
#include "control/cards.h"
#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "control/real_math.h"
#include "control/units.h"

#include <initializer_list>
#include <string>

namespace drovik {

namespace {

int D(const EngineState &st, int k) { return st.IDATA(k); }

// The link of D2, refused outside 1..200.
int cardLink(EngineState &st) { return acceptLink(st, D(st, 2)); }

// Writes the first line of a refusal to the console and the others to kombout.txt, then stops.
[[noreturn]] void refuseSplit(EngineState &st, const std::string &consoleLine,
                              std::initializer_list<std::string> reportLines) {
  writeLine(st, To::console, consoleLine);
  refuse(st, To::report, reportLines);
}

// --- Defaults ----------------------------------------------------------------------------------

constexpr float kDefaultRate[3] = {1706.0f, 1550.0f, 1537.0f}; // through, left, right, pcphg
constexpr float kDefaultTurnSpeedLeft = 27.0f;                 // ft/s
constexpr float kDefaultTurnSpeedRight = 24.0f;                // ft/s
constexpr float kDefaultStartUp = 1.5f;                        // s
constexpr float kDefaultStartUpDistance = 20.0f;               // ft
constexpr float kDefaultType28[8] = {4.0f, 4.5f, 5.0f, 5.0f, 4.0f, 4.0f, 4.5f, 4.0f};

// Vehicle constants chosen by the MODEL flag of the type-1 card.
struct ModelDefaults {
  float pceMotorcycle, pceCar, pceTruck, pceBus;
  float weight, power; // kg, power of the heavy vehicle
  float weightForce;   // weight x gravity, N
  float rateLink11[3]; // discharge rates of link 11
};
constexpr ModelDefaults kModel1{0.3f,     1.0f,   2.4f,      1.6f,
                                20000.0f, 150.0f, 196132.0f, {1705.0f, 1550.0f, 1675.0f}};
constexpr ModelDefaults kOtherModel{0.33f,    1.0f,   2.75f,        2.0f,
                                    31852.0f, 261.0f, 312359.8125f, {1660.0f, 1550.0f, 1535.0f}};
constexpr int kModelRateLink = 11;

// --- Type 24 -----------------------------------------------------------------------------------

// Motorcycle PCE of a link, replaced by a positive D6. The check compares the field as it
// stands, so only D6 <= 0 passes; nothing else reads the value.
constexpr float kLinkMotorcyclePce = 0.3f;

// The bounds of one discharge rate and the lines of its two refusals (first line on the
// console, the others in kombout.txt).
struct RateLimit {
  int k;                // 1 through, 2 left, 3 right
  int most;             // pcphg
  const char *lowLine;  // below kLeastRate
  const char *highLine; // above `most`
  const char *green;    // names the green time the rate holds for
  const char *highText;
};

constexpr int kLeastRate = 1000; // pcphg

constexpr RateLimit kRateLimits[3] = {
    {1, 2000, "ERROR: Straight-through car discharge rate",
     "ERROR: straight-through car discharge rate", "       during first 40 s of green",
     "       cannot be Greater than 2000 pcphg"},
    {2, 2000, "ERROR: left-turn car discharge rate", "ERROR: left-turn car discharge rate",
     "       during first 20 s of green", "       cannot be greater than 2000 pcphg"},
    {3, 1800, "ERROR: right-turn car discharge rate", "ERROR: right-turn car discharge rate",
     "       during first 20 s of green", "       cannot be greater than 1800 pcphg"},
};

void checkRate(EngineState &st, const RateLimit &lim, float rate) {
  if (rate < float(kLeastRate))
    refuseSplit(st, FreeLine(lim.lowLine).str(),
                {FreeLine(lim.green).str(), FreeLine("       cannot be less than 1000 pcphg").str(),
                 FreeLine("       DATA TYPE 24").str()});
  if (rate > float(lim.most))
    refuseSplit(st, FreeLine(lim.highLine).str(),
                {FreeLine(lim.green).str(), FreeLine(lim.highText).str(),
                 FreeLine("       DATA TYPE 24").str()});
}

// Through vehicles must be able to start: the rate's start-up factor must be positive.
void checkThroughStart(EngineState &st, float rate) {
  if (accel::throughStartFactor(rate) <= 0.0)
    refuseSplit(
        st, FreeLine("ERROR: Straight-through car discharge rate").str(),
        {FreeLine("       gives through cars no acceleration:").integer(truncInt(rate)).str(),
         FreeLine("       must be greater than 1115 pcphg").str(),
         FreeLine("       DATA TYPE 24").str()});
}

void storeDerivedRates(EngineState &st, int l) {
  const double r1 = st.DRATE(l, 1), r2 = st.DRATE(l, 2), r3 = st.DRATE(l, 3);
  st.CFTHR(l) = float(((double(2.76f) - r1 * double(1.567f) / 1000.0) - double(7.118f)) +
                      r1 * double(0.00759f) - r1 * double(1.897f) * r1 / 1000000.0);
  st.CFLFT(l) = float(double(2.12f) - r2 * double(0.001f));
  st.TLEFT(l) = float((r2 / 3600.0 * 30.0) * double(1.5f) + double(7.5f));
  const double d = r3 / 3600.0 * 40.0 - double(4.8f);
  st.CFRGT(l) = float(d * double(0.05584f) + double(0.904f) - d * double(0.00817f) * d);
  st.TRIGHT(l) = float(d * double(1.25f) + double(7.5f));
}

// --- Type 25 -----------------------------------------------------------------------------------

constexpr int kTurnTypes = 8;
constexpr int kSearchedLanes = 6; // the motorcycle lane 7 is not searched

bool laneCarriesTurn(const EngineState &st, int l, int turn) {
  for (int lane = 1; lane <= kSearchedLanes; ++lane)
    for (int k = 1; k <= 4; ++k) {
      int code = pack::movementCode(st.NODLEG(l, lane), k);
      if (code == turn || code == turn + 8)
        return true;
    }
  return false;
}

// --- Type 29 -----------------------------------------------------------------------------------

constexpr int kDetectors = 3;
constexpr int kLargestDetectorType = 9;       // one digit of DETWRD
constexpr int kLongestDetectorTenths = 3047;  // 999 ft
constexpr int kFarthestDetectorMetres = 3048; // 9999 ft

struct DetectorFields {
  int type, lengthTenths, locationMetres;
};

// Detector i of the card; the third has no location field and stands at 0.
DetectorFields detectorFields(const EngineState &st, int i) {
  if (i == 3)
    return {D(st, 9), D(st, 10), 0};
  int first = 3 * i;
  return {D(st, first), D(st, first + 1), D(st, first + 2)};
}

void checkDetectorFields(EngineState &st) {
  for (int i = 1; i <= kDetectors; ++i) {
    DetectorFields f = detectorFields(st, i);
    checkedValue(st, f.type, 0, kLargestDetectorType, "DETECTOR TYPE");
    checkedValue(st, f.lengthTenths, 0, kLongestDetectorTenths, "DETECTOR LENGTH (0.1 m)");
    checkedValue(st, f.locationMetres, 0, kFarthestDetectorMetres, "DETECTOR LOCATION (m)");
  }
}

// The non-stopping line of a detector whose length does not suit its type.
const char *detectorFault(int type, double lengthFt) {
  if (type == 1) {
    if (lengthFt > 6.0)
      return "ERROR: length of motion detector > 1.83m";
    if (lengthFt < 4.0)
      return "ERROR: length of motion detector < 1.22m";
    return nullptr;
  }
  if (type == 2) {
    if (lengthFt > 120.0)
      return "ERROR: length of presence detector > 36.5m";
    if (lengthFt < 20.0)
      return "ERROR: length of presence detector < 6.1m";
    return nullptr;
  }
  return "ERROR: DETECTOR TYPE NOT SPECIFIED";
}

// --- Type 30 -----------------------------------------------------------------------------------

constexpr float kMetresPerFoot = 0.304878f;

[[noreturn]] void refuseBeyondLink(EngineState &st, const char *first, int l, int input,
                                   const char *lengthText, int linkFt) {
  refuse(st, {FreeLine(first).str(), FreeLine("       LINK ID is").integer(l).str(),
              FreeLine("       INPUT is").integer(input).str(),
              FreeLine(lengthText).real(double(kMetresPerFoot) * linkFt).str(),
              FreeLine("       REVISE TYPE 30 data").str()});
}

// --- Type 33 -----------------------------------------------------------------------------------

// A positive PCE field in 0.1 units, checked against its bounds.
float checkedPce(EngineState &st, int field, float lowest, float most, const char *lowLine,
                 const char *lowCheck, const char *highLine) {
  float pce = float(tenthsOf(field));
  if (pce < lowest)
    refuse(st, {FreeLine(lowLine).str(), FreeLine(lowCheck).str()});
  if (pce > most)
    refuse(st, {FreeLine(highLine).str(), FreeLine("       CHECK TYPE 33 data").str()});
  return pce;
}

// Truck and bus PCEs are turned into the values the model uses; MODEL 0 and 1 have their own.
float modelPce(int model, float pce) {
  if (model == 1)
    return float(pce * double(1.622f) - double(0.613f));
  if (model == 0)
    return float(pce * double(1.6359f) - double(0.981f));
  return pce;
}

} // namespace

void storeCardDefaults(EngineState &st) {
  for (int l = 1; l <= kMaxLinks; ++l) {
    for (int k = 1; k <= 3; ++k)
      st.DRATE(l, k) = kDefaultRate[k - 1];
    st.TLEFT(l) = kDefaultTurnSpeedLeft;
    st.TRIGHT(l) = kDefaultTurnSpeedRight;
    st.T27FLG(l) = 1;
    st.T27VAL(l) = kDefaultStartUp;
    st.T27DST(l) = kDefaultStartUpDistance;
    for (int k = 1; k <= 8; ++k)
      st.LVAL28(l, k) = kDefaultType28[k - 1];
  }
}

void storeModelDefaults(EngineState &st) {
  const ModelDefaults &m = st.MODEL == 1 ? kModel1 : kOtherModel;
  st.PCEMC = m.pceMotorcycle;
  st.PCECAR = m.pceCar;
  st.PCETRK = m.pceTruck;
  st.PCEBUS = m.pceBus;
  st.TRKWGT = m.weight;
  st.TRKPOW = m.power;
  st.TRKFMX =
      float(double(accel::kDrivenAxleShare) * double(m.weightForce) * double(accel::kAdhesion));
  for (int k = 1; k <= 3; ++k)
    st.DRATE(kModelRateLink, k) = m.rateLink11[k - 1];
}

// Mean dwell times of bus lines 1..7 at stop k of the link.
void cardType22(EngineState &st) {
  const int l = cardLink(st);
  const int stop = checkedValue(st, D(st, 3), 1, 4, "BUS STOP");
  for (int line = 1; line <= 7; ++line)
    checkedValue(st, D(st, line + 3), 0, 99999, "DWELL TIME");
  for (int line = 1; line <= 7; ++line)
    st.DWMEAN(l, stop, line) = float(D(st, line + 3));
}

// Discharge rates, and the car-following and turning-speed values derived from them.
void cardType24(EngineState &st) {
  const int l = cardLink(st);
  float rate[3];
  for (int k = 1; k <= 3; ++k)
    rate[k - 1] = D(st, k + 2) > 0 ? float(D(st, k + 2)) : st.DRATE(l, k);
  for (const RateLimit &lim : kRateLimits) {
    checkRate(st, lim, rate[lim.k - 1]);
    if (lim.k == 1)
      checkThroughStart(st, rate[0]);
  }
  const float pce = D(st, 6) > 0 ? float(D(st, 6)) : kLinkMotorcyclePce;
  if (pce < 0.2f || pce > 0.45f)
    refuse(st, {FreeLine("ERROR: PCE of motorcycles is < 0.2 (too low)").str(),
                FreeLine("       or > 0.4 (too high)").str()});
  for (int k = 1; k <= 3; ++k)
    st.DRATE(l, k) = rate[k - 1];
  storeDerivedRates(st, l);
}

// Turning percentages, stored as cumulative three-digit fields.
void cardType25(EngineState &st) {
  const int l = cardLink(st);
  int cumulative[kTurnTypes + 1] = {};
  for (int t = 1; t <= kTurnTypes; ++t) {
    int percent = checkedValue(st, D(st, t + 2), 0, 100, "TURNING PERCENTAGE");
    cumulative[t] = cumulative[t - 1] + percent;
  }
  for (int t = 1; t <= kTurnTypes; ++t)
    if (D(st, t + 2) > 0 && !laneCarriesTurn(st, l, t))
      refuse(st, {FreeLine("ERROR: No LANES for TURN TYPE=").integer(t).str(),
                  FreeLine("       on link=").integer(l).str(),
                  FreeLine("       REVISE TYPE 18 or 25 data").str()});
  if (cumulative[kTurnTypes] != 100)
    refuse(st, {FreeLine("ERROR: SUM OF TURNING PROPORTIONS NOT EQUAL").str(),
                FreeLine("         TO 100% in TYPE 25 data").str(),
                FreeLine("          LINK=").integer(l).str()});
  if (st.IDNN(l) > st.NINT) { // exit link: every vehicle takes turn type 4
    st.TRNPCT(l, 1) = 0;
    st.TRNPCT(l, 2) = pack::packThreeDigits(100, 0, 0);
    st.TRNPCT(l, 3) = 0;
    return;
  }
  const int *c = cumulative;
  st.TRNPCT(l, 1) = pack::packThreeDigits(c[1], c[2], c[3]);
  st.TRNPCT(l, 2) = pack::packThreeDigits(c[4], c[5], c[6]);
  st.TRNPCT(l, 3) = pack::packThreeDigits(c[7], c[8], 0);
}

// Seven share values in three packed words; a link of more than 6 lanes is reported.
void cardType26(EngineState &st) {
  const int l = cardLink(st);
  for (int k = 3; k <= 9; ++k)
    checkedValue(st, D(st, k), 0, 999, "SHARE VALUE");
  st.TRNPCT(l, 4) = pack::packThreeDigits(D(st, 3), D(st, 4), D(st, 5));
  st.TRNPCT(l, 5) = pack::packThreeDigits(D(st, 6), D(st, 7), D(st, 8));
  st.TRNPCT(l, 6) = pack::packThreeDigits(D(st, 9), 0, 0);
  const int lgeo1 = st.LGEO1(l), lgeo3 = st.LGEO3(l);
  const int lanes = pack::fullLanes(lgeo3) + pack::leftBayLanes(lgeo3) +
                    (pack::rightBayLength(lgeo1) > 0) + (pack::pocketLength(lgeo1) > 0);
  if (lanes > 6)
    writeLine(st, To::console,
              FreeLine("ERROR: NUMBER OF LANES EXCEEDS 6 on   LINK=").integer(l).str());
}

// Start-up value and distance; the distance is at least 70 ft.
void cardType27(EngineState &st) {
  const int l = cardLink(st);
  const int value = checkedValue(st, D(st, 3), 0, 99999, "START-UP VALUE (0.1 s)");
  st.T27FLG(l) = 1;
  st.T27VAL(l) = float(tenthsOf(value));
  st.T27DST(l) = float(feetOfMetres(D(st, 5)));
  if (st.T27DST(l) < 70.0f)
    st.T27DST(l) = 70.0f;
}

// Eight per-link values in 0.1 units; the first is the critical gap of the approach.
void cardType28(EngineState &st) {
  const int l = cardLink(st);
  for (int k = 1; k <= 8; ++k)
    checkedValue(st, D(st, k + 2), 0, 99999, "TYPE 28 VALUE (0.1)");
  for (int k = 1; k <= 8; ++k)
    st.LVAL28(l, k) = float(tenthsOf(D(st, k + 2)));
}

// Up to three detectors; a present detector must follow a present one.
void cardType29(EngineState &st) {
  const int l = cardLink(st);
  checkDetectorFields(st);
  st.DETCNT(l) = 0;
  double presence[kDetectors + 1] = {};
  for (int i = 1; i <= kDetectors; ++i) {
    DetectorFields f = detectorFields(st, i);
    const float lengthM = float(tenthsOf(f.lengthTenths));
    presence[i] = double(f.type) * lengthM * f.locationMetres;
    if (presence[i] > 1.0) {
      if (i >= 2 && presence[i - 1] <= 1.0)
        refuse(st, {FreeLine("ERROR: TYPE 28 DATA missing or incomplete for").str(),
                    FreeLine("       LINK=").integer(l).str(),
                    FreeLine("       DETECTOR ID=").integer(i - 1).str()});
      ++st.DETCNT(l);
    }
    const double lengthFt = double(lengthM) * kFeetPerMetre;
    if (const char *fault = detectorFault(f.type, lengthFt)) {
      writeLine(st, To::console, FreeLine(fault).str());
      writeLine(st, To::console, FreeLine("       Detector ID:").integer(i).str());
      writeLine(st, To::console, FreeLine("       DATA TYPE 28 for LINK=").integer(l).str());
    }
    st.DETWRD(l, i) =
        pack::packDetector(f.type, roundInt(lengthFt), roundInt(feetOfMetres(f.locationMetres)));
  }
}

// A grade section of the link; at most six, in order from the upstream end.
void cardType30(EngineState &st) {
  const int l = cardLink(st);
  const int start = D(st, 4), end = D(st, 5);
  const int g = st.NGRAD(l) + 1;
  if (start > end)
    refuse(st, {FreeLine("ERROR:START of grade is downstream of end point").str(),
                FreeLine("      for LINK=").integer(l).str(),
                FreeLine("      INPUT data are:").integer(start).integer(end).str(),
                FreeLine("      CHECK TYPE 30 data").str()});
  if (start < 0)
    refuse(st, {FreeLine("ERROR: START OF GRADE is upstream of link").str(),
                FreeLine("       LINK ID is").integer(l).str(),
                FreeLine("       INPUT is").integer(start).str(),
                FreeLine("       REVISE TYPE 30 data").str()});
  const float s = float(feetOfMetres(start));
  const float e = float(feetOfMetres(end));
  const int linkFt = pack::linkLength(st.LGEO2(l));
  if (roundInt(s) > linkFt + 1)
    refuseBeyondLink(st, "ERROR: START OF GRADE is downstream of link", l, start,
                     "       LINK LENGTH in m (TYPE 17 data) is", linkFt);
  if (roundInt(e) > linkFt + 1)
    refuseBeyondLink(st, "ERROR: END OF GRADE is downstream of link", l, end,
                     "       LINK LENGTH (TYPE 17 data) is", linkFt);
  if (g > kGrade.hi) {
    writeLine(st, To::console, FreeLine("ERROR: NUMBER OF GRADES > 6 on LINK=").integer(l).str());
    refuse(st, To::report, {FreeLine("       REVISE TYPE 30 Data").str()});
  }
  if (g >= 2 && s < st.GRDEND(l, g - 1))
    refuse(st, {FreeLine("ERROR: START OF grade:").integer(g).str(),
                FreeLine("       for LINK=").integer(l).str(),
                FreeLine("       is upstream of the preceeding grade").str(),
                FreeLine("       INPUT is").integer(start).str(),
                FreeLine("       REVISE TYPE 30 data").str()});
  st.NGRAD(l) = g;
  st.GRADE(l, g) = float(tenthsOf(D(st, 3)));
  st.GRDBEG(l, g) = s;
  st.GRDEND(l, g) = e;
}

// The heavy vehicle of the acceleration model and the passenger-car equivalents.
void cardType33(EngineState &st) {
  const int weight = checkedValue(st, D(st, 2), 1, 99999, "WEIGHT OF HEAVY VEHICLE (kg)");
  const int power = checkedValue(st, D(st, 3), 1, 99999, "POWER OF HEAVY VEHICLE");
  float pceMotorcycle = st.PCEMC, pceTruck = st.PCETRK, pceBus = st.PCEBUS;
  if (D(st, 4) > 0)
    pceMotorcycle = checkedPce(st, D(st, 4), 0.2f, 0.8f, "ERROR: PCE of motorcycle < 0.2",
                               "       Check Type 33 data", "ERROR: PCE of motorcycle > 0.8");
  if (D(st, 5) > 0)
    pceTruck =
        modelPce(st.MODEL, checkedPce(st, D(st, 5), 1.4f, 2.8f, "ERROR: PCE of trucks < 1.4",
                                      "       CHECK TYPE 33 data", "ERROR: PCE of trucks > 2.8"));
  if (D(st, 6) > 0)
    pceBus =
        modelPce(st.MODEL, checkedPce(st, D(st, 6), 1.4f, 2.8f, "ERROR: PCE of buses < 1.4",
                                      "       CHECK TYPE 33 data", "ERROR: PCE of buses > 2.8"));
  st.TRKWGT = float(weight);
  st.TRKPOW = float(power);
  st.TRKFMX = float(weight * double(accel::kGravity) * double(accel::kDrivenAxleShare) *
                    double(accel::kAdhesion));
  st.PCEMC = pceMotorcycle;
  st.PCETRK = pceTruck;
  st.PCEBUS = pceBus;
}

// The two lengths of waiting area k of the link (slot 0 of MVLEN1 is the type-23 limit).
void cardType34(EngineState &st) {
  const int l = cardLink(st);
  const int k = checkedValue(st, D(st, 3), 1, 5, "WAITING AREA INDEX");
  checkedValue(st, D(st, 4), 0, 99999, "WAITING AREA LENGTH (m)");
  checkedValue(st, D(st, 5), 0, 99999, "WAITING AREA LENGTH (m)");
  st.MVLEN1(l, k) = float(feetOfMetres(D(st, 4)));
  st.MVLEN2(l, k) = float(feetOfMetres(D(st, 5)));
}

void warnDetectorsInPockets(EngineState &st) {
  for (int l = 1; l <= st.linkMark(); ++l)
    if (st.DETCNT(l) > 0 && pack::pocketLength(st.LGEO1(l)) > 0) {
      writeLine(st, To::report, FreeLine("WARNING: Detectors are placed in Divided").str());
      writeLine(st, To::report, FreeLine("         Right-Turn").str());
      writeLine(st, To::report, FreeLine("         YIELD pocket on Link=").integer(l).str());
      writeLine(st, To::report, FreeLine("         These detecors are not needed").str());
    }
}

} // namespace drovik
