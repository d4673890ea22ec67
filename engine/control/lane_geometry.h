#pragma once
// Lane geometry of the links, built at the first step of a run.

namespace drovik {

struct EngineState;

// Lane plans of every link.
void LANPLN(EngineState &st);
// Per-link lane geometry (lane-7 width, lane ends, bus lane).
void GEOSET(EngineState &st);

} // namespace drovik
