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
