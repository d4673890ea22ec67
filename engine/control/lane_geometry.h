#pragma once
// Lane geometry of the links, built at the first step of a run. Lanes are numbered from the
// curb: the right-side bay, the divided right-turn pocket, the full lanes, then the left-bay
// lanes; lane 7 is the motorcycle lane.

namespace drovik {

struct EngineState;

// Lane-count code and lane movements of every link (LANCNT), then its movement paths (IGOCHK).
void LANPLN(EngineState &st);
// Lane-count code LANCOD of `link` with the lane-use window `window`, and its lane movements.
void LANCNT(EngineState &st, int link, int window);
// Per-link geometry columns: motorcycle lane, bus lane, lane-7 width, total lanes, lane ends.
void GEOSET(EngineState &st);

// The lanes that exist at the two ends of a link.
struct LaneEnds {
  int upFirst = 0;   // JDA1
  int upLast = 0;    // JDA2
  int downFirst = 0; // JDB1
  int downLast = 0;  // JDB2
};
LaneEnds LANEND(const EngineState &st, int link);

} // namespace drovik
