#pragma once
// Readers and writers of the packed decimal words of the engine tables, one per field. All
// reading is integer division and remainder, truncating toward zero. Writers check that the
// field fits its digits, so a packed word never overflows 32 bits.

#include <algorithm>
#include <cstdlib>

namespace drovik::pack {

[[noreturn]] void fieldFault(const char *field, long long value);

// Checks that `value` fits a field of 0..max before it is multiplied into a word.
inline int field(const char *name, long long value, long long max) {
  if (value < 0 || value > max)
    fieldFault(name, value);
  return int(value);
}

// LANWID: lane width in 0.1 ft x 10000 + first parking width ft x 100 + second parking width ft.
inline int laneWidthTenths(int lanwid) { return lanwid / 10000; }
inline int parkingWidth1(int lanwid) { return (lanwid % 10000) / 100; }
inline int parkingWidth2(int lanwid) { return lanwid % 100; }
inline int packLanwid(int laneTenths, int parking1, int parking2) {
  return field("lane width", laneTenths, 99999) * 10000 +
         field("parking width", parking1, 99) * 100 + field("parking width", parking2, 99);
}

// LCODE: width of the link's lanes ft x 100 + the further (U-turn) width ft.
inline int lcodeHi(int lcode) { return lcode / 100; }
inline int lcodeLo(int lcode) { return lcode % 100; }
inline int packLcode(int hi, int lo) {
  return field("lane width sum", hi, 9999) * 100 + field("U-turn width", lo, 99);
}

// LGEO1: right-side bay length ft x 10000 + divided right-turn pocket length ft.
inline int rightBayLength(int lgeo1) { return lgeo1 / 10000; }
inline int pocketLength(int lgeo1) { return lgeo1 % 10000; }
inline int packLgeo1(int rightBay, int pocket) {
  return field("right bay", rightBay, 99999) * 10000 + field("pocket", pocket, 9999);
}

// LGEO2: control type x 100000000 + downstream node x 100000 + link length ft.
inline int controlType(int lgeo2) { return lgeo2 / 100000000; }
inline int downstreamNode(int lgeo2) { return (lgeo2 % 100000000) / 100000; }
inline int linkLength(int lgeo2) { return lgeo2 % 100000; }
// The parts of LGEO2, added into the word by the cards that give them.
inline int controlTypePart(int type) { return field("control type", type, 9) * 100000000; }
inline int downstreamNodePart(int node) { return field("node", node, 999) * 100000; }
inline int linkLengthPart(int feet) { return field("link length", feet, 99999); }

// LGEO3: full lanes x 100000000 + reserved bus lane x 10000000 + bus stops x 100000
//        + left-bay lanes x 10000 + left-bay length ft.
inline int fullLanes(int lgeo3) { return lgeo3 / 100000000; }
inline int reservedBusLane(int lgeo3) { return (lgeo3 % 100000000) / 10000000; }
inline int busStops(int lgeo3) { return (lgeo3 % 1000000) / 100000; }
inline int leftBayLanes(int lgeo3) { return (lgeo3 % 100000) / 10000; }
inline int leftBayLength(int lgeo3) { return lgeo3 % 10000; }
inline int fullLanesPart(int lanes) { return field("full lanes", lanes, 9) * 100000000; }
inline int reservedBusLanePart(int lane) { return field("bus lane", lane, 9) * 10000000; }
inline int busStopsPart(int stops) { return field("bus stops", stops, 9) * 100000; }
inline int leftBayLanesPart(int lanes) { return field("left-bay lanes", lanes, 9) * 10000; }
inline int leftBayLengthPart(int feet) { return field("left-bay length", feet, 9999); }

// LGEO4: width of lane 7 in 0.1 ft x 1000 + motorcycle-lane flag x 100.
inline int lane7WidthTenths(int lgeo4) { return (lgeo4 % 1000000) / 1000; }
inline int motorcycleLaneFlag(int lgeo4) { return (lgeo4 % 1000) / 100; }
inline int lane7WidthPart(int tenths) { return field("lane-7 width", tenths, 999) * 1000; }
inline int motorcycleLaneFlagPart(int flag) { return field("motorcycle lane", flag, 9) * 100; }

// Four two-digit movement codes c1 x 1000000 + c2 x 10000 + c3 x 100 + c4 (NODLEG(L, lane) and
// LANMOV); k = 1..4.
inline int movementCode(int word, int k) {
  static constexpr int kDiv[] = {1000000, 10000, 100, 1};
  return word / kDiv[k - 1] % 100;
}
inline int packMovementCodes(int c1, int c2, int c3, int c4) {
  return field("movement", c1, 99) * 1000000 + field("movement", c2, 99) * 10000 +
         field("movement", c3, 99) * 100 + field("movement", c4, 99);
}

// NODLEG(L, 0): leg x 1000 + downstream node.
inline int nodlegLeg(int word) { return word / 1000; }
inline int nodlegNode(int word) { return word % 1000; }
inline int packNodleg(int leg, int node) {
  return field("leg", leg, 5) * 1000 + field("node", node, 999);
}

// TRNPCT(L, 1..6): three three-digit fields a x 1000000 + b x 1000 + c. Words 1..3 hold the
// cumulative turning percentages of turn types 1..8 (type t in word (t + 2) / 3, field
// (t - 1) % 3 + 1; field 3 of word 3 stays 0); words 4..6 the share values of type 26.
inline int packThreeDigits(int a, int b, int c) {
  return field("three-digit a", a, 999) * 1000000 + field("three-digit b", b, 999) * 1000 +
         field("three-digit c", c, 999);
}
inline int threeDigitField(int word, int k) { // k = 1..3
  static constexpr int kDiv[] = {1000000, 1000, 1};
  return word / kDiv[k - 1] % 1000;
}

// DETWRD(L, d): detector type x 10000000 + length ft x 10000 + location ft.
inline int detectorType(int word) { return word / 10000000; }
inline int detectorLength(int word) { return word % 10000000 / 10000; }
inline int detectorLocation(int word) { return word % 10000; }
inline int packDetector(int type, int lengthFt, int locationFt) {
  return field("detector type", type, 9) * 10000000 +
         field("detector length", lengthFt, 999) * 10000 +
         field("detector location", locationFt, 9999);
}

// MOVGEO: first distance x 1000 + second distance (ft) of a movement's path through a node.
// Distances come from the widths of the cards: a negative one is held at 0 and the second at
// most 999, so neither field can spill into the other.
inline int movgeoFirst(int word) { return word / 1000; }
inline int movgeoSecond(int word) { return word % 1000; }
inline int packMovgeo(int first, int second) {
  return std::clamp(first, 0, 2000000) * 1000 + std::clamp(second, 0, 999);
}

// LANCOD: window x 1000000 + full lanes x 100000 + total lanes x 10000 + start of the left bay.
inline int lancodWindow(int word) { return word / 1000000; }
inline int lancodFullLanes(int word) { return (word % 1000000) / 100000; }
inline int lancodTotalLanes(int word) { return (word % 100000) / 10000; }
inline int lancodBayStart(int word) { return word % 10000; }
inline int packLancod(int window, int full, int total, int bayStart) {
  return field("window", window, 9) * 1000000 + field("full lanes", full, 9) * 100000 +
         field("total lanes", total, 9) * 10000 + field("left-bay start", bayStart, 9999);
}

// VEHCOD and BOXCOD: kind x 100000000 + movement x 1000000 + R x 10000 + four low digits.
inline int vehicleKind(int code) { return std::abs(code) / 100000000; }
inline int vehicleMove(int code) { return (std::abs(code) % 100000000) / 1000000; }
inline int vehicleGap(int code) { return (std::abs(code) % 1000000) / 10000; }
inline int packVehcod(int kind, int move, int gap) {
  return field("kind", kind, 4) * 100000000 + field("movement", move, 15) * 1000000 +
         field("R", gap, 99) * 10000;
}
// BOXCOD also holds the position ft past the stop line in its four low digits, signed like
// the word.
inline int boxcodPosition(int code) { return code < 0 ? -(-code % 10000) : code % 10000; }
inline int packBoxcod(int kind, int move, int gap, int position) {
  int word = packVehcod(kind, move, gap) + field("box position", std::abs(position), 9999);
  return position < 0 ? -word : word;
}

// Four single digits d1 x 1000 + d2 x 100 + d3 x 10 + d4; k = 1..4.
inline int digitOf(int word, int k) {
  static constexpr int kDiv[] = {1000, 100, 10, 1};
  return (word % 10000) / kDiv[k - 1] % 10;
}
inline int packDigits(int d1, int d2, int d3, int d4) {
  return field("digit", d1, 9) * 1000 + field("digit", d2, 9) * 100 + field("digit", d3, 9) * 10 +
         field("digit", d4, 9);
}

// IVID: vehicle serial of the run x 100 + source node of origin. Only carried, never unpacked
// (node 100 would carry into the serial digits; the word stays unique all the same).
inline int packIvid(int serial, int node) {
  return field("serial", serial, 21474835) * 100 + field("origin", node, 100);
}

// IVSEN: driver sensitivity in hundredths x 1000 + class field.
inline int sensitivityHundredths(int ivsen) { return ivsen / 1000; }
inline int sensitivityClass(int ivsen) { return ivsen % 1000; }
inline int packIvsen(int hundredths, int cls) {
  return field("sensitivity", hundredths, 999) * 1000 + field("class", cls, 999);
}

// IVLEN: sign(a) x (length in 0.1 ft x 1000000 + |a|), a = last acceleration in 0.1 ft/s2.
// The acceleration is held to +-999 so it never spills into the unused middle digits.
inline int lengthTenths(int ivlen) { return std::abs(ivlen) / 1000000; }
inline int lastAccelTenths(int ivlen) {
  int a = std::abs(ivlen) % 1000;
  return ivlen < 0 ? -a : a;
}
inline int packIvlen(int lengthTenths, int accelTenths) {
  int a = std::min(std::abs(accelTenths), 999);
  int word = field("length", lengthTenths, 999) * 1000000 + a;
  return accelTenths < 0 ? -word : word;
}

// IVTIM: bus line x 10000000 + dwell left s x 100000 + time s (a vehicle other than a bus:
// its due time only). A negative word marks a record already moved in this step.
inline int busLine(int ivtim) { return std::abs(ivtim) / 10000000; }
inline int dwellLeft(int ivtim) { return (std::abs(ivtim) % 10000000) / 100000; }
inline int timeOf(int ivtim) { return std::abs(ivtim) % 100000; }
// The time is held below 99999, the value that marks a record the lane walk passes over.
inline int packIvtim(int line, int dwell, int time) {
  return field("line", line, 20) * 10000000 + field("dwell", dwell, 99) * 100000 +
         std::clamp(time, 0, 99998);
}
inline int movedMark(int ivtim) { return -std::abs(ivtim); }

// ITFREE: link length ft x 10000 + time s at which the vehicle would reach the link end at its
// desired speed. The time is held to its four digits.
inline int freeLinkLength(int itfree) { return itfree / 10000; }
inline int freeArrival(int itfree) { return itfree % 10000; }
inline int packItfree(int length, int time) {
  return field("link length", length, 99999) * 10000 + std::clamp(time, 0, 9999);
}

// CHAIN: link ID x 10000 + four lane digits (thousands, hundreds, tens, units).
inline int chainLink(int entry) { return entry / 10000; }
inline int chainLaneDigit(int entry, int k) { return digitOf(entry, k); } // k = 1..4
inline int packChain(int link, int d1, int d2, int d3, int d4) {
  return field("link", link, 200) * 10000 + packDigits(d1, d2, d3, d4);
}

// PHMOV: the four movement digits of a phase for one entering link (8 first = all movements).
inline int phaseMoveDigit(int phmov, int k) { return digitOf(phmov, k); } // k = 1..4

// BSTOP: berths x 10000 + stop position ft, negated for a stop of kind 1.
inline int stopBerths(int bstop) { return std::abs(bstop) / 10000; }
inline int stopPosition(int bstop) { return std::abs(bstop) % 10000; }
inline int packBusStop(int berths, int position, bool kindOne) {
  int word = field("berths", berths, 5) * 10000 + field("stop position", position, 9999);
  return kindOne ? -word : word;
}

// BSLIN1 / BSLIN2: bus lines served by a stop, two digits each, a x 1000000 + b x 10000
// + c x 100 + d (BSLIN2 holds three: d is 0).
inline int servedLine(int bslin, int k) { return movementCode(bslin, k); } // k = 1..4
inline int packServedLines(int a, int b, int c, int d) {
  return field("bus line", a, 99) * 1000000 + field("bus line", b, 99) * 10000 +
         field("bus line", c, 99) * 100 + field("bus line", d, 99);
}

// SIGPLN: phases x 100000 + starting phase x 10000 + offset s x 10 + fixed phase.
inline int planPhases(int sigpln) { return sigpln / 100000; }
inline int planStartPhase(int sigpln) { return (sigpln % 100000) / 10000; }
inline int planOffset(int sigpln) { return (sigpln % 10000) / 10; }
inline int planFixedPhase(int sigpln) { return sigpln % 10; }
inline int packSigpln(int phases, int start, int offset, int fixed) {
  return field("phases", phases, 9) * 100000 + field("starting phase", start, 9) * 10000 +
         field("offset", offset, 999) * 10 + field("fixed phase", fixed, 9);
}

} // namespace drovik::pack
