#include "dynamics/link_driver.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "dynamics/box_processing.h"
#include "dynamics/lane_measurement.h"
#include "dynamics/lane_walk.h"

namespace drovik {

namespace {

constexpr int kAllMovements = 8;
constexpr int kPocketMoveExpress = 14, kPocketMove = 6;

// Movement codes 1..15 of a lane word; 8 stands for all movements.
int laneCode(const EngineState &st, int lane, int k) {
  return pack::movementCode(st.LANMOV(st.KLINK, lane), k);
}

// Lane `lane` is the first (lo) or last (hi) lane of movement m in the tables lo/hi.
template <class T> void markLane(T &lo, T &hi, int link, int m, int lane) {
  if (lo(link, m) == 0)
    lo(link, m) = lane;
  hi(link, m) = lane;
}

// The movements of a lane's four codes into the tables lo/hi; the code 8 in the first place
// stands for every movement but 8 itself. `withEight`: a code 8 in another place counts as
// movement 8.
template <class T>
void markLaneMovements(EngineState &st, T &lo, T &hi, int lane, int firstColumn, bool withEight) {
  const int k = st.KLINK;
  if (st.LMOV(lane, firstColumn) == kAllMovements) {
    for (int m = 1; m <= 15; ++m)
      if (m != kAllMovements)
        markLane(lo, hi, k, m, lane);
    return;
  }
  for (int m = 1; m <= 15; ++m) {
    if (m == kAllMovements && !withEight)
      continue;
    for (int j = firstColumn; j < firstColumn + 4; ++j)
      if (st.LMOV(lane, j) == m)
        markLane(lo, hi, k, m, lane);
  }
}

void clearMovementTables(EngineState &st) {
  const int k = st.KLINK;
  for (int m = 1; m <= 15; ++m)
    st.MVLOB(k, m) = st.MVHIB(k, m) = st.MVLO(k, m) = st.MVHI(k, m) = 0;
  st.LMOV.fill(0);
}

// Bus stops: the lane of a stop and the lane in which others pass a bus standing at it.
struct StopLanes {
  int lane, bypass;
  bool tooFewLanes; // a stop inside the right bay needs a further lane to pass it
};

StopLanes stopLanes(const EngineState &st, int position) {
  const int a2 = st.KJDA2;
  const bool inRightBay = position > st.XSTOP - st.RBAYLEN;
  const bool beyondLeftBay = position >= st.XSTOP - st.LBAYLEN;
  // The stop lies in `lane`; the lane beyond it is its bypass when it exists at the upstream
  // end or the stop is beyond the start of the left bay.
  auto outside = [&](int lane) {
    return StopLanes{lane, a2 >= lane + 1 || beyondLeftBay ? lane + 1 : 0, false};
  };
  if (st.BUSLNK != 0)
    return {st.BUSLNK, 0, false};
  if (st.PKTLEN < 1) {
    if (st.RBAYLEN < 1)
      return {1, a2 >= 2 ? 2 : 0, false};
    if (inRightBay)
      return {1, 2, a2 < 2};
    return outside(2);
  }
  if (st.RBAYLEN < 1)
    return outside(2);
  if (inRightBay)
    return {2, 3, a2 < 3};
  return outside(3);
}

int servedLineCount(const EngineState &st, int stop) {
  int n = 0;
  for (int word : {st.BSLIN1(st.KLINK, stop), st.BSLIN2(st.KLINK, stop)})
    for (int k = 1; k <= 4; ++k)
      n += pack::servedLine(word, k) != 0 ? 1 : 0;
  return n;
}

void warnTooFewLanes(EngineState &st) {
  const bool pocket = st.PKTLEN >= 1;
  writeLine(st, To::console,
            FreeLine(pocket ? "ERROR:SHOULD HAVE MORE THAN 2 LANES"
                            : "ERROR: MUST HAVE MORE THAN 2 lanes")
                .str());
  writeLine(st, To::console,
            FreeLine(pocket ? "      ON LINK=" : "       on link=").integer(st.KLINK).str());
}

void moveLink(EngineState &st) {
  loadLinkContext(st);
  if (st.ISIM == 0)
    buildBusStops(st);
  // The leg codes first: the lane tables read this link's LEGLOK.
  LEGCTX(st);
  LANRST(st);
  buildMovementLanes(st);
  for (int lane = 1; lane <= 9; ++lane)
    laneBookkeeping(st, lane);
  if (st.IDNN(st.KLINK) <= st.NINT)
    PROBOX(st);
  SIGCON(st);
}

} // namespace

void LNKDRV(EngineState &st) {
  for (int k = 1; k <= st.NORDER; ++k) {
    st.KLINK = st.LORDER(k);
    moveLink(st);
  }
}

void loadLinkContext(EngineState &st) {
  const int k = st.KLINK;
  st.KNODE = pack::nodlegNode(st.NODLEG(k, 0));
  st.KLEG = pack::nodlegLeg(st.NODLEG(k, 0));
  const bool onLeg = st.KNODE >= 1 && st.KLEG >= 1;
  st.D7PH = st.KNODE >= 1 ? pack::planFixedPhase(st.SIGPLN(st.KNODE, st.IPLAN(st.KNODE))) : 0;
  st.KIN1 = onLeg ? st.IGOIN(st.KNODE, st.KLEG, 1) : 0;
  st.KIN2 = onLeg ? st.IGOIN(st.KNODE, st.KLEG, 2) : 0;
  LNKLAN(st);
  st.NFULL = pack::fullLanes(st.LGEO3(k));
  if (st.PKTLEN > 0)
    st.MVPKT = onLeg && st.IGOOUT(st.KNODE, st.KLEG, 2) > 0 ? kPocketMoveExpress : kPocketMove;
  st.NLANES = st.NFULL + st.NBAYS + st.NLBAY;
  st.KJDA1 = st.JDA1(k);
  st.KJDA2 = st.JDA2(k);
  st.KJDB1 = st.JDB1(k);
  st.KJDB2 = st.JDB2(k);
  st.XSTOP = pack::linkLength(st.LGEO2(k));
  st.KCTRL = pack::controlType(st.LGEO2(k));
  st.MCLFLK = st.MCLFLG(k);
  st.WID7K = st.WID7(k);
  st.BUSLNK = st.BUSLN(k);
  st.NSTOPK = pack::busStops(st.LGEO3(k));
  for (int m = 1; m <= 15; ++m)
    st.MVDST1(m) = pack::movgeoFirst(st.MOVGEO(k, m));
}

void LNKLAN(EngineState &st) {
  const int w3 = st.LGEO3(st.KLINK), w1 = st.LGEO1(st.KLINK);
  st.NLBAY = pack::leftBayLanes(w3);
  st.LBAYLEN = st.NLBAY != 0 ? pack::leftBayLength(w3) : 0;
  st.RBAYLEN = pack::rightBayLength(w1);
  st.PKTLEN = pack::pocketLength(w1);
  // A bay of 1 ft or less is no bay.
  st.NBAYS = (st.RBAYLEN > 1 ? 1 : 0) + (st.PKTLEN > 1 ? 1 : 0);
}

void LEGCTX(EngineState &st) {
  st.NLANES = st.NTOTL(st.KLINK);
  st.LEGLOK = pack::lcodeLo(st.LCODE(st.KLINK));
  const int first = st.KNODE >= 1 && st.KLEG >= 1 ? st.IGOIN(st.KNODE, st.KLEG, 1) : 0;
  st.LEGLO1 = first == st.KLINK || first == 0 ? 0 : pack::lcodeLo(st.LCODE(first));
}

void LANRST(EngineState &st) {
  const int k = st.KLINK;
  clearMovementTables(st);
  for (int lane = st.KJDB1; lane <= st.KJDB2; ++lane) {
    for (int j = 1; j <= 4; ++j)
      st.LMOV(lane, j) = st.LMOV(lane, j + 4) = laneCode(st, lane, j);
    markLaneMovements(st, st.MVLOB, st.MVHIB, lane, 1, false);
    markLaneMovements(st, st.MVLO, st.MVHI, lane, 5, true);
  }
  const bool exitOnLeg = st.KNODE >= 1 && st.KLEG >= 1 && st.IGOOUT(st.KNODE, st.KLEG, 1) != 0;
  st.XLANE8(k) =
      st.KJDB2 == st.NLANES && st.LEGLOK > 0 && exitOnLeg && st.BUSLNK != st.NLANES ? 1 : 0;
  if (st.XLANE8(k) == 1)
    st.MVLOB(k, 8) = st.MVHIB(k, 8) = st.MVLO(k, 8) = st.MVHI(k, 8) = st.NLANES;
}

void buildMovementLanes(EngineState &st) {
  for (int m = 1; m <= 15; ++m)
    st.MVLAN1(m) = st.MVLAN2(m) = 0;
  for (st.LANE = st.KJDB1; st.LANE <= st.KJDB2; ++st.LANE) {
    for (int j = 1; j <= 4; ++j) {
      const int c = laneCode(st, st.LANE, j);
      if (c == 0)
        continue;
      for (int m = c == kAllMovements ? 1 : c; m <= (c == kAllMovements ? 15 : c); ++m) {
        if (st.MVLAN1(m) == 0)
          st.MVLAN1(m) = st.LANE;
        st.MVLAN2(m) = st.LANE;
      }
    }
  }
}

void buildBusStops(EngineState &st) {
  const int k = st.KLINK;
  if (st.NSTOPK == 0) {
    st.BSLANE(k, 1) = st.BSBYP(k, 1) = st.BSNLIN(k, 1) = 0;
    return;
  }
  for (int s = 1; s <= st.NSTOPK && s <= 4; ++s) {
    st.BSNLIN(k, s) = servedLineCount(st, s);
    st.BSXPOS(k, s) = pack::stopPosition(st.BSTOP(k, s));
    st.BSNBER(k, s) = pack::stopBerths(st.BSTOP(k, s));
    const StopLanes lanes = stopLanes(st, st.BSXPOS(k, s));
    st.BSLANE(k, s) = lanes.lane;
    if (lanes.tooFewLanes)
      warnTooFewLanes(st); // the bypass lane stays as it was
    else
      st.BSBYP(k, s) = lanes.bypass;
  }
}

} // namespace drovik
