/*
 * Chooses a bus's movements and stops from its line's route. BTURN looks up the current link's
 * last position on the route, then scans the link's movement table for the first movement whose
 * receiving link continues the route. BSTNXT scans the link's later stops for the first one
 * listing the bus's line.
 */
#include "dynamics/bus_routes.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"

namespace drovik {

namespace {

constexpr int kThroughMove = 4;
constexpr int kRoutedMoves = 12;

// The movement of `link` whose receiving link satisfies `leadsThere`, 0 when none does.
template <class F> int firstMoveTo(const EngineState &st, int link, F &&leadsThere) {
  // The lowest-numbered matching movement wins.
  for (int j = 1; j <= kRoutedMoves; ++j) {
    const int receiving = st.MOVTBL(link, j);
    if (receiving != 0 && leadsThere(receiving))
      return j;
  }
  return 0;
}

// The last occurrence wins, so a route that visits the link twice resolves to its later visit; the
// result is 0 when the link is absent.
int lastRoutePosition(const EngineState &st, int line, int link) {
  int pos = 0;
  for (int k = 1; k <= st.NRTLK(line); ++k)
    if (st.ROUTE(line, k) == link)
      pos = k;
  return pos;
}

} // namespace

void BTURN(EngineState &st, int &MOVE) {
  const int line = st.LINEC, link = st.KLINK;
  const int pos = st.LNRPOS(line) = lastRoutePosition(st, line, link);
  int move = 0;
  if (pos == st.NRTLK(line)) {
    // The route ends here: through, or back toward the line's entry node on a circular line.
    if (st.BLOPT(line) != 1 || st.IDNN(link) > st.NINT) {
      MOVE = kThroughMove;
      return;
    }
    const int entryNode = st.IUPN(st.ROUTE(line, 1));
    move = firstMoveTo(st, link, [&](int r) { return st.IDNN(r) == entryNode; });
  } else {
    // When the link is off the route, pos is 0, so the target is the route's first link.
    const int target = st.ROUTE(line, pos + 1);
    move = firstMoveTo(st, link, [&](int r) { return r == target; });
  }
  // When no movement reaches the target, the error is logged and the bus goes through.
  if (move == 0) {
    writeLine(st, To::console, FreeLine("ERROR in BTURN: ITURN=0").str());
    move = kThroughMove;
  }
  MOVE = move;
}

void BSTNXT(EngineState &st, int KSTOP, int LNK, int LAN, int SLOT) {
  // This is cleared first so that it stays 0 when no later stop serves the line.
  st.INSTOP(LNK, LAN, SLOT) = 0;
  const int line = pack::busLine(st.IVTIM(LNK, LAN, SLOT));
  for (int j = KSTOP + 1; j <= st.NSTOPK; ++j) {
    // Each stop packs up to eight served lines: four in each of two words.
    for (int word : {st.BSLIN1(LNK, j), st.BSLIN2(LNK, j)}) {
      for (int k = 1; k <= 4; ++k) {
        if (pack::servedLine(word, k) == line) {
          st.INSTOP(LNK, LAN, SLOT) = j;
          return;
        }
      }
    }
  }
}

} // namespace drovik
