#include "control/legs.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "control/real_math.h"

#include <algorithm>
#include <array>

namespace drovik {

namespace {

constexpr float kSideShare = 0.7f;    // share of a bear or sharp turn's leg in a crossing width
constexpr float kReducedShare = 0.7f; // share of a passed leg in a left turn's path
constexpr float kExitShare = 0.8f;    // share of the exit width in a turning path

// Sum of the eight LEGWD words: the width of the leg LEGCOD was last called for.
int legWidth(EngineState &st, int node, int leg) {
  LEGCOD(st, node, leg);
  int width = 0;
  for (int k = 1; k <= 8; ++k)
    width += st.LEGWD(k);
  return width;
}

// Width of the legs on one side of a leg: the leg of `full` counts whole, those of the two
// others (the bear and the sharp turn) at 0.7, in the order near, full, far.
int sideWidth(EngineState &st, int node, int leg, std::array<int, 3> moves, int full) {
  int width = 0;
  for (int m : moves) {
    int x = st.LEGRCV(node, leg, m);
    if (x == 0)
      continue;
    int s = legWidth(st, node, x);
    width = m == full ? width + s : truncInt(width + double(kSideShare) * s);
  }
  return width;
}

void setWidth(EngineState &st, int node, int leg, int width) {
  for (int k = 1; k <= 2; ++k) {
    if (int out = st.IGOOUT(node, leg, k); out != 0)
      st.IXWOUT(out) = width;
    if (int in = st.IGOIN(node, leg, k); in != 0)
      st.IXWIN(in) = width;
  }
}

// The movement codes of the lanes of entering link `link`, code 8 standing for 1..7.
std::array<bool, kMoveCodes + 1> laneCodes(EngineState &st, int link) {
  std::array<bool, kMoveCodes + 1> used{};
  for (int lane = 1; lane <= 7; ++lane) {
    int word = st.NODLEG(link, lane);
    if (word == 0)
      continue;
    bool all = false;
    for (int k = 1; k <= 4; ++k)
      all = all || pack::movementCode(word, k) == kUTurn;
    for (int k = 1; k <= (all ? 7 : 4); ++k)
      used[std::size_t(all ? k : pack::movementCode(word, k))] = true;
  }
  used[0] = false;
  return used;
}

void checkLocalExits(EngineState &st, int node, int leg, int link) {
  std::array<bool, kMoveCodes + 1> used = laneCodes(st, link);
  for (int c = kUTurn + 1; c <= kMoveCodes; ++c) {
    if (!used[std::size_t(c)])
      continue;
    int x = st.LEGRCV(node, leg, c - kUTurn);
    if (x != 0 && st.IGOOUT(node, x, 2) == 0)
      refuse(st, {FreeLine("ERROR: There is only one link on leg=").integer(x).str(),
                  FreeLine("  But an outsdie link is designated to receive").str(),
                  FreeLine(" veh from Link=").integer(link).str(),
                  FreeLine("       CHECK Data TYPE 4 or 18").str()});
  }
}

// Reduced width of leg `leg`: 0.7 of its first seven LEGWD words, rounded; 0 for no leg.
int reducedWidth(EngineState &st, int node, int leg) {
  if (leg == 0)
    return 0;
  LEGCOD(st, node, leg);
  int sum = 0;
  for (int k = 1; k <= 7; ++k)
    sum += st.LEGWD(k);
  return roundInt(double(kReducedShare) * sum);
}

int exitShare(int width) { return truncInt(double(kExitShare) * width); }

void reportMismatch(EngineState &st, int node, int leg, int link) {
  writeLine(st, To::console,
            FreeLine("ERROR: LINK DOES NOT MATCH IGOIN 1or2 at NODE=").integer(node).str());
  writeLine(st, To::console, FreeLine("       LEG LINK  =").integer(leg).integer(link).str());
  writeLine(st, To::console,
            FreeLine("       IGOIN 1 2=")
                .integer(st.IGOIN(node, leg, 1))
                .integer(st.IGOIN(node, leg, 2))
                .str());
}

// Leaving links and exit width of the leg that movement m of an approach reaches.
struct Exit {
  int leg = 0; // destination leg, 0 = none
  int e1 = 0;  // local (or only) leaving link
  int e2 = 0;  // express leaving link
  int we = 0;  // crossing width at the local leaving link
};

Exit exitOf(EngineState &st, int node, int leg, int m) {
  Exit x;
  x.leg = st.LEGRCV(node, leg, m);
  if (x.leg == 0)
    return x;
  x.e1 = st.IGOOUT(node, x.leg, 1);
  x.e2 = st.IGOOUT(node, x.leg, 2);
  x.we = x.e1 != 0 ? st.IXWOUT(x.e1) : 0;
  return x;
}

} // namespace

void LEGCOD(EngineState &st, int node, int leg) {
  const int links[4] = {st.IGOIN(node, leg, 1), st.IGOIN(node, leg, 2), st.IGOOUT(node, leg, 1),
                        st.IGOOUT(node, leg, 2)};
  for (int k = 0; k < 4; ++k) {
    int lcode = links[k] != 0 ? st.LCODE(links[k]) : 0;
    st.LEGWD(2 * k + 1) = pack::lcodeHi(lcode);
    st.LEGWD(2 * k + 2) = pack::lcodeLo(lcode);
  }
}

void LEGMOV(EngineState &st) {
  for (int n = 1; n <= st.NMAXN; ++n) {
    if (st.NODUSE(n) == 0)
      continue;
    for (int leg = 1; leg <= st.NLEG(n); ++leg) {
      if (n > st.NINT) {
        setWidth(st, n, leg, 0);
        continue;
      }
      int left = sideWidth(st, n, leg, {1, 2, 3}, 2);
      int right = sideWidth(st, n, leg, {7, 6, 5}, 6);
      setWidth(st, n, leg, std::max(left, right));
    }
  }
}

void LEGSET(EngineState &st) {
  for (int n = 1; n <= st.NMAXN; ++n) {
    if (st.NODUSE(n) == 0)
      continue;
    for (int leg = 1; leg <= st.NLEG(n); ++leg)
      for (int k = 1; k <= 2; ++k)
        if (int link = st.IGOIN(n, leg, k); link != 0)
          checkLocalExits(st, n, leg, link);
  }
}

void IGOCHK(EngineState &st, int link) {
  for (int s = 1; s <= kMoveCodes; ++s)
    st.MOVGEO(link, s) = 0;
  const int node = pack::nodlegNode(st.NODLEG(link, 0));
  const int leg = pack::nodlegLeg(st.NODLEG(link, 0));
  if (node < 1 || leg < 1 || leg > st.NLEG(node) || st.NLEG(node) == 1)
    return;

  LEGCOD(st, node, leg);
  const int ih = st.LEGWD(1), il = st.LEGWD(2);
  const int in1 = st.IGOIN(node, leg, 1), in2 = st.IGOIN(node, leg, 2);
  // The local approach turns from the curb; the express one from beside the local link, whose
  // width it must cross. An approach that is neither (reported at the U-turn below) takes the
  // express forms with nothing to cross.
  const bool local = link == in1;
  const int across = link == in2 && !local ? ih + il : 0;
  const int h = st.IXWIN(link) / 2;
  const int pocket = pack::pocketLength(st.LGEO1(link));
  auto &geo = st.MOVGEO;

  if (Exit x = exitOf(st, node, leg, 1); x.leg > 0 && x.e1 != 0) {
    geo(link, 1) = pack::packMovgeo(h, x.we);
    if (x.e2 != 0)
      geo(link, 9) = pack::packMovgeo(h, st.IXWOUT(x.e2));
  }
  if (Exit x = exitOf(st, node, leg, 7); x.leg > 0 && x.e1 != 0) {
    geo(link, 7) = pack::packMovgeo(0, x.we);
    if (x.e2 != 0)
      geo(link, 15) = pack::packMovgeo(0, x.we);
  }
  if (Exit x = exitOf(st, node, leg, 2); x.leg != 0 && x.e1 > 0) {
    int g = reducedWidth(st, node, st.LEGRCV(node, leg, 1));
    LEGCOD(st, node, x.leg);
    int q = g + st.LEGWD(1) + st.LEGWD(2) + st.LEGWD(3) + st.LEGWD(4);
    geo(link, 2) = pack::packMovgeo(q, exitShare(x.we));
    if (x.e2 > 0)
      geo(link, 10) = pack::packMovgeo(q + st.LEGWD(5) + st.LEGWD(6), exitShare(x.we));
  }
  if (Exit x = exitOf(st, node, leg, 3); x.leg > 0 && x.e1 != 0) {
    int first = std::max(pack::movgeoFirst(geo(link, 2)), pack::movgeoFirst(geo(link, 10)));
    int v = pack::packMovgeo(first, exitShare(x.we));
    geo(link, 3) = v;
    if (x.e2 >= 1)
      geo(link, 11) = v;
  }
  if (Exit x = exitOf(st, node, leg, 4); x.leg != 0) {
    if (x.e1 != 0)
      geo(link, 4) = pack::packMovgeo(h, h);
    if (x.e2 != 0)
      geo(link, 12) = pack::packMovgeo(h, h);
  }
  if (Exit x = exitOf(st, node, leg, 6); x.leg != 0 && x.e1 > 0) {
    int g = reducedWidth(st, node, st.LEGRCV(node, leg, 7));
    LEGCOD(st, node, x.leg);
    if (x.e2 == 0) {
      geo(link, 6) = local ? pack::packMovgeo(0, x.we + pocket) : pack::packMovgeo(il, x.we - ih);
    } else if (local) {
      geo(link, 6) = pack::packMovgeo(st.LEGWD(5) + st.LEGWD(6) + st.LEGWD(7) + g, x.we);
      geo(link, 14) = pack::packMovgeo(0, x.we);
    } else {
      geo(link, 14) = pack::packMovgeo(il, x.we - ih);
    }
  }
  if (Exit x = exitOf(st, node, leg, 5); x.leg != 0 && x.e1 != 0) {
    int d2 = local ? exitShare(x.we) : truncInt(double(kExitShare) * x.we - across + 12.0);
    geo(link, 5) = pack::packMovgeo(h, d2);
    if (x.e2 != 0)
      geo(link, 13) = pack::packMovgeo(h, d2);
  }
  if (int back = st.IGOOUT(node, leg, 1); back > 0) {
    if (link == in1 || link == in2) {
      int u = pack::lcodeLo(st.LCODE(link));
      geo(link, kUTurn) = u > 0 ? pack::packMovgeo(u, st.IXWOUT(back)) : 0;
    } else {
      reportMismatch(st, node, leg, link);
    }
  }
}

} // namespace drovik
