#include "dynamics/generation.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/random.h"
#include "dynamics/arrivals.h"
#include "dynamics/vehicle_entry.h"

namespace drovik {

namespace {

constexpr float kNoFlow = 0.5f;            // veh/h
constexpr float kLastBusHeadway = 1800.0f; // s; a longer headway runs no bus
constexpr float kFirstBusWindow = 30.0f;   // s after the start of a schedule period
constexpr int kBusKind = 4;

bool inStep(const EngineState &st, double t) { return st.ISIM <= t && t < st.ISIM + 1; }

void enter(EngineState &st, int busKind) {
  if (st.LLINK == 0 || st.NODE <= st.NINT)
    refuse(st, {FreeLine("ERROR:NO LINK TO RECEIVE generated veh").str(),
                FreeLine("      CHECK DATA TYPE 4 and 60 for").str(),
                FreeLine("      at node=").integer(st.NODE).str()});
  st.IBUSGN = busKind;
  ENTEXP(st);
}

// First visit of the node in the period: its count and its first vehicle at the period start.
// False when the node has nothing to release in the period.
bool startNodePeriod(EngineState &st, int node) {
  st.NPERV(node) = periodVehicles(st, node) - 1;
  st.TNXVEH(node) = st.TPSTRT(st.IPER);
  st.NEWPER(node) = 0;
  st.NGENP(node) = 0;
  if (st.NPERV(node) < 0) {
    st.MOREV(node) = 0;
    return false;
  }
  st.PERSET(node, st.IPER) = 1;
  st.MOREV(node) = st.NPERV(node) > 0 ? 1 : 0;
  return true;
}

void drawNextVehicle(EngineState &st, int node) {
  const float u = headwayDraw(st, st.SDGEN(node - st.NINT, st.IPER));
  const double h = headway(u, st.QPER(node, st.IPER), headwayLanes(st, node));
  st.TNXVEH(node) = float(st.TNXVEH(node) + h * st.HWSCAL(node));
  ++st.PERSET(node, st.IPER);
  ++st.NGENP(node);
}

void release(EngineState &st, int node) {
  st.MOREV(node) = st.NGENP(node) < st.NPERV(node) ? 1 : 0;
  const int local = st.IGOOUT(node, 1, 1), express = st.IGOOUT(node, 1, 2);
  st.LLINK = local;
  if (express != 0) {
    const float u = antithetic(st, draw(st.SDSRC(node - st.NINT, 8)));
    if (u <= st.SHREXP(node))
      st.LLINK = express;
  }
  enter(st, 0);
}

// Releases the node's vehicles due in this step, drawing the next headway after each release.
void generateAtNode(EngineState &st, int node) {
  st.NODE = node;
  if (st.QPER(node, st.IPER) <= kNoFlow)
    return;
  bool drawFirst = st.MOREV(node) == 1;
  if (st.NEWPER(node) == 1) {
    if (!startNodePeriod(st, node))
      return;
    drawFirst = false;
  }
  for (;;) {
    if (drawFirst) {
      if (st.NGENP(node) >= st.NPERV(node))
        return; // every vehicle of the period has been scheduled
      drawNextVehicle(st, node);
    }
    const double t = st.TNXVEH(node);
    if (t >= st.ISIM + 1) {
      st.MOREV(node) = 0; // due in a later step
      return;
    }
    if (t >= st.ISIM)
      release(st, node);
    if (st.MOREV(node) != 1)
      return;
    drawFirst = true;
  }
}

// Releases the bus of `line` due in this step, if any.
void generateOnLine(EngineState &st, int line) {
  st.LLINK = st.ROUTE(line, 1);
  st.NODE = st.BLNODE(line);
  st.LINEC = line;
  int r = st.LNPERC(line);
  if (r <= st.NSCHED(line) && inStep(st, st.BSCUM(line, r)))
    st.LNPERC(line) = ++r;
  if (r > st.NSCHED(line))
    return;
  const double start = double(st.BSCUM(line, r)) - st.BSPDUR(line, r);
  const double h = st.BSHDWY(line, r);
  if (h > kLastBusHeadway)
    return;
  float &first = st.LNFRST(line);
  float &next = st.TNXBUS(line);
  if (inStep(st, start)) {
    first = float(start + kFirstBusWindow * double(antithetic(st, draw(st.SDLIN(line)))));
    if (inStep(st, first)) {
      next = first;
      enter(st, kBusKind);
      const double u = antithetic(st, draw(st.SDLIN(line)));
      next = float((0.9f + 0.2f * u) * h + first);
    }
    return;
  }
  if (first >= st.ISIM + 1)
    return; // the period's first bus is still to come
  if (first >= st.ISIM)
    next = float(st.ISIM + 0.5); // the first bus falls in this step
  else if (!inStep(st, next))
    return;
  enter(st, kBusKind);
  next = float(next + (0.9f + 0.2f * double(draw(st.SDLIN(line)))) * h);
}

} // namespace

void GENVEH(EngineState &st) {
  for (int node = st.NINT + 1; node <= st.NINT + st.NSRC; ++node)
    generateAtNode(st, node);
  for (int line = 1; line <= st.NBUSL; ++line)
    generateOnLine(st, line);
}

} // namespace drovik
