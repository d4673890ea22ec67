#pragma once
// Legs and movements of the nodes: crossing widths of the legs, the check of the lane movements
// against the leaving links, and the path distances of every movement through a node.
//
// Movement codes 1..7 (sharp left, left, bear left, through, bear right, right, sharp right)
// go to the express leaving link of the destination leg when it has two, else to its only
// leaving link; 8 is the U-turn; 9..15 are 1..7 into the local leaving link of a two-link leg.
// In lane and phase movement lists 8 means all of 1..7.

namespace drovik {

struct EngineState;

// Highest movement code; codes above 8 are the local-link twins of code - 8.
inline constexpr int kMoveCodes = 15;
inline constexpr int kUTurn = 8;

// Crossing width of every leg of every internal node, into IXWIN and IXWOUT.
void LEGMOV(EngineState &st);
// Refuses lane movements that name the local link of a leg that has only one leaving link.
void LEGSET(EngineState &st);
// The widths (hi, lo of LCODE) of the entering and leaving links of leg `leg` of `node`, in the
// order local in, express in, local out, express out, into LEGWD(1..8).
void LEGCOD(EngineState &st, int node, int leg);
// The two path distances of each movement of `link` through its downstream node, into MOVGEO.
void IGOCHK(EngineState &st, int link);

} // namespace drovik
