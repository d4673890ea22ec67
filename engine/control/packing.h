#pragma once
// Readers and writers of the packed decimal words of the engine tables, one per field. All
// reading is integer division and remainder, truncating toward zero. Writers check that the
// field fits its digits, so a packed word never overflows 32 bits.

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

// LGEO1: right-side bay length ft x 10000 + divided right-turn pocket length ft.
inline int rightBayLength(int lgeo1) { return lgeo1 / 10000; }
inline int pocketLength(int lgeo1) { return lgeo1 % 10000; }

// LGEO2: control type x 100000000 + downstream node x 100000 + link length ft.
inline int controlType(int lgeo2) { return lgeo2 / 100000000; }
inline int downstreamNode(int lgeo2) { return (lgeo2 % 100000000) / 100000; }
inline int linkLength(int lgeo2) { return lgeo2 % 100000; }

// LGEO3: full lanes x 100000000 + reserved bus lane x 10000000 + bus stops x 100000
//        + left-bay lanes x 10000 + left-bay length ft.
inline int fullLanes(int lgeo3) { return lgeo3 / 100000000; }
inline int reservedBusLane(int lgeo3) { return (lgeo3 % 100000000) / 10000000; }
inline int busStops(int lgeo3) { return (lgeo3 % 1000000) / 100000; }
inline int leftBayLanes(int lgeo3) { return (lgeo3 % 100000) / 10000; }
inline int leftBayLength(int lgeo3) { return lgeo3 % 10000; }

// LGEO4: width of lane 7 in 0.1 ft x 1000 + motorcycle-lane flag x 100.
inline int lane7WidthTenths(int lgeo4) { return (lgeo4 % 1000000) / 1000; }
inline int motorcycleLaneFlag(int lgeo4) { return (lgeo4 % 1000) / 100; }

// NODLEG(L, 0): leg x 1000 + downstream node.
inline int nodlegLeg(int word) { return word / 1000; }
inline int nodlegNode(int word) { return word % 1000; }
inline int packNodleg(int leg, int node) {
  return field("leg", leg, 5) * 1000 + field("node", node, 999);
}

// NODLEG(L, 1..7): the four two-digit movement codes of a lane,
//                  a x 1000000 + b x 10000 + c x 100 + d.
inline int laneMoveCode(int nodleg, int k) { // k = 1..4
  static constexpr int kDiv[] = {1000000, 10000, 100, 1};
  return nodleg / kDiv[k - 1] % 100;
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

// VEHCOD and BOXCOD: kind x 100000000 + movement x 1000000 + R x 10000 + four low digits.
inline int vehicleKind(int code) { return std::abs(code) / 100000000; }
inline int vehicleMove(int code) { return (std::abs(code) % 100000000) / 1000000; }
inline int vehicleGap(int code) { return (std::abs(code) % 1000000) / 10000; }
inline int packVehcod(int kind, int move, int gap) {
  return field("kind", kind, 4) * 100000000 + field("movement", move, 15) * 1000000 +
         field("R", gap, 99) * 10000;
}

// CHAIN: link ID x 10000 + four lane digits (thousands, hundreds, tens, units).
inline int chainLink(int entry) { return entry / 10000; }
inline int chainLaneDigit(int entry, int k) { // k = 1..4
  static constexpr int kDiv[] = {1000, 100, 10, 1};
  return (entry % 10000) / kDiv[k - 1] % 10;
}

} // namespace drovik::pack
