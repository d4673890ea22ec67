/*
 * Derives each link's lane layout from its packed geometry words: LANCNT counts right-side,
 * left-bay and full lanes, checks them, packs the result into LANCOD and copies each lane's
 * movement from NODLEG. LANEND reads LANCOD back, so LANPLN must run before GEOSET, which stores
 * the lane ranges and other per-link fields.
 */
#include "control/lane_geometry.h"

#include "control/engine_state.h"
#include "control/legs.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"

namespace drovik {

namespace {

constexpr int kRoadLanes = 7;
constexpr int kLaneWindow = 1;

// Right-side extra lanes: the bay counts from `minBay` ft, the pocket from 1 ft.
int rightSideLanes(int lgeo1, int minBay) {
  // A right bay of at least `minBay` ft and any nonzero pocket add one lane each, so a 1 ft bay
  // adds a lane here with `minBay` 1 but not in LANEND, which passes 2.
  return (pack::rightBayLength(lgeo1) >= minBay ? 1 : 0) + (pack::pocketLength(lgeo1) > 0 ? 1 : 0);
}

} // namespace

void LANCNT(EngineState &st, int link, int window) {
  const int full = pack::fullLanes(st.LGEO3(link));
  const int bayLanes = pack::leftBayLanes(st.LGEO3(link));
  const int total = rightSideLanes(st.LGEO1(link), 1) + bayLanes + full;
  if (total > kRoadLanes)
    refuse(st, {FreeLine("ERROR: MORE THAN 7 LANES ON LINK=").integer(link).str(),
                FreeLine("       CHECK TYPE 15 & 17 data").str()});
  int bayStart = 0;
  if (bayLanes > 0) {
    // The bay starts where it ends minus its length: a 500 ft link with a 200 ft left bay gives
    // 300.
    bayStart = pack::linkLength(st.LGEO2(link)) - pack::leftBayLength(st.LGEO3(link));
    // The start is a four-digit field: a longer link would carry into the lane counts, and a
    // bay longer than its link has no start at all.
    if (bayStart < 0 || bayStart > 9999)
      refuse(st, {FreeLine("ERROR: LEFT BAY START OUT OF RANGE 0-9999 ft").str(),
                  FreeLine("       LINK=").integer(link).text("  START=").integer(bayStart).str(),
                  FreeLine("       CHECK TYPE 17 data").str()});
  }
  st.LANCOD(link) = pack::packLancod(window, full, total, bayStart);
  // Lanes above `total` keep whatever LANMOV held before.
  for (int k = 1; k <= total; ++k)
    st.LANMOV(link, k) = st.NODLEG(link, k);
}

void LANPLN(EngineState &st) {
  for (int l = 1; l <= st.NLINK; ++l) {
    LANCNT(st, l, kLaneWindow);
    IGOCHK(st, l);
  }
}

LaneEnds LANEND(const EngineState &st, int link) {
  // With one right-side lane and two full lanes, upstream lanes run 2..3.
  const int right = rightSideLanes(st.LGEO1(link), 2);
  LaneEnds e;
  e.upFirst = right + 1;
  e.upLast = right + pack::lancodFullLanes(st.LANCOD(link));
  e.downFirst = 1;
  e.downLast = pack::lancodTotalLanes(st.LANCOD(link));
  return e;
}

void GEOSET(EngineState &st) {
  for (int l = 1; l <= st.NLINK; ++l) {
    LaneEnds e = LANEND(st, l);
    st.JDA1(l) = e.upFirst;
    st.JDA2(l) = e.upLast;
    st.JDB1(l) = e.downFirst;
    st.JDB2(l) = e.downLast;
    st.MCLFLG(l) = pack::motorcycleLaneFlag(st.LGEO4(l));
    st.BUSLN(l) = pack::reservedBusLane(st.LGEO3(l));
    // The width is stored in tenths of a foot, so 35 gives 3.5.
    st.WID7(l) = float(double(0.1f) * pack::lane7WidthTenths(st.LGEO4(l)));
    st.NTOTL(l) = rightSideLanes(st.LGEO1(l), 1) + pack::fullLanes(st.LGEO3(l)) +
                  pack::leftBayLanes(st.LGEO3(l));
  }
}

} // namespace drovik
