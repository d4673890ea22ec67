#pragma once
// Legs and movements of the nodes, built at the end card.

namespace drovik {

struct EngineState;

// Legs of every node and the crossing widths.
void LEGMOV(EngineState &st);
// Movement paths through the nodes.
void LEGSET(EngineState &st);

} // namespace drovik
