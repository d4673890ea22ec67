#include "dynamics/motorcycle_rows.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "control/real_math.h"
#include "dynamics/car_following.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace drovik {

namespace {

constexpr int kMotorcycle = 1;
constexpr int kLaneList = 1, kBoxList = 2;
constexpr int kAllMovements = 8;
constexpr int kSignal = 1;
// A vehicle shorter than this (0.1 ft) is motorcycle-sized for moving up.
constexpr int kShortTenths = 91;
// Moving up: the queue ahead must stand or crawl, and the motorcycle rides at 10 ft/s.
constexpr float kCrawl = 3.0f;
constexpr double kMoveUpSpeed = 10.0;

int baseMove(int m) { return m > kAllMovements ? m - kAllMovements : m; }

// One record of a lane list or a box list, as the row rules read it.
struct RowRecord {
  int kind;
  double pos;
  double length;
  float speed;
  float accel;
  bool moved;
};

RowRecord laneRecord(const EngineState &st, int link, int lane, int slot) {
  const int len = st.IVLEN(link, lane, slot);
  return {pack::vehicleKind(st.VEHCOD(link, lane, slot)),
          double(st.IVPOS(link, lane, slot)),
          pack::lengthTenths(len) * 0.1_f,
          st.VSPD(link, lane, slot),
          float(pack::lastAccelTenths(len) * 0.1_f),
          st.IVTIM(link, lane, slot) < 0};
}

RowRecord boxRecord(const EngineState &st, int link, int lane, int slot) {
  const int code = st.BOXCOD(link, lane, slot);
  const int len = st.IBLEN(link, lane, slot);
  const int pos = std::abs(code) % 10000;
  return {pack::vehicleKind(code),
          double(code < 0 ? -pos : pos),
          pack::lengthTenths(len) * 0.1_f,
          st.BSPD(link, lane, slot),
          float(pack::lastAccelTenths(len) * 0.1_f),
          st.IBTIM(link, lane, slot) < 0};
}

RowRecord recordOf(const EngineState &st, int list, int slot) {
  return list == kBoxList ? boxRecord(st, st.KLINK, st.LANE, slot)
                          : laneRecord(st, st.KLINK, st.LANE, slot);
}

// The slot whose vehicle the current one follows; 0 for none. A motorcycle looks past the
// motorcycles of its row: the first vehicle ahead that is not a motorcycle, or the NABR-th
// motorcycle ahead; the first NABR slots follow nobody.
int effectiveLeader(EngineState &st, int list) {
  if (st.KIND2 != kMotorcycle)
    return st.I - 1;
  applyRowRule(st, st.KLINK, st.LANE);
  if (st.NABR < 2)
    return st.I - 1;
  if (st.I <= st.NABR)
    return 0;
  int motorcycles = 0;
  for (int j = st.I - 1; j >= 1; --j) {
    if (recordOf(st, list, j).kind != kMotorcycle || ++motorcycles == st.NABR)
      return j;
  }
  return 0;
}

// --- Motorcycle box -----------------------------------------------------------------------------

bool isExpressLink(const EngineState &st, int node, int leg, int link) {
  return st.IGOIN(node, leg, 2) == link;
}

// A lane carries the box when one of its movements goes through or to the right (or turns
// back), or is the 3 of a link without a through movement.
bool carriesBox(const EngineState &st, int link, int lane) {
  for (int k = 1; k <= 4; ++k) {
    const int m = baseMove(pack::movementCode(st.LANMOV(link, lane), k));
    if (m > 3 || (m == 3 && st.MOVTBL(link, 4) == 0))
      return true;
  }
  return false;
}

void boxLanes(EngineState &st, int link) {
  st.MCBOX(link) = 0;
  const int word = st.NODLEG(link, 0);
  const int node = pack::nodlegNode(word), leg = pack::nodlegLeg(word);
  // A link ID the deck never used has no node.
  if (node < 1 || node > st.NINT || leg < 1 || isExpressLink(st, node, leg, link))
    return;
  const bool pocket = pack::pocketLength(st.LGEO1(link)) >= 1;
  const int from = pocket ? 2 : st.JDB1(link);
  int first = 0, last = 0;
  for (int lane = std::max(from, 1); lane <= std::min(st.JDB2(link), 7); ++lane) {
    if (!carriesBox(st, link, lane))
      continue;
    if (first == 0)
      first = lane;
    last = lane;
  }
  if (first != 0) {
    st.MCBOX(link) = 10 * first + last;
    return;
  }
  writeLine(st, To::report, freeLine("CAUTION:in BOXLAN LINK=", link));
  writeLine(st, To::report, freeLine("NO motorcycle box"));
  st.MCBOX(link) = pocket ? 2 : 1;
}

// --- Two-stage left turns -----------------------------------------------------------------------

bool hasMovementDigit(int phmov, int m) {
  for (int k = 1; k <= 4; ++k)
    if (pack::phaseMoveDigit(phmov, k) == m)
      return true;
  return false;
}

// The leg `leg` of `node` with its first entering link, or 0.
int enteringLeg(const EngineState &st, int node, int leg) {
  return leg >= 1 && st.IGOIN(node, leg, 1) != 0 ? leg : 0;
}

struct Opposition {
  bool opposed = false;
  bool byLegFive = false; // found for movement 1 against the leg reached by movement 5
};

// Whether the left turn m from leg g of node n has green in a phase in which an opposing leg
// lets the conflicting movement go.
void searchOpposition(const EngineState &st, int n, int g, int m, Opposition &o) {
  const int plan = st.IPLAN(n);
  const int phases = pack::planPhases(st.SIGPLN(n, plan));
  for (int p = 1; p <= std::min(phases, 9) && !o.opposed; ++p) {
    const int w = st.PHMOV(plan, n, p, g, 1);
    if (w == 0 || !(hasMovementDigit(w, m) || pack::phaseMoveDigit(w, 1) == kAllMovements))
      continue;
    for (int q = m == 3 ? 4 : 3; q <= 5; ++q) {
      const int r = enteringLeg(st, n, st.LEGRCV(n, g, q));
      if (r == 0)
        continue;
      const int w2 = st.PHMOV(plan, n, p, r, 1);
      const int conflicting = 8 - q; // 5 against the leg of 3, 4 of 4, 3 of 5
      if (w2 != 0 &&
          (pack::phaseMoveDigit(w2, 1) == kAllMovements || hasMovementDigit(w2, conflicting))) {
        o.opposed = true;
        o.byLegFive = m == 1 && q == 5;
        return;
      }
    }
  }
}

void writeUnopposed(EngineState &st, int link) {
  writeLine(st, To::report, freeLine("CAUTION: LEFT TURNS from LINK=", link));
  writeLine(st, To::report, freeLine("         are not opposed"));
  writeLine(st, To::report, freeLine("         2-stae left turns by motorcycles"));
  writeLine(st, To::report, freeLine("         are not needed and are waived."));
  writeLine(st, To::report, freeLine("         Modify Data Type 16"));
}

// The leg on which an opposed left turn m waits for its second stage.
void chooseWaitingLeg(EngineState &st, int link, int n, int g, int m, bool byLegFive) {
  static constexpr int kFirstMove[] = {6, 7, 0};
  static constexpr int kLeftMove[] = {5, 6, 7};
  static constexpr int kOtherMove[] = {6, 5, 7};
  const int *candidates = m == 1 ? (byLegFive ? kFirstMove : kLeftMove) : kOtherMove;
  for (int k = 0; k < 3; ++k) {
    const int c = candidates[k];
    const int r = c == 0 ? 0 : enteringLeg(st, n, st.LEGRCV(n, g, c));
    if (r != 0) {
      st.TSLEG(link, m) = r;
      st.TWOSTG(link, m) = st.IGOIN(n, r, 1);
      return;
    }
  }
  writeLine(st, To::console, freeLine("ERROR 2 in STAGE2"));
}

void leftTurns(EngineState &st, int link, int n, int g) {
  Opposition o;
  for (int m = 1; m <= 3; ++m) {
    if (st.MOVTBL(link, m) == 0)
      continue;
    if (!o.opposed)
      searchOpposition(st, n, g, m, o);
    if (!o.opposed) {
      st.JUMGUN(link) = 0;
      writeUnopposed(st, link);
      continue;
    }
    st.JUMGUN(link) = 1;
    chooseWaitingLeg(st, link, n, g, m, o.byLegFive);
  }
}

// The movement with which each two-stage turn goes on from its waiting leg.
void secondStages(EngineState &st, int link, int n, int g) {
  for (int j = 1; j <= 15; ++j) {
    st.TSMOV(link, j) = 0;
    const int m = baseMove(j);
    if (m > 3 || st.TWOSTG(link, m) == 0)
      continue;
    const int dest = st.LEGRCV(n, g, m);
    const int wait = st.TSLEG(link, m);
    for (int k = 1; k <= 7; ++k) {
      if (st.LEGRCV(n, wait, k) == dest) {
        st.TSMOV(link, j) = st.IGOOUT(n, wait, 2) != 0 ? k + kAllMovements : k;
        break;
      }
    }
  }
}

// Every two-stage turn of a movement the link has goes on from its waiting leg; without a second
// movement the turn would wait there for nothing.
void checkSecondStages(EngineState &st, int link) {
  for (int j = 1; j <= 15; ++j) {
    const int m = baseMove(j);
    if (m > 3 || st.TWOSTG(link, m) == 0 || st.MOVTBL(link, j) == 0 || st.TSMOV(link, j) != 0)
      continue;
    refuse(st, {freeLine("ERROR: TWO-STAGE LEFT TURN HAS NO SECOND MOVEMENT"),
                FreeLine("       LINK=")
                    .integer(link)
                    .text("  MOVEMENT=")
                    .integer(j)
                    .text("  WAITING LINK=")
                    .integer(st.TWOSTG(link, m))
                    .str(),
                freeLine("       CHECK TYPE 5, 16 & 53 data")});
  }
}

} // namespace

float rowLaneWidth(const EngineState &st, int link, int lane) {
  const int tenths =
      lane == 7 ? pack::lane7WidthTenths(st.LGEO4(link)) : pack::laneWidthTenths(st.LANWID(link));
  return float(0.1_f * tenths);
}

float rowCapacity(double width) {
  const float space = float(1.0737_f - 0.3774_f / (1.0 + std::exp((width - 7.5343_f) / 0.84425_f)));
  return float(std::max(width / space / 3.28_f, 1.0));
}

int motorcyclesAbreast(float xabr, float sen) {
  const int whole = truncInt(xabr);
  return whole + (double(sen) - 0.65_f < (double(xabr) - whole) - 0.25_f ? 1 : 0);
}

float rowCapacity(EngineState &st, double width) {
  return st.rowCapacities(width, [](double w) { return rowCapacity(w); });
}

void applyRowRule(EngineState &st, int link, int lane) {
  st.WIDD = rowLaneWidth(st, link, lane);
  st.XABR = rowCapacity(st, st.WIDD);
  st.NABR = motorcyclesAbreast(st.XABR, st.SEN2);
}

void MCROWS(EngineState &st, int &N) {
  st.NFRONT = 0;
  N = truncInt(rowCapacity(st, rowLaneWidth(st, st.KLINK, st.LANE)));
  const int nv = st.VEHCOD(st.KLINK, st.LANE, 0);
  if (nv < 1)
    return;
  const RowRecord head = laneRecord(st, st.KLINK, st.LANE, 1);
  st.NFRONT = 1;
  for (int s = 2; s <= std::min(N, nv); ++s) {
    const RowRecord r = laneRecord(st, st.KLINK, st.LANE, s);
    if (head.kind != kMotorcycle || r.kind != kMotorcycle)
      return;
    if (head.pos < r.pos - r.length)
      continue; // wholly ahead of the head
    if (r.pos < head.pos - head.length)
      return; // wholly behind it
    st.NFRONT = s;
  }
}

void MCROW(EngineState &st, int LIST, float &A, int &F, int) {
  A = st.ACC;
  const int j = effectiveLeader(st, LIST);
  if (j < 1) {
    F = 0;
    st.DTF = st.DTF2 = 1.0f;
    return;
  }
  F = 1;
  const RowRecord leader = recordOf(st, LIST, j);
  st.CFPOS = float(leader.pos);
  st.CFSPD = leader.speed;
  st.LDRLEN = float(leader.length);
  st.CFACC = leader.accel;
  float dt = 0.0f;
  CARFOL(st, st.ACC, A, leader.moved ? 1 : 0, dt, 27);
  if (A < st.ACC) {
    st.ACC = A;
    st.DTF = st.DTF2 = dt;
  }
}

void MOVEUP(EngineState &st, int &FOUND, int &XNEW) {
  FOUND = 0;
  const int k = st.KLINK, lane = st.LANE, i = st.I;
  if (i <= st.NFRONT)
    return;
  for (int j = std::max(i - 6, 1); j <= std::max(i - 2, 1); ++j) {
    if (st.VSPD(k, lane, j) > kCrawl)
      return;
    if (pack::lengthTenths(st.IVLEN(k, lane, j)) >= kShortTenths)
      continue;
    const double p = st.IVPOS(k, lane, j);
    if ((p - st.X) / kMoveUpSpeed > st.TREM(st.KNODE))
      return;
    int row = 1;
    for (int s = std::max(j - st.NABR, 1); s <= std::min(j + st.NABR, i - 1); ++s) {
      const RowRecord r = laneRecord(st, k, lane, s);
      if (r.pos - r.length <= p && p <= r.pos + r.length)
        ++row;
    }
    if (row < st.NABR) {
      FOUND = 1;
      XNEW = st.IVPOS(k, lane, j);
    }
    return;
  }
}

void BOXLAN(EngineState &st) {
  for (int link = 1; link <= st.NLINK; ++link)
    boxLanes(st, link);
}

void STAGE2(EngineState &st, int link) {
  const int word = st.NODLEG(link, 0);
  const int n = pack::nodlegNode(word), g = pack::nodlegLeg(word);
  const int stored = pack::downstreamNode(st.LGEO2(link));
  if (stored != n) {
    writeLine(st, To::console,
              FreeLine("IDOWN from linka=").integer(stored).integer(st.LGEO2(link)).str());
    writeLine(st, To::console, freeLine("ERROR : in subroutine STAGE2"));
    writeLine(st, To::console, freeLine("       ID of node downstream of link=", link));
    writeLine(st, To::console, freeLine("       is not the same as", n));
  }
  for (int m = 1; m <= 8; ++m)
    st.TWOSTG(link, m) = st.TSLEG(link, m) = 0;
  const bool wanted = st.LNKOP2(link) == 1 && n >= 1 && n <= st.NINT && g >= 1 &&
                      !isExpressLink(st, n, g, link) &&
                      pack::controlType(st.LGEO2(link)) == kSignal;
  if (wanted)
    leftTurns(st, link, n, g);
  secondStages(st, link, n, g);
  checkSecondStages(st, link);
}

} // namespace drovik
