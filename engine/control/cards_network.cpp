// Cards of the network, links and lanes: links and their end nodes (4), receiving nodes (5),
// control, lanes and free-flow speed (15), link options (16), lengths and bays (17), lane
// movements (18), bus stops and lanes (19), widths (23).
#include "control/cards.h"

#include "control/card_checks.h"
#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/network_build.h"
#include "control/packing.h"
#include "control/real_math.h"
#include "control/units.h"

#include <algorithm>
#include <string>

namespace drovik {

namespace {

constexpr int kLaneCount = 6; // lanes of the road; lane 7 is the motorcycle lane
constexpr int kMaxReceivingNodes = 4;
constexpr int kMaxLinksIntoNode = 9; // NODLNK slots
constexpr int kMaxBusStops = 4;
// Upper bound of each of the four movement codes on a type-18 lane card.
constexpr int kMaxMovementCode = 15;

// Right-side bay and left bay limits, ft (900 m and 800 m), pocket 70 m.
constexpr int kMaxRightBay = 3000;
constexpr int kMaxLeftBay = 2624;
constexpr int kMaxPocket = 230;
// Compared in metres, before any conversion to feet.
constexpr int kMinBayOverPocket = 20; // m
// A vehicle entering a link carries the distance to its end, link length plus its own length,
// in the five-digit length field of ITFREE; a vehicle record holds lengths below 100 ft.
constexpr int kLongestVehicle = 100;                    // ft
// 99999 - 100 = 99899 ft, so link length plus the longest vehicle still fits the five-digit field.
constexpr int kMaxLinkLength = 99999 - kLongestVehicle; // ft
constexpr int kMaxLinkMetres = 30457;                   // the longest that truncates within it
// The assert pins kMaxLinkMetres. That many metres, converted and truncated, stays within
// kMaxLinkLength, and one metre more does not. The type-17 refusal text can therefore name the
// longest accepted metric length.
static_assert(int(kMaxLinkMetres * double(kFeetPerMetre)) <= kMaxLinkLength &&
              int((kMaxLinkMetres + 1) * double(kFeetPerMetre)) > kMaxLinkLength);
constexpr double kMaxLaneWidth = 19.5;              // ft (6 m)
constexpr int kMaxParking1 = 13, kMaxParking2 = 12; // ft
constexpr int kMaxUTurnWidth = 303;                 // 0.1 m: 99 ft rounded
constexpr int kMaxLane7Width = 304;                 // 0.1 m: 999 tenths of a foot truncated

// The refusal text names the card type, taken from IDATA(1).
void refuseLinkId(EngineState &st) {
  refuse(st, {freeLine("ERROR: LINK ID =0 or > ", st.MAXLNK),
              freeLine("        TYPE " + std::to_string(st.IDATA(1)) + " DATA")});
}

// A card read before for the same link; `forLink` names it ("       for link=" ...).
void refuseRepeatedCard(EngineState &st, int link, const char *forLink) {
  // cardSeen is indexed by card type and link. The mark is set only after the check, so the first
  // card of a type for a link passes and a second card of that type for that link is refused.
  if (st.cardSeen(st.IDATA(1), link) != 0)
    refuse(st,
           {freeLine("ERROR: TYPE " + std::to_string(st.IDATA(1)) + " data have already been read"),
            freeLine(forLink, link)});
  st.cardSeen(st.IDATA(1), link) = 1;
}

// Types 4 and 5: the link ID, checked with their own lines; one card per link.
int acceptNetworkLink(EngineState &st) {
  // The link ID must lie in 1..MAXLNK. Types 4 and 5 refuse an ID outside that range with their
  // own lines before the common acceptLink check runs.
  const int link = st.IDATA(2);
  if (link < 1 || link > st.MAXLNK)
    refuseLinkId(st);
  acceptLink(st, link);
  refuseRepeatedCard(st, link, "       for link=");
  return link;
}

// Types 15, 17, 19 and 23 add their digits into the link's packed words: one card per link.
void refuseSecondCard(EngineState &st, int link) {
  refuseRepeatedCard(st, link, "       for LINK=");
}

// An end node ID must lie in 1..NMAXN. `end` names which end of the link is wrong.
void checkEndNode(EngineState &st, int node, const char *end) {
  if (node <= 0)
    refuse(st,
           {freeLine(std::string("ERROR: ") + end + " NODE ID=0"), freeLine("       DATA TYPE 4")});
  if (node > st.NMAXN)
    refuse(st, {freeLine(std::string("ERROR: ") + end + " NODE ID>", st.NMAXN),
                freeLine("       DATA TYPE 4")});
}

// Scans the links read so far, LNKLST 1..NLINK. A second link flagged express between the same
// upstream and downstream nodes is refused. cardType4 calls this before appending the new link, so
// the link never meets itself.
void checkOneExpressLink(EngineState &st, int up, int down) {
  for (int k = 1; k <= st.NLINK; ++k) {
    const int other = st.LNKLST(k);
    if (st.IEXPR(other) == 1 && st.IUPN(other) == up && st.IDNN(other) == down)
      refuse(st, {freeLine("ERROR:NUMBER OF entry EXPRESS links>1"),
                  freeLine("      for the LINK between the following"),
                  FreeLine("      Nodes:").integer(up).integer(down).str(),
                  freeLine("      CHECK TYPE 4 data")});
  }
}

// Lanes of the road: full lanes, left-bay lanes, a right-side bay and a pocket (lane tables hold
// six of them besides the motorcycle lane).
void checkLaneCount(EngineState &st, int link, int fullLanes, int bayLanes, int lgeo1) {
  // Adds one lane each for a right-side bay and a pocket whose length is at least 1. Example: 4
  // full lanes, 1 left-bay lane, a right bay and a pocket give 7 lanes, which is refused.
  const int lanes =
      fullLanes + bayLanes + (pack::rightBayLength(lgeo1) >= 1) + (pack::pocketLength(lgeo1) >= 1);
  if (lanes > kLaneCount)
    refuse(st, {freeLine("ERROR: NUMBER OF LANES EXCEEDS 6 on   LINK=", link),
                freeLine("       CHECK TYPE 15 & 17 data")});
}

// Movement codes 2, 8 and 10 are the ones counted as left turns.
bool isLeftTurnCode(int code) { return code == 2 || code == 8 || code == 10; }

// Counts left-turn codes over every lane 1..7 of the link and all four code positions of each
// lane's NODLEG word.
int leftTurnCodes(const EngineState &st, int link) {
  int count = 0;
  for (int lane = 1; lane <= 7; ++lane)
    for (int k = 1; k <= 4; ++k)
      count += isLeftTurnCode(pack::movementCode(st.NODLEG(link, lane), k));
  return count;
}

} // namespace

// All checks on the card come before its link is appended. The link is recorded with its end nodes
// and express flag, may become its downstream node's base link, and joins that node's list of
// entering links.
void cardType4(EngineState &st) {
  requireNetworkNotBuilt(st);
  const int link = acceptNetworkLink(st);
  const int up = st.IDATA(3), down = st.IDATA(4), express = st.IDATA(5);
  const bool base = st.IDATA(6) == 1;
  checkEndNode(st, up, "UPSTREAM");
  checkEndNode(st, down, "DOWNSTREAM");
  if (express == 1)
    checkOneExpressLink(st, up, down);
  // Each downstream node may have only one base link.
  if (base && st.BASELK(down) != 0)
    refuse(st, {freeLine("ERROR: BASE LINK already declared for"), freeLine("       node:", down)});
  // NODLNK(node, 0) holds the count of entering links, and slots 1..9 hold the links themselves.
  if (st.NODLNK(down, 0) == kMaxLinksIntoNode)
    refuse(st, {freeLine("ERROR: MORE THAN 9 LINKS ENTER NODE=", down),
                freeLine("       CHECK TYPE 4 data")});

  // NLINK is incremented before use, so LNKLST is filled from position 1.
  st.LNKLST(++st.NLINK) = link;
  st.IUPN(link) = up;
  st.IDNN(link) = down;
  st.IEXPR(link) = express;
  if (base)
    st.BASELK(down) = link;
  // Both end nodes are marked as used, storing each node's own ID.
  st.NODUSE(up) = up;
  st.NODUSE(down) = down;
  // The count is bumped first and then used as the slot. For example, a third link entering the
  // node goes to slot 3.
  st.NODLNK(down, ++st.NODLNK(down, 0)) = link;
}

// Reads seven receiving-node fields, IDATA(3..9), each in 0..NMAXN, where 0 means none. At most
// four of them may be nonzero.
void cardType5(EngineState &st) {
  requireNetworkNotBuilt(st);
  const int link = acceptNetworkLink(st);
  int receiving = 0;
  for (int m = 1; m <= 7; ++m) {
    st.RCVNOD(link, m) = checkedValue(st, st.IDATA(m + 2), 0, st.NMAXN, "RECEIVING NODE");
    receiving += st.RCVNOD(link, m) != 0;
  }
  if (receiving > kMaxReceivingNodes)
    refuse(st, {freeLine("ERROR:THERE ARE MORE THAN 4 downstream nodes"),
                freeLine("      for Link=", link)});
}

// type15Count is post-incremented, so buildNetwork runs only on the first type-15 card, before
// this card's link is looked up.
void cardType15(EngineState &st) {
  if (st.type15Count++ == 0)
    buildNetwork(st);
  const int link = acceptKnownLink(st, st.IDATA(2));
  refuseSecondCard(st, link);
  const int control = st.IDATA(3), fullLanes = st.IDATA(4), bayLanes = st.IDATA(5);
  const int down = st.IDNN(link);
  // A link ending at an internal node (ID up to NINT) must have control type 1. This is checked
  // before the generic 0..9 range check.
  const bool internal = down <= st.NINT;
  if (control != 1 && internal)
    refuse(st, {freeLine("ERROR: CONTROL TYPE MUST BE 1 (signal)"),
                freeLine("       CHECK TYPE 15 Data")});
  checkedValue(st, control, 0, 9, "CONTROL TYPE");
  if (fullLanes <= 0)
    refuse(st,
           {freeLine("ERROR: No lanes for Link=", link), freeLine("       CHECK DATA TYPE 15")});
  checkedValue(st, bayLanes, 0, kLaneCount, "LEFT-BAY LANES");
  // Uses LGEO1 as stored so far. If type 17 came first, its bay and pocket count here; otherwise
  // type 17 counts this card's lanes itself.
  checkLaneCount(st, link, fullLanes, bayLanes, st.LGEO1(link));
  const int kmh = st.IDATA(6);
  // Converts km/h to rounded mph. A speed that rounds to 0 mph or less is refused, while anything
  // under 30 km/h is only warned about.
  const int mph = roundInt(mphOfKmh(kmh)); // the type-1 card admits metric decks only
  if (mph <= 0)
    refuse(st, {freeLine("ERROR: FREE FLOW SPEED <=0 on link=", link),
                freeLine("       CHECK TYPE 15 Data")});
  if (kmh < 30) {
    writeLine(st, To::report, freeLine("****WARNING: FREE FLOW SPEED(KPH) may be too low"));
    writeLine(st, To::report, freeLine("         on link=", link));
  }
  st.IFFS(link) = mph;
  // The parts are added into the packed words. The one-card-per-link rule ensures each part is
  // added only once.
  st.LGEO2(link) += pack::controlTypePart(control) + pack::downstreamNodePart(down);
  st.LGEO3(link) += pack::fullLanesPart(fullLanes) + pack::leftBayLanesPart(bayLanes);
  // Assigned, not or-ed, so the last type-15 card among the links into a node decides its SIGNOD
  // value.
  st.SIGNOD(down) = control == 1 && internal ? 1 : 0;
}

// Type 16 has no repeated-card check, so a later card overwrites the earlier one. Its PKACT value
// is what type 23 checks against the parking widths.
void cardType16(EngineState &st) {
  const int link = acceptKnownLink(st, st.IDATA(2));
  st.LNKOP1(link) = st.IDATA(3);
  st.LNKOP2(link) = st.IDATA(4);
  st.PKACT(link) = float(st.IDATA(6));
}

void cardType17(EngineState &st) {
  const int link = acceptKnownLink(st, st.IDATA(2));
  refuseSecondCard(st, link);
  // All four lengths are range-checked in metres before being converted to feet.
  const int lengthM = checkedValue(st, st.IDATA(3), 1, 99999, "LINK LENGTH");
  const int rightM = checkedValue(st, st.IDATA(4), 0, 99999, "RIGHT-SIDE BAY LENGTH");
  const int leftM = checkedValue(st, st.IDATA(5), 0, 99999, "LEFT BAY LENGTH");
  const int pocketM = checkedValue(st, st.IDATA(6), 0, 99999, "POCKET LENGTH");
  // Applies only when a right-side bay exists. Example: a 60 m bay with a 45 m pocket leaves 15 m,
  // which is under 20 and refused.
  if (rightM > 0 && rightM - pocketM < kMinBayOverPocket)
    refuse(st, {freeLine("RIGHT-Side Bay should be at least 20 m longer"),
                freeLine("than divided right-side turning lane"),
                freeLine("Revise Type 17 data for link=", link)});
  if (std::max({rightM, leftM, pocketM}) > lengthM)
    refuse(st,
           {freeLine("ERROR: BAY LONGER THAN LINK=", link), freeLine("       CHECK TYPE 17 data")});
  // A bay as long as its link rounds to a foot more than the truncated link length: it is kept
  // within the link, so the lane words never hold a bay that starts before the link.
  const int length = truncInt(feetOfMetres(lengthM));
  // Bays are rounded to feet while the link is truncated. A bay exactly as long as its link could
  // therefore exceed the link by a foot, so it is clamped to the truncated length.
  const int right = std::min(roundInt(feetOfMetres(rightM)), length);
  const int left = std::min(roundInt(feetOfMetres(leftM)), length);
  const int pocket = std::min(roundInt(feetOfMetres(pocketM)), length);
  // Checked in feet after conversion, while the message states the limit in metres.
  if (length > kMaxLinkLength)
    refuse(st, {freeLine("ERROR: Length > " + std::to_string(kMaxLinkMetres) + " m,Link=", link),
                freeLine("       Shorten link length(Type 17 data)")});
  // The left-bay lane count comes from the type-15 part of LGEO3. That count and the left-bay
  // length must be both zero or both nonzero.
  const int bayLanes = pack::leftBayLanes(st.LGEO3(link));
  if (left == 0 && bayLanes > 0)
    refuse(st, {freeLine("ERROR: LEFT BAY HAS LANES, BUT LENGTH =0"),
                freeLine("       LINK=", link), freeLine("       CHECK TYPE 16 & 17 data")});
  if (left > 0 && bayLanes == 0)
    refuse(st, {freeLine("ERROR: LEFT BAY HAS NO LANES, BUT LENGTH > 0"),
                freeLine("       LINK=", link), freeLine("       CHECK TYPE 16 & 17 data")});
  // These limits are in feet, compared after rounding.
  if (right > kMaxRightBay)
    refuse(st, {freeLine("ERROR: RIGHT-TURN BAY LENGTH > 900M")});
  if (left > kMaxLeftBay)
    refuse(st,
           {freeLine("ERROR: LEFT-TURN BAY LENGTH >800m"), freeLine("       CHECK TYPE 17 data")});
  if (pocket > kMaxPocket)
    refuse(st, {freeLine("ERROR: DIVIDED RIGHT-TURN POCKET > 70m"),
                freeLine("       CHECK TYPE 17 data")});
  const int lgeo1 = pack::packLgeo1(right, pocket);
  // Counts lanes with the new bay and pocket before LGEO1 is stored, so a refused card leaves
  // LGEO1 unchanged.
  checkLaneCount(st, link, pack::fullLanes(st.LGEO3(link)), bayLanes, lgeo1);
  st.LGEO1(link) = lgeo1;
  st.LGEO2(link) += pack::linkLengthPart(length);
  st.LGEO3(link) += pack::leftBayLengthPart(left);
}

// Lane cards have no repeated-card check. Each card replaces its lane's NODLEG word, and NLTLN is
// recounted over all lanes.
void cardType18(EngineState &st) {
  const int link = acceptKnownLink(st, st.IDATA(2));
  const int lane = st.IDATA(3);
  // A lane above 7 gets its own message. The generic range check after it also catches a lane
  // below 1.
  if (lane > 7)
    refuse(st, {freeLine("ERROR: ID of a lane cannot exceed 7 on link=", link),
                freeLine("       CHECK type 18 data")});
  checkedValue(st, lane, 1, 7, "LANE ID");
  int code[4];
  for (int k = 0; k < 4; ++k)
    code[k] = checkedValue(st, st.IDATA(k + 4), 0, kMaxMovementCode, "MOVEMENT CODE");
  st.NODLEG(link, lane) = pack::packMovementCodes(code[0], code[1], code[2], code[3]);
  st.NLTLN(link) = leftTurnCodes(st, link); // a repeated lane card replaces its codes
}

// Reads bus stops, a reserved bus lane and a motorcycle-lane flag, and adds them into LGEO3 and
// LGEO4. Mid-block exits, IDATA(7), must be 0.
void cardType19(EngineState &st) {
  const int link = acceptKnownLink(st, st.IDATA(2));
  refuseSecondCard(st, link);
  const int stops = st.IDATA(3), busLane = st.IDATA(4), motorcycleLane = st.IDATA(6);
  if (stops > kMaxBusStops)
    refuse(st, {freeLine("ERROR: NUMBER OFBUS STOP > 4"), freeLine("       ON LINK=", link)});
  checkedValue(st, stops, 0, kMaxBusStops, "NUMBER OF BUS STOPS");
  checkedValue(st, busLane, 0, kLaneCount, "RESERVED BUS LANE");
  checkedValue(st, motorcycleLane, 0, 9, "MOTORCYCLE LANE FLAG");
  if (st.IDATA(7) != 0)
    refuse(st, {freeLine("ERROR: MID-BLOCK EXIT OPERATION IS NOT SUPPORTED"),
                freeLine("BY THIS VERSION OF PLYM"),
                freeLine("SET NUMBER OF MID-BLOCK EXITS to 0 as Input for        LINK=", link)});
  st.BUSLOP(link) = st.IDATA(5);
  st.LGEO4(link) += pack::motorcycleLaneFlagPart(motorcycleLane);
  st.LGEO3(link) += pack::reservedBusLanePart(busLane) + pack::busStopsPart(stops);
  // Counts full lanes plus one each for a right-side bay and a pocket, but not left-bay lanes. A
  // reserved bus lane above that count only writes a console line.
  const int lanes = pack::fullLanes(st.LGEO3(link)) + (pack::rightBayLength(st.LGEO1(link)) > 0) +
                    (pack::pocketLength(st.LGEO1(link)) > 0);
  if (busLane > lanes)
    writeLine(st, To::console,
              freeLine("ERROR:ID OF RESERVED BUS LANE > NUMBER OF full-width LANES"));
}

// Widths come in tenths of a metre. All five are range-checked before any is converted to feet.
void cardType23(EngineState &st) {
  const int link = acceptKnownLink(st, st.IDATA(2));
  refuseSecondCard(st, link);
  for (int k = 3; k <= 7; ++k)
    checkedValue(st, st.IDATA(k), 0, 99999, "WIDTH");
  // The lane width is compared in feet before truncation. It is stored as truncated tenths of a
  // foot in LANWID.
  const double width = feetOfTenthMetres(st.IDATA(3));
  if (width > kMaxLaneWidth)
    refuse(st, {freeLine("ERROR: LANE WIdth >6 m for link=", link),
                freeLine("       CHECK TYPE 23 data")});
  // Parking widths are rounded to whole feet and then compared with their separate limits.
  const int parking1 = roundInt(feetOfTenthMetres(st.IDATA(4)));
  const int parking2 = roundInt(feetOfTenthMetres(st.IDATA(5)));
  if (parking1 > kMaxParking1 || parking2 > kMaxParking2)
    refuse(st, {freeLine("ERROR: WIdth of parking space >3.7 m for link=", link),
                freeLine("       CHECK TYPE 23 data")});
  const int uTurn = checkedValue(st, st.IDATA(6), 0, kMaxUTurnWidth, "U-TURN WIDTH");
  const int lane7 = checkedValue(st, st.IDATA(7), 0, kMaxLane7Width, "LANE 7 WIDTH");
  // Relies on PKACT from a type-16 card read earlier for the link. With parking activity, at least
  // one parking width must round above zero.
  if (st.PKACT(link) > 0.0f && parking1 == 0 && parking2 == 0)
    refuse(st, {freeLine("ERROR: DATA TYPE 16 shows parking activities"),
                freeLine("       BUT DATA TYPE 19 shows no parking space"),
                freeLine("       LINK at fault is:", link)});
  st.LANWID(link) = pack::packLanwid(truncInt(width * 10), parking1, parking2);
  st.LGEO4(link) += pack::lane7WidthPart(truncInt(feetOfTenthMetres(lane7) * 10));
  // Counts full lanes, left-bay lanes and the right-side bay, but not the pocket. Example: 3 lanes
  // of 11.5 ft give 34.5 + 0.5 = 35 ft as the total width.
  const int lanes = pack::fullLanes(st.LGEO3(link)) + pack::leftBayLanes(st.LGEO3(link)) +
                    (pack::rightBayLength(st.LGEO1(link)) > 0);
  st.LCODE(link) =
      pack::packLcode(truncInt(lanes * width + 0.5), roundInt(feetOfTenthMetres(uTurn)));
  st.MVLEN1(link, 0) = 100.0f;
}

} // namespace drovik
