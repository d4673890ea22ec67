#include "dynamics/box_lists.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "control/random.h"
#include "control/real_math.h"
#include "dynamics/car_following.h"
#include "dynamics/receiving_lane.h"
#include "dynamics/vehicle_lists.h"

#include <algorithm>
#include <cmath>

namespace drovik {

namespace {

constexpr int kMotorcycle = 1;
constexpr int kUTurn = 8;
constexpr int kBoxJcase = 5;
constexpr int kLastDeparture = 9999; // the four digits of IBFREE's time
constexpr int kWaitingLanes = 6;     // box lanes of a two-stage turn's waiting area
constexpr float kNoLeaderPos = 99999.0f, kNoLeaderSpeed = 99.0f, kTargetLength = 8.0f;

// The thirteen tables of a box record, all moved together.
template <class F> void forBoxFields(EngineState &st, F &&f) {
  f(st.BOXCOD);
  f(st.IBID);
  f(st.IBSEN);
  f(st.BSENS);
  f(st.IBLEN);
  f(st.IBTIM);
  f(st.BSPD);
  f(st.BDES0);
  f(st.IBA17);
  f(st.IBSTOP);
  f(st.IBFREE);
  f(st.IBGO);
  f(st.BSTRT);
}

void copyRecord(EngineState &st, int link, int lane, int from, int to) {
  forBoxFields(st, [&](auto &table) { table(link, lane, to) = table(link, lane, from); });
}

// Records first..last move one slot back, back first.
void shiftBack(EngineState &st, int link, int lane, int first, int last) {
  for (int k = last; k >= first; --k)
    copyRecord(st, link, lane, k, k + 1);
}

// The current vehicle's kind, movement, R, sensitivity, length, speed, time and position.
void writeMovingFields(EngineState &st, int link, int lane, int slot, int time) {
  st.BOXCOD(link, lane, slot) = pack::packBoxcod(st.KIND2, st.MOVE2, st.IR2, st.IXNEW);
  st.IBSEN(link, lane, slot) = pack::packIvsen(st.ISEN2, st.ISENL2);
  st.IBLEN(link, lane, slot) = pack::packIvlen(st.ILEN2, st.ILENS2);
  st.IBTIM(link, lane, slot) = pack::movedMark(pack::packIvtim(st.LINE2, st.IDWL2, time));
  st.ISPNEW = std::max(st.ISPNEW, 0);
  st.BSPD(link, lane, slot) = float(st.ISPNEW * 0.1_f);
}

// Crossing speed ft/s of a movement through the box.
double crossingSpeed(const EngineState &st, int m8) {
  switch (m8) {
  case 3:
  case 4:
  case 5: {
    const double vx = st.IVDES2 * 0.1_f;
    return vx > 0.0 ? vx : 7.0; // a vehicle without a desired speed crawls through
  }
  case 1:
  case 7:
    return 15.0;
  case 2:
    return 25.0;
  case 6:
    return 20.0;
  default:
    return 7.0;
  }
}

// Crossing distance ft x 10000 + the second the vehicle entering at T is expected to leave.
int expectedDeparture(EngineState &st, int T) {
  const int m = st.MOVE2;
  const int m8 = baseMove(m);
  const int d = m8 == kUTurn ? st.LEGLOK : st.MVDST1(m);
  const int td = T + roundInt(d / crossingSpeed(st, m8));
  if (td > kLastDeparture)
    refuse(st, To::report,
           {freeLine("ERROR: EXPECTED DEPARTURE TIME >9999s"),
            freeLine("       SHORTEN SIMULATION PERIOD"), freeLine("       TYPE 2 data")});
  return pack::field("crossing distance", d, 99999) * 10000 + td;
}

// A waiting motorcycle's start-up offset (used as u x 1.6 - 0.8 s at green); others keep 0.
float startDraw(EngineState &st) {
  return st.KIND2 == kMotorcycle ? antithetic(st, draw(st.SDBOX)) : 0.0f;
}

// The record of list (LGET, NGET) that the current vehicle follows, 0 when none.
int findLeader(EngineState &st, bool box, int n) {
  auto kindOf = [&](int k) {
    return pack::vehicleKind(box ? st.BOXCOD(st.LGET, st.NGET, k) : st.VEHCOD(st.LGET, st.NGET, k));
  };
  auto positionOf = [&](int k) {
    return box ? boxPosition(st, st.LGET, st.NGET, k) : st.IVPOS(st.LGET, st.NGET, k);
  };
  if (st.KIND2 == kMotorcycle) {
    motorcyclesAbreast(st);
    // A motorcycle rides abreast with the last motorcycles of the list, up to a row.
    int c = st.I - 1;
    for (int k = n; k >= 1; --k) {
      if (kindOf(k) != kMotorcycle || ++c == st.NABR)
        return k;
    }
    return 0;
  }
  for (int k = n; k >= 1; --k)
    if (positionOf(k) > st.IXREC)
      return k;
  return 0;
}

// Where a record written into a box comes from: its identity, sensitivity and desired speed.
struct BoxSource {
  int id;
  float sens, vdes0;
};

// Writes the current vehicle into box lane NEWLAN of NEWLNK at IXNEW, entering at T.
void insertRecord(EngineState &st, int T, const BoxSource &src) {
  const int link = st.NEWLNK, lane = st.NEWLAN;
  const int n = boxCount(st, link, lane);
  if (n >= kBoxCapacity)
    refuse(st, {freeLine("ERROR: NUMBER OF VEH > 50 in BOX of"), freeLine("       LINK=", link)});
  int p = 1;
  for (int k = n; k >= 1; --k) {
    if (st.IXNEW <= std::abs(st.BOXCOD(link, lane, k)) % 10000) {
      p = k + 1;
      break;
    }
  }
  const int freeWord = expectedDeparture(st, T);
  shiftBack(st, link, lane, p, n);
  st.BOXCOD(link, lane, 0) = n + 1;

  writeMovingFields(st, link, lane, p, T);
  st.IBID(link, lane, p) = src.id;
  st.BSENS(link, lane, p) = src.sens;
  st.BDES0(link, lane, p) = src.vdes0;
  st.IBA17(link, lane, p) = st.NEWLNK > st.KLINK ? -1 : 0;
  st.IBSTOP(link, lane, p) = 0;
  st.IBFREE(link, lane, p) = freeWord;
  st.IBGO(link, lane, p) = 0;
  st.BSTRT(link, lane, p) = startDraw(st);
}

} // namespace

// The leader variables (and their copies) set to `pos`, `speed`, `length`, `acc`.
void loadLeader(EngineState &st, float pos, float speed, float length, float acc) {
  st.CFPOS = st.X0 = pos;
  st.CFSPD = st.CFSPD0 = speed;
  st.LDRLEN = length;
  st.CFACC = acc;
}

int boxCount(const EngineState &st, int link, int lane) { return st.BOXCOD(link, lane, 0); }

int boxPosition(const EngineState &st, int link, int lane, int slot) {
  return pack::boxcodPosition(st.BOXCOD(link, lane, slot));
}

void motorcyclesAbreast(EngineState &st) {
  const double spacing = 1.0737_f - 0.3774_f / (1.0 + std::exp((st.WIDD - 7.5343_f) / 0.84425_f));
  st.XABR = float(std::max(double(st.WIDD) / spacing / 3.28_f, 1.0));
  st.NABR = truncInt(st.XABR);
  if (double(st.XABR) - st.NABR - 0.25_f > double(st.SEN2) - 0.65_f)
    st.NABR += 1;
}

void BOXGET(EngineState &st, int link, int lane, int slot) {
  const int code = st.BOXCOD(link, lane, slot);
  unpackRecord(st,
               {code, pack::boxcodPosition(code), st.IBSEN(link, lane, slot),
                st.IBLEN(link, lane, slot), st.IBTIM(link, lane, slot), st.BSPD(link, lane, slot)});
}

void BOXIN(EngineState &st, int T) {
  const int k = st.KLINK, lane = st.LANE, i = st.I;
  insertRecord(st, T, {st.IVID(k, lane, i), st.VSENS(k, lane, i), st.VDES0(k, lane, i)});
}

bool waitingAreaFull(const EngineState &st, int link) {
  int records = 0;
  for (int lane = 1; lane <= kWaitingLanes; ++lane)
    records += boxCount(st, link, lane);
  return records > st.MVLEN1(link, 0);
}

void moveToWaitingArea(EngineState &st, int T) {
  const int k = st.KLINK, lane = st.LANE, i = st.I;
  insertRecord(st, T, {st.IBID(k, lane, i), st.BSENS(k, lane, i), st.BDES0(k, lane, i)});
  BOXDEL(st);
}

void BOXFND(EngineState &st) {
  const int link = st.KLINK, lane = st.LANE, i = st.I;
  st.JSLOT = 1;
  for (int k = i - 1; k >= 1; --k) {
    if (st.IXNEW <= boxPosition(st, link, lane, k)) {
      st.JSLOT = k + 1;
      break;
    }
  }
  const int j = st.JSLOT;
  // The vehicle's own fields, read before the records ahead of it move back.
  const int ibstop = st.IBSTOP(link, lane, i), ibfree = st.IBFREE(link, lane, i);
  const float bsens = st.BSENS(link, lane, i), bstrt = st.BSTRT(link, lane, i);
  const int iba17 = st.IBA17(link, lane, i), ibid = st.IBID(link, lane, i);
  const int ibgo = st.IBGO(link, lane, i);
  if (j < i)
    shiftBack(st, link, lane, j, i - 1);
  writeMovingFields(st, link, lane, j, st.ITIM2);
  st.BDES0(link, lane, j) = float(st.IVDES2 * 0.1_f);
  st.IBSTOP(link, lane, j) = ibstop;
  st.IBFREE(link, lane, j) = ibfree;
  st.BSENS(link, lane, j) = bsens;
  st.BSTRT(link, lane, j) = bstrt;
  st.IBA17(link, lane, j) = iba17;
  st.IBID(link, lane, j) = ibid;
  st.IBGO(link, lane, j) = ibgo;
}

void BOXDEL(EngineState &st) {
  const int link = st.KLINK, lane = st.LANE;
  const int n = boxCount(st, link, lane);
  for (int k = st.I + 1; k <= n; ++k)
    copyRecord(st, link, lane, k, k - 1);
  st.BOXCOD(link, lane, 0) = n - 1;
}

void GETBOX(EngineState &st, int JCASE, float &ACCG, int &IFOUND) {
  ACCG = st.ACC;
  IFOUND = 0;
  const int l = st.LGET;
  // The receiving link of a movement is looked up during the run; none is no link to read.
  if (l < 1 || l > kMaxLinks)
    refuseWithoutReceivingLink(st);
  const bool box = JCASE == kBoxJcase;
  if (st.NGET == 7)
    st.WIDD = float(pack::lane7WidthTenths(st.LGEO4(l)) * 0.1_f);
  else
    st.WIDD = float(pack::laneWidthTenths(st.LANWID(l)) * 0.1_f);
  if (st.NGET == 0)
    for (const std::string &line :
         {FreeLine("ERROR NGET=0 JCASE=").integer(JCASE).str(),
          FreeLine("KLINK LANE I=").integer(st.KLINK).integer(st.LANE).integer(st.I).str(),
          FreeLine("    ISIM MOVE2 KIND2=")
              .integer(st.ISIM)
              .integer(st.MOVE2)
              .integer(st.KIND2)
              .str()})
      writeLine(st, To::report, line);
  const bool validList = l >= 1 && st.NGET >= 1 && st.NGET <= 9;
  const int n = validList ? (box ? boxCount(st, l, st.NGET) : st.VEHCOD(l, st.NGET, 0)) : 0;
  const int k = n > 0 ? findLeader(st, box, n) : 0;
  if (k == 0) {
    loadLeader(st, kNoLeaderPos, kNoLeaderSpeed, kTargetLength, st.CFACC);
    return;
  }
  IFOUND = 1;
  const int len = box ? st.IBLEN(l, st.NGET, k) : st.IVLEN(l, st.NGET, k);
  const int tim = box ? st.IBTIM(l, st.NGET, k) : st.IVTIM(l, st.NGET, k);
  const float speed = box ? st.BSPD(l, st.NGET, k) : st.VSPD(l, st.NGET, k);
  const int p = box ? boxPosition(st, l, st.NGET, k) : st.IVPOS(l, st.NGET, k);
  const int path = st.MVDST1(st.MOVE2);
  double pos = p;
  if (JCASE == 2)
    pos = double(path) + p - st.IXREC;
  else if (JCASE == 3)
    pos = double(p) + st.XSTOP - st.IXREC + path;
  else if (JCASE == kBoxJcase)
    pos = double(p) + st.XSTOP;
  loadLeader(st, float(pos), speed, float(pack::lengthTenths(len) * 0.1_f),
             float(pack::lastAccelTenths(len) * 0.1_f));
  int moved = tim < 0 ? 1 : 0;
  float dt = 0.0f;

  // A left turn that cannot clear the box behind its leader stops at the end of its path.
  if (JCASE == 3 && baseMove(st.MOVE2) == 2 &&
      double(st.CFPOS) - st.LDRLEN - st.XRC - st.X < path) {
    loadLeader(st, float(double(path) + st.XSTOP + 8.0 + st.XRC), 0.0f, kTargetLength, 0.0f);
    moved = 1;
    float acc2 = st.ACC;
    CARFOL(st, st.ACC, acc2, moved, dt, 25);
    if (acc2 < st.ACC) {
      st.ACC = acc2;
      st.DTF = st.DTF2 = dt;
    }
  }
  if (double(st.X) <= double(st.CFPOS) - st.LDRLEN - st.XRC - 3.0)
    CARFOL(st, st.ACC, ACCG, moved, dt, 26);
  else
    ACCG = 0.0f;
  if (ACCG < st.ACC) {
    st.ACC = ACCG;
    st.DTF = st.DTF2 = dt;
  }
}

void BOXABR(EngineState &st, int NMAX) {
  st.NFRONT = 0;
  const int link = st.KLINK, lane = st.LANE;
  const int n = boxCount(st, link, lane);
  if (n == 0)
    return;
  const int limit = std::max(NMAX, 1);
  const bool firstIsMotorcycle = pack::vehicleKind(st.BOXCOD(link, lane, 1)) == kMotorcycle;
  const int p1 = boxPosition(st, link, lane, 1);
  const double l1 = pack::lengthTenths(st.IBLEN(link, lane, 1)) * 0.1_f;
  st.NFRONT = 1;
  for (st.I = 2; st.I <= n && st.NFRONT < limit; ++st.I) {
    const int code = st.BOXCOD(link, lane, st.I);
    if (!firstIsMotorcycle || pack::vehicleKind(code) != kMotorcycle ||
        pack::boxcodPosition(code) < p1 - l1)
      return;
    st.NFRONT = st.I;
  }
  st.I = std::min(st.I, n);
}

} // namespace drovik
