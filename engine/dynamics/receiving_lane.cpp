#include "dynamics/receiving_lane.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "dynamics/box_lists.h"

#include <algorithm>

namespace drovik {

namespace {

constexpr int kMotorcycle = 1, kBus = 4;
constexpr int kBayLane = 8, kHoldingLane = 9, kMotorcycleLane = 7;
constexpr int kRightTurn = 6, kRightTurnExpress = 14;
constexpr int kWaitingAreas = 5;

// Place of `link` on the leg by which it enters `node`: 2 alone on its leg, 1 the local link,
// 0 the express link.
int placeOnLeg(const EngineState &st, int link) {
  const int node = pack::nodlegNode(st.NODLEG(link, 0));
  const int leg = pack::nodlegLeg(st.NODLEG(link, 0));
  if (node < 1 || node > 200 || leg < 1 || leg > 5 || st.IGOIN(node, leg, 2) == 0)
    return 2;
  return st.IGOIN(node, leg, 1) == link ? 1 : 0;
}

void writeLines(EngineState &st, std::initializer_list<std::string> lines) {
  for (const std::string &line : lines)
    writeLine(st, To::console, line);
}

// A vehicle in the divided right-turn pocket at the stop line turns right into the first full
// lane of the local or single link of the right-turn leg; 0 when there is none.
int pocketLane(EngineState &st) {
  const int x6 = st.LEGRCV(st.KNODE, st.KLEG, kRightTurn);
  if (x6 == 0) {
    writeLines(st, {freeLine("ERROR: NO RECEIVING LEG FOR RIGHT TURN FROM"),
                    freeLine("       LINK=", st.KLINK)});
    return 0;
  }
  const int e1 = st.IGOOUT(st.KNODE, x6, 1);
  if (e1 == 0) {
    writeLines(st, {freeLine("ERROR3 IN ASSIGN: NO RECEIVING LINK FOR"),
                    freeLine("     RIGHT TURN FROM LINK=", st.KLINK)});
    return 0;
  }
  const int move = st.IGOOUT(st.KNODE, x6, 2) != 0 ? kRightTurnExpress : kRightTurn;
  if (st.MOVE2 != move) {
    writeLine(st, To::console, freeLine("ERROR2 in ASSIGN"));
    st.MOVE2 = move;
    st.MOVE8 = move > 8 ? move - 8 : move;
    st.VEHCOD(st.KLINK, st.LANE, st.I) = pack::packVehcod(st.KIND2, st.MOVE2, st.IR2);
  }
  const int lgeo1 = st.LGEO1(e1);
  return 1 + (pack::rightBayLength(lgeo1) > 0 ? 1 : 0) + (pack::pocketLength(lgeo1) > 0 ? 1 : 0);
}

// The waiting area 1..5 of a two-stage turn's link with the fewest box records; 0 when the
// link has none.
int emptiestWaitingArea(const EngineState &st, int link) {
  int best = 0;
  for (int j = 1; j <= kWaitingAreas; ++j)
    if (st.MVLEN1(link, j) > 0.1f &&
        (best == 0 || boxCount(st, link, j) < boxCount(st, link, best)))
      best = j;
  return best;
}

// A held vehicle enters the first or the last lane of the receiving link by its movement and
// by whether the leg it turns into has one leaving link or two.
int holdingLaneChoice(const EngineState &st, int j1, int j2) {
  const int leg = st.LEGRCV(st.KNODE, st.KLEG, st.MOVE8);
  const bool single = leg < 1 || st.IGOOUT(st.KNODE, leg, 2) == 0;
  if (single)
    return st.MOVE8 > 4 ? j1 : j2;
  if (st.MOVE2 == 4)
    return j1;
  if (st.MOVE2 == 12)
    return j2;
  return st.MOVE8 > 3 ? j1 : j2;
}

// The lane by the rank of the vehicle's lane among the approach lanes of its movement,
// aligned right for the through and right-side movements and left for the left-side ones.
int alignedLane(const EngineState &st, int r, int rank, int count) {
  const int j1 = st.JDA1(r), j2 = st.JDA2(r);
  const int pa = placeOnLeg(st, st.KLINK), pr = placeOnLeg(st, r);
  const bool rightSide = st.MOVE8 >= 4;
  int target = rightSide ? j1 + rank - 1 : j2 - (count - rank);
  if (pa == 1 && pr == 2)
    target = rightSide ? j1 - (count - rank) : rank + j2 - 1;
  else if (pa == 2 && pr == 1)
    target = j2 - (count - rank);
  target = std::clamp(target, j1, j2);
  // The target counts the lanes from J1, passing over the bus lane.
  int counted = 0;
  for (int lane = j1; lane <= j2; ++lane) {
    if (lane != st.BUSLN(r))
      ++counted;
    if (counted == target - j1 + 1)
      return lane;
  }
  return j2 == st.BUSLN(r) ? j2 - 1 : j2;
}

// The receiving lane; 0 when a missing leg or link leaves it unchosen.
int chooseLane(EngineState &st, int r) {
  const bool inPocket = st.LANE == 1 && st.ACALL == 2 && st.PKTLEN > 0; // divided right turn
  if (r == 0 && !inPocket)
    return 0;
  if (st.LANE == kBayLane)
    return outermostLane(st, r);
  int count = 0, rank = 0;
  LEGCNT(st, st.KLINK, st.LANE, st.MOVE2, st.KJDB1, st.KJDB2, count, rank);
  if (inPocket)
    return pocketLane(st);
  if (st.KIND2 == kMotorcycle) {
    const int waitingLink = st.TWOSTG(st.KLINK, st.MOVE8);
    if (waitingLink != 0)
      return emptiestWaitingArea(st, waitingLink);
    if (st.MCLFLG(r) != 0 || st.WID7(r) > 3.0f)
      return kMotorcycleLane;
  }
  if (st.KIND2 == kBus && st.BUSLN(r) != 0)
    return st.BUSLN(r);
  if (st.LANE == kHoldingLane)
    return holdingLaneChoice(st, st.JDA1(r), st.JDA2(r));
  if (st.MOVE8 == 8)
    return outermostLane(st, r);
  return alignedLane(st, r, rank, count);
}

} // namespace

int outermostLane(const EngineState &st, int r) {
  const int j2 = st.JDA2(r);
  return j2 == st.BUSLN(r) && st.KIND2 != kBus ? j2 - 1 : j2;
}

void LEGCNT(EngineState &st, int L, int LN, int MV, int F, int T, int &NCNT, int &NRANK) {
  NCNT = NRANK = 0;
  for (int i = std::max(F, 1); i <= std::min(T, 7); ++i) {
    bool allows = false;
    for (int k = 1; k <= 4; ++k)
      allows = allows || pack::movementCode(st.NODLEG(L, i), k) == MV;
    if (!allows)
      continue;
    ++NCNT;
    if (i == LN)
      NRANK = NCNT;
  }
  if (NRANK == 0)
    NRANK = (MV > 8 ? MV - 8 : MV) > 3 ? 1 : NCNT;
}

void ASSIGN(EngineState &st) {
  const int r = st.MOVTBL(st.KLINK, st.MOVE2);
  const int lane = chooseLane(st, r);
  // The pocket may have corrected the movement: the entry is the corrected one's.
  st.RCVLAN(st.KLINK, st.MOVE2, st.LANE, st.KIND2) = lane;
}

void refuseWithoutReceivingLink(EngineState &st) {
  refuse(st, {freeLine("ERROR: NO RECEIVING LANE FOR LINK=", st.KLINK),
              freeLine("       MOVE=", st.MOVE2)});
}

} // namespace drovik
