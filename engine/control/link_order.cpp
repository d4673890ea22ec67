#include "control/link_order.h"

#include "control/engine_state.h"
#include "control/legs.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "dynamics/turn_shares.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace drovik {

namespace {

constexpr int kNoCount = 10;           // above any count of downstream links
constexpr int kLanesWithCodes = 7;     // type-18 lanes, the motorcycle lane 7 the last
constexpr int kWidestUnusedLane7 = 29; // 0.1 ft: motorcycles ride a lane 7 of 3 ft and more

// Link IDs run 1..NLINK without gaps (the network build refuses a gap).
bool linkExists(const EngineState &st, int id) { return id >= 1 && id <= st.NLINK; }

bool orderable(const EngineState &st, int id) {
  return linkExists(st, id) && st.PLACED(id) == 0 && st.IEXPR(id) != 1;
}

// The non-express link that carries movement m of `link` away from its downstream node; the
// last in ID order when there are several, 0 when none.
int downstreamLink(const EngineState &st, int link, int m) {
  int found = 0;
  for (int j = 1; j <= st.NLINK; ++j)
    if (st.IUPN(j) == st.IDNN(link) && st.IDNN(j) == st.RCVNOD(link, m) && st.IEXPR(j) != 1)
      found = j;
  return found;
}

int firstDownstream(const EngineState &st, int link) {
  for (int m = 1; m <= 7; ++m)
    if (st.DNLINK(link, m) != 0)
      return st.DNLINK(link, m);
  return 0;
}

void append(EngineState &st, int link) {
  ++st.NORDER;
  st.LORDER(st.NORDER) = link;
  st.PLACED(link) = 1;
}

// Places `link`: its feeders no longer wait for it, and a parallel link between the same two
// nodes (the express twin of a local link) follows it at once.
void place(EngineState &st, int link) {
  append(st, link);
  for (int k = 1; k <= st.NLINK; ++k)
    for (int m = 1; m <= 7; ++m)
      if (st.DNLINK(k, m) == link) {
        st.DNLINK(k, m) = 0;
        --st.NDOWN(k);
      }
  for (int j = 1; j <= st.NLINK; ++j)
    if (j != link && st.PLACED(j) == 0 && st.IUPN(j) == st.IUPN(link) &&
        st.IDNN(j) == st.IDNN(link)) {
      append(st, j);
      return;
    }
}

int fewestDownstream(const EngineState &st) {
  int mn = kNoCount;
  for (int i = 1; i <= st.NLINK; ++i)
    if (orderable(st, i))
      mn = std::min(mn, st.NDOWN(i));
  return mn;
}

// In a ring of links each waiting for one other, places the link that leads back into the
// first waiting link met, so the ring opens there.
void breakCycle(EngineState &st) {
  int first = 0;
  for (int i = 1; i <= st.NLINK && first == 0; ++i)
    if (orderable(st, i) && st.NDOWN(i) == 1)
      first = i;
  std::array<bool, kMaxLinks + 1> onPath{};
  onPath[std::size_t(first)] = true;
  int candidate = first;
  for (int k = firstDownstream(st, first); k != 0 && st.NDOWN(k) == 1 && !onPath[std::size_t(k)];
       k = firstDownstream(st, k)) {
    candidate = k;
    onPath[std::size_t(k)] = true;
  }
  place(st, candidate);
}

bool allPlaced(const EngineState &st) {
  for (int i = 1; i <= st.NLINK; ++i)
    if (st.PLACED(i) == 0)
      return false;
  return true;
}

// Where link `link` enters its downstream node: the node, the leg and the leg's entering links.
struct Approach {
  int node = 0;
  int leg = 0; // 0 when the link has no leg
  int in1 = 0; // local (or only) entering link
  int in2 = 0; // express entering link
};

Approach approachOf(const EngineState &st, int link) {
  Approach a;
  a.node = st.IDNN(link);
  a.leg = pack::nodlegLeg(st.NODLEG(link, 0));
  if (a.leg >= 1) {
    a.in1 = st.IGOIN(a.node, a.leg, 1);
    a.in2 = st.IGOIN(a.node, a.leg, 2);
  }
  return a;
}

// Free speed, km/h, of movement slot s from an approach whose free-flow speed is `ffs` mph.
double baseTurnSpeed(int s, int ffs) {
  const int m = s > kUTurn ? s - kUTurn : s;
  if (m == 4 || m == 3 || m == 5) {
    double x = (double(1.6f) * ffs - double(61.863f)) / double(8.6554f);
    double through = double(75.75f) - double(49.692f) / (1.0 + std::exp(x));
    return m == 4 ? through : double(0.95f) * through;
  }
  switch (m) {
  case 2:
    return 24.0;
  case 1:
    return 15.0;
  case 6:
    return 16.0;
  default: // 7, and the U-turn 8
    return 12.0;
  }
}

// Factor of the free speed by the position of the approach (local or single/express) and of
// the receiving link on its own leg. Messages for a receiving link its leg does not know.
float receivingFactor(EngineState &st, int link, int s, int receiving, bool approachLocal) {
  const Approach r = approachOf(st, receiving);
  if (r.in1 == 0) {
    writeLine(st, To::report,
              FreeLine("ERROR2 in FREE2:       NO LINK at NODE, LEG for LINK=")
                  .integer(st.IDNN(link))
                  .integer(r.leg)
                  .integer(link)
                  .str());
    writeLine(st, To::report, FreeLine("ITU=").integer(s > kUTurn ? s - kUTurn : s).str());
    return 1.0f;
  }
  if (r.in2 == 0) {
    if (r.in1 != receiving) {
      writeLine(st, To::report, FreeLine("ERROR 3 in free2").str());
      return 1.0f;
    }
    return approachLocal ? 0.6f : 1.0f;
  }
  if (receiving == r.in1)
    return approachLocal ? 1.0f : 0.7f;
  if (receiving == r.in2)
    return approachLocal ? 0.6f : 1.0f;
  return 1.0f;
}

void raiseTurnSpeeds(EngineState &st, int link) {
  const Approach a = approachOf(st, link);
  const bool local = a.in2 != 0 && link == a.in1;
  for (int s = 1; s <= kMoveCodes; ++s) {
    const int r = st.MOVTBL(link, s);
    if (r == 0)
      continue;
    if (pack::nodlegLeg(st.NODLEG(r, 0)) == 0) {
      writeLine(st, To::report, FreeLine("ERROR:NO LEG IN FREEV").str());
      continue;
    }
    const double factor = receivingFactor(st, link, s, r, local);
    const double v = factor * baseTurnSpeed(s, st.IFFS(link)) / double(1.6f);
    if (v > st.FTSPD(r))
      st.FTSPD(r) = float(v);
  }
}

} // namespace

void LNKORD(EngineState &st) {
  for (int i = 1; i <= st.NLINK; ++i) {
    st.PLACED(i) = 0;
    for (int m = 1; m <= 7; ++m)
      st.DNLINK(i, m) = downstreamLink(st, i, m);
    st.NDOWN(i) = 0;
    if (st.IEXPR(i) != 1)
      for (int m = 1; m <= 7; ++m)
        st.NDOWN(i) += st.DNLINK(i, m) > 0 ? 1 : 0;
  }
  st.NORDER = 0;
  for (int rep = 1; rep <= st.MAXLNK && !allPlaced(st); ++rep) {
    const int mn = fewestDownstream(st);
    if (mn == 1) {
      breakCycle(st);
      continue;
    }
    for (int i = 1; i <= st.NLINK; ++i)
      if (orderable(st, i) && st.NDOWN(i) == mn)
        place(st, i);
  }
  for (int i = 1; i <= st.NLINK; ++i)
    if (st.PLACED(i) != 1)
      refuse(st, {FreeLine("ERROR: LINK is not processed, LINK ID=").integer(i).str(),
                  FreeLine("       CHECK TYPE 4 & 5 data").str()});
}

int receivingLink(const EngineState &st, int link, int s) {
  const int node = st.IDNN(link);
  const int leg = pack::nodlegLeg(st.NODLEG(link, 0));
  if (node < 1 || node > st.NNODE || leg < 1 || leg > st.NLEG(node))
    return 0;
  if (s == kUTurn) {
    const int back = st.IGOOUT(node, leg, 1);
    return back != 0 && pack::lcodeLo(st.LCODE(link)) > 0 ? back : 0;
  }
  const int x = st.LEGRCV(node, leg, s > kUTurn ? s - kUTurn : s);
  const int e1 = x != 0 ? st.IGOOUT(node, x, 1) : 0;
  const int e2 = x != 0 ? st.IGOOUT(node, x, 2) : 0;
  if (e1 == 0)
    return 0;
  if (s < kUTurn)
    return e2 != 0 ? e2 : e1;
  return e2 != 0 ? e1 : 0;
}

void MOVTAB(EngineState &st) {
  for (int l = 1; l <= st.NLINK; ++l)
    for (int s = 1; s <= kMoveCodes; ++s)
      st.MOVTBL(l, s) = receivingLink(st, l, s);
}

void checkLaneMovements(EngineState &st) {
  for (int l = 1; l <= st.NLINK; ++l) {
    if (st.IDNN(l) < 1 || st.IDNN(l) > st.NINT)
      continue; // vehicles leave the network at a source node
    for (int lane = 1; lane <= kLanesWithCodes; ++lane)
      for (int k = 1; k <= 4; ++k) {
        const int code = pack::movementCode(st.NODLEG(l, lane), k);
        // 8 first stands for every movement, elsewhere for a U-turn, which may leave the network.
        if (code == 0 || code == kUTurn || receivingLink(st, l, code) != 0)
          continue;
        refuse(st, {FreeLine("ERROR: NO RECEIVING LINK FOR A LANE MOVEMENT").str(),
                    FreeLine("       LINK=")
                        .integer(l)
                        .text("  LANE=")
                        .integer(lane)
                        .text("  MOVEMENT=")
                        .integer(code)
                        .str(),
                    FreeLine("       CHECK TYPE 4, 5 & 18 data").str()});
      }
  }
}

// Motorcycles enter and ride lane 7 of the link: it is marked as a motorcycle lane or wide enough.
bool motorcycleLaneInUse(const EngineState &st, int link) {
  const int lgeo4 = st.LGEO4(link);
  return pack::motorcycleLaneFlag(lgeo4) != 0 || pack::lane7WidthTenths(lgeo4) > kWidestUnusedLane7;
}

void checkTurnVariants(EngineState &st) {
  for (int l = 1; l <= st.NLINK; ++l) {
    if (st.IDNN(l) < 1 || st.IDNN(l) > st.NINT || !motorcycleLaneInUse(st, l))
      continue;
    for (int t = 1; t < kUTurn; ++t) {
      const bool drawn = turnPercent(st, l, t) > 0 || t == lastSharedTurn(st, l);
      const int variant = t + kUTurn;
      if (!drawn || variantPercent(st, l, t) == 0 || receivingLink(st, l, variant) != 0)
        continue;
      refuse(st, {FreeLine("ERROR: NO RECEIVING LINK FOR A TURN VARIANT").str(),
                  FreeLine("       LINK=").integer(l).text("  MOVEMENT=").integer(variant).str(),
                  FreeLine("       CHECK TYPE 4, 5 & 26 data").str()});
    }
  }
}

void FREEV(EngineState &st) {
  for (int l = 1; l <= st.NLINK; ++l)
    st.FTSPD(l) = 0.0f;
  for (int l = 1; l <= st.NLINK; ++l) {
    if (st.IUPN(l) > st.NINT)
      st.FTSPD(l) = float(st.IFFS(l));
    raiseTurnSpeeds(st, l);
  }
}

} // namespace drovik
