/*
 * Checks the network deck and builds the node legs from it. buildNetwork refuses too many periods
 * and sets the period start times. It then checks that link IDs and internal and source node
 * numbers run without gaps, and builds the bus schedules. Three passes over the used nodes follow:
 * the legs of every node, then each link's entry and exit slots, then the leg that each movement
 * reaches. Each pass reads what the one before wrote, so their order must hold.
 */
#include "control/network_build.h"

#include "control/cards.h"
#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"

#include <string>

namespace drovik {

namespace {

constexpr int kMaxPeriods = 90;

// TPSTRT(p + 1) is the sum of the durations before it: IDUR 900 and 600 give start times 0, 900
// and 1500, the last marking the end of period 2.
void periodStartTimes(EngineState &st) {
  st.TPSTRT(1) = 0.0f;
  for (int p = 1; p <= st.NPER; ++p)
    st.TPSTRT(p + 1) = float(double(st.TPSTRT(p)) + st.IDUR(p));
}

// Every routine after the reader visits link IDs 1..NLINK, so the IDs must have no gap.
void checkLinkNumbering(EngineState &st) {
  for (int link = 1; link <= st.NLINK; ++link)
    if (st.cardSeen(4, link) == 0)
      refuse(st, {freeLine("ERROR: LINK IDs MUST BE NUMBERED 1 TO", st.NLINK),
                  freeLine("       LINK ID MISSING=", link), freeLine("       CHECK TYPE 4 data")});
}

void countSourceNodes(EngineState &st) {
  // Source nodes are numbered from NINT + 1. NSRC counts every used one before the gap checks run.
  // With NINT = 10 and nodes 11, 12 and 14 used, node 13 is named as missing.
  const int first = st.NINT + 1;
  st.NSRC = 0;
  for (int n = first; n <= st.NMAXN; ++n)
    st.NSRC += st.NODUSE(n) != 0;
  if (st.NODUSE(first) == 0)
    refuse(st, {freeLine("ERROR: the first SOUCE NODE must be:", first),
                freeLine("       THIS NODE DOES NOT EXIST")});
  for (int n = first + 1; n <= st.NMAXN; ++n)
    if (st.NODUSE(n) != 0 && st.NODUSE(n - 1) == 0)
      refuse(st, {freeLine("ERROR: the following source node is missing:"),
                  freeLine("                     ", n - 1)});
}

void countInternalNodes(EngineState &st) {
  // Internal nodes 1..NINT keep the same rule: node 1 must exist, and no used node may follow an
  // unused one.
  st.NNODE = 0;
  for (int n = 1; n <= st.NINT; ++n)
    st.NNODE += st.NODUSE(n) != 0;
  if (st.NODUSE(1) == 0)
    refuse(st, {freeLine("ERROR: Internal NODE #1 does not exist")});
  for (int n = 2; n <= st.NINT; ++n)
    if (st.NODUSE(n) != 0 && st.NODUSE(n - 1) == 0)
      refuse(st, {freeLine("ERROR: the following Internal node is"),
                  freeLine("       missing", n - 1)});
}

// Leg 1 of a node comes from the upstream node of its base link, the further legs from the
// receiving nodes of the base link's movements.
void buildLegs(EngineState &st, int n) {
  const int base = st.BASELK(n);
  if (base == 0)
    refuse(st, {freeLine("ERROR: BASE LINK NOT DECLARED OR NODE=", n),
                freeLine("       CHECK DATA TYPE 4 ")});
  st.NLEG(n) = 1;
  st.LEGNOD(n, 1) = st.IUPN(base);
  // Legs are added in movement order, one per nonzero receiving node, with no merging. Two
  // movements to the same node give two legs, which lastLegTo and firstLegTo then resolve
  // differently.
  for (int m = 1; m <= 7; ++m) {
    const int far = st.RCVNOD(base, m);
    if (far == 0)
      continue;
    if (st.NLEG(n) == kLeg.hi)
      refuse(st, {freeLine("ERROR: MORE THAN 5 legs at node=:", n)});
    st.LEGNOD(n, ++st.NLEG(n)) = far;
  }
}

// The last leg of `node` whose far end is `far`; 0 when there is none.
int lastLegTo(const EngineState &st, int node, int far) {
  int found = 0;
  for (int j = 1; j <= st.NLEG(node); ++j)
    if (st.LEGNOD(node, j) == far)
      found = j;
  return found;
}

int firstLegTo(const EngineState &st, int node, int far) {
  for (int j = 1; j <= st.NLEG(node); ++j)
    if (st.LEGNOD(node, j) == far)
      return j;
  return 0;
}

// Another link joins the same two nodes in the same direction.
bool hasParallelLink(const EngineState &st, int link) {
  for (int k = 1; k <= st.NLINK; ++k) {
    const int other = st.LNKLST(k);
    if (other != link && st.IUPN(other) == st.IUPN(link) && st.IDNN(other) == st.IDNN(link))
      return true;
  }
  return false;
}

// A second link for a taken slot keeps the first one there; the reading goes on.
void placeLink(EngineState &st, int &slotLink, int link, int node, int slot, To to) {
  // The first link to claim a slot keeps it; a second one is only reported, not refused.
  if (slotLink == 0) {
    slotLink = link;
    return;
  }
  writeLine(st, to,
            freeLine(slot == 1 ? "ERROR:THERE ARE 2 outside entry links to NODE="
                               : "ERROR:THERE ARE 2 inside entry links to NODE=",
                     node));
  writeLine(st, to, freeLine("      THE 2nd LINK INVOLVED IS:", link));
}

void assignEntryAndExit(EngineState &st, int n, int link) {
  const int entryLeg = lastLegTo(st, n, st.IUPN(link));
  if (entryLeg == 0)
    refuse(st, To::report,
           {freeLine("  ERROR:THERE IS NO LEG ASSOCIATION FOR LINK=", link),
            freeLine("  ONE LINK MUST BE DECLARED AS BASE LINK for"),
            freeLine("  each node in data type 4"),
            freeLine("  Also check receiving nodes for Type 5 data")});
  st.NODLEG(link, 0) = pack::packNodleg(entryLeg, n);
  // Express links (IEXPR 1) enter through slot 2, all others through slot 1.
  const int entrySlot = st.IEXPR(link) == 1 ? 2 : 1;
  placeLink(st, st.IGOIN(n, entryLeg, entrySlot), link, n, entrySlot, To::report);

  const int up = st.IUPN(link);
  // The exit leg is looked up at the upstream node, so every used node's legs must already exist;
  // buildNetwork builds them all first.
  const int exitLeg = lastLegTo(st, up, n);
  if (exitLeg == 0)
    refuse(st, {freeLine("ERROR: CANNOT ASSIGN An exit LEG TO Link=", link),
                freeLine("        FROM NODE=", up)});
  // An express link leaves through slot 2 only when a parallel link joins the same two nodes;
  // alone, it takes slot 1. Exit clashes go to the console, entry clashes to the report.
  const int exitSlot = hasParallelLink(st, link) && st.IEXPR(link) == 1 ? 2 : 1;
  placeLink(st, st.IGOOUT(up, exitLeg, exitSlot), link, n, exitSlot, To::console);
}

// The leg reached by each movement, from the receiving nodes of the leg's local entering link.
void buildLegReceivers(EngineState &st, int n) {
  for (int j = 1; j <= st.NLEG(n); ++j) {
    const int local = st.IGOIN(n, j, 1);
    if (local == 0) // a leg without a local entering link has no movements of its own
      continue;
    for (int m = 1; m <= 7; ++m)
      if (const int far = st.RCVNOD(local, m); far != 0)
        st.LEGRCV(n, j, m) = firstLegTo(st, n, far);
  }
}

} // namespace

void requireNetworkNotBuilt(EngineState &st) {
  // Any network-type card that arrives once a type-15 card has been counted is refused, and the
  // message names its type from IDATA(1).
  if (st.type15Count > 0)
    refuse(st, {freeLine("ERROR: TYPE " + std::to_string(st.IDATA(1)) +
                         " data after the first TYPE 15 data"),
                freeLine("       TYPES 4 TO 8 MUST PRECEDE TYPE 15")});
}

void checkLinkCards(EngineState &st) {
  // Checks types 15, 17 and 23 in that order for each link and stops at the first one missing.
  for (int link = 1; link <= st.NLINK; ++link)
    for (int type : {15, 17, 23})
      if (st.cardSeen(type, link) == 0)
        refuse(st,
               {freeLine("ERROR: TYPE " + std::to_string(type) + " data missing for link=", link),
                freeLine("       EVERY LINK NEEDS TYPE 15, 17 AND 23 data")});
}

void buildNetwork(EngineState &st) {
  if (st.NPER > kMaxPeriods)
    refuse(st, {freeLine("ERROR: Number of Simulation Period > 90"),
                freeLine("       Check data type=", 15)});
  periodStartTimes(st);
  checkLinkNumbering(st);
  countSourceNodes(st);
  countInternalNodes(st);
  buildBusSchedules(st);
  for (int n = 1; n <= st.NMAXN; ++n)
    if (st.NODUSE(n) != 0)
      buildLegs(st, n);
  for (int n = 1; n <= st.NMAXN; ++n) {
    if (st.NODUSE(n) == 0)
      continue;
    for (int k = 1; k <= st.NLINK; ++k)
      if (st.IDNN(st.LNKLST(k)) == n)
        assignEntryAndExit(st, n, st.LNKLST(k));
  }
  for (int n = 1; n <= st.NMAXN; ++n)
    if (st.NODUSE(n) != 0)
      buildLegReceivers(st, n);
}

} // namespace drovik
