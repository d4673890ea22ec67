#pragma once
// Fills the network tables of a test the way the card reader builds them from link cards
// (type 4) and receiving-node cards (type 5): links, nodes, legs, the entering and leaving
// links of each leg and the leg each movement reaches. Widths and other link values are set
// by the tests themselves.

#include "control/engine_state.h"
#include "control/packing.h"

#include <array>
#include <vector>

namespace drovik::testing {

struct LinkCard {
  int id, up, down;
  int express = 0;
  int base = 0; // 1: the base link of its downstream node
};

struct TurnCard {
  int link;
  std::array<int, 7> node; // receiving node of movements 1..7, 0 = none
};

// The links in their processing order (LORDER 1..NORDER).
inline std::vector<int> linkOrder(const EngineState &st) {
  std::vector<int> links;
  for (int k = 1; k <= st.NORDER; ++k)
    links.push_back(st.LORDER(k));
  return links;
}

// The receiving links of movements 1..15 of `link` (MOVTBL), 0 where there is none.
using MovementRow = std::array<int, 15>;
inline MovementRow movementRow(const EngineState &st, int link) {
  MovementRow r{};
  for (int m = 1; m <= 15; ++m)
    r[std::size_t(m - 1)] = st.MOVTBL(link, m);
  return r;
}

// The leg of `node` whose far end is `far`: the last such leg, or the first; 0 when none.
inline int legTowards(const EngineState &st, int node, int far, bool last = true) {
  int leg = 0;
  for (int j = 1; j <= st.NLEG(node); ++j)
    if (st.LEGNOD(node, j) == far && (last || leg == 0))
      leg = j;
  return leg;
}

// The links and their receiving nodes only.
inline void addLinks(EngineState &st, const std::vector<LinkCard> &links,
                     const std::vector<TurnCard> &turns) {
  for (const LinkCard &c : links) {
    st.noteLink(c.id);
    ++st.NLINK;
    st.LNKLST(st.NLINK) = c.id;
    st.IUPN(c.id) = c.up;
    st.IDNN(c.id) = c.down;
    st.IEXPR(c.id) = c.express;
    if (c.base == 1)
      st.BASELK(c.down) = c.id;
    st.NODUSE(c.up) = c.up;
    st.NODUSE(c.down) = c.down;
  }
  for (const TurnCard &t : turns)
    for (int m = 1; m <= 7; ++m)
      st.RCVNOD(t.link, m) = t.node[std::size_t(m - 1)];
  for (int n = 1; n <= st.NINT; ++n)
    st.NNODE += st.NODUSE(n) != 0 ? 1 : 0;
}

// Links, receiving nodes and the legs of every node (each node needs a base link).
inline void buildNetwork(EngineState &st, const std::vector<LinkCard> &links,
                         const std::vector<TurnCard> &turns) {
  addLinks(st, links, turns);
  for (int n = 1; n <= st.NMAXN; ++n) {
    if (st.NODUSE(n) == 0)
      continue;
    const int base = st.BASELK(n);
    st.NLEG(n) = 1;
    st.LEGNOD(n, 1) = st.IUPN(base);
    for (int m = 1; m <= 7; ++m)
      if (st.RCVNOD(base, m) != 0)
        st.LEGNOD(n, ++st.NLEG(n)) = st.RCVNOD(base, m);
  }
  for (const LinkCard &c : links) {
    const int in = legTowards(st, c.down, c.up);
    st.NODLEG(c.id, 0) = pack::packNodleg(in, c.down);
    int &entry = st.IGOIN(c.down, in, c.express == 1 ? 2 : 1);
    if (entry == 0)
      entry = c.id;
    bool parallel = false;
    for (const LinkCard &o : links)
      parallel = parallel || (o.id != c.id && o.up == c.up && o.down == c.down);
    int &exit = st.IGOOUT(c.up, legTowards(st, c.up, c.down), parallel && c.express == 1 ? 2 : 1);
    if (exit == 0)
      exit = c.id;
  }
  for (int n = 1; n <= st.NMAXN; ++n)
    for (int j = 1; j <= st.NLEG(n); ++j)
      for (int m = 1; m <= 7; ++m)
        if (int b = st.IGOIN(n, j, 1); b != 0 && st.RCVNOD(b, m) != 0)
          st.LEGRCV(n, j, m) = legTowards(st, n, st.RCVNOD(b, m), false);
}

// One signalized node (1) with four legs: leg 1 south (source node 51), 2 west (50), 3 north
// (53), 4 east (52). The south leg has a local and an express link each way (5 and 9 in, 8 and
// 10 out); the others one each (in 1, 7, 3; out 2, 6, 4). Left, through and right turns only.
inline void buildFourLegNode(EngineState &st) {
  buildNetwork(st,
               {{1, 50, 1},
                {2, 1, 50, 0, 1},
                {3, 52, 1},
                {4, 1, 52, 0, 1},
                {5, 51, 1, 0, 1},
                {6, 1, 53, 0, 1},
                {7, 53, 1},
                {8, 1, 51, 0, 1},
                {9, 51, 1, 1},
                {10, 1, 51, 1}},
               {{5, {0, 50, 0, 53, 0, 52, 0}},
                {9, {0, 50, 0, 53, 0, 52, 0}},
                {1, {0, 53, 0, 52, 0, 51, 0}},
                {7, {0, 52, 0, 51, 0, 50, 0}},
                {3, {0, 51, 0, 50, 0, 53, 0}}});
  // Carriageway width ft x 100 + U-turn width ft: 24 ft links, the express ones 12 ft, the north
  // exit 36 ft; only link 5 allows a U-turn (10 ft).
  const int lcode[] = {2400, 2400, 2400, 2400, 2410, 3600, 2400, 2400, 1200, 1200};
  for (int l = 1; l <= 10; ++l)
    st.LCODE(l) = lcode[l - 1];
}

} // namespace drovik::testing
